#pragma once

#include "core/GamePreferenceJson.h"
#include "core/config/ListConfigFileProxy.h"

namespace kelto {

// The registered game programs. The main thread writes the file; the
// running-program watcher reads it with its own store on its own thread.
class GamePreferencesConfigFileProxy : public ListConfigFileProxy<GamePreferenceModel> {
public:
    static constexpr const char* kListKey = "gamePreferences";
    explicit GamePreferencesConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("gamePreferencesConfig.json"),
                              ConfigFolder::User, kListKey) {}

    Expected<std::vector<GamePreferenceModel>> getGamePreferenceList() { return getList(); }
    Expected<void> saveGamePreference(const GamePreferenceModel& preference) {
        return saveRecord(preference);
    }
    Expected<bool> deleteGamePreference(const GamePreferenceModel& preference) {
        return deleteRecord(preference);
    }
};

}  // namespace kelto
