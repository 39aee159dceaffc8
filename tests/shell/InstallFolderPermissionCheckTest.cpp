/*
 * Checks which install folders count as protected, when the permission dialog is shown, and when a
 * restart with admin rights ends the program. The fixture puts a fake elevation service into the
 * test context, so a test sets the fake's answers and the install folder, then calls the check
 * fetched from that same context. Time passes only when a test advances the context's scheduler.
 */
#include "shell/InstallFolderPermissionCheck.h"

#include "core/AppConfig.h"
#include "platform/elevation/FakeElevationService.h"
#include "shell/AppExitController.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

class InstallFolderPermissionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeElevationService>();
        // Taken before the move, which leaves `fake` empty; the context owns the object from then
        // on.
        elevation = fake.get();
        env.context().setService<ElevationService>(std::move(fake));
    }
    void setInstallFolder(const QString& folder) {
        AppPaths paths = env.context().service<AppConfig>().paths();
        paths.installDirectory = folder;
        env.context().service<AppConfig>().setPaths(paths);
    }
    InstallFolderPermissionCheck& check() { return installFolderPermissionCheck(env.context()); }

    test::TestContext env;
    FakeElevationService* elevation = nullptr;
};

TEST_F(InstallFolderPermissionCheckTest, OnlyProtectedFoldersMatchCaseSensitively) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {R"(C:\Program Files\Kelto)", true},
        {R"(C:\Program Files (x86)\Kelto)", true},
        {R"(C:\Windows\Kelto)", true},
        {R"(C:\ProgramData\Kelto)", true},
        {R"(c:\program files\Kelto)", false},
        {R"(D:\Programs\Kelto)", false},
        {"/opt/kelto", false},
        {"/usr/lib/kelto", false},
    };
    for (const auto& [folder, protectedFolder] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(InstallFolderPermissionCheck::isProtectedFolder(QString::fromUtf8(folder)),
                  protectedFolder);
    }
}

TEST_F(InstallFolderPermissionCheckTest, TheDialogComesOncePerRunAndOnlyWithoutRights) {
    int dialogs = 0;
    const auto show = [&dialogs]() { ++dialogs; };

    setInstallFolder(QStringLiteral("D:\\Programs\\Kelto"));
    EXPECT_FALSE(check().checkInstallFolderPermission(show));
    // An unprotected folder must not use up the single dialog of the run.
    EXPECT_FALSE(check().handled());

    setInstallFolder(QStringLiteral("C:\\Program Files\\Kelto"));
    elevation->elevated = true;
    EXPECT_FALSE(check().checkInstallFolderPermission(show));
    EXPECT_EQ(dialogs, 0);

    elevation->elevated = false;
    EXPECT_TRUE(check().checkInstallFolderPermission(show));
    // Nothing changed since the call above, so only the memory of the first dialog can turn the
    // answer to false.
    EXPECT_TRUE(check().checkInstallFolderPermission(show) == false);
    EXPECT_EQ(dialogs, 1);
}

// The program ends only when the elevated start was launched.
TEST_F(InstallFolderPermissionCheckTest, RestartExitsOnlyAfterALaunchedElevatedStart) {
    setInstallFolder(QStringLiteral("/opt/kelto"));
    elevation->startSucceeds = false;
    EXPECT_FALSE(check().restartAsAdmin());
    env.scheduler().advance(1000);
    EXPECT_FALSE(appExitController(env.context()).isExiting());

    elevation->startSucceeds = true;
    EXPECT_TRUE(check().restartAsAdmin());
    // The refused attempt is recorded too, hence the same path twice.
    EXPECT_EQ(elevation->startedPaths,
              (std::vector<QString>{"/opt/kelto/Kelto", "/opt/kelto/Kelto"}));
    // 299 + 1 puts the exit at exactly 300 after the successful launch; the 1000 advanced earlier
    // came before it and does not count.
    env.scheduler().advance(299);
    EXPECT_FALSE(appExitController(env.context()).isExiting());
    env.scheduler().advance(1);
    EXPECT_TRUE(appExitController(env.context()).isExiting());
}

}  // namespace
}  // namespace kelto
