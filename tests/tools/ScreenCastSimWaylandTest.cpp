// The screen cast simulator on the wayland host, seen by clients that are
// not Kelto: QtDBus calls as a portal client makes them, and GStreamer's
// pipewiresrc reading the video source's frames.
#include "ScreenCastNames.h"
#include "support/ScreenCastHost.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <unistd.h>

namespace kelto {
namespace {

namespace sim = screencastsim;
using test::ScreenCastHost;

// A received D-Bus signal, reduced to what the tests need: waitForSignal() finds it by path and
// member, and request() reads its arguments.
struct Signal {
    QString path;
    QString member;
    QList<QVariant> arguments;
};

// Keeps the portal signals a client subscribed to.
class SignalLog : public QObject {
    Q_OBJECT

public:
    // The underscore is needed because Qt defines the plain word signals as a macro. Entries stay
    // in order of arrival, and a found signal is not removed.
    std::vector<Signal> signals_;

public Q_SLOTS:
    // Taking the whole message lets one slot serve signals of any signature, here both Response
    // and Closed.
    void record(const QDBusMessage& message) {
        signals_.push_back({message.path(), message.member(), message.arguments()});
    }
};

struct Response {
    // Starts at a value other than 0, so that a Response nobody filled in cannot pass for success.
    unsigned code = 99;
    QVariantMap results;
};

// A portal client on its own connection to the host's bus.
class PortalClient {
public:
    // Each name opens a connection with its own unique bus name, so two clients in one test
    // process are two different senders to the portal. Clients alive at the same time need
    // different names, as QtDBus would hand the same connection to both. The bus address is read
    // here, when the client is made.
    explicit PortalClient(const QString& name)
        : m_name(name),
          m_connection(QDBusConnection::connectToBus(
              qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), name)) {}
    // QtDBus keeps named connections in a global table; without this the connection would outlive
    // the client and its name could not be opened anew.
    ~PortalClient() { QDBusConnection::disconnectFromBus(m_name); }

    QString sender() const { return m_connection.baseService(); }
    // The form a sender takes inside an object path, where colons and dots are not allowed:
    // ":1.42" becomes "1_42".
    QString senderElement() const { return sender().mid(1).replace(u'.', u'_'); }
    // Works out where the portal will put a Request from the sender and the token alone, so that
    // request() can subscribe before the object exists.
    QString requestPath(const QString& token) const {
        return QLatin1String(sim::kRequestPathPrefix) + senderElement() + u'/' + token;
    }
    // The same rule for sessions, with the token sent as session_handle_token.
    QString sessionPath(const QString& token) const {
        return QLatin1String(sim::kSessionPathPrefix) + senderElement() + u'/' + token;
    }

    // Blocks for up to 5 s and hands back errors as a message too, so callers must look at type()
    // before they read arguments. The defaults address the ScreenCast interface; Close and
    // property reads pass their own path and interface.
    QDBusMessage call(const QString& method, const QVariantList& arguments,
                      const QString& path = QLatin1String(sim::kPortalPath),
                      const QString& interface = QLatin1String(sim::kScreenCastInterface)) {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(sim::kPortalService),
                                                              path, interface, method);
        message.setArguments(arguments);
        return m_connection.call(message, QDBus::Block, 5000);
    }

    // The Get reply wraps the value in a D-Bus variant, hence the two steps to unwrap it. Without
    // arguments the result is an invalid QVariant, whose toUInt() is 0 and fails the tests'
    // comparisons.
    QVariant property(const QString& name) {
        const QDBusMessage reply = call(
            QStringLiteral("Get"), {QLatin1String(sim::kScreenCastInterface), name},
            QLatin1String(sim::kPortalPath), QStringLiteral("org.freedesktop.DBus.Properties"));
        return reply.arguments().isEmpty()
                   ? QVariant()
                   : reply.arguments().front().value<QDBusVariant>().variant();
    }

    // Must come before whatever triggers the signal, as D-Bus does not keep signals for late
    // subscribers.
    void subscribe(const QString& path, const QString& interface, const QString& member) {
        m_connection.connect(QLatin1String(sim::kPortalService), path, interface, member, &m_log,
                             SLOT(record(QDBusMessage)));
    }

    // A path asked again must not find its earlier signals.
    void forgetSignals() { m_log.signals_.clear(); }

    // Looks through the log before it waits, so a signal that came in earlier is found at once.
    // The oldest match wins, which is why a path used a second time needs forgetSignals() first.
    // Gives nullopt after 5 s.
    std::optional<Signal> waitForSignal(const QString& path, const QString& member) {
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            for (const Signal& signal : m_log.signals_) {
                if (signal.path == path && signal.member == member) {
                    return signal;
                }
            }
            // record() is called from the event loop, so without this the log would not grow while
            // the loop waits.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return std::nullopt;
    }

