#pragma once

#include "core/config/BaseConfigFileProxy.h"

namespace kelto {

class DefaultSceneConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "scenes";
    explicit DefaultSceneConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("sceneConfig.json"),
                              ConfigFolder::Installed) {}
};

class UserSceneConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "scenes";
    explicit UserSceneConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("sceneConfig.json"), ConfigFolder::User) {}
};

class DefaultMusicConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "musics";
    explicit DefaultMusicConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("musicConfig.json"),
                              ConfigFolder::Installed) {}
};

class UserMusicConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "musics";
    explicit UserMusicConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("musicConfig.json"), ConfigFolder::User) {}
};

class DefaultGameKeyConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "game";
    explicit DefaultGameKeyConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("gameKeyConfig.json"),
                              ConfigFolder::Installed) {}
};

class UserGameKeyConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "game";
    explicit UserGameKeyConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("gameKeyConfig.json"), ConfigFolder::User) {}
};

}  // namespace kelto
