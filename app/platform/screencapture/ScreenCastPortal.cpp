/*
 * Takes a screen share through the desktop portal as a chain of asynchronous D-Bus steps, from an
 * optional registration to an open PipeWire socket. CreateSession, SelectSources and Start answer
 * twice: the method's reply names a request object, and that object's Response signal brings the
 * result and starts the next step. m_step says which step is waiting, and a single request is
 * watched at a time. Failures close the share before they reach the owner, and a generation
 * counter drops replies that belong to an earlier run.
 */
#include "platform/screencapture/ScreenCastPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <atomic>

namespace kelto {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRegistry = QStringLiteral("org.freedesktop.host.portal.Registry");

// The portal's values of the options we send.
constexpr uint kMonitorSource = 1;
// Used both as the bit tested in AvailableCursorModes and as the value sent as cursor_mode.
constexpr uint kHiddenCursor = 1;
constexpr uint kPersistUntilRevoked = 2;
// persist_mode and restore_token came with version 4.
constexpr uint kFirstPersistentVersion = 4;
// A portal that the bus starts on demand may take seconds to answer.
constexpr int kPortalCallTimeoutMs = 30000;
// Response codes.
constexpr uint kResponseSuccess = 0;
constexpr uint kResponseCancelled = 1;

// Accepts a session handle sent as an object path or as a plain string. A missing key gives an
// empty string, which onResponse treats as no session.
QString pathOrString(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// The first stream of Start's results: a(ua{sv}), the node id and its
// properties, "size" among them as (ii).
bool readFirstStream(const QVariant& value, ScreenCastPortal::SharedScreen& shared) {
    // QtDBus hands over nested containers it has no registered type for as a QDBusArgument, still
    // to be read. A missing "streams" entry is an invalid variant and ends here too.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return false;
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(ua{sv})")) {
        return false;
    }
    bool found = false;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> node >> properties;
        argument.endStructure();
        // Further streams are still read in full above: the argument is a cursor that moves only
        // by reading, so skipping the read would keep atEnd() from coming true.
        if (found) {
            continue;  // one monitor was asked for; a second would be the desktop's whim
        }
        found = true;
        shared.nodeId = node;
        // The size is optional: without it, or with another signature, width and height stay at
        // the 0 that start() reset them to.
        const QVariant size = properties.value(QStringLiteral("size"));
        if (size.userType() == qMetaTypeId<QDBusArgument>()) {
            const auto pair = size.value<QDBusArgument>();
            if (pair.currentSignature() == QLatin1String("(ii)")) {
                int width = 0;
                int height = 0;
                pair.beginStructure();
                pair >> width >> height;
                pair.endStructure();
                // Negative sides become 0, so (-1, 1080) is kept as 0 by 1080.
                shared.width = std::max(0, width);
                shared.height = std::max(0, height);
            }
        }
    }
    argument.endArray();
    return found;
}

}  // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus, QString appId)
    : m_bus(std::move(bus)), m_appId(std::move(appId)) {}

// Ends the session as well, so the desktop does not go on sharing for an object that is gone.
ScreenCastPortal::~ScreenCastPortal() {
    close();
}

// Works out the object path the portal will use for a request, so that it can be watched before
// the call is sent. The unique name loses its colon and its dots become underscores: ":1.42" with
// "kelto7" gives "/org/freedesktop/portal/desktop/request/1_42/kelto7".
QString ScreenCastPortal::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(u':')) {
        sender.remove(0, 1);
    }
    sender.replace(u'.', u'_');
    return kPortalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

// May be called again at any time, as a run still under way is closed first without a callback.
// With no bus, onFailed runs before this returns; the other outcomes come later from the event
// loop.
void ScreenCastPortal::start(const QString& restoreToken, SharedCallback onShared,
                             FailedCallback onFailed) {
    close();
    m_onShared = std::move(onShared);
    m_onFailed = std::move(onFailed);
    m_restoreToken = restoreToken;
    m_shared = {};
    if (!m_bus.isConnected()) {
        fail(Failure::noBus,
             QStringLiteral("no session bus (%1)").arg(m_bus.lastError().message()));
        return;
    }
    // An empty id skips the registration; PortalScreenCapture passes one when it reuses a
    // connection.
    if (m_appId.isEmpty()) {
        readProperties();
    } else {
        registerApp();
    }
}