    // Calls a method that answers with a Request, subscribed to its Response
    // before the call as the portal documentation advises.
    std::optional<Response> request(const QString& method, QVariantList arguments,
                                    const QString& token) {
        // The path is known before the call is made; subscribing only after the reply could miss a
        // Response that was sent right away.
        const QString expected = requestPath(token);
        subscribe(expected, QLatin1String(sim::kRequestInterface), QStringLiteral("Response"));
        // The options map must be the last argument of the method. It is taken out, given the
        // handle_token and put back, on a copy of the caller's list.
        QVariantMap options = arguments.takeLast().toMap();
        options.insert(QStringLiteral("handle_token"), token);
        arguments.append(options);
        const QDBusMessage reply = call(method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by EXPECT and the function leaves by itself.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return std::nullopt;
        }
        // Were the Request at another path, the subscription above would listen in the wrong place
        // and the wait below would run out.
        EXPECT_EQ(reply.arguments().front().value<QDBusObjectPath>().path(), expected);
        const std::optional<Signal> signal = waitForSignal(expected, QStringLiteral("Response"));
        // A Response carries exactly a code and a results map; anything else counts as no answer.
        if (!signal || signal->arguments.size() != 2) {
            return std::nullopt;
        }
        // The map arrives still marshalled as a QDBusArgument, and qdbus_cast unpacks it.
        return Response{signal->arguments[0].toUInt(),
                        qdbus_cast<QVariantMap>(signal->arguments[1])};
    }

    // CreateSession and SelectSources, both answered 0; the session's path.
    QString selectedSession(const QString& token, const QVariantMap& selectOptions = {}) {
        // The suffixes keep the two requests on different paths: the token "first" uses
        // "first_create" and "first_select". Callers must choose a new token for each session on a
        // connection, and the test of reused tokens relies on these exact names.
        const std::optional<Response> created = request(
            QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), token}}}, token + "_create");
        EXPECT_TRUE(created && created->code == 0);
        const QString session = sessionPath(token);
        const std::optional<Response> selected = request(
            QStringLiteral("SelectSources"),
            {QVariant::fromValue(QDBusObjectPath(session)), selectOptions}, token + "_select");
        EXPECT_TRUE(selected && selected->code == 0);
        // Returned even when a step failed; the EXPECTs have then marked the test as failed, and
        // the caller's next call shows the consequence.
        return session;
    }

    // The empty string is the parent window, which this client does not have; the empty map
    // receives the handle_token in request().
    std::optional<Response> start(const QString& session, const QString& token) {
        return request(QStringLiteral("Start"),
                       {QVariant::fromValue(QDBusObjectPath(session)), QString(), QVariantMap()},
                       token);
    }

private:
    // Kept because the destructor closes the connection by its name.
    QString m_name;
    QDBusConnection m_connection;
    // Receives the signals of m_connection; the destructor disconnects from the bus before this
    // object goes away.
    SignalLog m_log;
};

// One entry of Start's streams, unpacked into plain values that a test can compare.
struct PortalStream {
    unsigned nodeId = 0;
    QPoint position;
    QSize size;
    unsigned sourceType = 0;
};

// Reads a structure of two integers in field order. Position and size have the same shape, so for
// a size x() is the width and y() the height.
QPoint pairOf(const QVariant& value) {
    const QDBusArgument argument = value.value<QDBusArgument>();
    int first = -1;
    int second = -1;
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return {first, second};
}

// Start's "streams", checked to be a(ua{sv}).
std::vector<PortalStream> streamsOf(const QVariantMap& results) {
    std::vector<PortalStream> streams;
    const QDBusArgument argument = results.value(QStringLiteral("streams")).value<QDBusArgument>();
    // The loop below reads by position and trusts this layout: an array of structures, each a node
    // id and a property map.
    EXPECT_EQ(argument.currentSignature(), QStringLiteral("a(ua{sv})"));
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalStream stream;
        QVariantMap properties;
        // Every begin needs its matching end, or the reader would stay inside this entry and
        // atEnd() would speak of the wrong container.
        argument.beginStructure();
        argument >> stream.nodeId >> properties;
        argument.endStructure();
        stream.position = pairOf(properties.value(QStringLiteral("position")));
        // QSize has no reader of its own here, so the pair goes through a QPoint.
        const QPoint size = pairOf(properties.value(QStringLiteral("size")));
        stream.size = QSize(size.x(), size.y());
        stream.sourceType = properties.value(QStringLiteral("source_type")).toUInt();
        streams.push_back(stream);
    }
    argument.endArray();
    return streams;
}

