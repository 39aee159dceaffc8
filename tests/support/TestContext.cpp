/*
 * Gives a test its own thread context with virtual time, a fixed wall clock, fake platform
 * services and a private directory tree. The constructor makes the context current and points
 * AppConfig at that tree; the file helpers then ask AppConfig for the folders, so they follow the
 * same paths as the code under test.
 */
#include "support/TestContext.h"

#include "core/AppConfig.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "platform/elevation/FakeElevationService.h"
#include "platform/installer/FakeInstallerStarter.h"
#include "platform/serialports/FakeSerialDeviceAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kelto::test {

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, so a test cannot go on with a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + path.toStdString());
    }
}

TestContext::TestContext()
    : m_scheduler(std::make_shared<VirtualScheduler>()),
      m_wallClock(std::make_shared<FixedWallClock>()),
      m_context(std::make_unique<ThreadContext>(m_scheduler, m_scheduler, m_wallClock)),
      m_scope(std::make_unique<ScopedThreadContext>(*m_context)) {
    AppPaths paths;
    paths.documentsDirectory = m_dir.path() + QStringLiteral("/documents");
    paths.installDirectory = m_dir.path() + QStringLiteral("/install");
    m_context->service<AppConfig>().setPaths(paths);
    QDir().mkpath(paths.userFolderPath());
    QDir().mkpath(paths.installedConfigFolder());
    installFakePlatformServices(*m_context);
}

// Registers factories, each of which makes a new fake for the context that asks; it is a free
// function, so it also works on a context made without TestContext.
void installFakePlatformServices(ThreadContext& context) {
    context.provide<DynamicLightingProbe>(
        [](ThreadContext&) { return std::make_unique<FakeDynamicLightingProbe>(false); });
    context.provide<ElevationService>(
        [](ThreadContext&) { return std::make_unique<FakeElevationService>(); });
    context.provide<InstallerStarter>(
        [](ThreadContext&) { return std::make_unique<FakeInstallerStarter>(); });
    context.provide<SerialDeviceAccess>(
        [](ThreadContext&) { return std::make_unique<FakeSerialDeviceAccess>(); });
}

TestContext::~TestContext() {
    // The scope was made from a reference to the context, so it has to end while the context still
    // exists.
    m_scope.reset();
    m_context.reset();
}

QString TestContext::userFolder() const {
    return m_context->service<AppConfig>().paths().userFolderPath();
}

QString TestContext::installedConfigFolder() const {
    return m_context->service<AppConfig>().paths().installedConfigFolder();
}

QString TestContext::userPath(const QString& name) const {
    return userFolder() + u'/' + name;
}

void TestContext::writeUserFile(const QString& name, const QByteArray& bytes) const {
    writeFile(userPath(name), bytes);
}

QByteArray TestContext::readUserFile(const QString& name) const {
    return readFile(userPath(name));
}

void TestContext::writeInstalledConfig(const QString& name, const QByteArray& bytes) const {
    // Joined without a slash, so the folder path has to end in one, whereas userPath() adds its
    // own.
    writeFile(installedConfigFolder() + name, bytes);
}

int TestContext::errorLogEntryCount() const {
    // Entries are counted by their separator, so text without that exact sequence adds nothing.
    return static_cast<int>(errorLog().count(" --- \n\n"));
}

}  // namespace kelto::test
