#pragma once

#include "model/GamePreferenceModel.h"
#include "runtime/Expected.h"
#include "ui/base/BasePageState.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace kelto {

class GameController;
class GamePreferencesManager;

// The name a program is registered under: its file name with one trailing
// ".exe" removed, whatever its case ("GAME.EXE" gives "GAME"). The watcher
// looks for "<name>.exe", which the process lookup also finds as "<name>".
QString exeNameOfProgram(const QString& programPath);

// Whether a picked file can be registered: an executable file, or a Windows
// program (".exe", run through a compatibility layer and seldom marked
// executable).
bool isGameProgramFile(const QString& programPath);

// Where the program picker opens: the first existing of the usual game
// folders, else the home folder.
QString gameProgramStartFolder();

// The second settings tab: the registered game programs, each with whether
// GAME starts by itself when the program runs, its game mode and whether the
// lights follow the sound. The list lives in the game-preference store only:
// every build reads it afresh.
class GamePreferencesPageState final : public BasePageState {
public:
    static constexpr double kNewEntrySpeedRate = 0.65;

    explicit GamePreferencesPageState(ThreadContext& context);

    QString typeName() const override { return QStringLiteral("GamePreferencesPageState"); }

    // On the next turn of the event loop the list replays its entry
    // animation, when it has entries.
    void onPageShow() override;

    // The build's first step: the programs and the game modes from their
    // stores.
    void reloadLists();
    const std::vector<GamePreferenceModel>& entries() const;
    // The rows: more than a user registers by hand only comes from a made
    // file, and each costs a widget.
    static constexpr std::size_t kMostShownPrograms = 100;
    std::size_t shownEntryCount() const { return std::min(entries().size(), kMostShownPrograms); }
    const QStringList& gameModeNames() const { return m_gameModeNames; }
    // The game mode shown for an entry: the first with its id, else the first
    // mode; -1 with no modes. The entry keeps its id.
    int shownGameModeIndex(const GamePreferenceModel& entry) const;
    QString shownGameModeName(const GamePreferenceModel& entry) const;

    // A picked program joins the list with the defaults (replacing an entry
    // of the same name); false when the file is no program.
    bool addProgram(const QString& programPath);
    void setAutoGame(int row, bool on);
    void setMusicSync(int row, bool on);
    // modeIndex: the place in gameModeNames (two modes may share a name).
    void chooseGameMode(int row, int modeIndex);
    void deleteEntry(int row);

    // What the page's list does at its next build: a reload after a program
    // was added, an entry animation when asked for. Each only grows.
    int listReloadCount() const { return m_listReloadCount; }
    int listAnimationCount() const { return m_listAnimationCount; }

private:
    GamePreferencesManager& manager() const;
    GameController& games() const;
    // Logs a save or delete that failed and says so on the page.
    void tellIfNotSaved(const Expected<void>& saved);
    // Applies change to the entry of row and saves it.
    template <class Change>
    void changeEntry(int row, Change change);

    QStringList m_gameModeNames;
    std::vector<int> m_gameModeIds;
    int m_listReloadCount = 0;
    int m_listAnimationCount = 0;
};

}  // namespace kelto
