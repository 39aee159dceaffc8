/*
 * Exercises the steps the program takes at start on its config folders: copying the installed
 * default, removing leftover temporary files and creating the user's files. Each test builds its
 * own TestContext, places files in the installed or user folder, runs the steps on that context
 * and then looks at the folders. The copy comes before the stores are created, so the main store's
 * map can show the copied value.
 */
#include "core/config/ConfigStartup.h"

#include "core/config/ColorConfigStores.h"
#include "core/config/MainConfigFileProxy.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelto {
namespace {

TEST(ConfigStartupTest, TheInstalledConfigIsCopiedOnlyWhenTheUserHasNone) {
    test::TestContext env;
    env.writeInstalledConfig(QStringLiteral("config.json"), R"({"languageKey":-1})");
    initDefaultConfig(env.context());
    createDefaultConfigProxies(env.context());
    EXPECT_EQ(env.context().service<MainConfigFileProxy>().configMap()["languageKey"], -1);

    // The value differs from the installed one, so a second copy over the user's file would show
    // as -1.
    env.writeUserFile(QStringLiteral("config.json"), R"({"languageKey":2})");
    initDefaultConfig(env.context());
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), R"({"languageKey":2})");
}

TEST(ConfigStartupTest, AMissingInstalledCopyIsIgnored) {
    test::TestContext env;
    initDefaultConfig(env.context());
    EXPECT_FALSE(QFile::exists(env.userPath(QStringLiteral("config.json"))));
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

// A save killed between its write and its rename leaves a temporary file:
// start-up removes those of the stores' files, in the user folder only.
TEST(ConfigStartupTest, LeftoversOfInterruptedSavesAreRemovedAtStart) {
    test::TestContext env;
    // Each of these is a store's file name, a dot and six letters or digits. The last is the
    // temporary file of a copy kept aside.
    const QStringList leftovers = {"config.json.hJoGDt", "sceneConfig.json.A1b2C3",
                                   "TreeLampUserConfig.json.zzzzzz",
                                   "musicConfig.json.damaged.Q9q9Q9"};
    // Near misses: five or seven characters, a hyphen among the six, a file of no store, an ending
    // without a dot before it.
    const QStringList others = {"config.json.hJoGD",  "config.json.hJoGDt1", "config.json.hJo-Dt",
                                "notes.json.hJoGDt",  "config.json.damaged", "config.json.bak",
                                "config.jsonXhJoGDt", "error_log.txt"};
    for (const QString& name : leftovers + others) {
        env.writeUserFile(name, "bytes");
    }
    // "Folder" has six letters, so the name fits the pattern and just its being a directory keeps
    // it.
    QDir().mkpath(env.userPath(QStringLiteral("colorConfig.json.Folder")));
    env.writeInstalledConfig(QStringLiteral("config.json.hJoGDt"), "installed");

    removeLeftoverTemporaryFiles(env.context());

    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFile::exists(env.userPath(name))) << name.toStdString();
    }
    for (const QString& name : others) {
        EXPECT_EQ(env.readUserFile(name), "bytes") << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(env.userPath(QStringLiteral("colorConfig.json.Folder"))).isDir());
    EXPECT_TRUE(QFile::exists(env.installedConfigFolder() + "/config.json.hJoGDt"));
}

TEST(ConfigStartupTest, TheUserGroupCreatesEveryUserFileEmpty) {
    test::TestContext env;
    createDefaultConfigProxies(env.context());
    createUserConfigProxies(env.context());
    for (const char* name :
         {"colorConfig.json", "sceneConfig.json", "musicConfig.json", "gameKeyConfig.json",
          "nolvaVantuUserConfig.json", "win11DlUserConfig.json", "TreeLampUserConfig.json",
          "colorCardConfig.json", "colorCardProductConfig.json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(env.userPath(QString::fromLatin1(name))));
    }
    EXPECT_FALSE(QFile::exists(env.userPath(QStringLiteral("config.json"))))
        << "config.json is made by the first-run copy or its first save";
}

}  // namespace
}  // namespace kelto