// Calls no callback and may be repeated. The callbacks themselves stay stored until the next
// start().
void ScreenCastPortal::close() {
    // Replies still on their way carry the old number, so callPortal drops them instead of
    // continuing a closed run.
    ++m_generation;
    unwatchRequest();
    // The Closed signal is disconnected before Close is sent, so ending the share ourselves is not
    // reported as the desktop ending it. The message is sent without waiting for an answer.
    if (!m_sessionPath.isEmpty()) {
        m_bus.disconnect(kPortalService, m_sessionPath, kSession, QStringLiteral("Closed"), this,
                         SLOT(onSessionClosed(QVariantMap, QDBusMessage)));
        if (m_bus.isConnected()) {
            m_bus.send(QDBusMessage::createMethodCall(kPortalService, m_sessionPath, kSession,
                                                      QStringLiteral("Close")));
        }
        m_sessionPath.clear();
    }
    m_step = Step::idle;
    m_shared = {};
}

// Sends a call without blocking and runs onReply for its reply, an error or timeout included. The
// watcher is a child of this object, so no reply arrives after destruction.
void ScreenCastPortal::callPortal(const QDBusMessage& call,
                                  std::function<void(const QDBusPendingCallWatcher&)> onReply) {
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kPortalCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onReply = std::move(onReply),
             generation = m_generation](QDBusPendingCallWatcher* finished) {
                // Deletion waits for the event loop, so the watcher stays valid while onReply
                // reads it; stale replies free theirs here too.
                finished->deleteLater();
                // A call sent in generation 3 whose reply comes after close() made it 4 is
                // ignored.
                if (generation == m_generation) {
                    onReply(*finished);
                }
            });
}

void ScreenCastPortal::registerApp() {
    m_step = Step::registerApp;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kRegistry,
                                                       QStringLiteral("Register"));
    call << m_appId << QVariantMap();
    callPortal(call, [this](const QDBusPendingCallWatcher& /*finished*/) {
        // An error is no failure: a portal older than the registry, or
        // a connection registered by an earlier share, goes on as it is.
        readProperties();
    });
}

// Fetches what the later steps depend on: the version decides about persistence, the cursor modes
// about cursor_mode, and the source types whether to go on at all.
void ScreenCastPortal::readProperties() {
    m_step = Step::properties;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kProperties,
                                                       QStringLiteral("GetAll"));
    call << kScreenCast;
    callPortal(call, [this](const QDBusPendingCallWatcher& finished) {
        const QDBusPendingReply<QVariantMap> reply = finished;
        // Covers both a bus without a portal service and a portal without the ScreenCast
        // interface.
        if (reply.isError()) {
            fail(Failure::noPortal,
                 QStringLiteral("the desktop's portal offers no screen sharing (%1: %2)")
                     .arg(reply.error().name(), reply.error().message()));
            return;
        }
        // A property that is absent reads as 0: no version means no persistence, no cursor modes
        // means cursor_mode is not sent, and no source types fails just below.
        const QVariantMap properties = reply.value();
        m_version = properties.value(QStringLiteral("version")).toUInt();
        m_cursorModes = properties.value(QStringLiteral("AvailableCursorModes")).toUInt();
        const uint sources = properties.value(QStringLiteral("AvailableSourceTypes")).toUInt();
        // The source types are a bit mask: 3 contains the monitor bit and passes, 2 does not and
        // fails.
        if ((sources & kMonitorSource) == 0) {
            fail(Failure::noPortal,
                 QStringLiteral("the desktop's portal cannot share a monitor (source types %1)")
                     .arg(sources));
            return;
        }
        createSession();
    });
}

QString ScreenCastPortal::nextToken(const QString& prefix) {
    // Unique for the whole process: a portal may keep the object of a token
    // after its answer (xdg-desktop-portal-wlr keeps a CreateSession's
    // request while the connection lives) and refuse the token again.
    static std::atomic<unsigned> count = 0;
    // The prefixes share one counter, so a first run makes kelto_session1, kelto2, kelto3 and
    // kelto4.
    return prefix + QString::number(++count);
}

