#pragma once

#include "ui/base/BaseAlertDialog.h"
#include "ui/widgets/CodePointLengthValidator.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

// The text of an input card, shared by the card and its owner: the owner
// sets the text the field starts with and reads what it holds when its
// confirm button is tapped.
class InputTextController {
public:
    QString text;
};

// The card's one-line field: its text in the card's dark blue over an
// underline that turns to the accent colour while the field has the focus.
class InputCardField : public QLineEdit {
    Q_OBJECT

public:
    explicit InputCardField(const UiContext& ui, QWidget* parent = nullptr);
    QRgb underlineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A dialog card with a title, one text field of at most 20 characters and
// the buttons in a row (350 high, the standard width). The field starts
// with the controller's text; every change is written to the controller
// and reported to onChanged.
BaseAlertDialog* createInputDialogCard(const UiContext& ui,
                                       std::shared_ptr<InputTextController> controller,
                                       const QString& title, const QString& hint,
                                       std::vector<QWidget*> buttons,
                                       std::function<void(const QString&)> onChanged);

}  // namespace kelto
