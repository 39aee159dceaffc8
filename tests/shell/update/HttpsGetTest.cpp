/*
 * Runs HttpsGet against a loopback HTTPS server to pin down its body cap, its redirect rule and
 * its handling of a certificate it cannot verify. A test first sets an answer for a path on the
 * server, then starts a request and waits until onFinished has filled the result of a Run. Body
 * bytes land in the sink when one is given and in the response otherwise, so the tests look at
 * both places. The fixture's get() covers ordinary requests, while tests that need another TLS
 * configuration or a plain http address build the request themselves.
 */
#include "shell/update/HttpsGet.h"

#include "support/LoopbackHttpsServer.h"
#include "support/TestContext.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

class HttpsGetTest : public ::testing::Test {
protected:
    struct Run {
        std::optional<Expected<HttpsResponse>> result;
        bool bodyStarted = false;
        QByteArray sunk;
    };

    // The sink writes straight into run.sunk, so bytes stored before a failure stay visible to the
    // test. With toSink false the request gets a null sink.
    Run get(const QByteArray& path, qint64 maxBytes, bool toSink = true) {
        Run run;
        QBuffer sink(&run.sunk);
        sink.open(QIODevice::WriteOnly);
        HttpsGetLimits limits;
        limits.maxBytes = maxBytes;
        HttpsGet request(m_network, env.scheduler(), server.clientTls(), server.host(), limits,
                         toSink ? &sink : nullptr);
        request.onBodyStarts = [&](qint64) { run.bodyStarted = true; };
        request.onFinished = [&](const Expected<HttpsResponse>& result) { run.result = result; };
        request.start(QUrl(QStringLiteral("https://") + server.host() + QString::fromLatin1(path)));
        // The network needs Qt's event loop and the request's own tasks need the test scheduler,
        // so each pass of the wait serves both. EXPECT is used because gtest's ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                env.scheduler().runDue();
                return run.result.has_value();
            },
            10'000));
        return run;
    }
    void serve(const QByteArray& path, const QByteArray& body, bool sendLength = true) {
        test::Answer answer;
        answer.body = body;
        answer.sendLength = sendLength;
        server.setAnswer(path, answer);
    }
    void redirect(const QByteArray& path, const QByteArray& location) {
        test::Answer answer;
        answer.status = 302;
        answer.location = location;
        server.setAnswer(path, answer);
    }

    test::TestContext env;
    test::LoopbackHttpsServer server;
    QNetworkAccessManager m_network;
};

TEST_F(HttpsGetTest, TheBodyCapHoldsWithAndWithoutALength) {
    serve("/fits", QByteArray(1000, 'a'));
    const Run fits = get("/fits", 1000);
    // Two checks in one: the optional says that onFinished ran, the Expected inside it says that
    // the request succeeded.
    ASSERT_TRUE(fits.result && *fits.result);
    EXPECT_EQ((*fits.result)->statusCode, 200);
    EXPECT_EQ(fits.sunk, QByteArray(1000, 'a'));

    // One byte over the cap, 1001 against 1000, and the length is announced, so the refusal must
    // come before onBodyStarts and before a byte reaches the sink.
    serve("/announced", QByteArray(1001, 'a'));
    const Run announced = get("/announced", 1000);
    EXPECT_FALSE(*announced.result);
    EXPECT_FALSE(announced.bodyStarted) << "refused on the headers";
    EXPECT_TRUE(announced.sunk.isEmpty());

    // Without a length the excess shows only as bytes arrive. Part of the body may already be in
    // the sink by then, but no more than the 1000 allowed.
    serve("/unannounced", QByteArray(5000, 'a'), false);
    const Run unannounced = get("/unannounced", 1000);
    EXPECT_FALSE(*unannounced.result);
    EXPECT_LE(unannounced.sunk.size(), 1000);

    serve("/buffered", "answer", false);
    const Run buffered = get("/buffered", 1000, false);
    ASSERT_TRUE(*buffered.result);
    EXPECT_EQ((*buffered.result)->body, QByteArray("answer"));
}

TEST_F(HttpsGetTest, RedirectsStayOnTheUpdateHostOverHttps) {
    serve("/target", "arrived");
    const QByteArray self = "https://" + server.host().toLatin1();
    const QByteArray port = server.host().section(u':', 1).toLatin1();
    redirect("/same", self + "/target");
    redirect("/plain", "http://" + server.host().toLatin1() + "/target");
    // The port stays the same and the host name alone differs, so a check of scheme and port would
    // not be enough to refuse it.
    redirect("/foreign", "https://localhost:" + port + "/target");

    const Run same = get("/same", 1000);
    ASSERT_TRUE(*same.result) << same.result->error().message.toStdString();
    EXPECT_EQ(same.sunk, QByteArray("arrived"));
    for (const QByteArray path : {"/plain", "/foreign"}) {
        SCOPED_TRACE(path.toStdString());
        const Run refused = get(path, 1000);
        EXPECT_FALSE(*refused.result);
        EXPECT_TRUE(refused.sunk.isEmpty());
    }
    // The one request comes from /same. A refused redirect that was followed anyway would raise
    // the count even if its body were dropped.
    EXPECT_EQ(server.requestCount("/target"), 1);

    const Run other = [&] {
        Run run;
        HttpsGet request(m_network, env.scheduler(), server.clientTls(), server.host(), {});
        request.onFinished = [&](const Expected<HttpsResponse>& result) { run.result = result; };
        request.start(QUrl(QStringLiteral("http://") + server.host() + QStringLiteral("/target")));
        // Qt's event loop is not run here, so the refusal has to come from start() itself or from
        // a task that is due at once.
        env.scheduler().runDue();
        return run;
    }();
    ASSERT_TRUE(other.result.has_value()) << "a refused address is answered too";
    EXPECT_FALSE(*other.result);
}

TEST_F(HttpsGetTest, AnUntrustedCertificateFails) {
    serve("/fits", "x");
    Run run;
    // The default configuration replaces server.clientTls(), so the server's certificate does not
    // verify and the request must end in an error, not in silence.
    HttpsGet request(m_network, env.scheduler(), QSslConfiguration::defaultConfiguration(),
                     server.host(), {});
    request.onFinished = [&](const Expected<HttpsResponse>& result) { run.result = result; };
    request.start(QUrl(QStringLiteral("https://") + server.host() + QStringLiteral("/fits")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.result.has_value(); }, 10'000));
    EXPECT_FALSE(*run.result);
}

}  // namespace
}  // namespace kelto
