#pragma once

#include "core/BaseController.h"
#include "core/config/GamePreferencesConfigFileProxy.h"
#include "model/GamePreferenceModel.h"
#include "runtime/ThreadContext.h"

#include <vector>

namespace kelto {

// The registered game programs of one thread: the game preferences page on
// the main thread, the running-program watcher on its own. Each has its own
// manager and store and reads the file itself.
class GamePreferencesManager : public BaseController {
public:
    explicit GamePreferencesManager(ThreadContext& context);

    GamePreferencesConfigFileProxy& store() { return m_store; }

    // Parses the file's records anew.
    Expected<std::vector<GamePreferenceModel>> getGamePreferenceList();

    // exeAllModelList := the file's records in file order. A file that does
    // not parse is reported once (until it parses again) and the previous
    // list is kept.
    Expected<void> reloadGamePreferences();

    // autoGameModelList := the programs of exeAllModelList that start GAME.
    void rebuildAutoGameList();

    // Upsert and delete by exeName (exact), rewriting the file.
    Expected<void> saveGamePreference(const GamePreferenceModel& preference);
    Expected<bool> deleteGamePreference(const GamePreferenceModel& preference);

    const std::vector<GamePreferenceModel>& exeAllModelList() const { return m_exeAllModelList; }
    const std::vector<GamePreferenceModel>& autoGameModelList() const {
        return m_autoGameModelList;
    }

private:
    GamePreferencesConfigFileProxy& m_store;
    std::vector<GamePreferenceModel> m_exeAllModelList;
    std::vector<GamePreferenceModel> m_autoGameModelList;
    QString m_lastReportedError;
};

}  // namespace kelto
