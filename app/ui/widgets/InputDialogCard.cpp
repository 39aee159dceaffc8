/*
 * Builds a dialog card around one line edit and mirrors the edit's text in a shared controller.
 * The starting text is cut and set before the change signal is connected, so filling the field
 * does not reach onChanged. Later changes go to the controller first and then to the callback,
 * which therefore finds the controller up to date. Enter is turned into a click on one of the
 * card's buttons, so both ways of confirming run the same code.
 */
#include "ui/widgets/InputDialogCard.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DialogButton.h"

#include <QPainter>

#include <cmath>

namespace kelto {

InputCardField::InputCardField(const UiContext& ui, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("inputDialogField"));
    setFrame(false);
    setFont(appFont(ui.textSizes().size23()));
    // The validator holds back typed input only; QLineEdit does not validate text given to
    // setText, which is why createInputDialogCard cuts the starting text itself.
    setValidator(new CodePointLengthValidator(style::kInputMaxLength, this));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, style::color(style::kInputCardText));
    colours.setColor(QPalette::PlaceholderText, style::color(style::kInputHintLight));
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Highlight, style::color(style::kAccent));
    colours.setColor(QPalette::HighlightedText, style::color(style::kWhite));
    setPalette(colours);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRgb InputCardField::underlineColor() const {
    return hasFocus() ? style::kAccent : style::kInputCardText;
}

void InputCardField::paintEvent(QPaintEvent* event) {
    // The base class paints first so that the underline lies on top.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const double thickness = style::kInputCardUnderline;
    painter.fillRect(QRectF(0, height() - thickness, width(), thickness),
                     style::color(underlineColor()));
}

void InputCardField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The underline colour is read from the focus state while painting, so a focus change needs a
    // repaint to show.
    update();
}

void InputCardField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
}

// The controller and onChanged may both be null: without a controller the field starts empty and
// its changes still reach the callback.
BaseAlertDialog* createInputDialogCard(const UiContext& ui,
                                       std::shared_ptr<InputTextController> controller,
                                       const QString& title, const QString& hint,
                                       std::vector<QWidget*> buttons,
                                       std::function<void(const QString&)> onChanged) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = title;
    options.height = scaleHeight(style::kInputCardHeight);
    options.topGap = scaleHeight(style::kInputCardTopGap);
    options.bottomGap = scaleHeight(style::kInputCardBottomGap);
    options.crossAxisAlignment = Qt::AlignHCenter;
    options.buttons = std::move(buttons);

    auto* field = new InputCardField(ui);
    field->setObjectName(QStringLiteral("inputDialogField"));
    field->setPlaceholderText(hint);
    field->setFixedSize(
        static_cast<int>(std::lround(options.width - 2 * scaleWidth(style::kDialogTextSideMargin))),
        static_cast<int>(std::lround(scaleHeight(style::kInputCardFieldHeight))));
    if (controller) {
        // A starting text over the limit is cut to it, as typing would have.
        QString start = controller->text;
        while (CodePointLengthValidator::codePointCount(start) > style::kInputMaxLength) {
            // The limit counts code points while QString stores UTF-16 units, so a character made
            // of a surrogate pair loses both units at once; removing one would leave a broken half
            // behind.
            start.chop(start.size() >= 2 && start.back().isLowSurrogate() ? 2 : 1);
        }
        field->setText(start);
        // The cut text is written back by hand, as the connection that keeps the controller in
        // step does not exist yet.
        controller->text = start;
    }
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [controller, onChanged = std::move(onChanged)](const QString& text) {
                         if (controller) {
                             controller->text = text;
                         }
                         if (onChanged) {
                             onChanged(text);
                         }
                     });
    // Enter in the field confirms: the accent button (the last one when
    // none has the accent).
    DialogButton* confirm = nullptr;
    for (QWidget* button : options.buttons) {
        if (auto* dialogButton = qobject_cast<DialogButton*>(button)) {
            // The first dialog button is taken, and a later one replaces it if it has the accent
            // or the current one lacks it. Accent then plain keeps the accent button; two plain
            // ones give the second; of two accent ones the later wins.
            if (confirm == nullptr || dialogButton->backgroundColor() == style::kAccent ||
                confirm->backgroundColor() != style::kAccent) {
                confirm = dialogButton;
            }
        }
    }
    if (confirm != nullptr) {
        QObject::connect(field, &QLineEdit::returnPressed, confirm, &QAbstractButton::click);
    }
    options.content = field;
    // The options are moved away here, so the reads of their width and buttons have to come
    // before.
    auto* card = new BaseAlertDialog(ui, std::move(options));
    card->setObjectName(QStringLiteral("inputDialogCard"));
    field->setFocus();
    return card;
}

}  // namespace kelto
