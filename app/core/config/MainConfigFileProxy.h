#pragma once

#include "core/config/BaseConfigFileProxy.h"

namespace kelto {

class MainConfigFileProxy : public BaseConfigFileProxy {
public:
    explicit MainConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("config.json"), ConfigFolder::User,
                              CreateWhenMissing::No) {}
};

}  // namespace kelto
