#pragma once

#include "ui/widgets/PictureCache.h"

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace kelto {

// An asset picture of pictures drawn into box at the painter's device pixel
// ratio; a missing picture draws nothing.
void paintAssetPicture(QPainter& painter, PictureCache& pictures, const QRectF& box,
                       const QString& assetPath, ImageFit fit = ImageFit::contain);

void paintFocusRing(QPainter& painter, const QRectF& box, double radius);
// Tab, Backtab or an arrow gave the focus: the control shows its ring (a
// click does not).
bool isKeyboardFocusReason(Qt::FocusReason reason);

// The input every custom-painted control shares: hover, press, a click that
// counts only when released inside, Space and Enter as a click, the arrows
// to the next control of the same parent (ui/KeyboardFocus.h), and a focus
// ring only when the focus came from the keyboard.
class ControlWidget : public QWidget {
    Q_OBJECT

public:
    explicit ControlWidget(QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }
    // false: the control ignores the pointer and the keys and takes no focus.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }
    // Hover as the pointer stands now: for a control that moved under a
    // pointer at rest (its list scrolled by the wheel), which gets no
    // enter or leave event.
    void followPointer();

protected:
    // A click or its keyboard form.
    virtual void activate(const QPointF& position) = 0;
    // Space or Enter: a click in the middle, unless the control says more.
    virtual void activateByKey() { activate(QRectF(rect()).center()); }
    virtual void hoverChanged(bool hovered) { (void)hovered; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A language change: a control whose size hint follows its text is
    // measured again by its layout.
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool m_interactive = true;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
};

}  // namespace kelto