// One frame of the node as GStreamer's pipewiresrc hands it on: through
// `convert` (e.g. "videoconvert ! video/x-raw,format=RGB") or raw. Through
// the given PipeWire connection (as fd 3) when fd >= 0.
QByteArray gstFrame(std::uint32_t nodeId, const QString& folder, const QString& convert,
                    int fd = -1) {
    const QString file = folder + QStringLiteral("/frame.bin");
    // Without this, a run that writes nothing could pass off the frame of an earlier call as its
    // own.
    QFile::remove(file);
    // The number counts in the child's descriptor table, where the modifier below puts the
    // connection, and not in the test's.
    const QString target = fd >= 0 ? QStringLiteral(" fd=3") : QString();
    // For node 42 without an fd and with kRaw this reads "pipewiresrc path=42 num-buffers=1 !
    // video/x-raw ! filesink location=...". num-buffers=1 ends the stream after one frame, so that
    // gst-launch exits by itself.
    const QString pipeline =
        QStringLiteral("pipewiresrc path=%1%2 num-buffers=1 ! %3 ! filesink location=%4")
            .arg(nodeId)
            .arg(target, convert, file);
    QProcess gst;
    gst.setProcessChannelMode(QProcess::ForwardedChannels);
    if (fd >= 0) {
        // Runs in the child between fork and exec, so the test's own descriptor 3 is left alone.
        gst.setChildProcessModifier([fd] { ::dup2(fd, 3); });
    }
    // No shell is involved: the pipeline is split at each space into arguments, so the folder and
    // convert must not contain spaces within one element.
    gst.start(QStringLiteral("gst-launch-1.0"),
              QStringList{QStringLiteral("-q")} + pipeline.split(u' '));
    // A missing program, a run over 10 s and a pipeline error all end in an empty array, which the
    // callers' size checks turn into a failure. The kill and the second wait leave no child
    // running behind the test.
    if (!gst.waitForFinished(10000) || gst.exitCode() != 0) {
        gst.kill();
        gst.waitForFinished();
        return {};
    }
    QFile frame(file);
    return frame.open(QIODevice::ReadOnly) ? frame.readAll() : QByteArray();
}

// GStreamer interprets the shared format and converts it, so the result shows what an independent
// reader makes of it.
const QString kToRgb = QStringLiteral("videoconvert ! video/x-raw,format=RGB");
// No conversion: the bytes arrive as the source laid them out, with the stride and channel order
// still to be checked.
const QString kRaw = QStringLiteral("video/x-raw");

// A pixel of packed RGB rows.
QColor pixelAt(const QByteArray& rgb, int width, int x, int y) {
    // Rows follow each other without padding. That holds for a width of 160, whose 480-byte rows
    // already are a multiple of four, the alignment GStreamer uses. Pixel (80, 60) is at (60 * 160
    // + 80) * 3 = 29040.
    const qsizetype at = (static_cast<qsizetype>(y) * width + x) * 3;
    // A pixel past the end becomes an invalid QColor, which equals none of the expected colours,
    // so a short frame fails the comparison instead of reading out of bounds.
    if (at + 2 >= rgb.size()) {
        return {};
    }
    return QColor(static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                  static_cast<std::uint8_t>(rgb[at + 2]));
}

// A pixel of a raw 32-bit frame, its byte order read from the format's name
// (RGBA: red first).
QColor rawPixelAt(const QByteArray& frame, const QString& format, int strideBytes, int x, int y) {
    // Rows are stepped by bytes, not pixels, so that padding is skipped: with a stride of 664,
    // pixel (39, 29) starts at 29 * 664 + 39 * 4 = 19412.
    const qsizetype at = static_cast<qsizetype>(y) * strideBytes + x * 4;
    if (at + 3 >= frame.size()) {
        return {};
    }
    // The position of a letter in the name is the offset of its byte: in "BGRx" R is at 2, in
    // "xRGB" at 1. The format must therefore contain R, G and B; the fourth byte is not looked at.
    const auto byte = [&](QChar channel) {
        return static_cast<std::uint8_t>(frame[at + format.indexOf(channel)]);
    };
    return QColor(byte(u'R'), byte(u'G'), byte(u'B'));
}

// Shared by the portal and the frame tests: a small screen with known contents, and a folder that
// is removed with the fixture. Each test makes its own host, so no session or token carries over.
class ScreenCastSimWaylandTest : public ::testing::Test {
protected:
    // Small enough for quick frames, and different from the height so that swapped dimensions
    // show.
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    ScreenCastHost::Options smallScreen() {
        ScreenCastHost::Options options;
        options.width = kWidth;
        options.height = kHeight;
        // Three different channel values, so that a swapped channel order cannot give the same
        // colour.
        options.firstColour = QColor(200, 40, 10);
        return options;
    }

    // Holds the frame.bin that gstFrame() writes and reads back.
    QTemporaryDir m_folder;
};

