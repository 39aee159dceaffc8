/*
 * Turns the user's actions on the game list into changes of the stored preferences and keeps the
 * game modes ready for display. An action copies or creates an entry, changes it and saves or
 * deletes it through the preferences manager inside setState, while reloadLists reads programs and
 * modes back. Mode names and ids are kept in two lists of equal order, so one index serves both.
 * Rows and mode indices from the page are range checked before use.
 */
#include "shell/settings/GamePreferencesPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/GamePreferencesManager.h"
#include "modes/GameController.h"
#include "modes/ProcessLookupService.h"
#include "platform/processwatch/ProcessLookup.h"
#include "ui/AppText.h"

#include <QDir>
#include <QFileInfo>

namespace kelto {

// Only the last suffix goes, so "a.b.exe" gives "a.b". The size test leaves a file called just
// ".exe" as it is, since an empty name would identify nothing.
QString exeNameOfProgram(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    if (name.size() > ProcessLookup::kExeSuffix.size() &&
        name.endsWith(ProcessLookup::kExeSuffix, Qt::CaseInsensitive)) {
        name.chop(ProcessLookup::kExeSuffix.size());
    }
    return name;
}

bool isGameProgramFile(const QString& programPath) {
    const QFileInfo file(programPath);
    // The isFile test is needed because folders usually carry the executable right as well.
    return file.isFile() &&
           (file.isExecutable() ||
            file.fileName().endsWith(ProcessLookup::kExeSuffix, Qt::CaseInsensitive));
}

QString gameProgramStartFolder() {
    const QString home = QDir::homePath();
    const QStringList candidates = {
        home + QStringLiteral("/.local/share/Steam/steamapps/common"),
        home + QStringLiteral("/Games"),
        QStringLiteral("/usr/games"),
    };
    for (const QString& folder : candidates) {
        if (QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return home;
}

GamePreferencesPageState::GamePreferencesPageState(ThreadContext& context)
    : BasePageState(context) {}

// Success is silent, so callers can pass each result straight in.
void GamePreferencesPageState::tellIfNotSaved(const Expected<void>& saved) {
    if (saved) {
        return;
    }
    reportFailedSave(saved.error(), manager().store().path());
}

GamePreferencesManager& GamePreferencesPageState::manager() const {
    return context().service<GamePreferencesManager>();
}

GameController& GamePreferencesPageState::games() const {
    return context().service<GameController>();
}

const std::vector<GamePreferenceModel>& GamePreferencesPageState::entries() const {
    return manager().exeAllModelList();
}

void GamePreferencesPageState::onPageShow() {
    after(0, [this] {
        // The list is checked when the delayed call runs, not when the page is shown, so entries
        // loaded in between count.
        if (!entries().empty()) {
            setState([&] { ++m_listAnimationCount; });
        }
    });
}

void GamePreferencesPageState::reloadLists() {
    (void)manager().reloadGamePreferences();  // a failure is logged, the last list kept
    games().loadGameModes();
    // Both lists are cleared and refilled together; a mode added to only one would make a chosen
    // index point at the wrong id.
    m_gameModeNames.clear();
    m_gameModeIds.clear();
    for (const GameModeModel& mode : games().gameModes) {
        m_gameModeNames << mode.name;
        m_gameModeIds.push_back(mode.id);
    }
}

// With mode ids 3, 7, 7, an entry with id 7 gives index 1 and an entry with the unlisted id 5
// gives 0.
int GamePreferencesPageState::shownGameModeIndex(const GamePreferenceModel& entry) const {
    for (std::size_t i = 0; i < m_gameModeIds.size(); ++i) {
        if (m_gameModeIds[i] == entry.gameModeId) {
            return static_cast<int>(i);
        }
    }
    return m_gameModeIds.empty() ? -1 : 0;
}

QString GamePreferencesPageState::shownGameModeName(const GamePreferenceModel& entry) const {
    const int index = shownGameModeIndex(entry);
    return index < 0 ? QString() : m_gameModeNames[index];
}

// The result tells whether the file was accepted as a program; a missing icon or a failed save is
// reported but still gives true.
bool GamePreferencesPageState::addProgram(const QString& programPath) {
    if (!isGameProgramFile(programPath)) {
        reportError(QStringLiteral("not a program: %1").arg(programPath));
        return false;
    }
    GamePreferenceModel entry;
    entry.exeName = exeNameOfProgram(programPath);
    Expected<QString> icon = ProcessLookupService().saveExeFileIcon(programPath);
    if (icon) {
        entry.exeImgPath = std::move(icon).value();
    } else {
        reportError(icon.error().message);  // the row shows no picture
    }
    entry.isAutoGame = false;
    entry.speedRate = kNewEntrySpeedRate;
    entry.gameModeId = 0;
    entry.isMusicSync = false;
    setState([&] {
        // Saving goes before reloading, so that the list read back can contain the new entry.
        tellIfNotSaved(manager().saveGamePreference(entry));
        reloadLists();
        ++m_listReloadCount;
        ++m_listAnimationCount;
    });
    return true;
}

// The change is made on a copy and reaches the list through the manager's save. A row outside the
// list is ignored, which covers a late action from a row whose entry has gone.
template <class Change>
void GamePreferencesPageState::changeEntry(int row, Change change) {
    if (row < 0 || row >= static_cast<int>(entries().size())) {
        return;
    }
    GamePreferenceModel entry = entries()[static_cast<std::size_t>(row)];
    setState([&] {
        change(entry);
        tellIfNotSaved(manager().saveGamePreference(entry));
    });
}

void GamePreferencesPageState::setAutoGame(int row, bool on) {
    changeEntry(row, [on](GamePreferenceModel& entry) { entry.isAutoGame = on; });
}

void GamePreferencesPageState::setMusicSync(int row, bool on) {
    changeEntry(row, [on](GamePreferenceModel& entry) { entry.isMusicSync = on; });
}

void GamePreferencesPageState::chooseGameMode(int row, int modeIndex) {
    // The index is turned into an id right away, because the entry stores the mode's id and not
    // its place in the list.
    if (modeIndex < 0 || modeIndex >= static_cast<int>(m_gameModeIds.size())) {
        return;
    }
    // Any mode can be chosen, the one with id 0 too.
    const int id = m_gameModeIds[static_cast<std::size_t>(modeIndex)];
    changeEntry(row, [id](GamePreferenceModel& entry) { entry.gameModeId = id; });
}

void GamePreferencesPageState::deleteEntry(int row) {
    if (row < 0 || row >= static_cast<int>(entries().size())) {
        return;
    }
    // A copy is needed: a reference would point into the list that the deletion and the reload
    // change.
    const GamePreferenceModel entry = entries()[static_cast<std::size_t>(row)];
    setState([&] {
        // Only an error is reported; a false result without an error passes silently. The reload
        // counter is left alone, so the page does not replay its list for a deletion.
        if (const Expected<bool> deleted = manager().deleteGamePreference(entry); !deleted) {
            tellIfNotSaved(deleted.error());
        }
        reloadLists();
    });
}

}  // namespace kelto