// Two tokens are involved: this one names the session, while request() adds another that names the
// request object.
void ScreenCastPortal::createSession() {
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"),
                   nextToken(QStringLiteral("kelto_session")));
    request(QStringLiteral("CreateSession"), {}, std::move(options), Step::createSession);
}

void ScreenCastPortal::selectSources() {
    QVariantMap options;
    // fromValue keeps the unsigned type, which D-Bus sends as "u"; a plain int would go out as "i"
    // and not match the option's type.
    options.insert(QStringLiteral("types"), QVariant::fromValue(kMonitorSource));
    options.insert(QStringLiteral("multiple"), false);
    // Sent only when the portal offers it; otherwise the portal's own default applies.
    if ((m_cursorModes & kHiddenCursor) != 0) {
        options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(kHiddenCursor));
    }
    // A version 3 portal gets neither option, so a kept restore token goes unused there.
    if (m_version >= kFirstPersistentVersion) {
        options.insert(QStringLiteral("persist_mode"), QVariant::fromValue(kPersistUntilRevoked));
        if (!m_restoreToken.isEmpty()) {
            options.insert(QStringLiteral("restore_token"), m_restoreToken);
        }
    }
    request(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(m_sessionPath))},
            std::move(options), Step::selectSources);
}

// The desktop may ask the user during this step. kPortalCallTimeoutMs limits only the method's
// reply, so the Response can take as long as the user does.
void ScreenCastPortal::startSession() {
    // No parent window: the share is for the whole program, not a dialog of it.
    request(QStringLiteral("Start"),
            {QVariant::fromValue(QDBusObjectPath(m_sessionPath)), QString()}, {}, Step::start);
}

// Unlike the three request steps, this method gives its result in the reply itself, so no request
// is watched.
void ScreenCastPortal::openRemote() {
    m_step = Step::openRemote;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionPath)) << QVariantMap();
    callPortal(call, [this](const QDBusPendingCallWatcher& finished) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = finished;
        // A reply without an error can still carry an unusable descriptor, so both are checked.
        if (reply.isError() || !reply.value().isValid()) {
            fail(Failure::failed, QStringLiteral("the portal gave no PipeWire connection (%1)")
                                      .arg(reply.isError() ? reply.error().message()
                                                           : QStringLiteral("no descriptor")));
            return;
        }
        // m_shared holds the descriptor until close() resets it. The callback gets a reference to
        // m_shared, so it must take what it needs before it closes the portal, and duplicate the
        // descriptor to keep it longer.
        m_shared.pipeWire = reply.value();
        m_step = Step::shared;
        if (m_onShared) {
            m_onShared(m_shared);
        }
    });
}

// Shared by the steps that answer through a Response signal. The step is set first because
// onResponse reads it to know whose answer came.
void ScreenCastPortal::request(const QString& method, QList<QVariant> arguments,
                               QVariantMap options, Step step) {
    m_step = step;
    const QString token = nextToken(QStringLiteral("kelto"));
    options.insert(QStringLiteral("handle_token"), token);
    // Watched before the call: the answer may come before its reply.
    const QString asked = requestPath(m_bus.baseService(), token);
    watchRequest(asked);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast, method);
    // The options are the last argument of these methods, after a session path or parent window,
    // and are appended only once handle_token is in them.
    arguments.append(options);
    call.setArguments(arguments);
    callPortal(call, [this, method, asked](const QDBusPendingCallWatcher& finished) {
        const QDBusPendingReply<QDBusObjectPath> reply = finished;
        // A refused call ends the run at once instead of waiting for a Response.
        if (reply.isError()) {
            fail(Failure::failed, QStringLiteral("%1 failed (%2: %3)")
                                      .arg(method, reply.error().name(), reply.error().message()));
            return;
        }
        // Portals older than the handle tokens answer another path.
        // By now the Response may have come and the next step be
        // watched: only a request still waiting moves.
        if (const QString path = reply.value().path(); path != asked && m_requestPath == asked) {
            // The old path is unwatched first, as watchRequest overwrites m_requestPath and its
            // signal connection could no longer be removed.
            unwatchRequest();
            watchRequest(path);
        }
    });
}

