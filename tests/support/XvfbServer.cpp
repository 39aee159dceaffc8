#include "support/XvfbServer.h"

#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace kelto::test {

namespace {

constexpr int kStartTimeoutMs = 10000;
// -displayfd searches upwards from 0, so with the few servers a test run
// holds it never gets here.
constexpr int kOwnRangeFirst = 600;
constexpr int kOwnRangeSize = 100;

// Reads what the server writes on the display pipe until it closes it or a
// newline arrives.
QByteArray readDisplayNumber(int fd) {
    QByteArray number;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kStartTimeoutMs) <= 0) {
            return {};
        }
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return number.trimmed();
        }
        number.append(buffer, got);
        if (number.contains('\n')) {
            return number.trimmed();
        }
    }
}

// Binds the display's abstract socket address without listening: a server
// looking for a free number passes it by, and a client is refused as by a
// display that is gone. -1 when the address is taken.
int holdDisplayAddress(int number) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, const QStringList& extraArguments,
                       Numbering numbering)
    : m_width(width), m_height(height), m_extraArguments(extraArguments) {
    if (numbering == Numbering::Restartable) {
        spawnInOwnRange();
    } else {
        spawn({});
    }
}

bool XvfbServer::spawnInOwnRange() {
    for (int number = kOwnRangeFirst; number < kOwnRangeFirst + kOwnRangeSize; ++number) {
        const int probe = holdDisplayAddress(number);
        if (probe < 0) {
            continue;
        }
        close(probe);
        // Another test may take the number in between; then the next one.
        if (spawn(':' + QByteArray::number(number))) {
            return true;
        }
    }
    return false;
}

void XvfbServer::stopSpawned(int signal) {
    if (m_pid > 0) {
        ::kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}

// displayName: empty lets the server choose a free number.
bool XvfbServer::spawn(const QByteArray& displayName) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    // The server's end, without close-on-exec, at a number of its own.
    const int serverFd = fcntl(pipeFds[1], F_DUPFD, 3);
    close(pipeFds[1]);
    std::vector<std::string> arguments{"Xvfb"};
    if (!displayName.isEmpty()) {
        arguments.push_back(displayName.toStdString());
    }
    for (const std::string& argument :
         {std::string("-displayfd"), std::to_string(serverFd), std::string("-noreset"),
          std::string("-nolisten"), std::string("tcp"), std::string("-screen"), std::string("0"),
          std::to_string(m_width) + "x" + std::to_string(m_height) + "x24"}) {
        arguments.push_back(argument);
    }
    for (const QString& argument : m_extraArguments) {
        arguments.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(serverFd);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeFds[0]);
        return false;
    }
    const QByteArray number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.isEmpty()) {
        stopSpawned(SIGKILL);
        return false;
    }
    m_display = ':' + number;
    return true;
}

void XvfbServer::kill() {
    stopSpawned(SIGKILL);
    if (m_hold < 0 && !m_display.isEmpty()) {
        m_hold = holdDisplayAddress(m_display.mid(1).toInt());
    }
}

bool XvfbServer::restart() {
    kill();
    if (m_hold >= 0) {
        close(m_hold);
        m_hold = -1;
    }
    return !m_display.isEmpty() && spawn(m_display);
}

XvfbServer::~XvfbServer() {
    stopSpawned(SIGTERM);
    if (m_hold >= 0) {
        close(m_hold);
    }
}

bool XvfbServer::xrandr(const QStringList& arguments) const {
    QProcess process;
    process.start(
        QStringLiteral("xrandr"),
        QStringList{QStringLiteral("-display"), QString::fromLatin1(m_display)} + arguments);
    return process.waitForFinished(kStartTimeoutMs) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace kelto::test
