/*
 * Plays the desktop portal's ScreenCast service on a D-Bus connection, with settable answers where
 * the real one would ask the user. A call from the bus objects is recorded and checked, then gets
 * a request object whose path is the method's reply; the outcome follows in that request's
 * Response signal. CreateSession, SelectSources and Start have to come in that order, and a
 * session that has started can fetch a PipeWire socket. Sessions, requests and used tokens belong
 * to the caller's bus name, and ownerGone clears them when that name leaves the bus.
 */
#include "PortalStandIn.h"

#include "PortalObjects.h"
#include "ScreenCastNames.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelto::screencastsim {

namespace {

// A PortalReply that carries one of these names is sent as a D-Bus error in place of its value.
constexpr auto kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr auto kInvalidArgument = "org.freedesktop.portal.Error.InvalidArgument";
constexpr auto kFailed = "org.freedesktop.portal.Error.Failed";
constexpr auto kExists = "org.freedesktop.portal.Error.Exists";

// Bits of a mask, so a client that accepts both kinds sends 1 | 2 = 3.
constexpr std::uint32_t kMonitor = 1;
constexpr std::uint32_t kWindow = 2;

// One stream of Start's results: (node id, properties).
struct PortalStream {
    // The order of the fields is the order on the bus: an unsigned number, then the map, as
    // (ua{sv}).
    std::uint32_t nodeId = 0;
    QVariantMap properties;
};

// Goes out as (ii); Start uses it for a stream's position and for its size.
struct PortalPair {
    int first = 0;
    int second = 0;
};

}  // namespace

}  // namespace kelto::screencastsim

// The macro specialises a Qt template and so has to stand outside any namespace, which is why ours
// is closed here and opened again. It has to come before the first QVariant::fromValue of these
// types.
Q_DECLARE_METATYPE(kelto::screencastsim::PortalStream)
Q_DECLARE_METATYPE(kelto::screencastsim::PortalPair)

namespace kelto::screencastsim {

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalStream& stream) {
    argument.beginStructure();
    argument << stream.nodeId << stream.properties;
    argument.endStructure();
    return argument;
}

// Registering a type with QtDBus takes a reader as well as a writer; it has to read the fields in
// the order they are written.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalStream& stream) {
    argument.beginStructure();
    argument >> stream.nodeId >> stream.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalPair& pair) {
    argument.beginStructure();
    argument << pair.first << pair.second;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalPair& pair) {
    argument.beginStructure();
    argument >> pair.first >> pair.second;
    argument.endStructure();
    return argument;
}

// Tokens become the last element of an object path, so they may hold just what D-Bus allows there:
// shot_1 passes, while a/b, a-b and an empty text do not.
bool isPathElement(const QString& text) {
    static const QRegularExpression element(QStringLiteral("^[A-Za-z0-9_]+$"));
    return element.match(text).hasMatch();
}

// An option's value as JSON: numbers, booleans and strings as they are,
// anything else by its D-Bus signature.
QJsonValue jsonOf(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
            // All the integer types pass through 64 bits, so a uint of 4294967295 stays positive
            // in the record.
            return value.toLongLong();
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QString:
            return value.toString();
        default:
            break;
    }
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    if (value.canConvert<QDBusVariant>()) {
        // A variant within a variant is unwrapped until a plain value is reached.
        return jsonOf(value.value<QDBusVariant>().variant());
    }
    // Arrays and structures without a registered type arrive undecoded. Just their signature is
    // written, such as <(ii)> for a pair of integers.
    if (value.canConvert<QDBusArgument>()) {
        return QStringLiteral("<%1>").arg(value.value<QDBusArgument>().currentSignature());
    }
    return value.toString();
}

}  // namespace

// The caller's part of request and session paths: :1.42 becomes 1_42, since neither a colon nor a
// dot may stand in an object path. Clients work out the same text to know a request's path before
// they call.
QString senderPathElement(const QString& uniqueName) {
    QString element = uniqueName.startsWith(u':') ? uniqueName.mid(1) : uniqueName;
    element.replace(u'.', u'_');
    return element;
}

