#pragma once

#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kelto::test {

class FixedWallClock final : public WallClock {
public:
    QDateTime localNow() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 5, 1), QTime(9, 3, 7));
};

// A fresh thread context for one test: virtual time, a fixed wall clock and
// private user and install folders under a temporary directory. Installed on
// the calling thread for the object's lifetime. It is the tests' counterpart
// of the program's installMainThreadServices: the platform services that no
// test should reach for real (elevation, the installer's start, the Dynamic
// Lighting probe, device permissions) are the fakes of app/platform, each
// made on first use; a test that needs another, or a real one, sets it.
class TestContext {
public:
    TestContext();
    ~TestContext();

    ThreadContext& context() { return *m_context; }
    VirtualScheduler& scheduler() { return *m_scheduler; }
    FixedWallClock& wallClock() { return *m_wallClock; }

    QString root() const { return m_dir.path(); }
    QString userFolder() const;
    QString installedConfigFolder() const;

    QString userPath(const QString& name) const;
    void writeUserFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readUserFile(const QString& name) const;
    void writeInstalledConfig(const QString& name, const QByteArray& bytes) const;
    QByteArray errorLog() const { return readUserFile(QStringLiteral("error_log.txt")); }
    int errorLogEntryCount() const;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<VirtualScheduler> m_scheduler;
    std::shared_ptr<FixedWallClock> m_wallClock;
    std::unique_ptr<ThreadContext> m_context;
    std::unique_ptr<ScopedThreadContext> m_scope;
};

// What TestContext installs: the fakes above, for a context of a test's own.
void installFakePlatformServices(ThreadContext& context);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace kelto::test
