#pragma once

#include "ui/base/UiContext.h"

#include <QAbstractButton>
#include <QRgb>

#include <functional>

namespace kelto {

// The pill-shaped text button of the dialogs and pickers: white label at the
// size21 text, the same fill in every state. Tab reaches it (a ring shows
// the keyboard's focus), Space or Enter taps it, the arrows go to the
// button beside it.
class DialogButton : public QAbstractButton {
    Q_OBJECT

public:
    DialogButton(const UiContext& ui, const QString& label, QRgb backgroundColor,
                 QWidget* parent = nullptr);

    QRgb backgroundColor() const { return m_backgroundColor; }
    // A switch's buttons show its state in their fill.
    void setBackgroundColor(QRgb color) {
        m_backgroundColor = color;
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRgb m_backgroundColor;
    bool m_keyboardFocus = false;
};

// A DialogButton whose tap calls onTap. Callers pass style::kDismissButton
// (cancel, close) or style::kAccent (confirm).
DialogButton* dialogButton(const UiContext& ui, const QString& label, QRgb backgroundColor,
                           std::function<void()> onTap);

}  // namespace kelto
