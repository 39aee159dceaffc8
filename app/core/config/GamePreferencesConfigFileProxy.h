#pragma once

#include "core/config/BaseConfigFileProxy.h"

namespace kelto {

class GamePreferencesConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "gamePreferences";
    explicit GamePreferencesConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("gamePreferencesConfig.json"),
                              ConfigFolder::User) {}
};

}  // namespace kelto
