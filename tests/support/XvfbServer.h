#pragma once

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

namespace kelto::test {

// A private Xvfb of its own size for a test that needs a screen other than
// the shared test display: a free display number, no reset when its last
// client leaves, stopped with the object.
class XvfbServer {
public:
    // AnyFree lets the server take the lowest free number (-displayfd).
    // Restartable takes one from a range the other servers never reach, so
    // no server started by a test running alongside can take it between
    // kill() and restart().
    enum class Numbering { AnyFree, Restartable };

    // extraArguments follow the screen, e.g. {"-extension", "RENDER"}.
    XvfbServer(int width, int height, const QStringList& extraArguments = {},
               Numbering numbering = Numbering::AnyFree);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // ":N"; empty when it did not start.
    const QByteArray& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

    // Runs xrandr on this display with these arguments; true when it
    // succeeded.
    bool xrandr(const QStringList& arguments) const;

    // Kills the server as a crash would (SIGKILL); its clients lose their
    // connection and new ones are refused. The display number stays held
    // for restart().
    void kill();
    // Starts a new server on the same display number; true once it listens.
    bool restart();

private:
    bool spawn(const QByteArray& displayName);
    bool spawnInOwnRange();
    void stopSpawned(int signal);

    int m_width;
    int m_height;
    QStringList m_extraArguments;
    pid_t m_pid = -1;
    QByteArray m_display;
    // While the server is down: a socket bound to the display's address,
    // which keeps other servers off the number and refuses clients.
    int m_hold = -1;
};

}  // namespace kelto::test