PortalStandIn::PortalStandIn(QDBusConnection connection, PortalOptions options, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_options(std::move(options)) {
    // Has to be done before the first Response with streams is sent. The list is a type of its own
    // for QtDBus and needs its own registration.
    qDBusRegisterMetaType<PortalStream>();
    qDBusRegisterMetaType<QList<PortalStream>>();
    qDBusRegisterMetaType<PortalPair>();
}

PortalStandIn::~PortalStandIn() {
    if (m_connection.isConnected()) {
        m_connection.unregisterService(QLatin1String(kPortalService));
    }
}

// Returns false at the first step that fails and leaves the reason in m_errorText. The record file
// is opened before anything is put on the bus, so no call can arrive that would go unrecorded for
// want of the file.
bool PortalStandIn::start() {
    if (!m_connection.isConnected()) {
        m_errorText = QStringLiteral("no session bus: %1").arg(m_connection.lastError().message());
        return false;
    }
    if (!m_options.recordPath.isEmpty()) {
        m_record.setFileName(m_options.recordPath);
        // Append keeps the lines of earlier runs in the same file.
        if (!m_record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            m_errorText = QStringLiteral("cannot write the call record %1: %2")
                              .arg(m_options.recordPath, m_record.errorString());
            return false;
        }
    }
    m_screenCast = std::make_unique<PortalScreenCast>(*this);
    if (m_options.registry) {
        new PortalRegistry(*this, m_screenCast.get());  // owned by the ScreenCast object
    }
    m_control = std::make_unique<PortalControl>(*this);
    m_watcher = std::make_unique<QDBusServiceWatcher>();
    m_watcher->setConnection(m_connection);
    // Just the departure of a caller matters; the names to watch are added one by one in watch.
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
            &PortalStandIn::ownerGone);
    // ExportAdaptors is what brings PortalRegistry, a child of the ScreenCast object, onto the
    // same path.
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                          QDBusConnection::ExportAdaptors;
    if (!m_connection.registerObject(QLatin1String(kPortalPath), m_screenCast.get(), exported) ||
        !m_connection.registerObject(QLatin1String(kControlPath), m_control.get(), exported)) {
        m_errorText = QStringLiteral("cannot register the portal's objects");
        return false;
    }
    // The name last: a client that sees it finds every object in place.
    if (!m_connection.registerService(QLatin1String(kPortalService))) {
        m_errorText = QStringLiteral("cannot own %1: %2")
                          .arg(QLatin1String(kPortalService), m_connection.lastError().message());
        return false;
    }
    return true;
}

void PortalStandIn::setMethodResponse(const QString& method, std::uint32_t response) {
    // Read when a later call picks its answer; a Response that is already waiting keeps the one it
    // has.
    m_methodResponses[method] = response;
}

std::uint32_t PortalStandIn::responseOf(const QString& method) const {
    // Start alone has a default from the options. For each method an answer set at run time wins,
    // and without one the other methods succeed.
    if (method == QLatin1String("Start")) {
        return m_methodResponses.value(method, m_options.startResponse);
    }
    return m_methodResponses.value(method, kResponseSuccess);
}

int PortalStandIn::closeSessions() {
    // The paths are copied first, because dropSession erases from the map they come from.
    const QStringList paths = sessionPaths();
    for (const QString& path : paths) {
        dropSession(path, true);
    }
    return static_cast<int>(paths.size());
}

QStringList PortalStandIn::sessionPaths() const {
    QStringList paths;
    for (const auto& entry : m_sessions) {
        paths.append(entry.first);
    }
    return paths;
}

