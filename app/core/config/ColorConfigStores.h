#pragma once

#include "core/config/BaseConfigFileProxy.h"

#include <memory>

namespace kelto {

class DefaultColorConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "colors";
    explicit DefaultColorConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("colorConfig.json"),
                              ConfigFolder::Installed) {}
};

class UserColorConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "colors";
    explicit UserColorConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("colorConfig.json"), ConfigFolder::User) {}
};

// The two colorConfig.json stores that start-up makes (installed in group 1,
// user in group 2). They keep no records; their lasting effect is that the
// user file exists afterwards.
class StartupColorConfigFileProxies {
public:
    void createInstalled(ThreadContext& context) {
        m_installed = std::make_unique<BaseConfigFileProxy>(
            context, QStringLiteral("colorConfig.json"), ConfigFolder::Installed);
    }
    void createUser(ThreadContext& context) {
        m_user = std::make_unique<BaseConfigFileProxy>(context, QStringLiteral("colorConfig.json"),
                                                       ConfigFolder::User);
    }
    const BaseConfigFileProxy* installed() const { return m_installed.get(); }
    const BaseConfigFileProxy* user() const { return m_user.get(); }

private:
    std::unique_ptr<BaseConfigFileProxy> m_installed;
    std::unique_ptr<BaseConfigFileProxy> m_user;
};

}  // namespace kelto
