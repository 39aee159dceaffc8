#pragma once

#include "support/TestCrypto.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

class QSslServer;
class QSslSocket;

namespace kelto::test {

// What the server answers on one path.
struct Answer {
    int status = 200;
    QByteArray body;
    bool sendLength = true;   // false: no Content-Length, the connection's end ends the body
    int chunkBytes = 0;       // > 0: the body in chunks of this size ...
    int chunkIntervalMs = 0;  // ... this far apart (real time: the server is outside the app)
    bool stall = false;       // read the request, answer nothing
    QByteArray location;      // a redirect's target
};

// An HTTPS server on 127.0.0.1 with a certificate made for it at start-up.
// Only clientTls() trusts that certificate.
class LoopbackHttpsServer final : public QObject {
public:
    LoopbackHttpsServer();
    ~LoopbackHttpsServer() override;

    // The update host setting that reaches this server: "127.0.0.1:<port>".
    QString host() const;
    QSslConfiguration clientTls() const;

    void setAnswer(const QByteArray& path, const Answer& answer) { m_answers[path] = answer; }
    // The paths asked, in order.
    const QList<QByteArray>& requests() const { return m_requests; }
    int requestCount(const QByteArray& path) const {
        return static_cast<int>(m_requests.count(path));
    }

private:
    void serve(QSslSocket* socket);
    void answer(QSslSocket* socket, const QByteArray& path);

    LoopbackCertificate m_certificate;
    QSslServer* m_server;
    QMap<QByteArray, Answer> m_answers;
    QList<QByteArray> m_requests;
};

}  // namespace kelto::test
