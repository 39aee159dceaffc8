#pragma once

#include "runtime/Expected.h"
#include "runtime/Scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace kelto {

struct HttpsGetLimits {
    int connectTimeoutMs = 10'000;  // until the answer's headers
    int totalTimeoutMs = 120'000;
    qint64 maxBytes = 1024 * 1024;
};

struct HttpsResponse {
    int statusCode = 0;
    QByteArray body;  // empty when a sink took the body
};

// One GET to the update host: https only, redirects only to https on the same
// host, both time-outs on the thread's scheduler, and a cap on the body. The
// body of a 200 answer goes to the sink when there is one, else into the
// response. onFinished runs once; a failure after the headers may leave part
// of the body in the sink.
class HttpsGet final : public QObject {
public:
    HttpsGet(QNetworkAccessManager& network, Scheduler& scheduler, QSslConfiguration tls,
             QString updateHost, HttpsGetLimits limits, QIODevice* sink = nullptr);
    ~HttpsGet() override;

    // A 200 answer's headers arrived; total is its content length, -1 unknown.
    std::function<void(qint64 total)> onBodyStarts;
    std::function<void(qint64 received, qint64 total)> onProgress;
    std::function<void(const Expected<HttpsResponse>& result)> onFinished;

    void start(const QUrl& url);
    void abort();

private:
    void onHeaders();
    void onReadyRead();
    void onReplyFinished();
    void fail(const QString& reason);
    void finish(const Expected<HttpsResponse>& result);

    QNetworkAccessManager& m_network;
    Scheduler& m_scheduler;
    QSslConfiguration m_tls;
    QString m_updateHost;
    HttpsGetLimits m_limits;
    QPointer<QIODevice> m_sink;
    QPointer<QNetworkReply> m_reply;
    ScopedTimer m_connectTimer;
    ScopedTimer m_totalTimer;
    HttpsResponse m_response;
    qint64 m_total = -1;
    qint64 m_received = 0;
    bool m_headersSeen = false;
    bool m_done = false;
};

}  // namespace kelto