// Walks through one share in the order a client must keep: CreateSession, SelectSources, Start,
// OpenPipeWireRemote. It then reads a frame through the remote it was given and compares the
// host's call log with what was sent.
TEST_F(ScreenCastSimWaylandTest, AnswersASessionAsThePortalDocumentationSays) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    PortalClient client(QStringLiteral("walkthrough"));

    // Bit masks: 3 is 1 + 2 and 7 is 1 + 2 + 4, so the type 1 and the cursor mode 1 asked for
    // below are among those offered.
    EXPECT_EQ(client.property(QStringLiteral("AvailableSourceTypes")).toUInt(), 3U);
    EXPECT_EQ(client.property(QStringLiteral("AvailableCursorModes")).toUInt(), 7U);
    EXPECT_EQ(client.property(QStringLiteral("version")).toUInt(), 5U);

    const std::optional<Response> created = client.request(
        QStringLiteral("CreateSession"),
        {QVariantMap{{QStringLiteral("session_handle_token"), QStringLiteral("walk")}}},
        QStringLiteral("create1"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->code, 0U);
    const QString session = client.sessionPath(QStringLiteral("walk"));
    // The handle must be the path worked out from the token, as the later calls use that path and
    // not the one in the results.
    EXPECT_EQ(
        created->results.value(QStringLiteral("session_handle")).value<QDBusObjectPath>().path(),
        session);

    // Each of these values is looked up again in the host's call log at the end of the test.
    const QVariantMap selectOptions{{QStringLiteral("types"), 1U},
                                    {QStringLiteral("multiple"), false},
                                    {QStringLiteral("cursor_mode"), 1U},
                                    {QStringLiteral("persist_mode"), 2U}};
    const std::optional<Response> selected = client.request(
        QStringLiteral("SelectSources"),
        {QVariant::fromValue(QDBusObjectPath(session)), selectOptions}, QStringLiteral("select1"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->code, 0U);

    const std::optional<Response> started = client.start(session, QStringLiteral("start1"));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->code, 0U);
    // One source was asked for with multiple set to false, so exactly one stream must come back.
    const std::vector<PortalStream> streams = streamsOf(started->results);
    ASSERT_EQ(streams.size(), 1U);
    // The portal must name the node that the video source really has; any other id would send the
    // consumer to nothing or to a foreign stream.
    EXPECT_EQ(streams[0].nodeId, host.nodeId());
    EXPECT_EQ(streams[0].position, QPoint(0, 0));
    EXPECT_EQ(streams[0].size, QSize(kWidth, kHeight));
    EXPECT_EQ(streams[0].sourceType, 1U);
    EXPECT_FALSE(started->results.value(QStringLiteral("restore_token")).toString().isEmpty());

    // The remote reaches the daemon that carries the node.
    const QDBusMessage remote =
        client.call(QStringLiteral("OpenPipeWireRemote"),
                    {QVariant::fromValue(QDBusObjectPath(session)), QVariantMap()});
    ASSERT_EQ(remote.type(), QDBusMessage::ReplyMessage) << remote.errorMessage().toStdString();
    // This object owns the descriptor and closes it when it goes out of scope, so it has to live
    // until gstFrame() has returned.
    const auto fd = remote.arguments().front().value<QDBusUnixFileDescriptor>();
    ASSERT_TRUE(fd.isValid());
    const QByteArray frame = gstFrame(host.nodeId(), m_folder.path(), kToRgb, fd.fileDescriptor());
    // Three bytes a pixel: 160 * 120 * 3 = 57600. An empty array, the sign of a failed pipeline,
    // stops the test here.
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    EXPECT_EQ(pixelAt(frame, kWidth, 80, 60), QColor(200, 40, 10));

    // The host's own record shows what crossed the bus, independent of the replies the client got.
    const std::vector<QJsonObject> selects = host.callsOf(QStringLiteral("SelectSources"));
    ASSERT_EQ(selects.size(), 1U);
    EXPECT_EQ(selects[0].value(QStringLiteral("sender")).toString(), client.sender());
    EXPECT_EQ(selects[0].value(QStringLiteral("session_handle")).toString(), session);
    const QJsonObject asked = selects[0].value(QStringLiteral("options")).toObject();
    EXPECT_EQ(asked.value(QStringLiteral("types")).toInt(), 1);
    // Compared as a JSON value because toBool() would also give false for a missing key.
    EXPECT_EQ(asked.value(QStringLiteral("multiple")), QJsonValue(false));
    EXPECT_EQ(asked.value(QStringLiteral("cursor_mode")).toInt(), 1);
    EXPECT_EQ(asked.value(QStringLiteral("persist_mode")).toInt(), 2);
    // Not among selectOptions: request() added it on the way out.
    EXPECT_EQ(asked.value(QStringLiteral("handle_token")).toString(), QStringLiteral("select1"));
    const std::vector<QJsonObject> creates = host.callsOf(QStringLiteral("CreateSession"));
    ASSERT_EQ(creates.size(), 1U);
    EXPECT_EQ(creates[0]
                  .value(QStringLiteral("options"))
                  .toObject()
                  .value(QStringLiteral("session_handle_token"))
                  .toString(),
              QStringLiteral("walk"));
}