// Does nothing without a record file. The methods call it before their checks, so refused calls
// are recorded too.
void PortalStandIn::record(const QString& method, const QDBusMessage& message, QJsonObject fields,
                           const QVariantMap& options) {
    if (!m_record.isOpen()) {
        return;
    }
    fields.insert(QStringLiteral("method"), method);
    fields.insert(QStringLiteral("sender"), message.service());
    QJsonObject values;
    for (auto it = options.begin(); it != options.end(); ++it) {
        values.insert(it.key(), jsonOf(it.value()));
    }
    fields.insert(QStringLiteral("options"), values);
    // One compact JSON object to a line, flushed at once so that a test can read it while the
    // program still runs.
    m_record.write(QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n');
    m_record.flush();
}

// True the first time this caller uses the token, false from then on, even after the request or
// session has ended. The callers' prefixes keep the two kinds apart: request/a and session/a are
// both first uses. The memory lasts until the caller leaves the bus.
bool PortalStandIn::takeToken(const QString& token, const QDBusMessage& message) {
    return m_usedTokens[message.service()].insert(token).second;
}

// There are three outcomes for the calling method. A failed reply made no request and becomes an
// error. An answered one has its Response arranged already, so the method has to return it as it
// is. Otherwise the method has to call respondLater once, or the client waits without end.
PortalReply<QDBusObjectPath> PortalStandIn::openRequest(const QVariantMap& options,
                                                        const QDBusMessage& message) {
    // Noted before the token is checked, so even a call with an invalid token counts as use and
    // registerApp refuses the caller afterwards.
    m_callers.insert(message.service());
    QString token = options.value(QStringLiteral("handle_token")).toString();
    if (token.isEmpty()) {
        // The counter also serves session tokens, so two generated tokens never have the same
        // number.
        token = QStringLiteral("kelto%1").arg(++m_generatedTokens);
    } else if (!isPathElement(token)) {
        return {
            {}, QLatin1String(kInvalidArgument), QStringLiteral("Invalid token: %1").arg(token)};
    }
    // A caller :1.42 with the token shot gets the prefix followed by 1_42/shot.
    const QString path =
        QLatin1String(kRequestPathPrefix) + senderPathElement(message.service()) + u'/' + token;
    // This catches a token whose request is still open; one whose request has ended gets past here
    // and is caught by takeToken below.
    if (m_requests.count(path) != 0) {
        return {{}, QLatin1String(kExists), QStringLiteral("Request %1 is pending").arg(path)};
    }
    auto request = std::make_unique<PortalRequest>(*this, path, message.service());
    m_connection.registerObject(path, request.get(), QDBusConnection::ExportAllSlots);
    m_requests.emplace(path, std::move(request));
    // Lets ownerGone remove the request should the caller leave before its Response.
    watch(message.service());
    if (!takeToken(QStringLiteral("request/") + token, message)) {
        // The wlroots backend still holds the object of the token's first
        // request and cannot make it again: the call fails in its Response.
        respondLater(path, kResponseOther, {});
        return {QDBusObjectPath(path), {}, {}, true};
    }
    return {QDBusObjectPath(path), {}, {}};
}

void PortalStandIn::respondLater(const QString& requestPath, std::uint32_t response,
                                 const QVariantMap& results) {
    if (m_options.responseFirst) {
        // Sent inside the call: it leaves before the call's reply, as from
        // a portal that answers without a dialog. A client that subscribed
        // to the path before calling sees it.
        sendResponse(requestPath, response, results);
        return;
    }
    // The timer fires from the event loop even with a delay of 0, so the method's reply leaves
    // first. The path is captured rather than the request, which may be closed in the meantime.
    // With this object as context, nothing fires after its destruction.
    QTimer::singleShot(m_options.responseDelayMs, this, [this, requestPath, response, results] {
        sendResponse(requestPath, response, results);
    });
}

void PortalStandIn::sendResponse(const QString& requestPath, std::uint32_t response,
                                 const QVariantMap& results) {
    const auto request = m_requests.find(requestPath);
    if (request == m_requests.end()) {
        return;  // closed by the caller, or the caller went away
    }
    // Addressed to the caller that opened the request, not broadcast to the whole bus.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(request->second->owner(), requestPath,
                                                             QLatin1String(kRequestInterface),
                                                             QStringLiteral("Response"));
    signal << response << results;
    m_connection.send(signal);
    // A request gives one Response and is then gone from the bus.
    dropRequest(request);
}