// Callers must have no other request watched: the path is replaced without disconnecting the
// previous one.
void ScreenCastPortal::watchRequest(const QString& path) {
    m_requestPath = path;
    // Only the portal's own answers count: the bus checks the sender.
    m_bus.connect(kPortalService, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

// An empty path means nothing is watched, so close() can call this in any state.
void ScreenCastPortal::unwatchRequest() {
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(kPortalService, m_requestPath, kRequest, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        m_requestPath.clear();
    }
}

void ScreenCastPortal::onResponse(uint response, const QVariantMap& results,
                                  const QDBusMessage& message) {
    // A signal already queued when its request was dropped can still be delivered; its path no
    // longer matches.
    if (message.path() != m_requestPath) {
        return;
    }
    // Must come before the next step, which stores its own request path.
    unwatchRequest();
    // Sending the next request changes m_step, so the copy keeps the step this answer belongs to.
    const Step step = m_step;
    if (response != kResponseSuccess) {
        const QString what = step == Step::createSession   ? QStringLiteral("CreateSession")
                             : step == Step::selectSources ? QStringLiteral("SelectSources")
                                                           : QStringLiteral("Start");
        // A cancel counts as the user's refusal only once sources are being selected or the share
        // started. During CreateSession, or with another nonzero code such as 2, it is a plain
        // failure.
        if (response == kResponseCancelled && step != Step::createSession) {
            fail(Failure::refused,
                 QStringLiteral("the user did not allow sharing the screen (%1 answered %2)")
                     .arg(what)
                     .arg(response));
        } else {
            fail(Failure::failed, QStringLiteral("the desktop's portal did not share the screen "
                                                 "(%1 answered %2)")
                                      .arg(what)
                                      .arg(response));
        }
        return;
    }
    switch (step) {
        case Step::createSession:
            // From here on close() has a session to end, so failures in later steps also release
            // it at the portal.
            m_sessionPath = pathOrString(results.value(QStringLiteral("session_handle")));
            if (m_sessionPath.isEmpty()) {
                fail(Failure::failed, QStringLiteral("CreateSession gave no session"));
                return;
            }
            // Connected before the sources are selected, so a session that ends during the
            // remaining steps is noticed, not only one that ends while sharing.
            m_bus.connect(kPortalService, m_sessionPath, kSession, QStringLiteral("Closed"), this,
                          SLOT(onSessionClosed(QVariantMap, QDBusMessage)));
            selectSources();
            return;
        case Step::selectSources:
            startSession();
            return;
        case Step::start:
            if (!readFirstStream(results.value(QStringLiteral("streams")), m_shared)) {
                fail(Failure::failed, QStringLiteral("Start shared no stream"));
                return;
            }
            // Without a token in the results this is empty, and the owner is told so along with
            // the share.
            m_shared.restoreToken = results.value(QStringLiteral("restore_token")).toString();
            openRemote();
            return;
        default:
            return;
    }
}

// Can arrive in the middle of the handshake or long after the stream runs; both end as
// Failure::closed, which PortalScreenCapture may answer by asking again.
void ScreenCastPortal::onSessionClosed(const QVariantMap& /*details*/,
                                       const QDBusMessage& message) {
    if (message.path() != m_sessionPath) {
        return;
    }
    // Disconnected here because close() skips its session part once the path is empty.
    m_bus.disconnect(kPortalService, m_sessionPath, kSession, QStringLiteral("Closed"), this,
                     SLOT(onSessionClosed(QVariantMap, QDBusMessage)));
    m_sessionPath.clear();  // closed already: nothing to close
    fail(Failure::closed, QStringLiteral("the desktop ended the screen share"));
}

// Closes before telling the owner, who thus finds an idle portal and may call start() from the
// callback. The callback is copied because such a start() replaces m_onFailed while it is running.
// As close() also drops pending replies and signals, one run reports at most one failure.
void ScreenCastPortal::fail(Failure failure, const QString& detail) {
    FailedCallback onFailed = m_onFailed;
    close();
    if (onFailed) {
        onFailed(failure, detail);
    }
}

}  // namespace kelto