// Uses one token twice while the dialog is set to refuse. The answer to Start then tells which way
// was taken: 0 means the token was accepted, cancelled means the dialog was asked.
TEST_F(ScreenCastSimWaylandTest, ARestoreTokenSharesOnceWithoutTheDialog) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    PortalClient client(QStringLiteral("restore"));
    // Asks with persist_mode 2, so that Start hands out a token to restore from.
    const QString first =
        client.selectedSession(QStringLiteral("first"), {{QStringLiteral("persist_mode"), 2U}});
    const std::optional<Response> firstStart = client.start(first, QStringLiteral("start1"));
    ASSERT_TRUE(firstStart);
    const QString token = firstStart->results.value(QStringLiteral("restore_token")).toString();
    ASSERT_FALSE(token.isEmpty());

    // The dialog would now refuse; the token stands for the earlier choice.
    ASSERT_TRUE(host.setResponse(sim::kResponseCancelled));
    // Both later sessions send this same map, so the third repeats a token that the second has
    // already spent.
    const QVariantMap restoring{{QStringLiteral("persist_mode"), 2U},
                                {QStringLiteral("restore_token"), token}};
    const QString second = client.selectedSession(QStringLiteral("second"), restoring);
    const std::optional<Response> secondStart = client.start(second, QStringLiteral("start2"));
    ASSERT_TRUE(secondStart);
    // With the dialog set to cancel, a 0 can only come from the token.
    EXPECT_EQ(secondStart->code, 0U);
    const QString nextToken =
        secondStart->results.value(QStringLiteral("restore_token")).toString();
    // A restored share hands out a successor, so a client can keep restoring as long as it stores
    // the newest token.
    EXPECT_FALSE(nextToken.isEmpty());
    EXPECT_NE(nextToken, token);

    // A token is good once: the third start meets the dialog.
    const QString third = client.selectedSession(QStringLiteral("third"), restoring);
    const std::optional<Response> thirdStart = client.start(third, QStringLiteral("start3"));
    ASSERT_TRUE(thirdStart);
    EXPECT_EQ(thirdStart->code, sim::kResponseCancelled);

    const std::vector<QJsonObject> selects = host.callsOf(QStringLiteral("SelectSources"));
    ASSERT_EQ(selects.size(), 3U);
    // Index 1 is the second session's call, the first one that carried the token.
    EXPECT_EQ(selects[1]
                  .value(QStringLiteral("options"))
                  .toObject()
                  .value(QStringLiteral("restore_token"))
                  .toString(),
              token);
}

// Changes the dialog's answer while the host runs and checks that Start passes on that very code,
// gives no streams and leaves a session that cannot be used further.
TEST_F(ScreenCastSimWaylandTest, StartAnswersAsTheDialogWasAnsweredAtRunTime) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    PortalClient client(QStringLiteral("dialog"));
    for (const unsigned answer : {sim::kResponseCancelled, sim::kResponseOther}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(host.setResponse(answer));
        // Both rounds share a connection, so the answer's number goes into the token to keep the
        // request and session paths apart.
        const QString token = QStringLiteral("refused%1").arg(answer);
        const QString session = client.selectedSession(token);
        const std::optional<Response> started = client.start(session, token + "_start");
        ASSERT_TRUE(started);
        // A refusal is still a regular Response; only the calls after it are answered with D-Bus
        // errors.
        EXPECT_EQ(started->code, answer);
        EXPECT_FALSE(started->results.contains(QStringLiteral("streams")));
        // Nothing to connect to, and no second try on the same session.
        EXPECT_EQ(client
                      .call(QStringLiteral("OpenPipeWireRemote"),
                            {QVariant::fromValue(QDBusObjectPath(session)), QVariantMap()})
                      .type(),
                  QDBusMessage::ErrorMessage);
        EXPECT_EQ(client
                      .call(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session)),
                                                      QString(), QVariantMap()})
                      .type(),
                  QDBusMessage::ErrorMessage);
    }
}

// A session belongs to the connection that created it. Its path can be worked out by others, so
// the portal has to check the sender and not just whether the path exists.
TEST_F(ScreenCastSimWaylandTest, RefusesCallsOnAnotherConnectionsSession) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    PortalClient owner(QStringLiteral("owner"));
    PortalClient intruder(QStringLiteral("intruder"));
    const QString session = owner.selectedSession(QStringLiteral("mine"));

    const QVariant sessionArgument = QVariant::fromValue(QDBusObjectPath(session));
    // Uses call() and not request(), because the refusal is expected in the reply itself and no
    // Response will follow.
    const QDBusMessage start =
        intruder.call(QStringLiteral("Start"), {sessionArgument, QString(), QVariantMap()});
    EXPECT_EQ(start.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(start.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // Close lives on the session's own object, hence the session path and interface in place of
    // the defaults.
    const QDBusMessage close =
        intruder.call(QStringLiteral("Close"), {}, session, QLatin1String(sim::kSessionInterface));
    EXPECT_EQ(close.type(), QDBusMessage::ErrorMessage);

    // The owner's session is untouched and still starts.
    EXPECT_EQ(host.sessions(), QStringList{session});
    const std::optional<Response> started = owner.start(session, QStringLiteral("ownstart"));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->code, 0U);
}

// Ends a session from the desktop's side: the client must hear of it through Closed, and the
// handle must be dead afterwards.
TEST_F(ScreenCastSimWaylandTest, ClosesSessionsOnRequestWithTheClosedSignal) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    PortalClient client(QStringLiteral("closing"));
    const QString session = client.selectedSession(QStringLiteral("toclose"));
    // The signal is sent once, during closeSessions(), so the subscription has to be in place by
    // then.
    client.subscribe(session, QLatin1String(sim::kSessionInterface), QStringLiteral("Closed"));

    // The result counts the sessions closed: the one made above.
    EXPECT_EQ(host.closeSessions(), 1);
    EXPECT_TRUE(client.waitForSignal(session, QStringLiteral("Closed")));
    EXPECT_TRUE(host.sessions().isEmpty());
    EXPECT_EQ(client
                  .call(QStringLiteral("Start"),
                        {QVariant::fromValue(QDBusObjectPath(session)), QString(), QVariantMap()})
                  .type(),
              QDBusMessage::ErrorMessage);
}

