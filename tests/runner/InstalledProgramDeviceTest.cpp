#include "support/KeltoSession.h"
#include "support/X11Painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace kelto {
namespace {

// The installed program against the pty products, on a display of its own
// (KeltoSession's): no shared host, so these long tests hold no host's lock.

// The tests run from the build's bin/; the build is its parent.
QString buildFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

struct CommandRun {
    bool finished = false;
    int exitCode = -1;
    QString output;  // standard output and standard error
};

CommandRun runTool(const QString& program, const QStringList& arguments, int timeoutMs,
                   const QString& workingFolder = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty()) {
        process.setWorkingDirectory(workingFolder);
    }
    process.start(program, arguments);
    CommandRun run;
    run.finished = process.waitForFinished(timeoutMs);
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// The files that an installation under prefix must hold, relative to it.
const QStringList& installedFiles() {
    static const QStringList files = {
        QStringLiteral("bin/kelto"),
        QStringLiteral("libexec/kelto/Kelto"),
        QStringLiteral("libexec/kelto/libapp.so"),
        QStringLiteral("libexec/kelto/data/app_assets/assets/config/config.json"),
        QStringLiteral("libexec/kelto/data/app_assets/assets/images/icon.png"),
        QStringLiteral("share/applications/org.kelto.Kelto.desktop"),
        QStringLiteral("share/metainfo/org.kelto.Kelto.metainfo.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/org.kelto.Kelto.svg"),
        QStringLiteral("share/man/man1/kelto.1.gz"),
        QStringLiteral("share/doc/kelto/copyright"),
    };
    return files;
}

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// What the desktop needs of an installation: the files, the launcher on the
// PATH leading to the executable beside the library, icons of their own
// sizes, and a desktop entry and metainfo that their validators accept.
void expectDesktopInstallation(const QString& prefix) {
    for (const QString& file : installedFiles()) {
        EXPECT_TRUE(QFileInfo::exists(prefix + u'/' + file)) << file.toStdString();
    }
    const QFileInfo launcher(prefix + QStringLiteral("/bin/kelto"));
    EXPECT_TRUE(launcher.isSymLink());
    EXPECT_EQ(launcher.symLinkTarget(),
              QFileInfo(prefix + QStringLiteral("/libexec/kelto/Kelto")).absoluteFilePath());
    EXPECT_TRUE(launcher.isExecutable());
    for (const int size : kIconSizes) {
        const QString icon =
            prefix +
            QStringLiteral("/share/icons/hicolor/%1x%1/apps/org.kelto.Kelto.png").arg(size);
        EXPECT_EQ(QImage(icon).size(), QSize(size, size)) << icon.toStdString();
    }
    const CommandRun entry =
        runTool(QStringLiteral("desktop-file-validate"),
                {prefix + QStringLiteral("/share/applications/org.kelto.Kelto.desktop")}, 30000);
    EXPECT_TRUE(entry.finished && entry.exitCode == 0 && entry.output.trimmed().isEmpty())
        << entry.output.toStdString();
    const CommandRun metainfo =
        runTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 prefix + QStringLiteral("/share/metainfo/org.kelto.Kelto.metainfo.xml")},
                30000);
    EXPECT_TRUE(metainfo.finished && metainfo.exitCode == 0) << metainfo.output.toStdString();
}

bool isDark(const std::vector<devsim::Rgb>& leds) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [](const devsim::Rgb& led) {
        return led == devsim::Rgb{0, 0, 0};
    });
}

// The installed program as a user starts it: its window maps, the simulated
// light bar is listed and follows the screen, and SIGTERM ends the program
// with code 0 and the light bar dark.
void expectInstalledProgramRuns(const QString& launcher, const QString& testName) {
    test::KeltoSession::Options options;
    options.program = launcher;
    test::KeltoSession session(testName, options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] { return !session.widgetStartingWith(QStringLiteral("0-")).isEmpty(); }, 20000))
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(200, 40, 0);
    ASSERT_TRUE(session.waitFor(
        [&] {
            const auto leds = session.lightBarLeds();
            return !leds.empty() && !isDark(leds);
        },
        15000))
        << session.kelto().errors().toStdString();
    session.screenshot(QStringLiteral("sync"));

    ::kill(static_cast<pid_t>(session.kelto().pid()), SIGTERM);
    ASSERT_TRUE(session.kelto().waitForExit(6000)) << "still running after SIGTERM";
    EXPECT_EQ(session.kelto().process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.kelto().process().exitCode(), 0) << session.kelto().errors().toStdString();
    EXPECT_TRUE(isDark(session.lightBarLeds())) << session.kelto().errors().toStdString();
}

// cmake --install into a prefix of the test's: what the desktop needs is
// there and the program runs from it, finding its library and assets from
// its own folder, not from the build.
TEST(InstalledProgramDeviceTest, AnInstallationIntoAPrefixHoldsTheDesktopFilesAndRunsFromThere) {
    QTemporaryDir world;
    const QString prefix = world.filePath(QStringLiteral("prefix"));
    const CommandRun install = runTool(
        QStringLiteral("cmake"),
        {QStringLiteral("--install"), buildFolder(), QStringLiteral("--prefix"), prefix}, 120000);
    ASSERT_TRUE(install.finished && install.exitCode == 0) << install.output.toStdString();
    expectDesktopInstallation(prefix);
    if (HasFailure()) {
        return;
    }
    expectInstalledProgramRuns(prefix + QStringLiteral("/bin/kelto"),
                               QStringLiteral("InstalledProgramDeviceTest-prefix"));
}

