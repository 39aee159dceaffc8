/*
 * Checks elevation without asking for any rights. A shell script takes the launcher's place and
 * records its arguments, so the test can compare exactly what a restart passes on. startElevated
 * is judged by its return value and by the file that script leaves.
 */
#include "platform/elevation/LinuxElevationService.h"

#include "support/TestContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kelto {
namespace {

// A stand-in for pkexec that writes its arguments, one a line.
QString recordingLauncher(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("launcher"));
    test::writeFile(
        path,
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > %1/args\n")
            .arg(dir.path())
            .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(ElevationServiceTest, ElevatedMeansEffectiveRoot) {
    EXPECT_EQ(LinuxElevationService().isProcessElevated(), ::geteuid() == 0);
}

TEST(ElevationServiceTest, TheRestartPassesThePathAsOneArgumentWithoutAShell) {
    QTemporaryDir dir;
    // A shell reading this path would split it at the spaces and run touch x after the semicolon,
    // so the absence of file x is checked as well.
    const QString program = dir.filePath(QStringLiteral("my Kelto; touch x"));
    test::writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    LinuxElevationService service(recordingLauncher(dir));

    ASSERT_TRUE(service.startElevated(program));
    const QString args = dir.filePath(QStringLiteral("args"));
    // The launcher is a separate process, and its redirection creates args before anything is
    // written, so the wait also asks for a size above zero.
    ASSERT_TRUE(
        QTest::qWaitFor([&]() { return QFile::exists(args) && QFile(args).size() > 0; }, 5000));
    EXPECT_EQ(test::readFile(args), (program + u'\n').toUtf8());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));

    EXPECT_FALSE(service.startElevated(QStringLiteral("relative/Kelto")));
    EXPECT_FALSE(service.startElevated(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(
        LinuxElevationService(dir.filePath(QStringLiteral("no-launcher"))).startElevated(program));
}

}  // namespace
}  // namespace kelto
