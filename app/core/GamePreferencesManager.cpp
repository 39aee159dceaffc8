/*
 * Holds the registered programs in memory on top of the thread's file store. A reload replaces the
 * full list, and rebuildAutoGameList() derives the auto-game list from it; neither calls the
 * other, so a rebuild has to follow a reload to take effect. Saving and deleting go to the store
 * alone and leave both lists unchanged.
 */
#include "core/GamePreferencesManager.h"

#include "core/ErrorLogHandler.h"

namespace kelto {

GamePreferencesManager::GamePreferencesManager(ThreadContext& context)
    : m_store(context.service<GamePreferencesConfigFileProxy>()) {}

Expected<std::vector<GamePreferenceModel>> GamePreferencesManager::getGamePreferenceList() {
    return m_store.getGamePreferenceList();
}

Expected<void> GamePreferencesManager::reloadGamePreferences() {
    Expected<std::vector<GamePreferenceModel>> list = getGamePreferenceList();
    if (!list) {
        // The watcher reloads every tick: one entry per distinct failure.
        if (list.error().message != m_lastReportedError) {
            m_lastReportedError = list.error().message;
            reportError(list.error().message);  // it names the file
        }
        return list.error();
    }
    // Forgetting the error on success lets the same failure be reported again should it come back.
    m_lastReportedError.clear();
    m_exeAllModelList = std::move(list).value();
    return {};
}

void GamePreferencesManager::rebuildAutoGameList() {
    m_autoGameModelList.clear();
    for (const GamePreferenceModel& preference : m_exeAllModelList) {
        if (preference.isAutoGame) {
            m_autoGameModelList.push_back(preference);
        }
    }
}

Expected<void> GamePreferencesManager::saveGamePreference(const GamePreferenceModel& preference) {
    return m_store.saveGamePreference(preference);
}

Expected<bool> GamePreferencesManager::deleteGamePreference(const GamePreferenceModel& preference) {
    return m_store.deleteGamePreference(preference);
}

}  // namespace kelto
