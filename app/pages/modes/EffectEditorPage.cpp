/*
 * Lays out the editor page and keeps its widgets in step with the EffectEditorBase it owns. Input
 * goes from a widget straight to the editor's methods; the way back is updatePage, which copies
 * the editor's state into the widgets, sets the labels and ends in place(). Because the widgets
 * report changes too, updatePage avoids disturbing one that is in use. The cover, the two columns
 * and the save button sit in no common layout, so place() positions them after updates and
 * resizes.
 */
#include "pages/modes/EffectEditorPage.h"

#include "pages/modes/EffectColourControls.h"
#include "pages/modes/EffectEditorControls.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/RoundTextButton.h"
#include "ui/widgets/TextInput.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelto {

namespace {

// Design units of the page (the mode area, 1600 x 1080).
constexpr double kCoverLeft = 100;
constexpr double kCoverTop = 190;
constexpr double kCoverSize = 150;
constexpr double kContentLeft = 280;
constexpr double kContentTop = 210;
constexpr double kEditorNameToChipsGap = 120;
constexpr double kEditorChipsToHueGap = 30;
constexpr double kEditorHueToSatGap = 60;
constexpr double kSatToSpeedGap = 40;
constexpr double kModeViewRight = 320;
constexpr double kModeViewTop = 565;
constexpr double kModeButtonWidth = 520;
constexpr double kModeButtonHeight = 50;
constexpr double kModeButtonGap = 50;
constexpr double kModeButtonText = 21;
constexpr double kEditorSaveLeft = 630;
constexpr double kEditorSaveBottom = 130;
constexpr double kEditorSaveWidth = 230;
constexpr double kEditorSaveHeight = 50;

}  // namespace

// The base class is constructed before the members, so the state has already been handed over when
// editor() is asked for the cover's colours.
EffectEditorPage::EffectEditorPage(std::unique_ptr<EffectEditorBase> state,
                                   EffectEditorPageTexts texts, QWidget* parent)
    : BasePage(std::move(state), parent),
      m_texts(std::move(texts)),
      m_cover(new GradientTile(ui(), editor().colours(), content())),
      m_column(new QWidget(content())),
      m_modeView(new QWidget(content())) {
    m_cover->setObjectName(QStringLiteral("effectCover"));
    m_column->setObjectName(QStringLiteral("effectEditorContent"));
    m_modeView->setObjectName(QStringLiteral("effectModeView"));

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = buildTextInput(ui(), m_texts.nameLabelKey, true, m_column);
    m_name->setObjectName(QStringLiteral("effectNameInput"));
    // textChanged also fires for setText, so a text set by updatePage comes back to setName, which
    // finds it equal to the record's name and stops there.
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { editor().setName(text); });
    column->addWidget(m_name, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(kEditorNameToChipsGap)));

    // These gaps are passed as design units, while the spacings added to the column here are
    // scaled first.
    m_colours =
        new EffectColourControls(editor(), {kEditorChipsToHueGap, kEditorHueToSatGap}, m_column);
    column->addWidget(m_colours, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(kSatToSpeedGap)));

    m_speed = buildSpeedSlider(
        ui(), editor().speed(), [this](double v) { editor().speedChangeEnd(v); }, m_column);
    column->addWidget(m_speed, 0, Qt::AlignLeft);

    auto* modes = new QVBoxLayout(m_modeView);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(px(scaleHeight(kModeButtonGap)));
    const auto modeButton = [this](const char* key, std::function<void()> onTap) {
        auto* button = buildRoundTextButton(kModeButtonText, QString(), QString::fromLatin1(key),
                                            style::kAccent, std::move(onTap));
        button->setParent(m_modeView);
        button->setFixedSize(px(scaleWidth(kModeButtonWidth)), px(scaleHeight(kModeButtonHeight)));
        return button;
    };
    m_colourButton = modeButton("colorChangeButton", [this] { openColourPicker(); });
    m_effectButton = modeButton("effectChangeButton", [this] { openEffectPicker(); });
    modes->addWidget(m_colourButton);
    modes->addWidget(m_effectButton);

    m_saveButton = buildRoundTextButton(kModeButtonText, QString(), QStringLiteral("saveButton"),
                                        style::kWhite, [this] { save(); });
    m_saveButton->setParent(content());
    m_saveButton->setLabelColor(style::kAccent);
    m_saveButton->setFixedSize(px(scaleWidth(kEditorSaveWidth)),
                               px(scaleHeight(kEditorSaveHeight)));
}

void EffectEditorPage::updatePage() {
    const EffectEditorBase& state = editor();
    m_cover->setColours(state.colours());
    // setText moves the cursor to the end and clears the selection. Without this comparison each
    // typed letter that triggers an update would throw the cursor out of the middle of the name.
    if (m_name->lineEdit()->text() != state.name()) {
        m_name->lineEdit()->setText(state.name());
    }
    m_colours->sync();
    // The record gets the new speed only at release, so setting the value during a drag would pull
    // the handle back to the old one. After release the handle settles on the stored speed: let go
    // at 50.9, it stores 50 and moves to 50.5.
    if (!m_speed->isDragging()) {
        m_speed->setValue(EffectEditorBase::speedSliderValue(state.speed()));
    }
    m_colourButton->setLabel(appText(QStringLiteral("colorChange")));
    m_effectButton->setLabel(appText(m_texts.effectButtonKey));
    m_saveButton->setLabel(appText(QStringLiteral("save")));
    // Comes last, because new labels, chips or colours can change the sizes that place() measures.
    place();
}

// The page is passed as owner because it owns the editor: once it is destroyed, a late pick is
// dropped.
void EffectEditorPage::openColourPicker() {
    openColourTemplatePicker(this, editor());
}

void EffectEditorPage::openEffectPicker() {
    openEffectTemplatePicker(this, editor());
}

void EffectEditorPage::place() {
    // Both sides use the height scale, so the cover stays square when width and height scale
    // differently.
    const double side = scaleHeight(kCoverSize);
    m_cover->setGeometry(px(scaleWidth(kCoverLeft)), px(scaleHeight(kCoverTop)), px(side),
                         px(side));
    m_column->adjustSize();
    m_column->move(px(scaleWidth(kContentLeft)), px(scaleHeight(kContentTop)));
    // Has to run before the move, which subtracts the view's width to keep its right edge in
    // place. Unscaled on a page 1600 wide, a view of 520 starts at 1600 - 320 - 520 = 760.
    m_modeView->adjustSize();
    m_modeView->move(width() - px(scaleWidth(kModeViewRight)) - m_modeView->width(),
                     px(scaleHeight(kModeViewTop)));
    // Measured from the bottom edge: unscaled on a page 1080 high, the top is 1080 - 130 - 50 =
    // 900.
    m_saveButton->move(px(scaleWidth(kEditorSaveLeft)),
                       height() - px(scaleHeight(kEditorSaveBottom)) - m_saveButton->height());
}

void EffectEditorPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(style::kPanel));
}

// The mode buttons and the save button hang on the right and bottom edges, so a resize has to
// place them again even when the editor's state is unchanged.
void EffectEditorPage::resizeEvent(QResizeEvent* event) {
    BasePage::resizeEvent(event);
    place();
}

}  // namespace kelto
