/*
 * Starts the checked installer through two forks and an exec of its open descriptor, then waits
 * until the outcome is known. The first child opens a new session, forks the installer's process
 * and exits, so the parent can reap it quickly and never has to wait for the installer itself. A
 * close-on-exec pipe carries the errno of a failed fork or exec back to the parent.
 */
#include "platform/installer/LinuxInstallerStarter.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelto {

namespace {

// In the forked children only async-signal-safe calls run.
[[noreturn]] void reportAndExit(int reportFd, int error) {
    [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

Expected<void> LinuxInstallerStarter::startDetached(const CheckedInstaller& installer) {
    // Built before the fork because it allocates, which the children must not do.
    const QByteArray name = QFile::encodeName(installer.path());
    std::array<char*, 2> argv{const_cast<char*>(name.constData()), nullptr};
    const int fd = installer.descriptor();

    // The grandchild writes errno here when the exec fails; a successful exec
    // closes the pipe (close-on-exec) with nothing written.
    std::array<int, 2> report{-1, -1};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        return Error{QStringLiteral("cannot start the installer: ") +
                     QString::fromLocal8Bit(std::strerror(errno))};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, as the close calls may overwrite errno.
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Error{QStringLiteral("cannot start the installer: ") +
                     QString::fromLocal8Bit(std::strerror(error))};
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // The grandchild does not lead the new session, so it cannot gain a controlling terminal
        // by opening one.
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            reportAndExit(report[1], errno);
        }
        if (grandchild > 0) {
            ::_exit(0);
        }
        // Default signal handling for the installer; the file stays open
        // across the exec so that a script's interpreter can read it.
        struct sigaction defaults {};
        // A handler is reset by exec anyway, but an ignored signal would stay ignored in the
        // installer.
        defaults.sa_handler = SIG_DFL;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) {
            ::sigaction(signal, &defaults, nullptr);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::fcntl(fd, F_SETFD, 0);
        ::fexecve(fd, argv.data(), environ);
        reportAndExit(report[1], errno);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    // Ends with 0 bytes once the exec closes the last write end, which needs the parent's own copy
    // closed first.
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        return Error{QStringLiteral("cannot start the installer: ") +
                     QString::fromLocal8Bit(std::strerror(error))};
    }
    // Catches a first child that died without reporting an errno.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Error{QStringLiteral("cannot start the installer")};
    }
    return {};
}

}  // namespace kelto
