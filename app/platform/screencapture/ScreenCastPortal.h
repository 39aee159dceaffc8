#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace kelto {

// Asks the desktop's ScreenCast portal (org.freedesktop.portal.ScreenCast
// on the session bus) to share one monitor, as the portal documents it:
// CreateSession, SelectSources, Start, each answered later by the Response
// signal of its Request object, then OpenPipeWireRemote. The desktop asks
// the user at Start unless a restore token of an earlier share lets it skip
// that. Runs on the calling thread's event loop; answers through the
// callbacks, which may come at any later time (the user decides).
class ScreenCastPortal final : public QObject {
    Q_OBJECT

public:
    struct SharedScreen {
        QDBusUnixFileDescriptor pipeWire;  // a socket to the desktop's PipeWire daemon
        std::uint32_t nodeId = 0;          // the screen's video node there
        int width = 0;                     // as the portal tells it; 0 when it does not
        int height = 0;
        QString restoreToken;  // for the next share; empty when the portal gave none
    };
    enum class Failure {
        noBus,     // no session bus to reach a portal on
        noPortal,  // no portal, or a portal without ScreenCast
        refused,   // the user cancelled the dialog
        failed,    // the portal or the desktop failed
        closed,    // the desktop ended the session
    };
    using SharedCallback = std::function<void(const SharedScreen&)>;
    using FailedCallback = std::function<void(Failure, const QString& detail)>;

    // bus: a connection of its own, so that ending it ends the session too.
    // appId, when given, is registered with the portal first (where it has
    // the host registry), so that the desktop keeps its permission under
    // that name however the program was started.
    explicit ScreenCastPortal(QDBusConnection bus, QString appId = {});
    ~ScreenCastPortal() override;

    // Asks for the screen. onFailed also tells when the desktop ends a
    // session that was shared. A running request or session is closed first.
    void start(const QString& restoreToken, SharedCallback onShared, FailedCallback onFailed);
    // Ends the request or the session; no callback follows.
    void close();

    bool isActive() const { return m_step != Step::idle; }

    // The portal's request object path for a handle token, from the bus's
    // unique name (":1.42" gives .../request/1_42/TOKEN).
    static QString requestPath(const QString& uniqueName, const QString& token);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    void onSessionClosed(const QVariantMap& details, const QDBusMessage& message);

private:
    enum class Step {
        idle,
        registerApp,
        properties,
        createSession,
        selectSources,
        start,
        openRemote,
        shared
    };

    void registerApp();
    void readProperties();
    void createSession();
    void selectSources();
    void startSession();
    void openRemote();
    // Calls a ScreenCast method whose answer is a Response on a request
    // object; next runs with the response's results.
    void request(const QString& method, QList<QVariant> arguments, QVariantMap options, Step step);
    // Calls the portal; onReply runs with the answer unless a later start or
    // a close came first.
    void callPortal(const QDBusMessage& call,
                    std::function<void(const QDBusPendingCallWatcher&)> onReply);
    void watchRequest(const QString& path);
    void unwatchRequest();
    void fail(Failure failure, const QString& detail);
    static QString nextToken(const QString& prefix);

    QDBusConnection m_bus;
    QString m_appId;
    Step m_step = Step::idle;
    SharedCallback m_onShared;
    FailedCallback m_onFailed;
    QString m_restoreToken;
    QString m_requestPath;
    QString m_sessionPath;
    SharedScreen m_shared;
    uint m_version = 0;
    uint m_cursorModes = 0;
    // Calls in flight belong to one start; a later start ignores them.
    int m_generation = 0;
};

}  // namespace kelto
