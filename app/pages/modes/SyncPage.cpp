#include "pages/modes/SyncPage.h"

#include "pages/modes/ProductPictureView.h"
#include "ui/Style.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/PictureCache.h"
#include "ui/widgets/SwitchButton.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kelto {

namespace {

// Design units of the 1600 x 1080 mode area.
constexpr double kOverlayTop = -2;
constexpr double kOverlayHeight = 1070;
constexpr double kSpeedPanelWidth = 100;
constexpr double kSpeedPanelHeight = 520;
constexpr double kSpeedPanelTop = 200;
constexpr double kRightInset = 155;
constexpr double kBottomInset = 130;
constexpr double kSpeedListTop = 75;
constexpr double kSpeedTileGap = 50;
constexpr double kSpeedPictureSize = 65;
constexpr double kSpeedLabelGap = 8;
constexpr double kSpeedLabelHeight = 26;
constexpr double kBrightnessLeft = 580;
constexpr double kBrightnessLeftMixed = 465;
constexpr double kSliderWidth = 320;
constexpr double kSliderHeight = 20;
constexpr double kSwitchWidth = 90;
constexpr double kSwitchHeight = 40;
constexpr double kSwitchKnob = 35;
constexpr double kSyncTextGap = 12;
constexpr QRgb kHoverSpeed = 0x64475DD5;

int px(double window) {
    return static_cast<int>(std::lround(window));
}

void setTextColor(QLabel* label, QRgb color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style::color(color));
    label->setPalette(palette);
}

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
        const double radius = width() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

}  // namespace

// One speed choice: its picture on a round background that shows the
// selection and the hover, and its label under it.
class SyncSpeedTile final : public QWidget {
public:
    SyncSpeedTile(SyncPageState& state, int index, QWidget* parent)
        : QWidget(parent), m_state(state), m_index(index) {
        setObjectName(speedOptions()[static_cast<std::size_t>(index)].labelKey);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    void setBoxSize(QSize size) { setFixedSize(size); }

protected:
    void enterEvent(QEnterEvent*) override { m_state.setHoverSpeedIndex(m_index); }
    void leaveEvent(QEvent*) override { m_state.clearHoverSpeedIndex(m_index); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_state.onSpeedSelected(m_index);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = scaleHeight(kSpeedPictureSize);
        const QRectF circle((width() - side) / 2.0, 0, side, side);
        QRgb fill = style::kInactive;
        if (m_state.isSpeedSelected(m_index)) {
            fill = style::kAccent;
        } else if (m_state.hoverSpeedIndex() == m_index) {
            fill = kHoverSpeed;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(fill));
        painter.drawEllipse(circle);
        const SpeedOption& option = speedOptions()[static_cast<std::size_t>(m_index)];
        if (const auto picture = pictureCache().load(assetFilePath(option.picture))) {
            const qreal ratio = devicePixelRatioF();
            if (m_rendered.isNull() || m_rendered.size() != (circle.size() * ratio).toSize()) {
                m_rendered = picture->render(circle.size(), ImageFit::contain, ratio);
            }
            painter.drawImage(circle.topLeft(), m_rendered);
        }
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(textSizes().size18()));
        const QRectF label(0, side + scaleHeight(kSpeedLabelGap), width(),
                           height() - side - scaleHeight(kSpeedLabelGap));
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, appText(option.labelKey));
    }

private:
    SyncPageState& m_state;
    int m_index;
    QImage m_rendered;
};

