/*
 * Prepares the user's configuration folder at start-up and creates the stores that work on it. One
 * step deletes temporary files left by interrupted saves, another copies the installed
 * config.json, and two more request the stores from the context in two groups. The copy has to run
 * before anything else creates config.json in the user folder, because an existing file, even an
 * empty one, stops it. None of the steps returns a result, so callers cannot see a failure.
 */
#include "core/config/ConfigStartup.h"

#include "core/AppConfig.h"
#include "core/AtomicFile.h"
#include "core/ErrorLogHandler.h"
#include "core/config/ColorCardConfigStores.h"
#include "core/config/ColorConfigStores.h"
#include "core/config/DeviceConfigStores.h"
#include "core/config/EffectConfigStores.h"
#include "core/config/GamePreferencesConfigFileProxy.h"
#include "core/config/MainConfigFileProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace kelto {

namespace {

// Every file the stores write in the user folder.
constexpr std::array kStoredUserFiles = {
    "config.json",
    "colorConfig.json",
    "autoSaveColorConfig.json",
    "sceneConfig.json",
    "musicConfig.json",
    "gameKeyConfig.json",
    "colorCardConfig.json",
    "colorCardProductConfig.json",
    "gamePreferencesConfig.json",
    "subdeviceConfig.json",
    "TreeLampUserConfig.json",
    "nolvaVantuUserConfig.json",
    "plimLampUserConfig.json",
    "win11DlUserConfig.json",
};

// A name also matches as a temporary of the file's damagedFilePath() name. A name such as
// config.json.a1B2c3 is a leftover, config.json itself is not. A store that writes a new user file
// needs its name in the list above, or its leftovers stay in the folder.
bool isLeftoverOfAStore(const QString& name) {
    return std::any_of(kStoredUserFiles.begin(), kStoredUserFiles.end(), [&](const char* file) {
        const QString target = QString::fromLatin1(file);
        return isTemporaryFileOf(name, target) || isTemporaryFileOf(name, damagedFilePath(target));
    });
}

}  // namespace

void removeLeftoverTemporaryFiles(ThreadContext& context) {
    const QDir folder(context.service<AppConfig>().userFolderPath());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // QDir::Files also lists links to files, so they are skipped here even when their name
        // matches.
        if (entry.isSymLink() || !isLeftoverOfAStore(entry.fileName())) {
            continue;
        }
        // A file that cannot be removed is passed over without a log line, and the loop goes on
        // with the rest.
        if (QFile::remove(entry.filePath())) {
            logInfo(QStringLiteral("removed %1, left by a save that did not finish")
                        .arg(entry.filePath()));
        }
    }
}

void copyDefaultConfig(ThreadContext& context) {
    const AppPaths& paths = context.service<AppConfig>().paths();
    const QString configPath = paths.userFile(QStringLiteral("config.json"));
    const QString assetsPath = paths.installedConfigFile(QStringLiteral("config.json"));
    if (QFile::exists(configPath) || !QFile::exists(assetsPath)) {
        return;
    }
    QFile source(assetsPath);
    // QFile::copy does not overwrite, so a config.json that appears after the test above is kept
    // and the copy is reported as failed.
    if (!source.copy(configPath)) {
        reportError(QStringLiteral("config.json----文件复制失败: ") + source.errorString());
    }
}

void createDefaultConfigProxies(ThreadContext& context) {
    context.service<MainConfigFileProxy>();
    // One service holds both start-up colour stores: this call fills its installed slot, and
    // createUserConfigProxies fills the user slot of the same object.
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
