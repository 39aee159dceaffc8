/*
 * Builds the widgets of the general settings tab once, in the constructor, and leaves the texts
 * and switch positions of its cards to updatePage, which reads them from the state object. User
 * input goes the other way: a switch, the language field or the reset button calls a method of the
 * state, which stores the change. The card builders record their labels and switches in vectors,
 * next to the text keys and getters that feed them, so updatePage can refill them in loops. The
 * state calls back into the page through a prompt function when the close-behaviour dialog is due.
 */
#include "shell/settings/GeneralPreferencesPage.h"

#include "shell/settings/SettingsStyle.h"
#include "shell/settings/SettingsWidgets.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/DropdownField.h"
#include "ui/widgets/PillButton.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/SwitchButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace kelto {

namespace {
using State = GeneralPreferencesPageState;

}  // namespace

GeneralPreferencesPage::GeneralPreferencesPage(QWidget* parent)
    : StatefulPage(std::make_unique<GeneralPreferencesPageState>(ThreadContext::current()),
                   parent) {
    setObjectName(QStringLiteral("GeneralPreferencesPage"));
    // The state passes this pointer along with tray requests and the reset, so it is set before
    // there is a switch or button that could start one.
    state().setPageContext(this);
    state().setCloseBehaviourPrompt([this] { showCloseBehaviourDialog(); });

    auto* scroll = new QScrollArea(content());
    scroll->setObjectName(QStringLiteral("generalScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Stretches holder to the width of the viewport; without that the two stretches beside frame
    // would have no spare width to share and the frame would not be centred.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the widget two levels below the scroll area, which is holder
    // inside the viewport. The scroll bar rules are joined to the same string because a second
    // setStyleSheet call would replace the first.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }") +
                          style::scrollBarStyleSheet());
    auto* page = new QVBoxLayout(content());
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // Made without a parent, as setWidget below hands it to the scroll area, which then owns it.
    auto* holder = new QWidget;
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(holder);
    // The gutter is added on both sides as it stands, while the card width is scaled first. With a
    // scaled card width of 600 and a gutter of 10, the frame and the list are both 620 wide.
    const int gutter = style::kGeneralScrollGutter;
    frame->setFixedWidth(px(scaleWidth(style::kSettingsCardWidth)) + 2 * gutter);
    centring->addStretch(1);
    centring->addWidget(frame);
    centring->addStretch(1);
    scroll->setWidget(holder);

    AnimatedListOptions options;
    options.itemSpacing = px(scaleWidth(style::kGeneralSectionGap));
    // The builders run here, from left to right as in any braced list, so m_titles gets its
    // entries in the order of the cards. They must have run before updatePage, which uses the
    // labels and the language field without a null check.
    m_list =
        new AnimatedListView({buildLanguageCard(), buildBehaviourCard(), buildBackgroundCard()},
                             ListViewAnimationEnum::rightToCenter, 0, 0, options, frame);
    m_list->setObjectName(QStringLiteral("generalSections"));
    m_list->setFixedSize(px(scaleWidth(style::kSettingsCardWidth)) + 2 * gutter,
                         px(scaleHeight(style::kGeneralListHeight)));

    m_resetButton = new PillButton(frame);
    m_resetButton->setObjectName(QStringLiteral("resetDefaultButton"));
    m_resetButton->setFixedSize(px(scaleWidth(style::kResetButtonWidth)),
                                px(scaleHeight(style::kSettingsPillHeight)));
    connect(m_resetButton, &QAbstractButton::clicked, this, [this] { state().resetDefaults(); });

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(px(scaleHeight(style::kGeneralTopGap)));
    column->addWidget(m_list);
    column->addSpacing(px(scaleHeight(style::kGeneralResetGap)));
    auto* resetRow = new QHBoxLayout;
    // The right margin is one gutter, so the button ends where the card width ends and not at the
    // outer edge of the frame.
    resetRow->setContentsMargins(0, 0, gutter, 0);
    resetRow->addStretch(1);
    resetRow->addWidget(m_resetButton);
    column->addLayout(resetRow);
    // Takes the height left over, which keeps the list and the button at the top of the frame.
    column->addStretch(1);
}

// Makes a card's heading without its text, which updatePage looks up by key. The label and its key
// go into two vectors at the same position, so each call must add exactly one entry to both. The
// key is kept as a bare pointer and must live as long as the page, as a string literal does.
QLabel* GeneralPreferencesPage::newTitle(QWidget* card, const char* key) {
    auto* title = new QLabel(card);
    title->setObjectName(QStringLiteral("sectionTitle_") + QLatin1String(key));
    m_titleKeys.push_back(key);
    setTextColor(title, style::kWhite);
    title->setFont(appFont(ui().textSizes().size23(), QFont::Bold));
    m_titles.push_back(title);
    return title;
}

SettingsCard* GeneralPreferencesPage::buildLanguageCard() {
    auto* card = new SettingsCard;
    card->setObjectName(QStringLiteral("languageSection"));
    card->applyScale(style::kLanguageSectionHeight, style::kSettingsCardTopPadding);
    card->column()->addWidget(newTitle(card, "language"));
    card->column()->addSpacing(px(scaleHeight(style::kLanguageTitleGap)));
    auto* row = new QHBoxLayout;
    m_selectLanguage = new QLabel(card);
    m_selectLanguage->setObjectName(QStringLiteral("selectLanguageText"));
    setTextColor(m_selectLanguage, style::kWhite);
    m_selectLanguage->setFont(appFont(ui().textSizes().size21()));
    // Starts with empty lists; updatePage supplies the names and the shown value.
    m_languageField =
        new DropdownField(ui(), {}, {}, {}, scaleWidth(style::kLanguageFieldWidth),
                          scaleHeight(style::kLanguageFieldHeight), style::kControlFill, card);
    m_languageField->setObjectName(QStringLiteral("languageField"));
    // The index is passed on unchanged, as the items come from languageNames in the same order.
    // chooseLanguage ignores an index outside that list.
    m_languageField->setOnChosenIndex([this](int index) { state().chooseLanguage(index); });
    row->addWidget(m_selectLanguage);
    row->addStretch(1);
    row->addWidget(m_languageField);
    card->column()->addLayout(row);
    card->column()->addStretch(1);
    return card;
}

// Builds the switch rows from a table, so a further switch needs one more entry here and a getter
// and change method in the state. The same entry serves both directions: change is bound to the
// switch now, and value is kept for updatePage to read back.
SettingsCard* GeneralPreferencesPage::buildBehaviourCard() {
    auto* card = new SettingsCard;
    card->setObjectName(QStringLiteral("behaviourSection"));
    card->applyScale(style::kBehaviourSectionHeight, style::kSettingsCardTopPadding);
    card->column()->addWidget(newTitle(card, "appBehavior"));
    struct Row {
        const char* name;
        const char* accentKey;
        const char* whiteKey;
        bool (State::*value)() const;
        void (State::*change)(bool);
    };
    // The rows appear on the card in this order.
    const Row rows[] = {
        {"systemStartSwitch", "systemStartAppBlueText", "systemStartAppWhiteText",
         &State::isSystemStart, &State::onSystemStartChanged},
        {"startAppSyncSwitch", "lightSyncsBlueText", "lightSyncsWhiteText", &State::isStartAppSync,
         &State::onStartAppSyncChanged},
        {"startAppLightSwitch", "lightOnAppBlueText", "lightOnAppWhiteText",
         &State::isStartAppLight, &State::onStartAppLightChanged},
        {"closeAppToOffLightSwitch", "lightOffAppBlueText", "lightOffAppWhiteText",
         &State::isCloseAppToOffLight, &State::onCloseAppToOffLightChanged},
        {"sysTraySwitch", "trayBlueText", "trayWhiteText", &State::isSysTray,
         &State::onSysTrayChanged},
    };
    for (const Row& spec : rows) {
        card->column()->addSpacing(px(scaleHeight(style::kBehaviourRowGap)));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        QLabel* text = newTwoPartLabel(card);
        text->setFont(appFont(ui().textSizes().size21()));
        text->setFixedSize(px(scaleWidth(style::kSwitchRowTextWidth)),
                           px(scaleHeight(style::kSwitchRowTextHeight)));
        // The member pointer is copied into the lambda because spec and rows are gone when the
        // user flips the switch. The false is a starting position until updatePage sets the stored
        // one.
        auto* toggle = newSettingsSwitch(
            false, [this, change = spec.change](bool on) { (state().*change)(on); }, card);
        toggle->setObjectName(QString::fromLatin1(spec.name));
        // Derived from the switch's name, which must therefore be set first: "sysTraySwitch" gives
        // "sysTraySwitchText".
        text->setObjectName(toggle->objectName() + QStringLiteral("Text"));
        row->addWidget(text);
        row->addSpacing(px(scaleWidth(style::kSwitchRowGap)));
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        row->addStretch(1);
        card->column()->addLayout(row);
        // Copying the key pointers out of the local table is enough, since the string literals
        // they point to last for the whole run.
        m_switchRows.push_back({text, toggle, spec.accentKey, spec.whiteKey, spec.value});
    }
    card->column()->addStretch(1);
    return card;
}

// Works like the behaviour card, but each row shows a picture and a label with one text key, so
// its rows go into m_pictureRows.
SettingsCard* GeneralPreferencesPage::buildBackgroundCard() {
    auto* card = new SettingsCard;
    card->setObjectName(QStringLiteral("backgroundSection"));
    card->applyScale(style::kBackgroundSectionHeight, style::kSettingsCardTopPadding);
    card->column()->addWidget(newTitle(card, "backgroundLighting"));
    card->column()->addSpacing(px(scaleHeight(style::kBackgroundTextGap)));
    m_backgroundText = new QLabel(card);
    m_backgroundText->setObjectName(QStringLiteral("backgroundLightingText"));
    m_backgroundText->setWordWrap(true);
    setTextColor(m_backgroundText, style::kSecondaryText);
    m_backgroundText->setFont(appFont(ui().textSizes().size21()));
    card->column()->addWidget(m_backgroundText);
    struct Row {
        const char* name;
        const char* picture;
        const char* key;
        bool (State::*value)() const;
        void (State::*change)(bool);
    };
    const Row rows[] = {
        {"giveLightToGameSwitch", "assets/images/game_icon.png", "backgroundLightingGame",
         &State::isGiveLightToGame, &State::onGiveLightToGameChanged},
        {"giveLightToVideoSwitch", "assets/images/video_icon.png", "backgroundLightingVideo",
         &State::isGiveLightToVideo, &State::onGiveLightToVideoChanged},
    };
    for (const Row& spec : rows) {
        card->column()->addSpacing(px(scaleHeight(style::kBackgroundRowGap)));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        auto* box = new QWidget(card);
        // Has the same width as the labels of the behaviour card and is followed by the same gap,
        // which lines up the switches of both cards.
        box->setFixedSize(px(scaleWidth(style::kSwitchRowTextWidth)),
                          px(scaleHeight(style::kBackgroundRowHeight)));
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->setSpacing(0);
        auto* picture =
            new QvImageView(ui(), ImageSourceType::asset, QString::fromLatin1(spec.picture),
                            QSizeF(scaleWidth(style::kBackgroundPictureWidth),
                                   scaleHeight(style::kBackgroundPictureHeight)),
                            ImageFit::fill, box);
        auto* text = new QLabel(box);
        setTextColor(text, style::kWhite);
        text->setFont(appFont(ui().textSizes().size21()));
        boxRow->addWidget(picture, 0, Qt::AlignVCenter);
        boxRow->addSpacing(px(scaleWidth(style::kBackgroundPictureGap)));
        // The stretch of 1 gives the label the width that the picture and the gap leave in the
        // box.
        boxRow->addWidget(text, 1, Qt::AlignVCenter);
        // Copies the member pointer for the same reason as in the behaviour card: the table does
        // not outlive this method.
        auto* toggle = newSettingsSwitch(
            false, [this, change = spec.change](bool on) { (state().*change)(on); }, card);
        toggle->setObjectName(QString::fromLatin1(spec.name));
        text->setObjectName(toggle->objectName() + QStringLiteral("Text"));
        row->addWidget(box);
        row->addSpacing(px(scaleWidth(style::kSwitchRowGap)));
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        row->addStretch(1);
        card->column()->addLayout(row);
        m_pictureRows.push_back({text, toggle, spec.key, spec.value});
    }
    card->column()->addStretch(1);
    return card;
}

void GeneralPreferencesPage::showCloseBehaviourDialog() {
    // Fetched here so that the buttons capture the context and not the page. Their static handler
    // needs nothing else, which lets the dialog work after the page is gone; the context itself
    // must outlive the dialog.
    ThreadContext& context = state().context();
    auto* hide = dialogButton(
        ui(), appText(QStringLiteral("minimizeTray")), style::kAccent,
        [&context] { GeneralPreferencesPageState::chooseCloseBehaviour(true, context); });
    hide->setObjectName(QStringLiteral("minimizeTrayButton"));
    auto* quit = dialogButton(
        ui(), appText(QStringLiteral("exitApplication")), style::kDismissButton,
        [&context] { GeneralPreferencesPageState::chooseCloseBehaviour(false, context); });
    quit->setObjectName(QStringLiteral("exitApplicationButton"));
    BaseAlertDialog* card = createDialogCard(ui(), appText(QStringLiteral("exit")), {hide, quit});
    card->setObjectName(QStringLiteral("closeBehaviourDialog"));
    ui().dialogs().showAppDialog(this, card);
}

// Copies the state into the widgets and may run any number of times. Every text is looked up again
// on each run, so a changed language reaches the whole page without rebuilding a card.
void GeneralPreferencesPage::updatePage() {
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        m_titles[i]->setText(appText(QString::fromLatin1(m_titleKeys[i])));
    }
    m_selectLanguage->setText(appText(QStringLiteral("selectLanguage")));
    // The entries are translated too, so the list is replaced along with the value shown in the
    // field.
    m_languageField->setItems(state().languageNames());
    m_languageField->setValue(state().selectedLanguageName());
    for (const SwitchRow& row : m_switchRows) {
        setTwoPartText(row.text, appText(QString::fromLatin1(row.accentKey)),
                       appText(QString::fromLatin1(row.whiteKey)));
        // The parentheses around the member pointer expression are needed, because a call binds
        // tighter than the .* operator.
        row.toggle->setValue((state().*row.value)());
    }
    m_backgroundText->setText(appText(QStringLiteral("backgroundLightingText")));
    for (const PictureRow& row : m_pictureRows) {
        row.text->setText(appText(QString::fromLatin1(row.key)));
        row.toggle->setValue((state().*row.value)());
    }
    m_resetButton->setFont(appFont(ui().textSizes().size23()));
    m_resetButton->setText(appText(QStringLiteral("resetDefault")));
    // The count tells a new request from an ordinary refresh. After the first show it is 1 against
    // 0 here, so the animation starts and 1 is stored; a switch flipped later finds 1 and 1 and
    // leaves the list still. Several requests before one update give a single run.
    if (state().listAnimationCount() != m_shownAnimations) {
        m_shownAnimations = state().listAnimationCount();
        m_list->startAnimation();
    }
}

}  // namespace kelto
