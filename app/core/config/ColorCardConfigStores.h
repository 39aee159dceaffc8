#pragma once

#include "core/config/BaseConfigFileProxy.h"

namespace kelto {

class DefaultColorCardConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "colorCard";
    explicit DefaultColorCardConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("colorCardConfig.json"),
                              ConfigFolder::Installed) {}
};

class UserColorCardConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "colorCard";
    explicit UserColorCardConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("colorCardConfig.json"), ConfigFolder::User) {
    }
};

class ColorCardProductConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "colorCardProduct";
    explicit ColorCardProductConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("colorCardProductConfig.json"),
                              ConfigFolder::User) {}
};

}  // namespace kelto
