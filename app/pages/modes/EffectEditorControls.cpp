/*
 * Builds the pickers, the chip row and the speed slider that connect widgets to an effect editor.
 * A picker turns template names into texts in the same order, so a row's index is also the index
 * of its name; a tap travels from the row to the list's pick, on to the editor's pick method, and
 * then closes the dialogs. Callbacks that reach an editor from a picker or the chip row are
 * wrapped in whileOwned, because they hold a plain reference to it. The speed slider leaves that
 * protection to its caller.
 */
#include "pages/modes/EffectEditorControls.h"

#include "modes/TemplateNameCatalog.h"
#include "pages/modes/EffectEditorBase.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ColorChipRow.h"
#include "ui/widgets/DialogButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelto {

namespace {

// Design units of the picker.
constexpr double kPickerTopGap = 55;
constexpr double kPickerBottomGap = 35;
// Whole rows: the last one shown is never cut.
constexpr int kPickerShownRows = 7;
constexpr double kPickerListSideMargin = 40;
constexpr double kPickerRowHeight = 60;
constexpr double kPickerRowRightInset = 15;
constexpr double kPickerRowBoxInset = 4;
constexpr double kPickerRowRadius = 10;  // logical
constexpr QRgb kPickerDivider = style::kDismissButton;

// The speed slider.
constexpr double kSpeedSliderWidth = 320;
constexpr double kSpeedSliderHeight = 20;
// The fraction of the lowest speed: speed 1 stands at 1.99, and (1.99 - 1) / 99 is 0.01. A slider
// pulled down to its minimum of 1 has the fraction 0, although that position also gives speed 1.
constexpr double kSpeedMinShownFraction = 0.01;

}  // namespace

// Keeps the order and the count of names, since the pickers report an index that is later looked
// up in names, not in these texts.
QStringList templateTexts(std::span<const std::string_view> names) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string_view name : names) {
        texts.append(appText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    }
    return texts;
}

TemplatePickerRow::TemplatePickerRow(const UiContext& ui, QString text, std::function<void()> onTap,
                                     QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_text(std::move(text)), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(qRound(scaleHeight(kPickerRowHeight)));
}

// pick calls this on every row; the comparison limits the repaint to the rows that change, at most
// the old and the new entry.
void TemplatePickerRow::setHighlighted(bool highlighted) {
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

void TemplatePickerRow::setDivider(bool divider) {
    if (m_divider != divider) {
        m_divider = divider;
        update();
    }
}

// The callback leads to pick, which closes the dialogs, so no member is touched after the call.
void TemplatePickerRow::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void TemplatePickerRow::hoverChanged(bool) {
    update();
}

void TemplatePickerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rect()).adjusted(0, 0, -scaleWidth(kPickerRowRightInset), 0);
    if (m_divider) {
        painter.fillRect(QRectF(row.left(), 0, row.width(), 1), style::color(kPickerDivider));
    }
    const double inset = scaleHeight(kPickerRowBoxInset);
    const QRectF box = row.adjusted(0, inset, 0, -inset);
    // The highlight wins over hover: a highlighted row keeps its accent box and white text while
    // the pointer is on it.
    if (m_highlighted || isHovered()) {
        QPainterPath path;
        path.addRoundedRect(box, kPickerRowRadius, kPickerRowRadius);
        painter.fillPath(path,
                         style::color(m_highlighted ? style::kAccent : style::kLightListRowHover));
    }
    painter.setPen(style::color(m_highlighted ? style::kWhite : style::kBlack));
    painter.setFont(appFont(m_ui.textSizes().size21()));
    painter.drawText(box, Qt::AlignCenter, m_text);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, kPickerRowRadius);
    }
}

TemplatePickerList::TemplatePickerList(const UiContext& ui, const QStringList& texts,
                                       int selectedIndex, std::function<void(int)> onPick,
                                       QWidget* parent)
    : QScrollArea(parent), m_ui(ui), m_highlighted(selectedIndex), m_onPick(std::move(onPick)) {
    setObjectName(QStringLiteral("templatePickerList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches body, which lies inside the viewport and so two levels below the
    // scroll area; without it body could paint its own background over the card.
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                 "{ background: transparent; }") +
                  style::scrollBarStyleSheet());
    // The row height is rounded before it is multiplied, just as each row rounds its own. With a
    // scaled height of 40.4 the list is 7 x 40 = 280 high; rounding the product would give 283 and
    // show a strip of an eighth row.
    setFixedSize(qRound(scaleWidth(style::kDialogWidth - 2 * kPickerListSideMargin)),
                 kPickerShownRows * qRound(scaleHeight(kPickerRowHeight)));
    // Created without a parent because setWidget takes ownership below. The rows are children of
    // body, so m_rows only refers to them and must not delete them.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < texts.size(); ++i) {
        auto* row = new TemplatePickerRow(
            m_ui, texts[i], [this, i] { pick(i); }, body);
        row->setObjectName(QStringLiteral("templatePickerRow_") + QString::number(i));
        // An index that matches no row, such as -1, leaves the list without a highlight.
        row->setHighlighted(i == selectedIndex);
        row->setDivider(i > 0);
        column->addWidget(row);
        m_rows.push_back(row);
    }
    // Takes up the spare height when there are fewer than seven rows. With three, the four free
    // row heights stay below them; without the stretch the layout would spread the rows apart.
    column->addStretch(1);
    setWidget(body);
    // The wheel moves the rows under a pointer at rest: the hover band follows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        for (TemplatePickerRow* row : m_rows) {
            row->followPointer();
        }
    });
}