// Where real portals differ, the stand-in takes the strict side: a token
// its connection used once is refused on it for good (as the wlroots
// backend, which keeps its objects), another connection's own use is its
// own; the host registry takes one Register, before any other call; Start
// can answer without a new restore token.
TEST_F(ScreenCastSimWaylandTest, TakesNoTokenTwiceOnAConnectionAndRegistersOnceFirst) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    const QString registry = QStringLiteral("org.freedesktop.host.portal.Registry");
    // Gives only the type of the reply, as the test needs to know just whether the portal took the
    // call or refused it.
    const auto registerApp = [&](PortalClient& client) {
        return client
            .call(QStringLiteral("Register"), {QStringLiteral("org.kelto.Test"), QVariantMap()},
                  QLatin1String(sim::kPortalPath), registry)
            .type();
    };
    PortalClient client(QStringLiteral("strict"));
    // The client's first call to the portal; any other before it would make Register fail, as
    // shown with the second client below.
    EXPECT_EQ(registerApp(client), QDBusMessage::ReplyMessage);
    EXPECT_EQ(registerApp(client), QDBusMessage::ErrorMessage) << "once a connection";

    // Spends three tokens on this connection: "first" for the session, "first_create" and
    // "first_select" for its requests.
    const QString session = client.selectedSession(QStringLiteral("first"));
    // Closing comes first so that a refusal below is due to the used token and not to a session
    // that still exists.
    ASSERT_EQ(
        client.call(QStringLiteral("Close"), {}, session, QLatin1String(sim::kSessionInterface))
            .type(),
        QDBusMessage::ReplyMessage);
    // Each case repeats one used token and pairs it with a new one, so the refusal can be traced
    // to that token: first the request's, then the session's.
    struct Reuse {
        const char* sessionToken;
        const char* handleToken;
    };
    for (const Reuse& reuse : {Reuse{"second", "first_create"}, Reuse{"first", "fresh_create"}}) {
        SCOPED_TRACE(std::string(reuse.sessionToken) + " " + reuse.handleToken);
        // The log still holds the successful Response for "first_create". Without clearing it,
        // waitForSignal() would return that old 0 in the first round.
        client.forgetSignals();
        const std::optional<Response> created =
            client.request(QStringLiteral("CreateSession"),
                           {QVariantMap{{QStringLiteral("session_handle_token"),
                                         QString::fromLatin1(reuse.sessionToken)}}},
                           QString::fromLatin1(reuse.handleToken));
        ASSERT_TRUE(created);
        // The refusal comes as a Response code, while a second Register is refused with a D-Bus
        // error.
        EXPECT_EQ(created->code, sim::kResponseOther);
    }
    // Neither refused CreateSession may leave a session behind.
    EXPECT_TRUE(host.sessions().isEmpty());

    // The same tokens on another connection, after a call: no Register then.
    PortalClient other(QStringLiteral("other"));
    // From here on Start gives no restore token, even though the session below asks for
    // persist_mode 2.
    ASSERT_TRUE(host.setRestoreTokens(false));
    const QString otherSession =
        other.selectedSession(QStringLiteral("first"), {{QStringLiteral("persist_mode"), 2U}});
    const std::optional<Response> started = other.start(otherSession, QStringLiteral("start"));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->code, 0U);
    // The key must be missing, not just empty, while the share itself succeeds with code 0.
    EXPECT_FALSE(started->results.contains(QStringLiteral("restore_token")));
    EXPECT_EQ(registerApp(other), QDBusMessage::ErrorMessage) << "registering comes first";
}

// Each Response after its method's reply, or before it on request (as a
// portal that needs no dialog may send it): a client that subscribed
// before the call sees it in both orders.
TEST_F(ScreenCastSimWaylandTest, SendsEachResponseAfterOrBeforeItsReply) {
    ScreenCastHost host(smallScreen());
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    const QString name = QStringLiteral("order");
    QDBusConnection connection =
        QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), name);
    SignalLog log;
    const QString sender = connection.baseService().mid(1).replace(u'.', u'_');
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "before" : "after");
        // Switched at run time on the same host, which keeps everything but the order equal in
        // both rounds.
        ASSERT_TRUE(host.setResponseFirst(first));
        // A new token each round gives a new path, so the Response logged in the first round
        // cannot count for the second.
        const QString token = first ? QStringLiteral("before") : QStringLiteral("after");
        const QString path = QLatin1String(sim::kRequestPathPrefix) + sender + u'/' + token;
        // Subscribed before the call goes out, since in the second round the Response arrives
        // ahead of the reply.
        connection.connect(QLatin1String(sim::kPortalService), path,
                           QLatin1String(sim::kRequestInterface), QStringLiteral("Response"), &log,
                           SLOT(record(QDBusMessage)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(sim::kPortalService), QLatin1String(sim::kPortalPath),
            QLatin1String(sim::kScreenCastInterface), QStringLiteral("CreateSession"));
        call << QVariantMap{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), token}};
        // Empty until the reply comes, then tells whether the Response was already in the log. The
        // three states keep "no reply" apart from "reply first".
        std::optional<bool> responseCameFirst;
        QDBusPendingCallWatcher watcher(connection.asyncCall(call, 5000));
        // Runs from the event loop below, where record() runs too, so the state of the log at this
        // moment reflects the order of arrival.
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&] {
            responseCameFirst =
                std::any_of(log.signals_.begin(), log.signals_.end(),
                            [&](const Signal& signal) { return signal.path == path; });
        });
        const QDeadlineTimer deadline(5000);
        // Waits for both messages. In the "after" round the reply alone is not enough: the
        // Response still has to arrive before the next round starts.
        while (!deadline.hasExpired() &&
               !(responseCameFirst &&
                 std::any_of(log.signals_.begin(), log.signals_.end(),
                             [&](const Signal& signal) { return signal.path == path; }))) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        ASSERT_TRUE(responseCameFirst.has_value()) << "no reply";
        EXPECT_EQ(*responseCameFirst, first);
    }
    QDBusConnection::disconnectFromBus(name);
}