// Returns the iterator after the erased request, which lets ownerGone go on with its loop.
std::map<QString, std::unique_ptr<PortalRequest>>::iterator PortalStandIn::dropRequest(
    std::map<QString, std::unique_ptr<PortalRequest>>::iterator request) {
    m_connection.unregisterObject(request->first);
    // Deleted later: this may run inside a call to the request itself.
    request->second.release()->deleteLater();
    return m_requests.erase(request);
}

// Null both for an unknown path and for a session of another caller, so the methods answer the two
// alike and do not reveal that a foreign session exists.
PortalSession* PortalStandIn::ownedSession(const QString& path, const QDBusMessage& message) {
    const auto session = m_sessions.find(path);
    if (session == m_sessions.end() || session->second->owner() != message.service()) {
        return nullptr;
    }
    return session->second.get();
}

// A bad or taken session token is an error reply and opens no request. A token from an earlier
// session that has ended is different: the method replies with a request path and the failure
// comes in its Response. The session itself is made during the call, not when the Response goes
// out.
PortalReply<QDBusObjectPath> PortalStandIn::createSession(const QVariantMap& options,
                                                          const QDBusMessage& message) {
    record(QStringLiteral("CreateSession"), message, {}, options);
    QString sessionToken = options.value(QStringLiteral("session_handle_token")).toString();
    if (sessionToken.isEmpty()) {
        sessionToken = QStringLiteral("kelto%1").arg(++m_generatedTokens);
    } else if (!isPathElement(sessionToken)) {
        return {{},
                QLatin1String(kInvalidArgument),
                QStringLiteral("Invalid session token: %1").arg(sessionToken)};
    }
    const QString sessionPath = QLatin1String(kSessionPathPrefix) +
                                senderPathElement(message.service()) + u'/' + sessionToken;
    // Checked before openRequest, so that an error leaves no request behind.
    if (m_sessions.count(sessionPath) != 0) {
        return {{}, QLatin1String(kExists), QStringLiteral("Session %1 exists").arg(sessionPath)};
    }
    PortalReply<QDBusObjectPath> request = openRequest(options, message);
    if (request.failed() || request.answered) {
        return request;
    }
    if (!takeToken(QStringLiteral("session/") + sessionToken, message)) {
        respondLater(request.value.path(), kResponseOther, {});
        return request;
    }
    // Any answer but success makes no session, yet the session token stays used.
    const std::uint32_t response = responseOf(QStringLiteral("CreateSession"));
    QVariantMap results;
    if (response == kResponseSuccess) {
        auto session = std::make_unique<PortalSession>(*this, sessionPath, message.service());
        m_connection.registerObject(
            sessionPath, session.get(),
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        // In place before respondLater, because with responseFirst the client may hear of the
        // session while this call is still running.
        m_sessions.emplace(sessionPath, std::move(session));
        // The option decides the D-Bus type of the handle, a string or an object path; the path is
        // the same.
        results.insert(QStringLiteral("session_handle"),
                       m_options.sessionHandleAsString
                           ? QVariant(sessionPath)
                           : QVariant::fromValue(QDBusObjectPath(sessionPath)));
    }
    respondLater(request.value.path(), response, results);
    return request;
}

PortalReply<QDBusObjectPath> PortalStandIn::selectSources(const QDBusObjectPath& sessionPath,
                                                          const QVariantMap& options,
                                                          const QDBusMessage& message) {
    record(QStringLiteral("SelectSources"), message,
           {{QStringLiteral("session_handle"), sessionPath.path()}}, options);
    PortalSession* session = ownedSession(sessionPath.path(), message);
    if (session == nullptr) {
        return {{}, QLatin1String(kAccessDenied), QStringLiteral("Invalid session")};
    }
    // Success moves the state on, so a second SelectSources fails here. After another answer the
    // session is still in created and the call may be repeated.
    if (session->state != PortalSession::State::created) {
        return {{}, QLatin1String(kFailed), QStringLiteral("Sources already selected")};
    }
    PortalReply<QDBusObjectPath> request = openRequest(options, message);
    if (request.failed() || request.answered) {
        return request;
    }
    // A missing option gets its default: a monitor, cursor mode 1 and no persistence.
    const std::uint32_t types = options.value(QStringLiteral("types"), kMonitor).toUInt();
    const std::uint32_t cursorMode = options.value(QStringLiteral("cursor_mode"), 1U).toUInt();
    const std::uint32_t persistMode = options.value(QStringLiteral("persist_mode"), 0U).toUInt();
    // Exactly one bit may be set. For 2, 2 & 1 is 0 and it passes; for 3, 3 & 2 is 2 and it does
    // not; 0 is ruled out by itself.
    const bool oneCursorMode = cursorMode != 0 && (cursorMode & (cursorMode - 1)) == 0;
    // With sourceTypes 1, a request for 3 leaves the bit 2 after the mask and is refused: one type
    // that is not offered spoils the whole request.
    if (types == 0 || (types & ~m_options.sourceTypes) != 0 || !oneCursorMode ||
        (cursorMode & m_options.cursorModes) == 0 || persistMode > 2) {
        // Invalid input closes the session.
        respondLater(request.value.path(), kResponseOther, {});
        // The map no longer holds the session after this. With responseFirst the Response leaves
        // before the Closed signal, otherwise after it.
        dropSession(sessionPath.path(), true);
        return request;
    }
    const std::uint32_t response = responseOf(QStringLiteral("SelectSources"));
    if (response == kResponseSuccess) {
        session->state = PortalSession::State::selected;
        session->types = types;
        session->persistMode = persistMode;
        // Kept unchecked; Start looks the token up.
        session->restoreToken = options.value(QStringLiteral("restore_token")).toString();
    }
    respondLater(request.value.path(), response, {});
    return request;
}

PortalReply<QDBusObjectPath> PortalStandIn::startSession(const QDBusObjectPath& sessionPath,
                                                         const QString& parentWindow,
                                                         const QVariantMap& options,
                                                         const QDBusMessage& message) {
    record(QStringLiteral("Start"), message,
           {{QStringLiteral("session_handle"), sessionPath.path()},
            {QStringLiteral("parent_window"), parentWindow}},
           options);
    PortalSession* session = ownedSession(sessionPath.path(), message);
    if (session == nullptr) {
        return {{}, QLatin1String(kAccessDenied), QStringLiteral("Invalid session")};
    }
    // A session starts once. Start leaves it started or refused, so after a cancelled dialog the
    // client needs a new session.
    if (session->state != PortalSession::State::selected || session->startAsked) {
        return {{}, QLatin1String(kFailed), QStringLiteral("Invalid state")};
    }
    PortalReply<QDBusObjectPath> request = openRequest(options, message);
    if (request.failed() || request.answered) {
        return request;
    }
    // Set after the request is open: when openRequest fails or answers by itself, the session can
    // still be started.
    session->startAsked = true;
    // A token handed out before stands for the user's earlier choice: no
    // dialog, so the dialog's answer does not count.
    const auto token = m_tokens.find(session->restoreToken);
    // An empty, unknown or revoked token is no error; Start then goes on with its usual answer.
    const bool restored = !session->restoreToken.isEmpty() && token != m_tokens.end();
    if (restored) {
        // A token works once. The client gets a new one below if it asked for persistence again.
        m_tokens.erase(token);
    }
    const std::uint32_t response =
        restored ? kResponseSuccess : responseOf(QStringLiteral("Start"));
    QVariantMap results;
    if (response == kResponseSuccess) {
        session->state = PortalSession::State::started;
        PortalStream stream;
        stream.nodeId = m_options.nodeId;
        stream.properties.insert(QStringLiteral("position"),
                                 QVariant::fromValue(PortalPair{m_options.x, m_options.y}));
        stream.properties.insert(QStringLiteral("size"), QVariant::fromValue(PortalPair{
                                                             m_options.width, m_options.height}));
        // One stream has one type: for the mask 3 the monitor wins, and a window is named just
        // when the monitor bit is missing.
        stream.properties.insert(QStringLiteral("source_type"),
                                 (session->types & kMonitor) != 0 ? kMonitor : kWindow);
        results.insert(QStringLiteral("streams"), QVariant::fromValue(QList<PortalStream>{stream}));
        if ((session->persistMode == 1 || session->persistMode == 2) && !m_options.noRestoreToken) {
            const QString newToken = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // For mode 1 the token carries the caller's name, and ownerGone erases it with the
            // caller. For mode 2 the owner is empty, which matches no departing name, so the token
            // lasts until it is used or revoked.
            m_tokens.emplace(newToken,
                             Token{session->persistMode == 1 ? session->owner() : QString()});
            results.insert(QStringLiteral("restore_token"), newToken);
        }
    } else {
        // A dead end: no later call accepts this state except closing the session.
        session->state = PortalSession::State::refused;
    }
    respondLater(request.value.path(), response, results);
    return request;
}

// Answers directly with a descriptor, without a request or a Response. The descriptor is a fresh
// connection to PipeWire's socket, so each call gives the client its own.
PortalReply<QDBusUnixFileDescriptor> PortalStandIn::openPipeWireRemote(
    const QDBusObjectPath& sessionPath, const QVariantMap& options, const QDBusMessage& message) {
    record(QStringLiteral("OpenPipeWireRemote"), message,
           {{QStringLiteral("session_handle"), sessionPath.path()}}, options);
    PortalSession* session = ownedSession(sessionPath.path(), message);
    if (session == nullptr) {
        return {{}, QLatin1String(kAccessDenied), QStringLiteral("Invalid session")};
    }
    if (session->state != PortalSession::State::started) {
        return {{}, QLatin1String(kFailed), QStringLiteral("Session not started")};
    }
    // The option wins over the environment. Otherwise, with XDG_RUNTIME_DIR as /run/user/1000 and
    // nothing else set, the path is /run/user/1000/pipewire-0. PIPEWIRE_RUNTIME_DIR replaces the
    // folder, and a PIPEWIRE_REMOTE that starts with a slash is taken as the whole path.
    QString socketPath = m_options.pipewireSocket;
    if (socketPath.isEmpty()) {
        QString folder = qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR");
        if (folder.isEmpty()) {
            folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        }
        const QString remote =
            qEnvironmentVariable("PIPEWIRE_REMOTE", QStringLiteral("pipewire-0"));
        socketPath = remote.startsWith(u'/') ? remote : folder + u'/' + remote;
    }
    const QByteArray path = socketPath.toLocal8Bit();
    // Zeroed, so the path copied in below is followed by its terminating zero.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The equal case is refused too, as it leaves no byte for that zero: of Linux's 108 bytes a
    // path may fill 107.
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
        return {{}, QLatin1String(kFailed), QStringLiteral("Socket path too long")};
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Taken before close, which may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
        }
        return {{},
                QLatin1String(kFailed),
                QStringLiteral("Cannot reach PipeWire at %1: %2").arg(socketPath, reason)};
    }
    QDBusUnixFileDescriptor descriptor(fd);  // keeps its own copy
    ::close(fd);
    return {descriptor, {}, {}};
}

