#include "core/config/ConfigStartup.h"

#include "core/AppConfig.h"
#include "core/ErrorLogHandler.h"
#include "core/config/ColorCardConfigStores.h"
#include "core/config/ColorConfigStores.h"
#include "core/config/DeviceConfigStores.h"
#include "core/config/EffectConfigStores.h"
#include "core/config/GamePreferencesConfigFileProxy.h"
#include "core/config/MainConfigFileProxy.h"

#include <QFile>

namespace kelto {

void copyDefaultConfig(ThreadContext& context) {
    const AppPaths& paths = context.service<AppConfig>().paths();
    const QString configPath = paths.userFile(QStringLiteral("config.json"));
    const QString assetsPath = paths.installedConfigFile(QStringLiteral("config.json"));
    if (QFile::exists(configPath) || !QFile::exists(assetsPath)) {
        return;
    }
    QFile source(assetsPath);
    if (!source.copy(configPath)) {
        reportError(QStringLiteral("config.json----文件复制失败: ") + source.errorString());
    }
}

void createDefaultConfigProxies(ThreadContext& context) {
    context.service<MainConfigFileProxy>();
    context.service<StartupColorConfigFileProxies>().createInstalled(context);
    context.service<DefaultMusicConfigFileProxy>();
    context.service<DefaultSceneConfigFileProxy>();
    context.service<DefaultGameKeyConfigFileProxy>();
    context.service<DefaultColorCardConfigFileProxy>();
}

void createUserConfigProxies(ThreadContext& context) {
    context.service<StartupColorConfigFileProxies>().createUser(context);
    context.service<UserSceneConfigFileProxy>();
    context.service<UserMusicConfigFileProxy>();
    context.service<UserGameKeyConfigFileProxy>();
    context.service<NolvaVantuUserConfigFileProxy>();
    context.service<Win11DlUserConfigFileProxy>();
    context.service<TreeLampUserConfigFileProxy>();
    context.service<UserColorCardConfigFileProxy>();
    context.service<ColorCardProductConfigFileProxy>();
    // Read now rather than inside the first open of their pages.
    context.service<GamePreferencesConfigFileProxy>();
    context.service<SubdeviceConfigFileProxy>();
}

}  // namespace kelto
