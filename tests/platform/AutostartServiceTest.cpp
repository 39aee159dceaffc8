#include "platform/autostart/LinuxAutostartService.h"

#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The Exec value names exactly the file, whatever its path holds: inside
// the quotes '"', '`', '$' and '\' take a backslash, every backslash is then
// escaped once more, and '%' is doubled.
TEST(AutostartServiceTest, ExecQuotesThePathForTheDesktopEntryFormat) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/opt/kelto/Kelto", R"("/opt/kelto/Kelto")"},
        {"/home/a b/Kelto", R"("/home/a b/Kelto")"},
        {R"(/x/"q"/Kelto)", R"("/x/\\"q\\"/Kelto")"},
        {"/x/$HOME/`id`/Kelto", R"("/x/\\$HOME/\\`id\\`/Kelto")"},
        {R"(/x/back\slash/Kelto)", R"("/x/back\\\\slash/Kelto")"},
        {"/x/100%/Kelto", R"("/x/100%%/Kelto")"},
    };
    for (const auto& [path, exec] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LinuxAutostartService::execValue(QString::fromUtf8(path)),
                  QString::fromUtf8(exec));
    }
}

TEST(AutostartServiceTest, EnableWritesAnAbsoluteEntryAndDisableRemovesIt) {
    QTemporaryDir dir;
    LinuxAutostartService service(dir.path() + QStringLiteral("/autostart"));
    EXPECT_FALSE(service.isEnabled());
    ASSERT_TRUE(service.enable(QStringLiteral("/opt/my apps/Kelto")));
    EXPECT_TRUE(service.isEnabled());
    const QByteArray entry = test::readFile(service.entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/Kelto\"\n"));
    ASSERT_TRUE(service.disable());
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.disable());

    // A line break would start a new key in the entry.
    EXPECT_FALSE(service.enable(QStringLiteral("/opt/x\nExec=/bin/evil")));
    EXPECT_FALSE(service.isEnabled());
}

// Installed, the entry starts PREFIX/bin/kelto, the launcher on the PATH,
// and not the executable it links to; run from a build, or where the
// launcher leads to another program, the executable itself.
TEST(AutostartServiceTest, EnableNamesTheInstalledLauncherOnlyWhenItLeadsToThisExecutable) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* folder :
         {"usr/libexec/kelto", "usr/bin", "build/bin", "other/libexec/kelto", "other/bin"}) {
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
    }
    for (const char* program :
         {"usr/libexec/kelto/Kelto", "build/bin/Kelto", "other/libexec/kelto/Kelto"}) {
        QFile file(root + u'/' + QString::fromLatin1(program));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("../libexec/kelto/Kelto"),
                            root + QStringLiteral("/usr/bin/kelto")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/usr/libexec/kelto/Kelto"),
                            root + QStringLiteral("/other/bin/kelto")));

    const std::vector<std::pair<QString, QString>> cases = {
        {root + QStringLiteral("/usr/libexec/kelto/Kelto"),
         root + QStringLiteral("/usr/bin/kelto")},
        {root + QStringLiteral("/build/bin/Kelto"), root + QStringLiteral("/build/bin/Kelto")},
        {root + QStringLiteral("/other/libexec/kelto/Kelto"),
         root + QStringLiteral("/other/libexec/kelto/Kelto")},
    };
    LinuxAutostartService service(root + QStringLiteral("/autostart"));
    for (const auto& [executable, started] : cases) {
        SCOPED_TRACE(executable.toStdString());
        EXPECT_EQ(LinuxAutostartService::launcherFor(executable), started);
        ASSERT_TRUE(service.enable(executable));
        EXPECT_TRUE(
            test::readFile(service.entryPath())
                .contains("\nExec=" + LinuxAutostartService::execValue(started).toUtf8() + "\n"));
    }
}

}  // namespace
}  // namespace kelto
