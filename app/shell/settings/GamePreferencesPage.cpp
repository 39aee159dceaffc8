/*
 * Shows the registered game programs as a list of rows under a card with an add button, and passes
 * what the user does to the page state. Data flows one way: a switch, field, delete or add action
 * calls the state, and updatePage then reloads the lists and writes them into the rows. Rows are
 * bound to list positions rather than to programs, so they are reused when entries change. Two
 * counters kept by the state are compared with the page's last seen values to decide when the list
 * reloads or animates.
 */
#include "shell/settings/GamePreferencesPage.h"

#include "shell/settings/SettingsStyle.h"
#include "shell/settings/SettingsWidgets.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DropdownField.h"
#include "ui/widgets/PillButton.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/SwitchButton.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>

namespace kelto {

// The switches start off and the icon and field start empty; the real values arrive with the first
// showEntry. The callbacks are moved out of actions one by one, two here and two in the body, so
// none may be used a second time.
GamePreferenceRow::GamePreferenceRow(const UiContext& ui, Actions actions, QWidget* parent)
    : RoundedPanel(style::kGameRowFill, style::kSettingsCardRadius, parent),
      m_icon(new QvImageView(
          ui, ImageSourceType::file, {},
          QSizeF(scaleWidth(style::kGameIconSize), scaleHeight(style::kGameIconSize)),
          ImageFit::cover, this)),
      m_name(new QLabel(this)),
      m_autoText(newTwoPartLabel(this)),
      m_autoSwitch(newSettingsSwitch(false, std::move(actions.onAutoGame), this)),
      m_gameModeField(new DropdownField(ui, {}, {}, {}, scaleWidth(style::kGameModeFieldWidth),
                                        scaleHeight(style::kGameModeFieldHeight), style::kAccent,
                                        this)),
      m_audioText(new QLabel(this)),
      m_audioSwitch(newSettingsSwitch(false, std::move(actions.onMusicSync), this)),
      m_delete(new QvImageView(
          ui, ImageSourceType::asset, QStringLiteral("assets/images/app_close.png"),
          QSizeF(scaleWidth(style::kGameDeleteSize), scaleHeight(style::kGameDeleteSize)),
          ImageFit::contain, this)) {
    setFixedSize(px(scaleWidth(style::kGameRowWidth)), px(scaleHeight(style::kGameRowHeight)));
    m_name->setObjectName(QStringLiteral("gameName"));
    m_autoSwitch->setObjectName(QStringLiteral("autoGameSwitch"));
    m_gameModeField->setObjectName(QStringLiteral("gameModeField"));
    m_gameModeField->setOnChosenIndex(std::move(actions.onGameMode));
    m_audioSwitch->setObjectName(QStringLiteral("musicSyncSwitch"));
    m_delete->setObjectName(QStringLiteral("deleteGame"));
    m_delete->setTappable(true);
    // Using this row as the context ends the connection with the row, even though the callback
    // itself belongs to the page.
    connect(m_delete, &QvImageView::tapped, this, std::move(actions.onDelete));

    setTextColor(m_name, style::kWhite);
    m_name->setFont(appFont(ui.textSizes().size23(), QFont::Bold));
    m_autoText->setFont(appFont(ui.textSizes().size21()));
    // Two lines of the text need a little more than the box at some sizes:
    // the row has the room, so it may grow rather than cut them.
    m_autoText->setFixedWidth(px(scaleWidth(style::kGameAutoTextWidth)));
    // Only a minimum is set for the height, while the width is fixed, so that the label can grow
    // downwards.
    m_autoText->setMinimumHeight(px(scaleHeight(style::kGameAutoTextHeight)));
    setTextColor(m_audioText, style::kWhite);
    m_audioText->setFont(appFont(ui.textSizes().size21()));
    m_audioText->setFixedSize(px(scaleWidth(style::kGameAudioTextWidth)),
                              px(scaleHeight(style::kGameAudioTextHeight)));
    m_audioText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(px(scaleWidth(style::kGameRowSidePadding)),
                              px(scaleHeight(style::kGameRowTopPadding)),
                              px(scaleWidth(style::kGameRowSidePadding)), 0);
    outer->setSpacing(0);
    auto* block = new QWidget(this);
    block->setFixedSize(px(scaleWidth(style::kGameRowBlockWidth)),
                        px(scaleHeight(style::kGameRowBlockHeight)));
    // The block is held at the top with its fixed size, and the stretch after it pushes the delete
    // picture to the right edge.
    outer->addWidget(block, 0, Qt::AlignTop);
    outer->addStretch(1);
    outer->addWidget(m_delete, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* program = new QHBoxLayout;
    program->setSpacing(0);
    program->addWidget(m_icon, 0, Qt::AlignVCenter);
    program->addSpacing(px(scaleWidth(style::kGameIconGap)));
    // The stretch factor of 1 gives the name all the width the icon leaves.
    program->addWidget(m_name, 1, Qt::AlignVCenter);
    column->addLayout(program);
    column->addSpacing(px(scaleHeight(style::kGameLineGap)));
    auto* autoRow = new QHBoxLayout;
    autoRow->setSpacing(0);
    autoRow->addWidget(m_autoText);
    autoRow->addSpacing(px(scaleWidth(style::kGameSwitchGap)));
    autoRow->addWidget(m_autoSwitch, 0, Qt::AlignVCenter);
    autoRow->addStretch(1);
    column->addLayout(autoRow);
    column->addSpacing(px(scaleHeight(style::kGameLineGap)));
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(0);
    modeRow->addWidget(m_gameModeField, 0, Qt::AlignVCenter);
    modeRow->addStretch(1);
    modeRow->addWidget(m_audioText, 0, Qt::AlignVCenter);
    modeRow->addSpacing(px(scaleWidth(style::kGameAudioGap)));
    modeRow->addWidget(m_audioSwitch, 0, Qt::AlignVCenter);
    column->addLayout(modeRow);
    column->addStretch(1);
}

// Overwrites everything in the row that depends on the entry or the language. It must set each of
// these every time, because the same row may have shown another program before. The object name
// follows the program too, so it changes when the row is reused.
void GamePreferenceRow::showEntry(const GamePreferenceModel& entry,
                                  const QStringList& gameModeNames, const QString& gameModeName) {
    setObjectName(QStringLiteral("gameRow_") + entry.exeName);
    m_icon->setSource(ImageSourceType::file, entry.exeImgPath);
    // An entry whose icon could not be saved has an empty path; hiding the picture lets the name
    // move to the left.
    m_icon->setVisible(!entry.exeImgPath.isEmpty());
    m_name->setText(entry.exeName);
    setTwoPartText(m_autoText, appText(QStringLiteral("autoOn1")) + u' ',
                   appText(QStringLiteral("autoOn2")));
    m_autoSwitch->setValue(entry.isAutoGame);
    m_gameModeField->setItems(gameModeNames);
    m_gameModeField->setValue(gameModeName);
    m_audioText->setText(appText(QStringLiteral("audio")));
    m_audioSwitch->setValue(entry.isMusicSync);
}

// The list starts without rows and both shown counters start at 0, so the first update creates the
// rows. The picker is the file dialog until setProgramPicker replaces it.
GamePreferencesPage::GamePreferencesPage(QWidget* parent)
    : StatefulPage(std::make_unique<GamePreferencesPageState>(ThreadContext::current()), parent),
      m_card(new SettingsCard(content())),
      m_title(new QLabel(m_card)),
      m_text(new QLabel(m_card)),
      m_addButton(new PillButton(m_card)),
      m_list(new AnimatedListView(
          {}, ListViewAnimationEnum::rightToCenter, scaleHeight(style::kGameRowSpacing), 0,
          AnimatedListOptions{true, scaleHeight(style::kGameRowSpacing)}, m_card)),
      m_picker(&GamePreferencesPage::pickProgramWithDialog) {
    setObjectName(QStringLiteral("GamePreferencesPage"));
    m_card->setObjectName(QStringLiteral("gamePreferenceCard"));
    m_addButton->setObjectName(QStringLiteral("addGameButton"));
    m_title->setObjectName(QStringLiteral("gamePreferenceTitle"));
    m_text->setObjectName(QStringLiteral("gamePreferenceText"));
    m_list->setObjectName(QStringLiteral("gamePreferenceList"));
    m_card->applyScale(style::kGameCardHeight, style::kSettingsCardTopPadding);
    setTextColor(m_title, style::kWhite);
    m_title->setFont(appFont(ui().textSizes().size23(), QFont::Bold));
    setTextColor(m_text, style::kSecondaryText);
    m_text->setFont(appFont(ui().textSizes().size21()));
    m_addButton->setFixedSize(px(scaleWidth(style::kGameAddButtonWidth)),
                              px(scaleHeight(style::kSettingsPillHeight)));
    m_addButton->setFont(appFont(ui().textSizes().size23()));
    m_list->setFixedSize(px(scaleWidth(style::kGameRowWidth)),
                         px(scaleHeight(style::kGameListHeight)));
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { addProgram(); });

    auto* page = new QVBoxLayout(content());
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(px(scaleHeight(style::kGameTopGap)));
    page->addWidget(m_card, 0, Qt::AlignHCenter);
    page->addStretch(1);

    // The rows are wider than the card's padded column: only the texts and
    // the button take the padding, the list spans the card.
    QVBoxLayout* card = m_card->column();
    // This call sets all four margins, so the top padding has to be given again along with the
    // zero sides. The inner column below then brings the side padding back for the texts and the
    // button.
    card->setContentsMargins(0, px(scaleHeight(style::kSettingsCardTopPadding)), 0, 0);
    auto* column = new QVBoxLayout;
    const int side = px(scaleWidth(style::kSettingsCardSidePadding));
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(px(scaleHeight(style::kGameTitleGap)));
    column->addWidget(m_text);
    column->addSpacing(px(scaleHeight(style::kGameTextGap)));
    column->addWidget(m_addButton);
    card->addLayout(column);
    card->addSpacing(px(scaleHeight(style::kGameAddGap)));
    card->addWidget(m_list, 0, Qt::AlignHCenter);
    card->addStretch(1);
}

// The start folder is looked up at each call, so a game folder created since the last time is
// found.
QFileDialog* GamePreferencesPage::makeProgramDialog(QWidget* parent) {
    auto* dialog =
        new QFileDialog(parent, appText(QStringLiteral("addGame")), gameProgramStartFolder());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog frees itself on closing, so callers must not keep the pointer beyond that or
    // delete it themselves.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Programs are told by their rights, not by a name pattern.
    dialog->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    return dialog;
}

void GamePreferencesPage::pickProgramWithDialog(QWidget* parent,
                                                std::function<void(const QString&)> chosen) {
    QFileDialog* dialog = makeProgramDialog(parent);
    // The callback is stored in a connection whose context is the dialog, so it lives exactly as
    // long as the dialog can still answer. Cancelling emits no fileSelected, and chosen is then
    // not called.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) {
                         if (!path.isEmpty()) {
                             chosen(path);
                         }
                     });
    // Calling open returns at once instead of waiting for the user; the path arrives later through
    // the signal.
    dialog->open();
}