SyncPage::SyncPage(QWidget* parent)
    : StatefulPage(std::make_unique<SyncPageState>(), parent),
      m_picture(new ProductPictureView(content())),
      m_speedPanel(new SpeedPanel(content())) {
    setObjectName(QStringLiteral("SyncPage"));
    m_picture->setObjectName(QStringLiteral("syncProductPicture"));
    m_speedPanel->setObjectName(QStringLiteral("syncSpeedPanel"));

    SyncPageState& page = state();
    std::vector<QWidget*> tiles;
    for (int i = 0; i < static_cast<int>(m_speedTiles.size()); ++i) {
        m_speedTiles[static_cast<std::size_t>(i)] = new SyncSpeedTile(page, i, nullptr);
        tiles.push_back(m_speedTiles[static_cast<std::size_t>(i)]);
    }
    AnimatedListOptions listOptions;
    listOptions.itemSpacing = scaleHeight(kSpeedTileGap);
    m_speedList = new AnimatedListView(tiles, ListViewAnimationEnum::rightToCenter,
                                       scaleHeight(kSpeedTileGap), 0, listOptions, m_speedPanel);
    m_speedList->setObjectName(QStringLiteral("syncSpeedList"));
    page.setSpeedListAnimation([this] { m_speedList->startAnimation(); });

    MySliderOptions slider;
    slider.width = scaleWidth(kSliderWidth);
    slider.height = scaleHeight(kSliderHeight);
    slider.min = SyncPageState::kMinLightRate;
    slider.max = SyncPageState::kMaxLightRate;
    slider.value = page.lightRate();
    slider.minShownFraction = 0.01;
    slider.iconPath = QStringLiteral("assets/images/brightness.png");
    m_brightness = new MySlider(
        slider, [&page](double v) { page.onBrightnessChanged(v); },
        [&page](double v) { page.onBrightnessChangeEnd(v); }, content());
    m_brightness->setObjectName(QStringLiteral("syncBrightnessSlider"));

    m_syncColumn = new QWidget(content());
    m_syncColumn->setObjectName(QStringLiteral("syncMusicColumn"));
    auto* column = new QVBoxLayout(m_syncColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(scaleHeight(kSyncTextGap)));
    m_syncSwitch = new SwitchButton(
        page.isSyncMusic(), [&page](bool v) { page.onSyncMusicChanged(v); },
        scaleWidth(kSwitchWidth), scaleHeight(kSwitchHeight), scaleHeight(kSwitchKnob));
    m_syncSwitch->setObjectName(QStringLiteral("syncMusicSwitch"));
    m_syncTitle = new QLabel;
    m_syncNote = new QLabel;
    setTextColor(m_syncTitle, style::kWhite);
    setTextColor(m_syncNote, style::kSecondaryText);
    m_syncNote->setAlignment(Qt::AlignRight);
    column->addWidget(m_syncSwitch, 0, Qt::AlignRight);
    column->addWidget(m_syncTitle, 0, Qt::AlignRight);
    column->addWidget(m_syncNote, 0, Qt::AlignRight);
}

QSize SyncPage::sizeHint() const {
    return QSize(px(scaleWidth(designSize().width())), px(scaleHeight(designSize().height())));
}

void SyncPage::updatePage() {
    const SyncPageState& page = state();
    m_picture->setPictures(page.productPictures());
    m_picture->setOpacity(page.pictureOpacity(), page.isBlinking(), page.fadeDuration());
    if (!m_brightness->isDragging()) {
        m_brightness->setValue(page.lightRate());
    }
    m_syncSwitch->setValue(page.isSyncMusic());
    m_syncTitle->setFont(appFont(textSizes().size21()));
    m_syncNote->setFont(appFont(textSizes().size18()));
    m_syncTitle->setText(appText(QStringLiteral("syncBtnText1")));
    m_syncNote->setText(appText(QStringLiteral("syncBtnText2")));
    for (SyncSpeedTile* tile : m_speedTiles) {
        tile->update();
    }
    layOut();
}

void SyncPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    layOut();
}

void SyncPage::layOut() {
    const QSize area = content()->size();
    m_picture->setGeometry(QRect(QPoint(0, 0), area));
    m_picture->setOverlayBand(scaleHeight(kOverlayTop), scaleHeight(kOverlayHeight));

    const double panelWidth = scaleWidth(kSpeedPanelWidth);
    m_speedPanel->setGeometry(px(area.width() - scaleWidth(kRightInset) - panelWidth),
                              px(scaleHeight(kSpeedPanelTop)), px(panelWidth),
                              px(scaleHeight(kSpeedPanelHeight)));
    const QSize tileSize(px(panelWidth),
                         px(scaleHeight(kSpeedPictureSize + kSpeedLabelGap + kSpeedLabelHeight)));
    for (SyncSpeedTile* tile : m_speedTiles) {
        tile->setBoxSize(tileSize);
    }
    const int listTop = px(scaleHeight(kSpeedListTop));
    m_speedList->setGeometry(0, listTop, m_speedPanel->width(), m_speedPanel->height() - listTop);

    const QSize slider = m_brightness->sizeHint();
    const double left = state().isMixedPicture() ? kBrightnessLeftMixed : kBrightnessLeft;
    m_brightness->setGeometry(px(scaleWidth(left)),
                              px(area.height() - scaleHeight(kBottomInset) - slider.height()),
                              slider.width(), slider.height());

    const QSize column = m_syncColumn->sizeHint();
    m_syncColumn->setGeometry(px(area.width() - scaleWidth(kRightInset) - column.width()),
                              px(area.height() - scaleHeight(kBottomInset) - column.height()),
                              column.width(), column.height());
}

}  // namespace kelto
