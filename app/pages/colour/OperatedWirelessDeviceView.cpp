/*
 * Shows the viewed device in one of two forms, a product tile or a scrolling column of LEDs,
 * chosen by the device's pid. The constructor builds both once, and updateView() fills the one
 * that applies, hides the other and resizes this view to fit it. The component's viewed model is
 * the only source of what is shown. LED and select-all taps go to the component, which changes
 * that model and asks the page for a rebuild; the change appears here at the next updateView().
 */
#include "pages/colour/OperatedWirelessDeviceView.h"

#include "core/ProductCatalogue.h"
#include "core/config/DeviceConfigStores.h"
#include "pages/colour/ColorLightView.h"
#include "pages/colour/ColorProductViews.h"
#include "pages/colour/WirelessColorComponent.h"
#include "runtime/ThreadContext.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ProductCard.h"
#include "ui/widgets/RoundTextButton.h"

#include <QScrollArea>

#include <cmath>

namespace kelto {

namespace {

// Design units of the view.
constexpr double kCardTop = 300;              // h
constexpr double kColumnTop = 220;            // h
constexpr double kOperatedCardSize = 180;     // w
constexpr double kOperatedCardPicture = 110;  // w
constexpr double kScrollBarWidth = 18;        // w, with a gap to the marks
constexpr double kButtonToLeds = 45;          // h
constexpr double kOperatedSelectAllFont = 21;

}  // namespace

OperatedWirelessDeviceView::OperatedWirelessDeviceView(const UiContext& ui,
                                                       SubdeviceConfigFileProxy& devices,
                                                       WirelessColorComponent& component,
                                                       QWidget* parent)
    : QWidget(parent), m_devices(devices), m_component(component), m_column(new QWidget(this)) {
    setObjectName(kKey);
    ProductCardOptions options;
    options.isTappable = false;
    options.size = QSizeF(scaleWidth(kOperatedCardSize), scaleWidth(kOperatedCardSize));
    options.pictureSize =
        QSizeF(scaleWidth(kOperatedCardPicture), scaleWidth(kOperatedCardPicture));
    m_card = new ProductCard(ui, options, this);
    m_card->setObjectName(QStringLiteral("ColorPage-operatedDeviceCard"));

    m_column->setObjectName(kPerLedKey);
    m_selectAll =
        buildRoundTextButton(kOperatedSelectAllFont, appText(QStringLiteral("allSelect")),
                             QStringLiteral("ColorPage-tesk4AllSelect"), kSelectAllOffColor,
                             [this] { m_component.toggleAllLedSelection(); });
    // The button was built without a parent; from here the column owns it and moves and hides it
    // along with the LEDs.
    m_selectAll->setParent(m_column);
    m_scroll = new QScrollArea(m_column);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selectors reach the viewport and the widget inside it, so the page background shows
    // through behind the LEDs.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }") +
                            style::scrollBarStyleSheet());
    m_leds = new ColorLightView(ui);
    m_leds->setObjectName(QStringLiteral("ColorPage-tesk4Leds"));
    m_leds->setOnClick(
        [this](int index, bool isSelect) { m_component.onTesk4LedTap(index, isSelect); });
    // The scroll area takes ownership of the LED view. It is not set to resize its widget, so the
    // view keeps the size that updateView() gives it.
    m_scroll->setWidget(m_leds);
}

bool OperatedWirelessDeviceView::showsPerLedColumn() const {
    // The viewed model and its sub-device may both be null; either case counts as not per-LED.
    const auto& model = m_component.viewedWirelessColorModel;
    return model && model->subDeviceModel &&
           model->subDeviceModel->pid == WirelessColorComponent::kPerLedDeviceType;
}

double OperatedWirelessDeviceView::topGap() const {
    // With no device viewed this gives the tile's gap.
    return showsPerLedColumn() ? kColumnTop : kCardTop;
}

void OperatedWirelessDeviceView::updateView(int maxHeight) {
    const auto& model = m_component.viewedWirelessColorModel;
    const bool perLed = showsPerLedColumn();
    m_card->setVisible(model && !perLed);
    // A device without LED colours shows no column.
    m_column->setVisible(perLed && !model->colorRgbList.empty());
    // Both forms are hidden by now, and a zero size keeps the empty view from taking up room.
    if (!model) {
        resize(0, 0);
        return;
    }
    if (!perLed) {
        // Starts from the card's present options, so the sizes and the untappable state set in the
        // constructor are kept.
        ProductCardOptions options = m_card->options();
        options.isSelected = model->isSelect;
        if (const auto& subDevice = model->subDeviceModel) {
            options.picture = getProductImg(*subDevice);
            options.name = m_devices.getSubdeviceShownName(*subDevice);
        }
        m_card->setOptions(options);
        m_card->setGeometry(0, 0, px(scaleWidth(kOperatedCardSize)),
                            px(scaleWidth(kOperatedCardSize)));
        resize(m_card->size());
        return;
    }
    m_selectAll->setColor(m_component.isAllLedSelected() ? kSelectAllOnColor : kSelectAllOffColor);
    ColorLightItemGroupInput group;
    group.side = LightArea::right;
    group.isVertical = true;
    group.count = static_cast<int>(model->colorRgbList.size());
    group.reversed = true;
    group.reverseChildren = true;
    m_leds->setGroup(group, model->colorRgbList, model->colorSelectList);
    // Must come before the sums below, which read the width and height of the LED view.
    m_leds->resize(m_leds->sizeHint());

    // As wide as its parts, so the picker stays beside the LEDs; they stand
    // under the middle of the button and scroll when they would leave the page.
    const QSize button = m_selectAll->sizeHint();
    const int ledsTop = button.height() + px(scaleHeight(kButtonToLeds));
    // The LEDs get what is left under the button. With maxHeight 500 and ledsTop 100, LEDs of 600
    // are cut to 400 and scroll, while LEDs of 300 keep their height. A maxHeight smaller than
    // ledsTop gives 0.
    const int ledsHeight = std::min(m_leds->height(), std::max(0, maxHeight - ledsTop));
    // Room for the bar is added only when the LEDs are cut, so that it stands beside them and not
    // over them.
    const int scrollBar = ledsHeight < m_leds->height() ? px(scaleWidth(kScrollBarWidth)) : 0;
    const int ledsWidth = m_leds->width() + scrollBar;
    const int width = std::max(button.width(), ledsWidth);
    m_selectAll->setGeometry(0, 0, button.width(), button.height());
    // Centred by the LEDs' width without the bar: under a button of 120, LEDs of 40 start at 40
    // and the bar hangs over to the right.
    m_scroll->setGeometry(std::max(0, (button.width() - m_leds->width()) / 2), ledsTop, ledsWidth,
                          ledsHeight);
    // QRect::right() is x + width - 1, hence the + 1. The off-centre bar can reach past both
    // widths: a button of 120 with LEDs of 110 and a bar of 18 starts at 5 and ends at 133,
    // although width is 128.
    m_column->setGeometry(0, 0, std::max(width, m_scroll->geometry().right() + 1),
                          ledsTop + ledsHeight);
    resize(m_column->size());
}

}  // namespace kelto