// One way to share the picture: the formats the source offers, the bytes added to each row, and
// the format a consumer is expected to end up with.
struct FrameCase {
    // Several names are separated by commas; for "xRGB,BGRx" the test expects the first one to be
    // chosen.
    const char* formats;
    int paddingBytes;
    const char* negotiated;
};

void PrintTo(const FrameCase& frameCase, std::ostream* out) {
    *out << frameCase.formats << " padding " << frameCase.paddingBytes;
}

// Adds the parameter to the fixture, so the cases keep its small screen and folder.
class ScreenCastSimFrameWaylandTest : public ScreenCastSimWaylandTest,
                                      public ::testing::WithParamInterface<FrameCase> {};

// Reads the same picture in two ways: raw, with the test's own arithmetic for stride and byte
// order, and converted by GStreamer. An error that both sides of one reading shared would show in
// the other.
TEST_P(ScreenCastSimFrameWaylandTest, AnIndependentConsumerSeesThePicture) {
    const FrameCase& frameCase = GetParam();
    ScreenCastHost::Options options = smallScreen();
    options.formats = QLatin1String(frameCase.formats);
    options.paddingBytes = frameCase.paddingBytes;
    options.firstColour = QColor(10, 120, 250);
    // The frames are read straight from the node, so no portal is needed.
    options.portal = ScreenCastHost::PortalMode::absent;
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    // A picture whose corners differ tells a mirrored or shifted frame.
    ASSERT_NE(host.rect(QRect(0, 0, 40, 30), QColor(250, 200, 0)), 0);
    const QColor yellow(250, 200, 0);
    const QColor blue(10, 120, 250);
    // The rectangle covers x 0 to 39 and y 0 to 29. (39, 29) is its last pixel, (40, 29) and (39,
    // 30) lie one step outside, so a shift by a single pixel in either direction changes a colour.
    const std::vector<std::pair<QPoint, QColor>> expected{{{0, 0}, yellow},
                                                          {{39, 29}, yellow},
                                                          {{40, 29}, blue},
                                                          {{39, 30}, blue},
                                                          {{kWidth - 1, kHeight - 1}, blue}};

    // Raw, as shared: rows of the source's stride, padding after each.
    const QString format = QLatin1String(frameCase.negotiated);
    // Four bytes a pixel plus the padding: 160 * 4 + 24 = 664 for the RGBA case, 640 without
    // padding.
    const int stride = kWidth * 4 + frameCase.paddingBytes;
    const QByteArray raw = gstFrame(host.nodeId(), m_folder.path(), kRaw);
    // The last row has its padding too: 664 * 120 = 79680 bytes for the RGBA case.
    ASSERT_EQ(raw.size(), stride * kHeight);
    for (const auto& [point, colour] : expected) {
        SCOPED_TRACE(testing::Message() << point.x() << ',' << point.y());
        EXPECT_EQ(rawPixelAt(raw, format, stride, point.x(), point.y()), colour);
    }
    // Asked after the first read, because the format is settled only once a consumer has
    // connected.
    const std::optional<QString> negotiated = host.waitForFormat();
    ASSERT_TRUE(negotiated);
    // For the RGBA case the text is "format RGBA 160x120 stride 664 max-framerate 30/1".
    EXPECT_EQ(*negotiated, QStringLiteral("format %1 %2x%3 stride %4 max-framerate 30/1")
                               .arg(format)
                               .arg(kWidth)
                               .arg(kHeight)
                               .arg(stride));

    // GStreamer's own reading of the format (this pipewiresrc ignores a
    // stride wider than the row, so only where there is none).
    if (frameCase.paddingBytes == 0) {
        const QByteArray rgb = gstFrame(host.nodeId(), m_folder.path(), kToRgb);
        ASSERT_EQ(rgb.size(), kWidth * kHeight * 3);
        for (const auto& [point, colour] : expected) {
            SCOPED_TRACE(testing::Message() << point.x() << ',' << point.y());
            EXPECT_EQ(pixelAt(rgb, kWidth, point.x(), point.y()), colour);
        }
    }
}

