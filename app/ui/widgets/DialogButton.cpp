/*
 * Paints a text button as a filled pill and fixes its size to the label when it is built. Clicks
 * by mouse and Space are left to QAbstractButton; Return, Enter and the arrows are handled here,
 * and each way of tapping ends in the clicked signal. dialogButton() ties that signal to a
 * callback.
 */
#include "ui/widgets/DialogButton.h"

#include "ui/AppText.h"
#include "ui/KeyboardFocus.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelto {

DialogButton::DialogButton(const UiContext& ui, const QString& label, QRgb backgroundColor,
                           QWidget* parent)
    : QAbstractButton(parent), m_backgroundColor(backgroundColor) {
    setObjectName(QStringLiteral("dialogButton"));
    setText(label);
    setFont(appFont(ui.textSizes().size21()));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // Text and font must be set before this, since sizeHint() measures both. The size is taken
    // once: a later change of text does not widen the button.
    setFixedSize(sizeHint());
}

QSize DialogButton::sizeHint() const {
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    // The width is rounded up so that the label keeps its full padding: a text of 80.2 with 16 on
    // each side gives 112.2, so 113.
    return {static_cast<int>(std::ceil(textWidth + 2 * scaleWidth(style::kDialogButtonPadding))),
            static_cast<int>(std::lround(scaleHeight(style::kDialogButtonHeight)))};
}

void DialogButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(rect());
    const double radius = pill.height() / 2;  // radius 180 clamps to a full pill
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    painter.fillPath(path, style::color(m_backgroundColor));
    painter.setPen(style::color(style::kWhite));
    painter.setFont(font());
    painter.drawText(pill, Qt::AlignCenter, text());
    if (m_keyboardFocus && hasFocus()) {
        // Inside the pill: a white card shows no white ring round it.
        const double inset = scaleHeight(style::kDialogButtonFocusInset);
        const QRectF ring = pill.adjusted(inset, inset, -inset, -inset);
        // The radius follows the ring and not the pill, which keeps its ends round: a pill 40 high
        // with an inset of 4 has a ring 32 high and a radius of 16.
        paintFocusRing(painter, ring, ring.height() / 2);
    }
}

void DialogButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // These two click on the press itself, and a held key does not click again here.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    // Asked before the base class, which has its own way of moving the focus with the arrows.
    if (QWidget* next = arrowNeighbour(this, key)) {
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DialogButton::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = isKeyboardFocusReason(event->reason());
    update();
    QAbstractButton::focusInEvent(event);
}

void DialogButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

DialogButton* dialogButton(const UiContext& ui, const QString& label, QRgb backgroundColor,
                           std::function<void()> onTap) {
    // Made without a parent: it belongs to the caller until it is put under a widget.
    auto* button = new DialogButton(ui, label, backgroundColor);
    if (onTap) {
        // The lambda owns the callback and goes with the button. An empty onTap is never
        // connected, so calling tap() needs no test.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [tap = std::move(onTap)] { tap(); });
    }
    return button;
}

}  // namespace kelto
