/*
 * Runs one GET and reports a single result through onFinished. start checks the address, sends the
 * request and arms two timers; the reply's signals then lead through onHeaders and onReadyRead to
 * onReplyFinished. Every way out, be it success, failure, time-out or abort, meets in finish,
 * where m_done lets only the first one through. The callbacks have to be set before start, which
 * is meant to be called once per object.
 */
#include "shell/update/HttpsGet.h"

#include "shell/update/UpdateInfo.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace kelto {

namespace {
constexpr int kMaxRedirects = 5;
}

HttpsGet::HttpsGet(QNetworkAccessManager& network, Scheduler& scheduler, QSslConfiguration tls,
                   QString updateHost, HttpsGetLimits limits, QIODevice* sink)
    : m_network(network),
      m_scheduler(scheduler),
      m_tls(std::move(tls)),
      m_updateHost(std::move(updateHost)),
      m_limits(limits),
      m_sink(sink) {}

HttpsGet::~HttpsGet() {
    // Disconnected first, because abort makes the reply emit finished, which must not reach an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpsGet::start(const QUrl& url) {
    if (!isOnUpdateHost(url, m_updateHost)) {
        // Still answered later, like every other result.
        m_scheduler.after(0, this, [this, url] {
            fail(QStringLiteral("%1 is not https on the update host").arg(url.toString()));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(m_tls);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, so every hop
    // passes the host check below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The time-outs are ours, on the scheduler.
    request.setTransferTimeout(0);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpsGet::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpsGet::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpsGet::onReplyFinished);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (isOnUpdateHost(target, m_updateHost)) {
            Q_EMIT m_reply->redirectAllowed();
        } else {
            fail(QStringLiteral("redirect to %1 refused").arg(target.toString()));
        }
    });
    // Covers the time up to the final answer's headers, redirects included.
    m_connectTimer.after(m_scheduler, m_limits.connectTimeoutMs, this, [this] {
        if (!m_headersSeen) {
            fail(QStringLiteral("no answer from the update host within %1 ms")
                     .arg(m_limits.connectTimeoutMs));
        }
    });
    // Runs from the start of the request and is not renewed by progress, so a slow but steady
    // transfer ends here too.
    m_totalTimer.after(m_scheduler, m_limits.totalTimeoutMs, this, [this] {
        fail(QStringLiteral("the transfer took longer than %1 ms").arg(m_limits.totalTimeoutMs));
    });
}

// Reports "cancelled" through onFinished before returning; after a result it does nothing.
void HttpsGet::abort() {
    fail(QStringLiteral("cancelled"));
}

// Called by the reply's signal and again by onReadyRead; m_headersSeen makes the work happen once.
void HttpsGet::onHeaders() {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_headersSeen || !status.isValid()) {
        return;
    }
    const int code = status.toInt();
    // A redirect's own headers are not the answer's.
    if (code >= 300 && code < 400) {
        return;
    }
    m_headersSeen = true;
    m_connectTimer.cancel();
    m_response.statusCode = code;
    // Another status is kept for the result, but its body is neither read nor announced.
    if (code != 200) {
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // An unknown length of -1 passes the cap check, which leaves the cap to onReadyRead.
    m_total = length.isValid() ? length.toLongLong() : -1;
    if (m_total > m_limits.maxBytes) {
        fail(QStringLiteral("the answer of %1 bytes is over the cap of %2")
                 .arg(m_total)
                 .arg(m_limits.maxBytes));
        return;
    }
    if (onBodyStarts) {
        onBodyStarts(m_total);
    }
}

void HttpsGet::onReadyRead() {
    if (m_done) {
        return;
    }
    // Makes sure status and length are known before the first bytes are used. It can end the
    // transfer, which clears m_reply, hence the second look at m_done.
    onHeaders();
    if (m_done || m_response.statusCode != 200) {
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) {
        return;
    }
    // Checked before the chunk is stored: with a cap of 1048576, 1048000 received and 1000 more
    // would make 1049000, so none of that chunk is kept.
    if (m_received + chunk.size() > m_limits.maxBytes) {
        fail(QStringLiteral("the answer is over the cap of %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    if (m_sink) {
        if (m_sink->write(chunk) != chunk.size()) {
            fail(QStringLiteral("cannot write the download: ") + m_sink->errorString());
            return;
        }
    } else {
        m_response.body += chunk;
    }
    m_received += chunk.size();
    if (onProgress) {
        onProgress(m_received, m_total);
    }
}

void HttpsGet::onReplyFinished() {
    if (m_done) {
        return;
    }
    // Takes what is still buffered, so that the length comparison below counts the whole body.
    onReadyRead();
    if (m_done) {
        return;
    }
    // Besides connection errors this catches too many redirects, since a 3xx never sets
    // m_headersSeen.
    if (m_reply->error() != QNetworkReply::NoError && !m_headersSeen) {
        fail(m_reply->errorString());
        return;
    }
    // Qt also reports a 404 as an error, yet it passes here and ends as a result with statusCode
    // 404 and no body. Receivers of onFinished must check the status.
    if (m_reply->error() != QNetworkReply::NoError && m_response.statusCode == 200) {
        fail(m_reply->errorString());
        return;
    }
    if (m_response.statusCode == 200 && m_total >= 0 && m_received != m_total) {
        fail(QStringLiteral("the answer ended after %1 of %2 bytes").arg(m_received).arg(m_total));
        return;
    }
    finish(m_response);
}

void HttpsGet::fail(const QString& reason) {
    finish(Error{reason});
}

void HttpsGet::finish(const Expected<HttpsResponse>& result) {
    if (m_done) {
        return;
    }
    m_done = true;
    m_connectTimer.cancel();
    m_totalTimer.cancel();
    if (m_reply) {
        // abort emits finished right away; without the disconnect it would call back into this
        // object.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (onFinished) {
        // The handler may delete this object.
        auto handler = std::move(onFinished);
        // Has to stay the last step, as no member may be touched once the handler has run.
        handler(result);
    }
}

}  // namespace kelto