// Has to be the caller's first use of the portal, and works once for each connection. A caller
// that registered and then made requests gets the first of the two errors.
PortalReply<bool> PortalStandIn::registerApp(const QString& appId, const QVariantMap& options,
                                             const QDBusMessage& message) {
    record(QStringLiteral("Register"), message, {{QStringLiteral("app_id"), appId}}, options);
    const QString caller = message.service();
    if (m_registered.count(caller) != 0) {
        return {false, QLatin1String(kFailed),
                QStringLiteral("Connection already associated with an application ID")};
    }
    if (m_callers.count(caller) != 0) {
        return {false, QLatin1String(kFailed),
                QStringLiteral("Connection already used before registering")};
    }
    if (appId.isEmpty()) {
        return {false, QLatin1String(kInvalidArgument), QStringLiteral("Empty app id")};
    }
    m_registered.insert(caller);
    // Without the watch, a caller that registers and makes no request would stay in m_registered
    // after it has left.
    watch(caller);
    return {true, {}, {}};
}

PortalReply<bool> PortalStandIn::closeRequest(const QString& path, const QDBusMessage& message) {
    record(QStringLiteral("Request.Close"), message, {{QStringLiteral("handle"), path}}, {});
    const auto request = m_requests.find(path);
    // Not an error: the Response may have ended the request while the Close was on its way.
    if (request == m_requests.end()) {
        return {false, {}, {}};
    }
    if (request->second->owner() != message.service()) {
        return {false, QLatin1String(kAccessDenied), QStringLiteral("Not your request")};
    }
    // No Response follows, since sendResponse no longer finds the path when its timer fires.
    dropRequest(request);
    return {true, {}, {}};
}

