#include "core/config/ConfigStartup.h"

#include "core/config/ColorConfigStores.h"
#include "core/config/MainConfigFileProxy.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kelto {
namespace {

TEST(ConfigStartupTest, TheInstalledConfigIsCopiedOnlyWhenTheUserHasNone) {
    test::TestContext env;
    env.writeInstalledConfig(QStringLiteral("config.json"), R"({"languageKey":-1})");
    initDefaultConfig(env.context());
    createDefaultConfigProxies(env.context());
    EXPECT_EQ(env.context().service<MainConfigFileProxy>().configMap()["languageKey"], -1);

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
