/*
 * Lays out the colour card editor and keeps it in step with its state. A column holds the preview,
 * the name input and the colour controls, while the save button stands apart, measured from the
 * page's lower edge. Input goes straight to the state; updatePage() takes the state's values back
 * into the widgets and then places both blocks.
 */
#include "pages/modes/ColorCardDiyPage.h"

#include "pages/modes/EffectColourControls.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/RoundTextButton.h"
#include "ui/widgets/TextInput.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kelto {

namespace {

// Design units of the page (the mode area, 1600 x 1080).
constexpr double kColumnLeft = 560;
constexpr double kCardDiyColumnTop = 200;
constexpr double kPreviewSize = 155;
constexpr double kPreviewToNameGap = 40;
constexpr double kNameToChipsGap = 60;
constexpr double kChipsToHueGap = 40;
constexpr double kHueToSatGap = 60;
constexpr double kSaveLeft = 650;
constexpr double kSaveBottom = 122;
constexpr double kSaveWidth = 230;
constexpr double kSaveHeight = 50;
constexpr double kSaveText = 21;

}  // namespace

// The state made here is what state() casts to, so the two types must stay the same.
ColorCardDiyPage::ColorCardDiyPage(QVariantMap arguments, QWidget* parent)
    : BasePage(
          std::make_unique<ColorCardDiyPageState>(std::move(arguments), ThreadContext::current()),
          parent),
      m_column(new QWidget(content())) {
    setObjectName(QStringLiteral("ColorCardDiyPage"));
    m_column->setObjectName(QStringLiteral("colorCardEditorContent"));
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The preview: the card's tile as the colour pages show it, without its
    // name and not tappable.
    m_preview = buildColorCardTile(ui(), state().card(),
                                   {.size = scaleWidth(kPreviewSize),
                                    .isSelected = false,
                                    .isTappable = false,
                                    .showName = false},
                                   {}, m_column);
    m_preview->setObjectName(QStringLiteral("colorCardPreview"));
    column->addWidget(m_preview, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(kPreviewToNameGap)));

    m_name = buildTextInput(ui(), QStringLiteral("colorCardName"), true, m_column);
    m_name->setObjectName(QStringLiteral("colorCardNameInput"));
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { state().setName(text); });
    column->addWidget(m_name, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(kNameToChipsGap)));

    // The gaps are given in the order of Gaps: 40 from chips to hue, 60 from hue to saturation.
    m_colours = new EffectColourControls(state(), {kChipsToHueGap, kHueToSatGap}, m_column);
    column->addWidget(m_colours, 0, Qt::AlignLeft);

    // Made without a label; updatePage() fills it in, so the text is looked up anew at each
    // update.
    m_saveButton = buildRoundTextButton(kSaveText, QString(), QStringLiteral("saveButton"),
                                        style::kWhite, [this] { state().onSave(); });
    m_saveButton->setParent(content());
    m_saveButton->setLabelColor(style::kAccent);
    m_saveButton->setFixedSize(px(scaleWidth(kSaveWidth)), px(scaleHeight(kSaveHeight)));
}

void ColorCardDiyPage::updatePage() {
    const ColorCardDiyPageState& s = state();
    m_preview->setCard(s.card());
    // While the user types, both texts are already equal. Setting the text regardless would send
    // the cursor to the end at each key.
    if (m_name->lineEdit()->text() != s.name()) {
        m_name->lineEdit()->setText(s.name());
        m_name->lineEdit()->deselect();
    }
    m_colours->sync();
    m_saveButton->setLabel(appText(QStringLiteral("save")));
    place();
}

void ColorCardDiyPage::place() {
    // The column lies in no layout, so it gets its size and place by hand.
    m_column->adjustSize();
    m_column->move(px(scaleWidth(kColumnLeft)), px(scaleHeight(kCardDiyColumnTop)));
    // At scale 1 a page 1080 high puts the button's top at 1080 - 122 - 50 = 908.
    m_saveButton->move(px(scaleWidth(kSaveLeft)),
                       height() - px(scaleHeight(kSaveBottom)) - m_saveButton->height());
}

void ColorCardDiyPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(style::kColorCardEditorBackground));
}

void ColorCardDiyPage::resizeEvent(QResizeEvent* event) {
    BasePage::resizeEvent(event);
    // The save button hangs from the lower edge, so a new height moves it.
    place();
}

}  // namespace kelto
