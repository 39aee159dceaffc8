/*
 * Paints a pill-shaped switch with a picture and a label, and carries out what a tap on it does.
 * The widget holds just a copy of the flag: a tap leaves that copy alone and goes through the
 * callback to onWin11DynamicLightTap(), which toggles the current product and then refreshes the
 * pages. The picture is a child widget, while the pill, the label and the focus ring are painted
 * here, so the constructor, sizeHint() and paintEvent() must agree on paddings and gap.
 */
#include "pages/devices/Win11DynamicLightButton.h"

#include "core/RunTimeProductVariable.h"
#include "core/Win11DynamicLightController.h"
#include "pages/devices/DevicePagesStyle.h"
#include "ui/AppText.h"
#include "ui/base/BasePageState.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/QvImageView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelto {
namespace {

namespace ds = devices::style;

const QString kLabelKey = QStringLiteral("win11_dynamic_light_tip");

QString pictureFor(bool isWin11DL) {
    return isWin11DL ? QStringLiteral("assets/images/win11_dynamic_light_on.png")
                     : QStringLiteral("assets/images/win11_dynamic_light_off.png");
}

}  // namespace

Win11DynamicLightButton::Win11DynamicLightButton(const UiContext& ui, bool isWin11DL,
                                                 std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_isWin11DL(isWin11DL), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("win11DynamicLightBtn"));
    const double side = scaleHeight(ds::kDynamicLightPicture);
    m_picture = new QvImageView(ui, ImageSourceType::asset, pictureFor(isWin11DL),
                                QSizeF(side, side), ImageFit::contain, this);
    // Lets a click on the picture reach the button beneath it, so the whole pill can be tapped.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    const double height = scaleHeight(ds::kDynamicLightHeight);
    // Centres the picture vertically: a scaled height of 60 and a side of 36 put it 12 below the
    // top.
    m_picture->move(static_cast<int>(std::lround(scaleWidth(ds::kDynamicLightSidePadding))),
                    static_cast<int>(std::lround((height - side) / 2)));
    setFixedSize(sizeHint());
}

// The picture is a child with its own source and the pill's fill comes from the flag, so a change
// has to renew both; an unchanged flag costs neither.
void Win11DynamicLightButton::setWin11DL(bool isWin11DL) {
    if (isWin11DL == m_isWin11DL) {
        return;
    }
    m_isWin11DL = isWin11DL;
    m_picture->setSource(ImageSourceType::asset, pictureFor(isWin11DL));
    update();
}

QFont Win11DynamicLightButton::labelFont() const {
    return appFont(m_ui.textSizes().size23());
}

// A text equal to its key is taken as a missing translation, and the English words stand in for
// it.
QString Win11DynamicLightButton::label() const {
    const QString text = appText(kLabelKey);
    return text == kLabelKey ? QStringLiteral("Dynamic Lighting") : text;
}

QSize Win11DynamicLightButton::sizeHint() const {
    // Padding, picture, gap, label, padding. The picture is measured by the height scale because
    // it is square. The sum is rounded up, so 200.2 gives 201 and the label keeps its last
    // fraction of a pixel.
    const double width = 2 * scaleWidth(ds::kDynamicLightSidePadding) +
                         scaleHeight(ds::kDynamicLightPicture) + scaleWidth(ds::kDynamicLightGap) +
                         QFontMetricsF(labelFont()).horizontalAdvance(label());
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::lround(scaleHeight(ds::kDynamicLightHeight)))};
}

// Its width follows its label.
void Win11DynamicLightButton::changeEvent(QEvent* event) {
    // The size is fixed, so a new label length takes effect only when the size is set again.
    if (event->type() == QEvent::LanguageChange) {
        setFixedSize(sizeHint());
    }
    ControlWidget::changeEvent(event);
}

void Win11DynamicLightButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double radius = box.height() / 2;  // 180 design: the ends are half circles
    QPainterPath pill;
    pill.addRoundedRect(box, radius, radius);
    painter.fillPath(pill,
                     ds::color(m_isWin11DL ? ds::kDynamicLightOnFill : ds::kDynamicLightOffFill));
    // The text starts after the picture, at the same sum the first terms of sizeHint() make.
    const double left = scaleWidth(ds::kDynamicLightSidePadding) +
                        scaleHeight(ds::kDynamicLightPicture) + scaleWidth(ds::kDynamicLightGap);
    painter.setPen(ds::color(ds::kWhite));
    painter.setFont(labelFont());
    painter.drawText(QRectF(left, 0, box.width() - left, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label());
    if (showsFocusRing()) {
        paintFocusRing(painter, box, radius);
    }
}

void Win11DynamicLightButton::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

Win11DynamicLightButton* buildWin11DynamicLightBtn(bool isWin11DL, BasePageState& home,
                                                   std::function<void()> refreshCurrentModePage,
                                                   QWidget* parent) {
    const UiContext ui(home.context());
    auto* button = new Win11DynamicLightButton(ui, isWin11DL, {}, parent);
    // Set after construction because the callback needs the button itself, as the toast's anchor.
    // It holds home by reference, so home must outlive the button's taps.
    button->setOnTap([ui, button, &home, refresh = std::move(refreshCurrentModePage)] {
        if (const QString failure = onWin11DynamicLightTap(home, refresh); !failure.isEmpty()) {
            showToast(ui, initWarningToastOptions(failure), button);
        }
    });
    return button;
}

QString onWin11DynamicLightTap(BasePageState& home,
                               const std::function<void()>& refreshCurrentModePage) {
    RunTimeProductVariable& registry = runTimeProductVariable(home.context());
    if (runTimeSelectionState(home.context()).isLinkage) {
        return {};
    }
    const std::shared_ptr<ProductModel> current = registry.getCurrentOneProductModel();
    // The cast of a null pointer is null too, so the one test below covers both no product and a
    // product of another kind. The shared pointer keeps the product alive while led is in use.
    auto* led = dynamic_cast<LedProductModel*>(current.get());
    if (led == nullptr || !registry.isWin11DlProduct(led->pid)) {
        return {};
    }
    Win11DynamicLightController& controller = win11DynamicLightController(home.context());
    // The result is kept until the end: the pages are refreshed even when storing failed, since
    // the flag has flipped all the same.
    const Expected<void> saved = toggleWin11DynamicLight(controller, *led);
    if (refreshCurrentModePage) {
        refreshCurrentModePage();
    }
    home.refreshPage();
    return saved ? QString() : saveFailedText(controller.storePath());
}

}  // namespace kelto