// Across the four cases red is expected at each byte of a pixel: at 2 in BGRx, 0 in RGBA, 1 in
// xRGB and 3 in ABGR. Padded and unpadded rows both occur.
INSTANTIATE_TEST_SUITE_P(Formats, ScreenCastSimFrameWaylandTest,
                         ::testing::Values(FrameCase{"BGRx", 0, "BGRx"},
                                           FrameCase{"RGBA", 24, "RGBA"},
                                           FrameCase{"xRGB,BGRx", 0, "xRGB"},
                                           FrameCase{"ABGR", 8, "ABGR"}),
                         [](const ::testing::TestParamInfo<FrameCase>& frame) {
                             std::string name = frame.param.formats;
                             // Test names may hold only letters, digits and underscores, so
                             // "xRGB,BGRx" becomes "xRGB_BGRx_padding0". The padding in the name
                             // also keeps cases with equal formats apart.
                             std::replace(name.begin(), name.end(), ',', '_');
                             return name + "_padding" + std::to_string(frame.param.paddingBytes);
                         });

// The consumer asks for at most ten frames a second. The times at which changes are queued then
// show whether the source spaces its frames and merges changes that fall between two of them.
TEST_F(ScreenCastSimWaylandTest, QueuesChangesNoFasterThanTheConsumersMaxFrameRate) {
    ScreenCastHost::Options options = smallScreen();
    options.portal = ScreenCastHost::PortalMode::absent;
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    QProcess consumer;
    consumer.setProcessChannelMode(QProcess::ForwardedChannels);
    consumer.start(QStringLiteral("gst-launch-1.0"),
                   {QStringLiteral("-q"), QStringLiteral("pipewiresrc"),
                    QStringLiteral("path=%1").arg(host.nodeId()), QStringLiteral("!"),
                    QStringLiteral("video/x-raw,max-framerate=10/1"), QStringLiteral("!"),
                    QStringLiteral("fakesink")});
    // The limit holds only once the format is agreed, so no change may be made before this
    // returns.
    const std::optional<QString> format = host.waitForFormat();
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->endsWith(QStringLiteral("max-framerate 10/1"))) << format->toStdString();

    // Waiting here gives the time from which the gap to the next frame is measured; the two fills
    // after it follow at once and fall into the same period.
    const std::optional<qint64> first = host.waitQueued(host.fill(Qt::white));
    // Two changes in the same tenth of a second go out in one frame.
    const int second = host.fill(Qt::green);
    // fill() numbers its changes, so both can be waited for although a single frame carries them.
    const int third = host.fill(Qt::blue);
    const std::optional<qint64> secondQueued = host.waitQueued(second);
    const std::optional<qint64> thirdQueued = host.waitQueued(third);
    // The pipeline has no end of its own. It is stopped before the assertions, so a failing one
    // does not leave it running until the destructor.
    consumer.kill();
    consumer.waitForFinished();
    ASSERT_TRUE(first && secondQueued && thirdQueued);
    EXPECT_GE(*secondQueued - *first, 99);  // 1/10 s, in whole milliseconds
    // Equal times mean one frame carried both changes, so the green picture was never sent by
    // itself.
    EXPECT_EQ(*thirdQueued, *secondQueued);
}

// As a damage-driven desktop: a still picture sends nothing after the first
// frames of a stream (no repeat of the last one), a change sends a frame.
TEST_F(ScreenCastSimWaylandTest, AStillPictureSendsNoFrames) {
    ScreenCastHost::Options options = smallScreen();
    options.portal = ScreenCastHost::PortalMode::absent;
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    QProcess consumer;
    // One stream to search, whichever channel gst-launch writes its messages to.
    consumer.setProcessChannelMode(QProcess::MergedChannels);
    // With -v and silent=false the fakesink reports each buffer it receives in a line that
    // contains "chain", which makes frames countable from the output.
    consumer.start(QStringLiteral("gst-launch-1.0"),
                   {QStringLiteral("-v"), QStringLiteral("pipewiresrc"),
                    QStringLiteral("path=%1").arg(host.nodeId()), QStringLiteral("!"),
                    QStringLiteral("video/x-raw"), QStringLiteral("!"), QStringLiteral("fakesink"),
                    QStringLiteral("silent=false")});
    QByteArray output;
    // The output is kept from the start and counted anew each time, so the number is a running
    // total and a word split between two reads is still found.
    const auto frames = [&]() {
        output += consumer.readAll();
        return output.count("chain");
    };
    // Shows first that the consumer receives and reports frames; without this the silence checked
    // below would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return frames() >= 1; }, 10000)) << output.constData();
    QTest::qWait(300);  // the frame a stream starts with and the one after it
    // The baseline is taken after the pause, so the frames that belong to the start of the stream
    // do not count as repeats.
    const qsizetype started = frames();
    QTest::qWait(2500);  // proves an absence: the old source repeated its frame every second
    EXPECT_EQ(frames(), started) << "a still picture sends nothing";
    ASSERT_GT(host.fill(Qt::red), 0);
    // A new frame after the change shows that the consumer was still listening during the quiet
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return frames() > started; }, 10000));
    consumer.kill();
    consumer.waitForFinished();
}

}  // namespace
}  // namespace kelto

#include "ScreenCastSimWaylandTest.moc"
