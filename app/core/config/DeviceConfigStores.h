#pragma once

#include "core/config/BaseConfigFileProxy.h"

namespace kelto {

class SubdeviceConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "subdevice";
    explicit SubdeviceConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("subdeviceConfig.json"), ConfigFolder::User) {
    }
};

class TreeLampUserConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "TreeLamp";
    explicit TreeLampUserConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("TreeLampUserConfig.json"),
                              ConfigFolder::User) {}
};

class NolvaVantuUserConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "NolvaVantu";
    explicit NolvaVantuUserConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("nolvaVantuUserConfig.json"),
                              ConfigFolder::User) {}
};

class PlimLampUserConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "PlimLamp";
    explicit PlimLampUserConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("plimLampUserConfig.json"),
                              ConfigFolder::User) {}
};

class Win11DlUserConfigFileProxy : public BaseConfigFileProxy {
public:
    static constexpr const char* kListKey = "Win11DL";
    explicit Win11DlUserConfigFileProxy(ThreadContext& context)
        : BaseConfigFileProxy(context, QStringLiteral("win11DlUserConfig.json"),
                              ConfigFolder::User) {}
};

}  // namespace kelto
