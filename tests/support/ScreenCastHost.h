#pragma once

// A simulated screen cast on the wayland test host: a PipeWire video source
// (screencastsim source) with a picture of the test's choosing and the
// ScreenCast portal stand-in (screencastsim portal) sharing it, both killed
// with the host object. The test process already points at the host's bus
// and PipeWire daemon (TestMain.cpp), and so does every program it starts.
//
//   ScreenCastHost host({.width = 320, .height = 200, .firstColour = Qt::red});
//   ASSERT_TRUE(host.start()) << host.errorText().toStdString();
//   ... Kelto asks the portal, reads frames ...
//   const int change = host.fill(Qt::blue);
//   const std::optional<qint64> queuedMs = host.waitQueued(change);
//
// Every wait is bounded and returns as soon as its condition holds.

#include <QColor>
#include <QDBusConnection>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelto::test {

class ScreenCastHost {
public:
    enum class PortalMode {
        share,   // Start shares the source (response 0)
        refuse,  // Start answers 1, as a user cancelling the dialog
        fail,    // Start answers 2
        absent,  // no portal on the bus (startPortal() brings it later)
    };

    struct Options {
        int width = 1920;
        int height = 1080;
        // Offered pixel formats, comma-separated, the first preferred.
        QString formats = QStringLiteral("BGRx");
        int paddingBytes = 0;  // bytes after each row
        QColor firstColour = Qt::black;
        PortalMode portal = PortalMode::share;
        int responseDelayMs = 0;
        QStringList extraPortalArguments;  // e.g. --session-handle-string, --response-first
        QStringList extraSourceArguments;  // e.g. --transform 1, --bad-frames short
    };

    ScreenCastHost();
    explicit ScreenCastHost(Options options);
    ~ScreenCastHost();
    ScreenCastHost(const ScreenCastHost&) = delete;
    ScreenCastHost& operator=(const ScreenCastHost&) = delete;

    // The source, once its node is on the daemon, then the portal (unless
    // absent) once it owns its name; false and errorText() otherwise.
    bool start();
    bool startPortal();
    // Ends the portal, as a desktop whose portal went away.
    void stopPortal();
    // Ends the video source: its node leaves the daemon, as a compositor's
    // stream that stops.
    void stopSource();
    const QString& errorText() const { return m_errorText; }
    std::uint32_t nodeId() const { return m_nodeId; }

    // Picture changes; each returns its sequence number once the source's
    // picture holds it (a consumer that connects later sees it), 0 when the
    // source did not take it.
    int fill(const QColor& colour);
    int rect(const QRect& area, const QColor& colour);
    // A new size of one colour: the consumer renegotiates the format.
    int resize(int width, int height, const QColor& colour);
    // The source stops sending and its buffers go; then it sends again.
    void pause();
    void resume();
    // When the first frame holding that change was queued (CLOCK_MONOTONIC
    // milliseconds, the clock of std::chrono::steady_clock), once a consumer
    // streams; nullopt when it was not within timeoutMs.
    std::optional<qint64> waitQueued(int sequence, int timeoutMs = 5000);
    // The source's last "format ..." line once a consumer has chosen, e.g.
    // "format BGRx 1920x1080 stride 7680 max-framerate 10/1".
    std::optional<QString> waitForFormat(int timeoutMs = 5000);

    // The portal at run time (false, or -1, when the call failed).
    bool setResponse(unsigned response);
    bool setMethodResponse(const QString& method, unsigned response);
    bool setNode(std::uint32_t nodeId);
    bool setResponseDelay(int delayMs);
    bool setResponseFirst(bool first);
    bool setRestoreTokens(bool give);
    int closeSessions();
    bool revokeTokens();
    QStringList sessions();

    // What clients asked the portal, oldest first: objects with "method",
    // "sender", "options" and, where the call has them, "session_handle"
    // and "parent_window".
    std::vector<QJsonObject> calls() const;
    std::vector<QJsonObject> callsOf(const QString& method) const;
    bool waitForCalls(const QString& method, std::size_t count, int timeoutMs = 5000);

private:
    bool readSourceLines(int waitMs);
    int change(const QString& command);
    bool callControl(const QString& method, const QVariantList& arguments,
                     QVariant* result = nullptr);

    Options m_options;
    QString m_errorText;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_source;
    std::unique_ptr<QProcess> m_portal;
    QByteArray m_sourceOutput;
    std::uint32_t m_nodeId = 0;
    bool m_nodeSeen = false;
    int m_changes = 0;
    int m_appliedChanges = 0;
    std::map<int, qint64> m_queued;
    std::optional<QString> m_format;
    QString m_connectionName;
};

}  // namespace kelto::test
