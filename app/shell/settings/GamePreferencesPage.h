#pragma once

#include "shell/settings/GamePreferencesPageState.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/RoundedPanel.h"

#include <functional>
#include <vector>

class QLabel;

class QFileDialog;

namespace kelto {

class AnimatedListView;
class DropdownField;
class PillButton;
class QvImageView;
class SettingsCard;
class SwitchButton;

// One registered program: its icon and name, the automatic-game switch, the
// game-mode field, the sound switch and the delete picture.
class GamePreferenceRow final : public RoundedPanel {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(bool)> onAutoGame;
        std::function<void(bool)> onMusicSync;
        std::function<void(int)> onGameMode;
        std::function<void()> onDelete;
    };
    GamePreferenceRow(const UiContext& ui, Actions actions, QWidget* parent = nullptr);

    void showEntry(const GamePreferenceModel& entry, const QStringList& gameModeNames,
                   const QString& gameModeName);

private:
    QvImageView* m_icon;
    QLabel* m_name;
    QLabel* m_autoText;
    SwitchButton* m_autoSwitch;
    DropdownField* m_gameModeField;
    QLabel* m_audioText;
    SwitchButton* m_audioSwitch;
    QvImageView* m_delete;
};

// The game-preference tab: the card with the add button and the list of
// registered programs.
class GamePreferencesPage final : public StatefulPage<GamePreferencesPageState> {
public:
    // Asks the user for one program file; chosen gets its path, or nothing
    // when the dialog was cancelled.
    using ProgramPicker =
        std::function<void(QWidget* parent, std::function<void(const QString&)> chosen)>;

    explicit GamePreferencesPage(QWidget* parent = nullptr);

    // Tests replace the file dialog.
    void setProgramPicker(ProgramPicker picker) { m_picker = std::move(picker); }
    AnimatedListView* programList() const { return m_list; }
    // The file dialog: executable files, opening in gameProgramStartFolder.
    static void pickProgramWithDialog(QWidget* parent, std::function<void(const QString&)> chosen);
    // That dialog, not yet shown; it deletes itself when it closes.
    static QFileDialog* makeProgramDialog(QWidget* parent);

protected:
    void updatePage() override;

private:
    void addProgram();
    GamePreferenceRow* newRow(int row);

    SettingsCard* m_card;
    QLabel* m_title;
    QLabel* m_text;
    PillButton* m_addButton;
    AnimatedListView* m_list;
    std::vector<GamePreferenceRow*> m_rows;
    ProgramPicker m_picker;
    int m_shownReloads = 0;
    int m_shownAnimations = 0;
};

}  // namespace kelto