// Moves the highlight, reports the index, then closes the dialogs. A tap on the entry already
// highlighted is reported as well, so the editor treats it as a new pick. The cancel button only
// closes, and onPick is not called.
void TemplatePickerList::pick(int index) {
    m_highlighted = index;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setHighlighted(static_cast<int>(i) == index);
    }
    // The callback may change the page behind; the dialog goes last.
    const std::function<void(int)> onPick = m_onPick;
    if (onPick) {
        onPick(index);
    }
    m_ui.dismissDialogs();
}

BaseAlertDialog* createTemplatePicker(const UiContext& ui, int selectedIndex, const QString& title,
                                      const QStringList& texts, std::function<void(int)> onPick) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = title;
    // As high as its body and the bottom gap under the button: no empty band.
    options.height = 0;
    options.topGap = scaleHeight(kPickerTopGap);
    options.bottomGap = scaleHeight(kPickerBottomGap);
    options.content = new TemplatePickerList(ui, texts, selectedIndex, std::move(onPick));
    // The lambda keeps its own copy of ui, because the reference passed in may be gone by the time
    // the button is tapped.
    DialogButton* cancel = dialogButton(ui, appText(QStringLiteral("cancel")),
                                        style::kDismissButton, [ui] { ui.dismissDialogs(); });
    cancel->setObjectName(QStringLiteral("templatePickerCancel"));
    options.buttons = {cancel};
    auto* dialog = new BaseAlertDialog(ui, std::move(options));
    dialog->setObjectName(QStringLiteral("templatePicker"));
    return dialog;
}

void showTemplatePicker(const UiContext& ui, QWidget* context, int selectedIndex,
                        const QString& title, const QStringList& texts,
                        std::function<void(int)> onPick) {
    ui.dialogs().showAppDialog(
        context, createTemplatePicker(ui, selectedIndex, title, texts, std::move(onPick)));
}

void showColorTemplatePicker(const UiContext& ui, QWidget* context, int selectedIndex,
                             std::function<void(int)> onPick) {
    showTemplatePicker(ui, context, selectedIndex, appText(QStringLiteral("colorChange")),
                       templateTexts(TemplateNameCatalog::colorTemplateNames), std::move(onPick));
}

namespace {

// Runs step on editor only while owner, which owns it, lives.
std::function<void()> whileOwned(QWidget* owner, std::function<void()> step) {
    // QPointer turns null when owner is destroyed, and the test is made at each call, not when the
    // callback is created. A tap that arrives after the page has gone therefore does nothing
    // instead of following a dead editor reference.
    return [alive = QPointer<QWidget>(owner), step = std::move(step)] {
        if (alive) {
            step();
        }
    };
}

std::function<void(int)> whileOwned(QWidget* owner, std::function<void(int)> step) {
    return [alive = QPointer<QWidget>(owner), step = std::move(step)](int index) {
        if (alive) {
            step(index);
        }
    };
}

}  // namespace

// The highlight is the editor's index at the moment of opening. Editor and picker both use
// TemplateNameCatalog::colorTemplateNames, so the index means the same entry on the way in and on
// the way back.
void openColourTemplatePicker(QWidget* owner, EffectEditorBase& editor) {
    showColorTemplatePicker(UiContext(editor.context()), owner, editor.colourTemplateIndex(),
                            whileOwned(owner, [&editor](int i) { editor.pickColourTemplate(i); }));
}

void openEffectTemplatePicker(QWidget* owner, EffectEditorBase& editor) {
    const EffectEditorTraits& traits = editor.traits();
    showTemplatePicker(UiContext(editor.context()), owner, editor.effectTemplateIndex(),
                       appText(traits.effectTitleKey), templateTexts(traits.effectTemplateNames),
                       whileOwned(owner, [&editor](int i) { editor.pickEffectTemplate(i); }));
}

// Colours and selection are read once, while the row is built. The lower limit repeats the max(1,
// minColours) of canRemoveColour; if the two differed, the row could offer a removal that the
// editor refuses, or hide one it would accept.
QWidget* buildEditorChipRow(QWidget* owner, EffectEditorBase& editor, QWidget* parent) {
    return buildColorChipRow(
        UiContext(editor.context()), QStringLiteral("color"), rgbListToColors(editor.colours()),
        editor.colorIndex(), whileOwned(owner, [&editor](int i) { editor.selectColour(i); }),
        whileOwned(owner, std::function<void()>([&editor] { editor.addColour(); })),
        whileOwned(owner, std::function<void()>([&editor] { editor.removeColour(); })),
        std::max(1, editor.traits().minColours), parent);
}

MySlider* buildSpeedSlider(const UiContext& ui, double speed, std::function<void(double)> onSpeed,
                           QWidget* parent) {
    MySliderOptions options;
    options.width = scaleWidth(kSpeedSliderWidth);
    options.height = scaleHeight(kSpeedSliderHeight);
    options.value = EffectEditorBase::speedSliderValue(speed);
    options.min = EffectEditorBase::kMinSpeed;
    options.max = EffectEditorBase::kMaxSpeed;
    options.iconPath = QStringLiteral("assets/images/speed.png");
    options.minShownFraction = kSpeedMinShownFraction;
    // The empty callback is the one for drags, so a drag leaves the record alone; onSpeed gets the
    // slider value at release, for example 50.5, and not yet a speed.
    auto* slider = new MySlider(
        ui, options, [](double) {}, std::move(onSpeed), parent);
    slider->setObjectName(QStringLiteral("speedSlider"));
    return slider;
}

}  // namespace kelto