PortalReply<bool> PortalStandIn::closeSession(const QString& path, const QDBusMessage& message) {
    record(QStringLiteral("Session.Close"), message, {{QStringLiteral("session_handle"), path}},
           {});
    if (ownedSession(path, message) == nullptr) {
        return {false, QLatin1String(kAccessDenied), QStringLiteral("Not your session")};
    }
    // The caller closed the session itself, so it gets no Closed signal.
    dropSession(path, false);
    return {true, {}, {}};
}

// An unknown path is ignored. The path may be a reference to the map's own key, as in ownerGone,
// so it must not be read after the erase at the end.
void PortalStandIn::dropSession(const QString& path, bool signalClosed) {
    const auto session = m_sessions.find(path);
    if (session == m_sessions.end()) {
        return;
    }
    if (signalClosed) {
        QDBusMessage signal = QDBusMessage::createTargetedSignal(session->second->owner(), path,
                                                                 QLatin1String(kSessionInterface),
                                                                 QStringLiteral("Closed"));
        signal << QVariantMap();
        m_connection.send(signal);
    }
    m_connection.unregisterObject(path);
    // Deleted later: this may run inside a call to the session itself.
    session->second.release()->deleteLater();
    m_sessions.erase(session);
}

void PortalStandIn::watch(const QString& owner) {
    // A caller makes many requests, but its name should stand in the watch list once.
    if (!m_watcher->watchedServices().contains(owner)) {
        m_watcher->addWatchedService(owner);
    }
}

// Removes everything kept for a caller that left the bus. Nobody is there to hear a signal, so
// sessions and requests go without Closed or Response.
void PortalStandIn::ownerGone(const QString& owner) {
    m_watcher->removeWatchedService(owner);
    m_usedTokens.erase(owner);
    m_callers.erase(owner);
    m_registered.erase(owner);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // Taken before dropSession erases the current entry; a map's other iterators stay valid.
        const auto next = std::next(it);
        if (it->second->owner() == owner) {
            dropSession(it->first, false);
        }
        it = next;
    }
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second->owner() == owner) {
            it = dropRequest(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        // Tokens with an empty owner stay, as a departing name is never empty.
        it = it->second.owner == owner ? m_tokens.erase(it) : std::next(it);
    }
}

}  // namespace kelto::screencastsim
