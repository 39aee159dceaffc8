/*
 * Decides by a lock file which start becomes the running instance, and lets later starts reach it
 * over a local socket. acquire() comes first: it prepares the folder, then takes the lock in it.
 * The holder goes on to listen(), which deletes any socket file at its path and so must not run
 * without the lock. A start that finds the lock held calls requestShowWindow() instead; it gets no
 * reply but the closing of the connection.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelto::runner {

namespace {

// A client that connects and stays silent is cut off after this long.
constexpr int kRequestTimeoutMs = 1000;

// Only the same user may talk to the running instance.
bool peerIsSameUser(const QLocalSocket& socket) {
    // The kernel fills these in for the connected peer, so nothing the peer sends is believed. A
    // closed socket has descriptor -1 and fails the check.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString InstanceFolder::defaultPath() {
    // Not Qt's runtime location: without XDG_RUNTIME_DIR it falls back to a
    // folder in the shared temporary folder that anyone may have made first.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return QFile::decodeName(runtime);
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Kelto");
}

bool InstanceFolder::prepare(const QString& path, QString& error, const OwnerOf& ownerOf) {
    if (path.isEmpty()) {
        error = QStringLiteral("there is no folder for the lock (no home folder?)");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // Makes the parents only. The folder itself comes from mkdir(), so it has mode 0700 from the
    // start; a parent that could not be made shows up as mkdir()'s error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("cannot make the folder %1: %2").arg(path, systemError());
        return false;
    }
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        error = QStringLiteral("cannot use the folder %1: %2").arg(path, systemError());
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    const std::optional<uid_t> owner = ownerOf ? ownerOf(path) : std::optional(info.st_uid);
    if (!owner) {
        error = QStringLiteral("cannot tell who owns the folder %1").arg(path);
        return false;
    }
    if (*owner != ::getuid()) {
        error = QStringLiteral(
                    "the folder %1 for the lock belongs to another user (uid %2, "
                    "you are uid %3); remove it or set XDG_RUNTIME_DIR")
                    .arg(path)
                    .arg(*owner)
                    .arg(::getuid());
        return false;
    }
    // Reached only for the user's own folder. Mode 0755 & 077 leaves 055, so the folder is
    // tightened; 0700 & 077 is 0 and chmod() is skipped.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        error = QStringLiteral("cannot make the folder %1 private: %2").arg(path, systemError());
        return false;
    }
    return true;
}

SingleInstance::SingleInstance(QString folder, InstanceFolder::OwnerOf ownerOf)
    : m_folder(folder.isEmpty() ? InstanceFolder::defaultPath() : std::move(folder)),
      m_ownerOf(std::move(ownerOf)) {}

SingleInstance::~SingleInstance() {
    // Runs before the members are destroyed, so the socket closes while the lock is still held and
    // no successor is listening on that path yet.
    m_server.close();
}

QString SingleInstance::lockPath() const {
    return m_folder + QStringLiteral("/kelto.lock");
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/kelto.socket");
}

SingleInstance::Acquired SingleInstance::acquire(int graceMs) {
    m_error.clear();
    if (!InstanceFolder::prepare(m_folder, m_error, m_ownerOf)) {
        return Acquired::failed;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock whose process is gone is stale at once, whatever its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0) || m_lock->tryLock(graceMs)) {
        return Acquired::yes;
    }
    // A live holder is no error: m_error stays empty, and the caller can go on to
    // requestShowWindow().
    if (m_lock->error() == QLockFile::LockFailedError) {
        return Acquired::heldByAnother;
    }
    m_error = QStringLiteral("cannot take the lock %1: %2")
                  .arg(lockPath(), m_lock->error() == QLockFile::PermissionError
                                       ? QStringLiteral("permission denied")
                                       : QStringLiteral("unknown error"));
    return Acquired::failed;
}

bool SingleInstance::listen(std::function<void()> onShowRequest) {
    m_onShowRequest = std::move(onShowRequest);
    // The lock is ours, so a socket left there is a dead instance's.
    QLocalServer::removeServer(socketPath());
    // Takes effect only when set before listen().
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this]() {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            serve(socket);
        }
    });
    return m_server.listen(socketPath());
}

void SingleInstance::serve(QLocalSocket* socket) {
    // Connected before the abort() below, which also ends in disconnected and so frees a refused
    // socket.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(*socket)) {
        socket->abort();
        return;
    }
    // With the socket as context, the timer lapses if the socket is deleted first.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket]() { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
        // The request is 12 bytes. If 5 arrive first, they stay buffered and the next readyRead
        // sees them with the rest.
        if (socket->bytesAvailable() < kShowWindowRequest.size()) {
            return;
        }
        const QByteArray request = socket->read(kShowWindowRequest.size());
        // One request per connection; anything else is refused.
        if (request == kShowWindowRequest && m_onShowRequest) {
            m_onShowRequest();
        }
        socket->disconnectFromServer();
    });
}

// True means the request was written, not that a window appeared. Each of the three waits has its
// own timeoutMs, so 2000 can add up to about 6 seconds.
bool SingleInstance::requestShowWindow(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kShowWindowRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.waitForDisconnected(timeoutMs);
    return written;
}

}  // namespace kelto::runner
