/*
 * Checks who is told that a serial device is closed to them, and which group would open it. A
 * plain file owned by root plays the device; its mode is changed between checks, and each check
 * for an ordinary user runs in a forked child.
 */
#include "platform/serialports/SerialDeviceAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelto {
namespace {

constexpr uid_t kNobody = 65534;

// What a user other than root learns about a device of root's group: the
// check runs in a child that gave up root, since root may open anything.
// Exit code 0: as expected.
int checkAsNobody(const QString& path, bool expectDenied, const QString& expectedGroup) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups go first, since after setuid the process may no longer change them. Exit code
        // 3 keeps a failed identity change apart from 1, a wrong answer.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(3);
        }
        const auto denied = LinuxSerialDeviceAccess().deniedAccess(path);
        const bool asExpected = expectDenied ? denied && denied->group == expectedGroup : !denied;
        ::_exit(asExpected ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal yields -1, so it can't pass for the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SerialDeviceAccessTest, AUserOutsideTheDevicesGroupIsDeniedAndToldTheGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "taking another user's identity needs root";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QTemporaryDir makes its folder for the owner alone; without this the child couldn't reach
    // the file, whatever the file's own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString device = folder.filePath(QStringLiteral("ttyUSB9"));
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chown(QFile::encodeName(device).constData(), 0, 0), 0);
    const group* rootGroup = ::getgrgid(0);
    ASSERT_NE(rootGroup, nullptr);
    const QString groupName = QString::fromLocal8Bit(rootGroup->gr_name);

    ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0660), 0);
    EXPECT_EQ(checkAsNobody(device, true, groupName), 0) << "a device of the group only";
    ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0666), 0);
    EXPECT_EQ(checkAsNobody(device, false, {}), 0) << "a device open to everyone";
    EXPECT_EQ(checkAsNobody(folder.filePath(QStringLiteral("ttyUSB8")), false, {}), 0)
        << "a missing device is not a permission matter";
    EXPECT_FALSE(LinuxSerialDeviceAccess().deniedAccess(device)) << "root";
}

}  // namespace
}  // namespace kelto
