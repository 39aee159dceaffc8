#include "platform/autostart/LinuxAutostartService.h"

#include "support/TestContext.h"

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
        EXPECT_EQ(LinuxAutostartService::execValue(QString::fromUtf8(path)), QString::fromUtf8(exec));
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

}  // namespace
}  // namespace kelto