// The state checks the chosen file and reports a refusal itself, so its result is not needed here.
// With an empty picker the button does nothing.
void GamePreferencesPage::addProgram() {
    if (!m_picker) {
        return;
    }
    // The picker may answer long after this call, when the page could already be gone; the guarded
    // pointer is then null and the answer is dropped.
    QPointer<GamePreferencesPage> self(this);
    m_picker(this, [self](const QString& path) {
        if (self) {
            self->state().addProgram(path);
        }
    });
}

// The handlers capture the row's position, not its entry. This holds because updatePage keeps row
// i showing entry i: when the second of three programs is deleted, the third moves into row 1,
// whose handlers already act on index 1, and the last row is dropped. The row has no parent until
// the list receives it.
GamePreferenceRow* GamePreferencesPage::newRow(int row) {
    GamePreferenceRow::Actions actions{
        [this, row](bool on) { state().setAutoGame(row, on); },
        [this, row](bool on) { state().setMusicSync(row, on); },
        [this, row](int mode) { state().chooseGameMode(row, mode); },
        [this, row] { state().deleteEntry(row); },
    };
    return new GamePreferenceRow(ui(), std::move(actions));
}

void GamePreferencesPage::updatePage() {
    // This has to come first, since the entries reference and the row count below must describe
    // the freshly read list.
    state().reloadLists();
    m_title->setText(appText(QStringLiteral("gamePreference")));
    m_text->setText(appText(QStringLiteral("gamePreferenceText")));
    m_addButton->setText(appText(QStringLiteral("addGame")));

    const auto& entries = state().entries();
    const std::size_t shown = state().shownEntryCount();
    // Both flags are taken before the loops change m_rows, as afterwards the sizes would be equal.
    // Going from 3 rows to 2 entries sets countChanged but not grew; going from 0 to 2 sets both.
    const bool countChanged = shown != m_rows.size();
    const bool grew = shown > m_rows.size();
    while (m_rows.size() < shown) {
        // The new row's index is the current size, so positions stay gapless from 0.
        m_rows.push_back(newRow(static_cast<int>(m_rows.size())));
    }
    if (m_rows.size() > shown) {
        // This drops only the pointers; the widgets go when the list gets its new items below, so
        // the shrunken vector must reach it in the same update.
        m_rows.resize(shown);  // the list deletes the rows it no longer gets
    }
    for (std::size_t i = 0; i < shown; ++i) {
        // Every remaining row is refilled, not just the new ones, since a deletion moves later
        // entries to other rows.
        m_rows[i]->showEntry(entries[i], state().gameModeNames(),
                             state().shownGameModeName(entries[i]));
    }
    if (countChanged) {
        m_list->setItems({m_rows.begin(), m_rows.end()});
    }
    // A deleted row just goes: the rows below move up, nothing animates.
    if (grew || state().listReloadCount() != m_shownReloads) {
        // Copying the counter makes several requests since the last update count as one reload.
        // The counter matters where the number of rows stays the same, as when an added program
        // replaces one of the same name or the list is already at its limit.
        m_shownReloads = state().listReloadCount();
        m_list->reloadAllItems();
    }
    if (state().listAnimationCount() != m_shownAnimations) {
        // The animation starts last, so that it runs on the rows just set and reloaded.
        m_shownAnimations = state().listAnimationCount();
        m_list->startAnimation();
    }
}

}  // namespace kelto
