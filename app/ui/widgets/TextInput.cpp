/*
 * Builds a labelled text field: a label, a gap and a painted box stacked in a column, with a
 * frameless line edit inside the box. The line edit's background is transparent, so the box
 * supplies the fill and the edge. As focus belongs to the line edit and the edge to the box, an
 * event filter carries focus changes from one to the other. Sizes, fonts and texts are worked out
 * once, in the constructor.
 */
#include "ui/widgets/TextInput.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/CodePointLengthValidator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kelto {

namespace {

// Turns a colour into style sheet text. Alpha is written as 0 to 255, not 0 to 1 as on the web:
// opaque white gives rgba(255, 255, 255, 255).
QString cssColour(QRgb argb) {
    const QColor c = style::color(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// The rounded box of the field; it shows a hover and focus edge.
class InputBox final : public QWidget {
public:
    InputBox(bool dark, QWidget* parent) : QWidget(parent), m_dark(dark) {
        setAttribute(Qt::WA_Hover);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // Set from outside after construction; while it is null no focus edge is drawn. The box does
    // not own the field through this pointer.
    QLineEdit* field = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
            update();
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is 1.5 wide and centred on the outline, so 0.75 on each side keeps it within the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPen edge(Qt::NoPen);
        // Focus goes before hover, so a focused field keeps the accent edge under the mouse.
        if (field && field->hasFocus()) {
            edge = QPen(style::color(style::kAccent), 1.5);
        } else if (underMouse()) {
            edge = QPen(style::color(style::kInactive), 1.5);
        }
        painter.setPen(edge);
        painter.setBrush(style::color(m_dark ? style::kInputFillDark : style::kWhite));
        painter.drawRoundedRect(box, style::kInputRadius, style::kInputRadius);
    }

private:
    bool m_dark;
};

// Repaints the box's edge when the field gains or loses the focus.
class FocusRepaint final : public QObject {
public:
    // The box is the parent, so the filter is deleted with it and the reference does not outlive
    // it.
    explicit FocusRepaint(QWidget& box) : QObject(&box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_box.update();
        }
        // The base returns false, so the field still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_box;
};

}  // namespace

TextInput::TextInput(const UiContext& ui, const QString& labelKey, bool isDarkStyle,
                     QWidget* parent)
    : QWidget(parent), m_dark(isDarkStyle) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new QLabel(appText(labelKey), this);
    label->setObjectName(QStringLiteral("textInputLabel"));
    label->setFont(appFont(isDarkStyle ? ui.textSizes().size27() : ui.textSizes().size23()));
    label->setStyleSheet(style::labelStyleSheet(style::kWhite));
    column->addWidget(label);
    column->addSpacing(px(scaleHeight(style::kInputLabelGap)));

    auto* box = new InputBox(isDarkStyle, this);
    box->setObjectName(QStringLiteral("textInputBox"));
    box->setFixedSize(px(scaleWidth(style::kInputWidth)), px(scaleHeight(style::kInputHeight)));
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(px(scaleWidth(style::kInputSideMargin)), 0,
                              px(scaleWidth(style::kInputSideMargin)),
                              px(scaleHeight(style::kInputBottomMargin)));
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("textInputField"));
    // setValidator takes no ownership; the field, as parent, deletes the validator.
    m_field->setValidator(new CodePointLengthValidator(style::kInputMaxLength, m_field));
    // The hint is its own key: shown as it stands unless a table translates it.
    m_field->setPlaceholderText(appText(QStringLiteral("Enter text")));
    m_field->setFrame(false);
    m_field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_field->setFont(appFont(ui.textSizes().size23()));
    // The caret takes the text colour in Qt; the accent shows as the selection.
    const QRgb text = isDarkStyle ? style::kWhite : style::kInputTextLight;
    const QRgb hint = isDarkStyle ? style::kInputHintDark : style::kInputHintLight;
    QPalette palette = m_field->palette();
    // The text colour and the accent appear here and again in the style sheet below, so a change
    // has to reach both.
    palette.setColor(QPalette::Text, style::color(text));
    palette.setColor(QPalette::PlaceholderText, style::color(hint));
    palette.setColor(QPalette::Highlight, style::color(style::kAccent));
    palette.setColor(QPalette::HighlightedText, style::color(style::kWhite));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; "
                       "selection-background-color: %2; }")
            .arg(cssColour(text), cssColour(style::kAccent)));
    m_field->installEventFilter(new FocusRepaint(*box));
    box->field = m_field;
    inner->addWidget(m_field);
    column->addWidget(box);
}

}  // namespace kelto
