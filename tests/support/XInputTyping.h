#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelto::test {

// Keys and clicks typed on the tests' Xvfb display reach every listener on
// it, and ctest runs tests side by side: a test that types holds this lock
// for its whole run, so no other test types meanwhile.
class XInputTyping {
public:
    XInputTyping() {
        const QString hosts = qEnvironmentVariable("KELTO_TEST_HOSTS");
        const QString path = hosts.isEmpty()
                                 ? QDir::tempPath() + QStringLiteral("/kelto-x11-input.lock")
                                 : hosts + QStringLiteral("/xvfb/input.lock");
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_EX);
        }
    }
    ~XInputTyping() {
        if (m_fd >= 0) {
            ::close(m_fd);  // releases the lock
        }
    }
    XInputTyping(const XInputTyping&) = delete;
    XInputTyping& operator=(const XInputTyping&) = delete;

    bool isLocked() const { return m_fd >= 0; }

    // Runs xdotool with the arguments on $DISPLAY and waits for it.
    static void xdotool(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(process.waitForFinished(kXdotoolWaitMs)) << "xdotool did not finish";
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

private:
    static constexpr int kXdotoolWaitMs = 10000;
    int m_fd = -1;
};

}  // namespace kelto::test
