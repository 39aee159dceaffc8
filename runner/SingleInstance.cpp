#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace kelto::runner {

namespace {

constexpr int kRequestTimeoutMs = 1000;

// Only the same user may talk to the running instance.
bool peerIsSameUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    QDir().mkpath(m_folder);
}

SingleInstance::~SingleInstance() {
    m_server.close();
}

QString SingleInstance::lockPath() const {
    return m_folder + QStringLiteral("/kelto.lock");
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/kelto.socket");
}

bool SingleInstance::acquire(int graceMs) {
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock whose process is gone is stale at once, whatever its age.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0) || m_lock->tryLock(graceMs);
}

bool SingleInstance::listen(std::function<void()> onShowRequest) {
    m_onShowRequest = std::move(onShowRequest);
    // The lock is ours, so a socket left there is a dead instance's.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this]() {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            serve(socket);
        }
    });
    return m_server.listen(socketPath());
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(*socket)) {
        socket->abort();
        return;
    }
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket]() { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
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
