/*
 * Builds the widgets of the sync page once and afterwards only feeds them from the page state.
 * User input runs the other way, through callbacks that hold a reference to the state, which the
 * page base owns. updatePage() copies the state's values into the widgets and then calls layOut(),
 * which resizeEvent() calls too, so every position is worked out in one place. Sizes are design
 * units and pass through scaleWidth() or scaleHeight() before they are used.
 */
#include "pages/modes/SyncPage.h"

#include "pages/modes/ProductPictureView.h"
#include "pages/modes/ScreenCaptureNoticeView.h"
#include "pages/modes/SoundSyncColumn.h"
#include "pages/modes/SpeedChoiceTile.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/MySlider.h"

#include <QPainter>

#include <cmath>

namespace kelto {

namespace {

// Design units of the 1600 x 1080 mode area.
constexpr double kSyncOverlayTop = -2;
constexpr double kSyncOverlayHeight = 1070;
constexpr double kSpeedPanelWidth = 100;
constexpr double kSpeedPanelHeight = 520;
constexpr double kSpeedPanelTop = 200;
constexpr double kSyncRightInset = 155;
constexpr double kSyncBottomInset = 130;
constexpr double kSpeedListTop = 75;
constexpr double kSyncSpeedTileGap = 50;
constexpr double kBrightnessLeft = 580;
constexpr double kBrightnessLeftMixed = 465;
constexpr double kSyncSliderWidth = 320;
constexpr double kSyncSliderHeight = 20;
// The capture notice: over the picture's monitor, under the title bar and
// above the monitor's top edge, clear of the speed panel.
constexpr double kCaptureNoticeCentreX = 690;
constexpr double kCaptureNoticeTop = 112;

// The rounded dark panel behind the speed tiles.
class SpeedPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kPanel));
        // Half the width as radius turns both ends into half circles: 50 for a panel 100 wide.
        const double radius = width() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

}  // namespace

SyncPage::SyncPage(QWidget* parent)
    : StatefulPage(std::make_unique<SyncPageState>(ThreadContext::current()), parent),
      m_picture(new ProductPictureView(ui(), content())),
      m_speedPanel(new SpeedPanel(content())) {
    setObjectName(QStringLiteral("SyncPage"));
    m_picture->setObjectName(QStringLiteral("syncProductPicture"));
    m_speedPanel->setObjectName(QStringLiteral("syncSpeedPanel"));

    SyncPageState& page = state();
    std::vector<QWidget*> tiles;
    // The tile count comes from the array in the header, so speedOptions() must hold at least that
    // many entries. An option's label key also serves as its tile's object name.
    for (int i = 0; i < static_cast<int>(m_speedTiles.size()); ++i) {
        m_speedTiles[static_cast<std::size_t>(i)] =
            new SpeedChoiceTile(ui(), i, speedOptions()[static_cast<std::size_t>(i)].labelKey,
                                speedChoiceHooks(page, i));
        tiles.push_back(m_speedTiles[static_cast<std::size_t>(i)]);
    }
    AnimatedListOptions listOptions;
    listOptions.itemSpacing = scaleHeight(kSyncSpeedTileGap);
    m_speedList =
        new AnimatedListView(tiles, ListViewAnimationEnum::rightToCenter,
                             scaleHeight(kSyncSpeedTileGap), 0, listOptions, m_speedPanel);
    m_speedList->setObjectName(QStringLiteral("syncSpeedList"));
    // The state knows no widgets, so it gets the list's animation as a function. It is set only
    // after m_speedList exists, because the state may call it from a timer or when the page is
    // shown.
    page.setSpeedListAnimation([this] { m_speedList->startAnimation(); });

    MySliderOptions slider;
    slider.width = scaleWidth(kSyncSliderWidth);
    slider.height = scaleHeight(kSyncSliderHeight);
    slider.min = SyncPageState::kMinLightRate;
    slider.max = SyncPageState::kMaxLightRate;
    slider.value = page.lightRate();
    slider.minShownFraction = 0.01;
    slider.iconPath = QStringLiteral("assets/images/brightness.png");
    // The first callback runs for changes during a drag and the second for its end. The state
    // treats them differently: it may hold back the former but not the latter.
    m_brightness = new MySlider(
        ui(), slider, [&page](double v) { page.onBrightnessChanged(v); },
        [&page](double v) { page.onBrightnessChangeEnd(v); }, content());
    m_brightness->setObjectName(QStringLiteral("syncBrightnessSlider"));

    m_syncColumn = new SoundSyncColumn(
        ui(), QStringLiteral("sync"), page.isSyncMusic(),
        [&page](bool v) { page.onSyncMusicChanged(v); }, content());

    m_captureNotice = new ScreenCaptureNoticeView(ui(), content());
    m_captureNotice->setObjectName(QStringLiteral("syncCaptureNotice"));
}