// The Debian package of this build: its files, its dependencies found from
// the libraries it links, no path of the build in any of its files' names or
// text files or in a binary's run path; installed by dpkg into a root of the
// test's (never the machine's), it runs from there.
TEST(InstalledProgramDeviceTest, TheDebianPackageHoldsTheInstallationAndRunsFromATemporaryRoot) {
    QTemporaryDir world;
    const QString out = world.filePath(QStringLiteral("out"));
    // The package of a test build is not kept: no compression saves its time.
    const CommandRun cpack = runTool(QStringLiteral("cpack"),
                                     {QStringLiteral("-B"), out, QStringLiteral("-D"),
                                      QStringLiteral("CPACK_DEBIAN_COMPRESSION_TYPE=none")},
                                     300000, buildFolder());
    ASSERT_TRUE(cpack.finished && cpack.exitCode == 0) << cpack.output.toStdString();
    const QStringList packages = QDir(out).entryList({QStringLiteral("kelto_*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << cpack.output.toStdString();
    const QString package = out + u'/' + packages.front();

    const CommandRun fields = runTool(
        QStringLiteral("dpkg-deb"),
        {QStringLiteral("--field"), package, QStringLiteral("Package"), QStringLiteral("Depends")},
        30000);
    ASSERT_TRUE(fields.finished && fields.exitCode == 0) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QStringLiteral("Package: kelto\n")))
        << fields.output.toStdString();
    for (const char* library :
         {"libqt6widgets6", "libqt6serialport6", "libpulse0", "libpipewire-0.3-0", "libc6"}) {
        EXPECT_TRUE(fields.output.contains(QString::fromLatin1(library)))
            << library << " in " << fields.output.toStdString();
    }

    const CommandRun contents =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), package}, 60000);
    ASSERT_TRUE(contents.finished && contents.exitCode == 0) << contents.output.toStdString();
    for (const QString& file : installedFiles()) {
        EXPECT_TRUE(contents.output.contains(QStringLiteral(" ./usr/") + file))
            << file.toStdString() << " not in\n"
            << contents.output.toStdString();
    }
    EXPECT_TRUE(
        contents.output.contains(QStringLiteral("./usr/bin/kelto -> ../libexec/kelto/Kelto")));

    const QString root = world.filePath(QStringLiteral("root"));
    for (const char* folder :
         {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"}) {
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
    }
    QFile status(root + QStringLiteral("/var/lib/dpkg/status"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.close();
    // The root holds only this package: its dependencies are the machine's.
    // The package has no maintainer scripts: dpkg would run them chrooted
    // into a root that has no shell, and fail.
    QStringList dpkgArguments = {
        QStringLiteral("--root=") + root,
        QStringLiteral("--log=") + world.filePath(QStringLiteral("dpkg.log")),
        QStringLiteral("--force-depends")};
    if (::geteuid() != 0) {
        dpkgArguments << QStringLiteral("--force-not-root");
    }
    dpkgArguments << QStringLiteral("--install") << package;
    const CommandRun dpkg = runTool(QStringLiteral("dpkg"), dpkgArguments, 120000);
    ASSERT_TRUE(dpkg.finished && dpkg.exitCode == 0) << dpkg.output.toStdString();
    const CommandRun listed =
        runTool(QStringLiteral("dpkg-query"),
                {QStringLiteral("--root=") + root, QStringLiteral("--show"),
                 QStringLiteral("--showformat=${Status}"), QStringLiteral("kelto")},
                30000);
    EXPECT_EQ(listed.output, QStringLiteral("install ok installed"));

    const QString prefix = root + QStringLiteral("/usr");
    expectDesktopInstallation(prefix);
    const QByteArray buildPath = buildFolder().toUtf8();
    QDirIterator files(root + QStringLiteral("/usr"), QDir::Files | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(path.contains(QLatin1String(buildPath))) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.peek(4);
        if (head ==
            "\x7f"
            "ELF") {
            // A test build's binaries name their sources for the sanitizers;
            // only where they look for libraries matters once installed.
            const CommandRun dynamic =
                runTool(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), path}, 30000);
            EXPECT_FALSE(dynamic.output.contains(QStringLiteral("RPATH")) ||
                         dynamic.output.contains(QStringLiteral("RUNPATH")))
                << path.toStdString() << "\n"
                << dynamic.output.toStdString();
        } else {
            EXPECT_FALSE(file.readAll().contains(buildPath)) << path.toStdString();
        }
    }
    if (HasFailure()) {
        return;
    }
    expectInstalledProgramRuns(prefix + QStringLiteral("/bin/kelto"),
                               QStringLiteral("InstalledProgramDeviceTest-package"));
}

}  // namespace
}  // namespace kelto
