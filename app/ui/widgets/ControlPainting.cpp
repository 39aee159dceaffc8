/*
 * Turns Qt's pointer, key and focus events into a few flags and one activate() call for
 * custom-painted controls, and holds the painting helpers they share. Event handlers set the flags
 * and ask for a repaint; a subclass reads them back in its paintEvent. A click calls activate()
 * directly, Space and Enter go through activateByKey().
 */
#include "ui/widgets/ControlPainting.h"

#include "ui/KeyboardFocus.h"
#include "ui/Style.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace kelto {

void paintAssetPicture(QPainter& painter, PictureCache& pictures, const QRectF& box,
                       const QString& assetPath, ImageFit fit) {
    if (box.isEmpty()) {
        return;
    }
    const auto picture = pictures.load(assetFilePath(assetPath));
    if (!picture) {
        return;
    }
    // The ratio is that of the device being painted, so a control drawn into a pixmap follows the
    // pixmap and not the screen.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawImage(box, picture->render(box.size(), fit, ratio));
}

void paintFocusRing(QPainter& painter, const QRectF& box, double radius) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style::color(style::kFocusRing), 1.5, Qt::DashLine));
    // Inset by half of the 1.5 pen, so that the dashes stay inside box.
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    painter.restore();
}

bool isKeyboardFocusReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    setInteractive(true);
}

void ControlWidget::setInteractive(bool interactive) {
    m_interactive = interactive;
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A press under way is dropped too: the release that follows then finds m_pressed false and
    // activates nothing.
    if (!interactive) {
        m_pressed = false;
        setHovered(false);
    }
    update();
}

void ControlWidget::setHovered(bool hovered) {
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    // Runs only on a real change and after m_hovered is set, so an override already reads the new
    // state from isHovered().
    hoverChanged(hovered);
    update();
}

void ControlWidget::followPointer() {
    setHovered(m_interactive && isVisible() && rect().contains(mapFromGlobal(QCursor::pos())));
}

void ControlWidget::enterEvent(QEnterEvent*) {
    if (m_interactive) {
        setHovered(true);
    }
}

void ControlWidget::leaveEvent(QEvent*) {
    setHovered(false);
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left press that began on this control counts. Any other release is ignored, which
    // lets Qt offer it to the parent.
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint())) {
        // Comes last, with the press already cleared: the handler sees isPressed() false.
        activate(event->position());
    }
}

void ControlWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A held key activates once, as its repeats are passed over here.
    if (m_interactive && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        activateByKey();
        return;
    }
    // The arrows walk the group of controls this one stands in.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // The keypad modifier is let through because Qt sets it on keypad arrows, and on macOS on
        // the ordinary ones too.
        if (QWidget* next = arrowNeighbour(this, key)) {
            // An arrow move is passed off as Tab, so that isKeyboardFocusReason() accepts it and
            // the next control shows its ring.
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ControlWidget::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = isKeyboardFocusReason(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void ControlWidget::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void ControlWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

}  // namespace kelto