QSize SyncPage::sizeHint() const {
    return QSize(px(scaleWidth(designSize().width())), px(scaleHeight(designSize().height())));
}

void SyncPage::updatePage() {
    const SyncPageState& page = state();
    m_picture->setPictures(page.productPictures());
    m_picture->setOpacity(page.pictureOpacity(), page.isBlinking(), page.fadeDuration());
    // During a drag the handle follows the user; the state's value is written to the slider only
    // when no drag is going on.
    if (!m_brightness->isDragging()) {
        m_brightness->setValue(page.lightRate());
    }
    m_syncColumn->showValue(page.isSyncMusic());
    // The tiles read selection and hover through their hooks while painting, so a repaint is all
    // they need to show a new state.
    for (SpeedChoiceTile* tile : m_speedTiles) {
        tile->update();
    }
    m_captureNotice->showNotice(page.captureNotice());
    // Needed on updates as well as on resizing, because the slider's left edge depends on
    // isMixedPicture().
    layOut();
}

void SyncPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    layOut();
}

void SyncPage::layOut() {
    const QSize area = content()->size();
    m_picture->setGeometry(QRect(QPoint(0, 0), area));
    m_picture->setOverlayBand(scaleHeight(kSyncOverlayTop), scaleHeight(kSyncOverlayHeight));

    const double panelWidth = scaleWidth(kSpeedPanelWidth);
    // Placed from the right edge: with an area 1600 wide at scale 1 the panel starts at 1600 - 155
    // - 100 = 1345. The sound-sync column below uses the same inset, so both end at 1445.
    m_speedPanel->setGeometry(px(area.width() - scaleWidth(kSyncRightInset) - panelWidth),
                              px(scaleHeight(kSpeedPanelTop)), px(panelWidth),
                              px(scaleHeight(kSpeedPanelHeight)));
    const QSize tileSize(px(panelWidth), px(scaleHeight(SpeedChoiceTile::kHeight)));
    for (SpeedChoiceTile* tile : m_speedTiles) {
        tile->setBoxSize(tileSize);
    }
    const int listTop = px(scaleHeight(kSpeedListTop));
    // The list gets what is left under its top offset, 520 - 75 = 445 units. Three tiles of 99
    // with two gaps of 50 take 397 of them, so a taller tile or a wider gap has 48 units to spare.
    m_speedList->setGeometry(0, listTop, m_speedPanel->width(), m_speedPanel->height() - listTop);

    const QSize slider = m_brightness->sizeHint();
    const double left = state().isMixedPicture() ? kBrightnessLeftMixed : kBrightnessLeft;
    // The slider and the sound-sync column are both placed by their bottom edge, 130 units above
    // the area's, so their heights may differ without breaking the line: at 1080 both end at 950.
    m_brightness->setGeometry(px(scaleWidth(left)),
                              px(area.height() - scaleHeight(kSyncBottomInset) - slider.height()),
                              slider.width(), slider.height());

    const QSize column = m_syncColumn->sizeHint();
    m_syncColumn->setGeometry(px(area.width() - scaleWidth(kSyncRightInset) - column.width()),
                              px(area.height() - scaleHeight(kSyncBottomInset) - column.height()),
                              column.width(), column.height());
    m_captureNotice->placeAt(scaleWidth(kCaptureNoticeCentreX), scaleHeight(kCaptureNoticeTop));
}

}  // namespace kelto
