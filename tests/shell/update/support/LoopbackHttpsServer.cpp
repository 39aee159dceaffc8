/*
 * A small HTTPS server for the tests, living on the thread that creates it and working only while
 * that thread's event loop turns. Each connection carries one request: its header is gathered, the
 * path is recorded and looked up in the answer table, and the reply ends with the connection's
 * close. A path without an entry gets a 404. Replies can go out whole, in timed chunks, or not at
 * all.
 */
#include "LoopbackHttpsServer.h"

#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace kelto::test {

LoopbackHttpsServer::LoopbackHttpsServer()
    : m_certificate(makeLoopbackCertificate()), m_server(new QSslServer(this)) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate.certificate);
    tls.setPrivateKey(m_certificate.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(tls);
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several connections, so the queue is emptied each time.
        while (m_server->hasPendingConnections()) {
            serve(static_cast<QSslSocket*>(m_server->nextPendingConnection()));
        }
    });
    // Without a port argument the system picks a free one, which host() then reports.
    if (!m_server->listen(QHostAddress::LocalHost)) {
        throw std::runtime_error("the loopback server cannot listen");
    }
}

LoopbackHttpsServer::~LoopbackHttpsServer() = default;

QString LoopbackHttpsServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

QSslConfiguration LoopbackHttpsServer::clientTls() const {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_certificate.certificate});
    return tls;
}

void LoopbackHttpsServer::serve(QSslSocket* socket) {
    socket->setParent(this);
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        // After the answer the buffer holds only this end mark, so later bytes are dropped and a
        // connection is recorded once. A header still being gathered cannot end this way, because
        // it would have been answered at once.
        if (request->endsWith("\r\n\r\n")) {
            socket->readAll();
            return;
        }
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n")) {
            return;
        }
        // "GET /a/b HTTP/1.1" splits into three words and gives "/a/b"; a line of one word gives
        // an empty path.
        const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() >= 2 ? words[1] : QByteArray();
        *request = "\r\n\r\n";
        m_requests << path;
        answer(socket, path);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackHttpsServer::answer(QSslSocket* socket, const QByteArray& path) {
    Answer missing;
    missing.status = 404;
    missing.body = "not here";
    const Answer answer = m_answers.value(path, missing);
    // The request is already recorded, so a test can count it while the client waits on an open
    // connection.
    if (answer.stall) {
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
    if (!answer.location.isEmpty()) {
        head += "Location: " + answer.location + "\r\n";
    }
    if (answer.sendLength) {
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.chunkBytes <= 0) {
        socket->write(answer.body);
        // Qt sends the bytes still waiting to be written before it closes the connection.
        socket->disconnectFromHost();
        return;
    }
    // As the socket's child the timer goes with it when the client hangs up early.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QPointer<QSslSocket> guard(socket);
    connect(timer, &QTimer::timeout, socket, [guard, timer, sent, answer] {
        // With 250 bytes and chunks of 100 the ticks write 100, 100 and 50, since mid() stops at
        // the end; the third tick brings sent to 300 and closes.
        guard->write(answer.body.mid(*sent, answer.chunkBytes));
        *sent += answer.chunkBytes;
        if (*sent >= answer.body.size()) {
            timer->stop();
            guard->disconnectFromHost();
        }
    });
    timer->start(answer.chunkIntervalMs);
}

}  // namespace kelto::test
