#pragma once

// A stand-in for the desktop's ScreenCast portal, owned by the tests.
//
// It owns org.freedesktop.portal.Desktop and serves
// org.freedesktop.portal.ScreenCast on /org/freedesktop/portal/desktop as a
// desktop's portal does: every method but OpenPipeWireRemote answers with a
// Request path (.../request/SENDER/TOKEN) at once and its result later in
// that Request's Response signal; sessions live at .../session/SENDER/TOKEN
// and belong to the connection that made them, so another connection's call
// on them is refused (org.freedesktop.DBus.Error.AccessDenied). A session
// selects sources once and starts once, in that order. Start shares the one
// node set (position, size, source type); with persist_mode 1 or 2 it hands
// out a restore token, good for one later SelectSources, which then shares
// without asking (mode 1 tokens die with their connection).
// OpenPipeWireRemote gives a socket connected to the PipeWire daemon.
//
// Where real desktops differ, it takes the strict side: a handle or session
// token that a connection used once is never good again on it (its Response
// is 2, as the wlroots backend keeps its objects); each Response can come
// before its method's reply; Start can answer without a new restore token.
// org.freedesktop.host.portal.Registry takes one Register a connection,
// before any other call.
//
// The test steers it through org.kelto.test.ScreenCastControl on
// /org/kelto/test/ScreenCastControl (see PortalControl) and reads what
// clients asked from the call record, one JSON object a line.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class QDBusServiceWatcher;

namespace kelto::screencastsim {

class PortalRequest;
class PortalSession;

// A method's answer: its value, or the D-Bus error to send instead.
template <typename T>
struct PortalReply {
    T value{};
    QString errorName;
    QString errorText;
    bool answered = false;  // a request whose Response is on its way already
    bool failed() const { return !errorName.isEmpty(); }
};

struct PortalOptions {
    std::uint32_t nodeId = 0;
    // The answer of Start, as of the dialog: 0 shared, 1 cancelled, 2 failed.
    std::uint32_t startResponse = 0;
    int x = 0;
    int y = 0;
    int width = 1920;
    int height = 1080;
    std::uint32_t version = 5;
    std::uint32_t sourceTypes = 1 | 2;      // monitor, window
    std::uint32_t cursorModes = 1 | 2 | 4;  // hidden, embedded, metadata
    int responseDelayMs = 0;
    QString recordPath;
    // The daemon's socket; empty: as libpipewire finds it from the environment.
    QString pipewireSocket;
    // Some portals send session_handle as a string (s), not an object path (o).
    bool sessionHandleAsString = false;
    // Each Response at once, before its method's reply (responseDelayMs unused).
    bool responseFirst = false;
    // Start hands out no restore token (it still takes the one it was given).
    bool noRestoreToken = false;
    // Serve the host registry (xdg-desktop-portal 1.19 and later).
    bool registry = true;
};

class PortalStandIn final : public QObject {
    Q_OBJECT

public:
    PortalStandIn(QDBusConnection connection, PortalOptions options, QObject* parent = nullptr);
    ~PortalStandIn() override;

    // Registers the objects and takes the portal's name; false (and
    // errorText()) when the bus or the name cannot be had.
    bool start();
    const QString& errorText() const { return m_errorText; }

    // Test control.
    void setMethodResponse(const QString& method, std::uint32_t response);
    void setNode(std::uint32_t nodeId) { m_options.nodeId = nodeId; }
    void setResponseDelay(int delayMs) { m_options.responseDelayMs = delayMs; }
    void setResponseFirst(bool first) { m_options.responseFirst = first; }
    void setRestoreTokens(bool give) { m_options.noRestoreToken = !give; }
    // Closes every session, each with its Closed signal; returns how many.
    int closeSessions();
    void revokeTokens() { m_tokens.clear(); }
    QStringList sessionPaths() const;

    const PortalOptions& options() const { return m_options; }

    // The ScreenCast methods, called with their message.
    PortalReply<QDBusObjectPath> createSession(const QVariantMap& options,
                                               const QDBusMessage& message);
    PortalReply<QDBusObjectPath> selectSources(const QDBusObjectPath& session,
                                               const QVariantMap& options,
                                               const QDBusMessage& message);
    PortalReply<QDBusObjectPath> startSession(const QDBusObjectPath& session,
                                              const QString& parentWindow,
                                              const QVariantMap& options,
                                              const QDBusMessage& message);
    PortalReply<QDBusUnixFileDescriptor> openPipeWireRemote(const QDBusObjectPath& session,
                                                            const QVariantMap& options,
                                                            const QDBusMessage& message);
    void sendErrorReply(const QDBusMessage& call, const QString& name, const QString& text) {
        m_connection.send(call.createErrorReply(name, text));
    }
    // org.freedesktop.host.portal.Registry.Register.
    PortalReply<bool> registerApp(const QString& appId, const QVariantMap& options,
                                  const QDBusMessage& message);
    // Request.Close and Session.Close.
    PortalReply<bool> closeRequest(const QString& path, const QDBusMessage& message);
    PortalReply<bool> closeSession(const QString& path, const QDBusMessage& message);

private:
    struct Token {
        QString owner;  // set for tokens that live as long as their connection
    };

    void record(const QString& method, const QDBusMessage& message, QJsonObject fields,
                const QVariantMap& options);
    // The request object for this call; an error when its token is unusable.
    PortalReply<QDBusObjectPath> openRequest(const QVariantMap& options,
                                             const QDBusMessage& message);
    void respondLater(const QString& requestPath, std::uint32_t response,
                      const QVariantMap& results);
    std::map<QString, std::unique_ptr<PortalRequest>>::iterator dropRequest(
        std::map<QString, std::unique_ptr<PortalRequest>>::iterator request);
    // The caller's session at path, else nullptr.
    PortalSession* ownedSession(const QString& path, const QDBusMessage& message);
    void dropSession(const QString& path, bool signalClosed);
    void ownerGone(const QString& owner);
    void watch(const QString& owner);
    std::uint32_t responseOf(const QString& method) const;
    // Takes token for the caller; false when the caller used it before.
    bool takeToken(const QString& token, const QDBusMessage& message);
    void sendResponse(const QString& requestPath, std::uint32_t response,
                      const QVariantMap& results);

    QDBusConnection m_connection;
    PortalOptions m_options;
    QString m_errorText;
    QFile m_record;
    std::unique_ptr<QObject> m_screenCast;
    std::unique_ptr<QObject> m_control;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::map<QString, std::unique_ptr<PortalRequest>> m_requests;
    std::map<QString, std::unique_ptr<PortalSession>> m_sessions;
    QMap<QString, std::uint32_t> m_methodResponses;
    std::map<QString, Token> m_tokens;
    // Per connection: the handle and session tokens it used, and whether it
    // has called anything (the registry takes no Register after that).
    std::map<QString, std::set<QString>> m_usedTokens;
    std::set<QString> m_callers;
    std::set<QString> m_registered;
    int m_generatedTokens = 0;
};

// The part of the portal's name that stands for a caller: ":1.42" -> "1_42".
QString senderPathElement(const QString& uniqueName);

}  // namespace kelto::screencastsim
