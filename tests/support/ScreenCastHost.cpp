/*
 * Runs two child processes of one helper program, a video source and a portal, and steers them
 * from a test. The source takes text commands on its standard input and answers in lines on its
 * standard output, which readSourceLines() turns into the node id, change numbers, queue times and
 * format that the waiting methods poll for. The portal is steered by blocking D-Bus calls, and its
 * record of client calls is read back from a file in the scratch folder. The source has to come
 * first, because the portal is started with its node id.
 */
#include "ScreenCastHost.h"

#include "ScreenCastNames.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>

namespace kelto::test {

namespace sim = kelto::screencastsim;

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kPollMs = 20;

QString programPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/screencastsim");
}

QString rgbText(const QColor& colour, QChar separator) {
    return QStringList{QString::number(colour.red()), QString::number(colour.green()),
                       QString::number(colour.blue())}
        .join(separator);
}

// The default also covers absent, so a portal that startPortal() brings up later in that mode
// answers with success.
unsigned startResponseOf(ScreenCastHost::PortalMode mode) {
    switch (mode) {
        case ScreenCastHost::PortalMode::refuse:
            return sim::kResponseCancelled;
        case ScreenCastHost::PortalMode::fail:
            return sim::kResponseOther;
        default:
            return sim::kResponseSuccess;
    }
}

// Asks the process to end, through its standard input if there is a quit command and with
// terminate() otherwise, and kills it if it still runs after 3 seconds. The pointer is null
// afterwards, so a second call does nothing.
void endProcess(std::unique_ptr<QProcess>& process, const QByteArray& quitCommand) {
    if (!process) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        if (!quitCommand.isEmpty()) {
            process->write(quitCommand);
            process->closeWriteChannel();
        } else {
            process->terminate();
        }
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

}  // namespace

ScreenCastHost::ScreenCastHost() : ScreenCastHost(Options{}) {}

ScreenCastHost::ScreenCastHost(Options options) : m_options(std::move(options)) {
    // Qt keeps D-Bus connections by name, so the running number stops two hosts in one test
    // process from sharing a connection and closing it for each other.
    static int hosts = 0;
    m_connectionName = QStringLiteral("kelto-screencast-host-%1").arg(++hosts);
}

ScreenCastHost::~ScreenCastHost() {
    QDBusConnection::disconnectFromBus(m_connectionName);
    endProcess(m_portal, {});
    endProcess(m_source, QByteArrayLiteral("quit\n"));
}

bool ScreenCastHost::start() {
    if (!m_folder.isValid()) {
        m_errorText = QStringLiteral("no scratch folder");
        return false;
    }
    m_source = std::make_unique<QProcess>();
    m_source->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments =
        QStringList{QStringLiteral("source"),
                    QStringLiteral("--size"),
                    QStringLiteral("%1x%2").arg(m_options.width).arg(m_options.height),
                    QStringLiteral("--format"),
                    m_options.formats,
                    QStringLiteral("--padding"),
                    QString::number(m_options.paddingBytes),
                    QStringLiteral("--fill"),
                    rgbText(m_options.firstColour, u',')} +
        m_options.extraSourceArguments;
    m_source->start(programPath(), arguments);
    if (!m_source->waitForStarted(kStartTimeoutMs)) {
        m_errorText =
            QStringLiteral("screencastsim source did not start: %1").arg(m_source->errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Ends on the node line, after 10 seconds, or as soon as the source is no longer running;
    // m_nodeSeen tells the first case from the others.
    while (!m_nodeSeen && !deadline.hasExpired()) {
        if (!readSourceLines(kPollMs)) {
            break;
        }
    }
    if (!m_nodeSeen) {
        m_errorText =
            QStringLiteral("the video source published no node (is the wayland host up?)");
        return false;
    }
    // Without a portal the source alone counts as a successful start.
    return m_options.portal == PortalMode::absent || startPortal();
}

bool ScreenCastHost::startPortal() {
    // A portal that is still running is ended first, so calling this again restarts it with the
    // current node id.
    stopPortal();
    m_portal = std::make_unique<QProcess>();
    m_portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("portal"),
                          QStringLiteral("--node"),
                          QString::number(m_nodeId),
                          QStringLiteral("--response"),
                          QString::number(startResponseOf(m_options.portal)),
                          QStringLiteral("--size"),
                          QStringLiteral("%1x%2").arg(m_options.width).arg(m_options.height),
                          QStringLiteral("--delay"),
                          QString::number(m_options.responseDelayMs),
                          QStringLiteral("--record"),
                          m_folder.filePath(QStringLiteral("portal-calls.jsonl"))};
    arguments += m_options.extraPortalArguments;
    m_portal->start(programPath(), arguments);
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Output is collected across reads because the ready line may arrive in pieces.
    QByteArray output;
    while (!output.contains(sim::kReadyLine) && !deadline.hasExpired() &&
           m_portal->state() != QProcess::NotRunning) {
        m_portal->waitForReadyRead(kPollMs);
        output += m_portal->readAllStandardOutput();
    }
    if (!output.contains(sim::kReadyLine)) {
        m_errorText = QStringLiteral("the portal stand-in did not start");
        return false;
    }
    return true;
}

void ScreenCastHost::stopPortal() {
    endProcess(m_portal, {});
}

void ScreenCastHost::stopSource() {
    endProcess(m_source, {});
}

// Waits up to waitMs for output and handles every complete line received so far. False means that
// the source is missing or has ended, which the polling loops take as a reason to give up; a wait
// that brought no output still returns true.
bool ScreenCastHost::readSourceLines(int waitMs) {
    if (!m_source || m_source->state() == QProcess::NotRunning) {
        return false;
    }
    m_source->waitForReadyRead(waitMs);
    m_sourceOutput += m_source->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_sourceOutput.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_sourceOutput.left(end)).trimmed();
        // Only whole lines are taken out. If the buffer holds one full line and half of the next,
        // the half stays in m_sourceOutput until a later read completes it.
        m_sourceOutput.remove(0, end + 1);
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == QLatin1String(sim::kNodeLine)) {
            m_nodeId = words[1].toUInt();
            m_nodeSeen = true;
        } else if (words.size() == 2 && words[0] == QLatin1String(sim::kChangedLine)) {
            // The maximum keeps the number from going back, since change() treats every change up
            // to it as applied.
            m_appliedChanges = std::max(m_appliedChanges, words[1].toInt());
        } else if (words.size() == 3 && words[0] == QLatin1String(sim::kQueuedLine)) {
            m_queued[words[1].toInt()] = words[2].toLongLong();
        } else if (!words.isEmpty() && words[0] == QLatin1String(sim::kFormatLine)) {
            m_format = line;
        }
    }
    return true;
}

int ScreenCastHost::fill(const QColor& colour) {
    return change(QStringLiteral("fill %1\n").arg(rgbText(colour, u' ')));
}

int ScreenCastHost::rect(const QRect& area, const QColor& colour) {
    // The far corner is sent as left + width and top + height, one past the last pixel, whereas
    // QRect::right() and bottom() would give one less. An area at 10,20 of size 30x40 is sent as
    // "rect 10 20 40 60" and the colour.
    return change(QStringLiteral("rect %1 %2 %3 %4 %5\n")
                      .arg(area.left())
                      .arg(area.top())
                      .arg(area.left() + area.width())
                      .arg(area.top() + area.height())
                      .arg(rgbText(colour, u' ')));
}

int ScreenCastHost::resize(int width, int height, const QColor& colour) {
    return change(
        QStringLiteral("size %1 %2 %3\n").arg(width).arg(height).arg(rgbText(colour, u' ')));
}

// Unlike a picture change, this takes no sequence number and does not wait for an answer.
void ScreenCastHost::pause() {
    if (m_source) {
        m_source->write("pause\n");
    }
}

void ScreenCastHost::resume() {
    if (m_source) {
        m_source->write("resume\n");
    }
}

// Numbers the commands 1, 2, 3 and so on, and waits until the source reports that number or a
// higher one as applied. This depends on the source counting the same commands in the same order,
// so every picture command has to go through here. A number is used up even when the wait fails
// and 0 is returned.
int ScreenCastHost::change(const QString& command) {
    if (!m_source) {
        return 0;
    }
    m_source->write(command.toUtf8());
    const int sequence = ++m_changes;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (m_appliedChanges < sequence && !deadline.hasExpired()) {
        if (!readSourceLines(kPollMs)) {
            break;
        }
    }
    return m_appliedChanges >= sequence ? sequence : 0;
}

std::optional<qint64> ScreenCastHost::waitQueued(int sequence, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_queued.count(sequence) == 0 && !deadline.hasExpired()) {
        // The wait blocks this thread, so its events are run in each round; a consumer that relies
        // on this event loop could not make progress otherwise.
        QCoreApplication::processEvents();
        if (!readSourceLines(kPollMs)) {
            break;
        }
    }
    const auto queued = m_queued.find(sequence);
    return queued == m_queued.end() ? std::nullopt : std::optional<qint64>(queued->second);
}

std::optional<QString> ScreenCastHost::waitForFormat(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The stored line is never cleared: once one has been read, this returns the latest one read
    // at once, without looking for newer output.
    while (!m_format && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (!readSourceLines(kPollMs)) {
            break;
        }
    }
    return m_format;
}

bool ScreenCastHost::callControl(const QString& method, const QVariantList& arguments,
                                 QVariant* result) {
    // Opens the connection on the first call; later calls with the same name get the existing one
    // back.
    QDBusConnection connection = QDBusConnection::connectToBus(
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), m_connectionName);
    QDBusInterface control(QLatin1String(sim::kPortalService), QLatin1String(sim::kControlPath),
                           QLatin1String(sim::kControlInterface), connection);
    const QDBusMessage reply = control.callWithArgumentList(QDBus::Block, method, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_errorText = QStringLiteral("%1 failed: %2").arg(method, reply.errorMessage());
        return false;
    }
    // A reply without values leaves *result as the caller set it.
    if (result != nullptr && !reply.arguments().isEmpty()) {
        *result = reply.arguments().front();
    }
    return true;
}

bool ScreenCastHost::setResponse(unsigned response) {
    return callControl(QStringLiteral("SetResponse"), {response});
}

bool ScreenCastHost::setMethodResponse(const QString& method, unsigned response) {
    return callControl(QStringLiteral("SetMethodResponse"), {method, response});
}

bool ScreenCastHost::setNode(std::uint32_t nodeId) {
    return callControl(QStringLiteral("SetNode"), {static_cast<unsigned>(nodeId)});
}

bool ScreenCastHost::setResponseDelay(int delayMs) {
    // Qt picks the D-Bus type from the argument's C++ type, so the cast sends an unsigned integer
    // instead of a signed one. The delay must not be negative: -1 would go out as 4294967295.
    return callControl(QStringLiteral("SetResponseDelay"), {static_cast<unsigned>(delayMs)});
}

bool ScreenCastHost::setResponseFirst(bool first) {
    return callControl(QStringLiteral("SetResponseFirst"), {first});
}

bool ScreenCastHost::setRestoreTokens(bool give) {
    return callControl(QStringLiteral("SetRestoreTokens"), {give});
}

int ScreenCastHost::closeSessions() {
    QVariant closed;
    // 0 is a successful call that closed nothing; -1 is a failed one.
    return callControl(QStringLiteral("CloseSessions"), {}, &closed) ? closed.toInt() : -1;
}

bool ScreenCastHost::revokeTokens() {
    return callControl(QStringLiteral("RevokeTokens"), {});
}

// An empty list can mean either no sessions or a failed call.
QStringList ScreenCastHost::sessions() {
    QVariant paths;
    return callControl(QStringLiteral("Sessions"), {}, &paths) ? paths.toStringList()
                                                               : QStringList();
}

// Reads the whole record again on each call, one JSON object per line. A file that cannot be
// opened gives an empty list, and a line that does not parse, such as one only partly written, is
// left out.
std::vector<QJsonObject> ScreenCastHost::calls() const {
    std::vector<QJsonObject> calls;
    QFile record(m_folder.filePath(QStringLiteral("portal-calls.jsonl")));
    if (!record.open(QIODevice::ReadOnly)) {
        return calls;
    }
    while (!record.atEnd()) {
        const QJsonDocument line = QJsonDocument::fromJson(record.readLine());
        if (line.isObject()) {
            calls.push_back(line.object());
        }
    }
    return calls;
}

std::vector<QJsonObject> ScreenCastHost::callsOf(const QString& method) const {
    std::vector<QJsonObject> matching;
    for (const QJsonObject& call : calls()) {
        if (call.value(QStringLiteral("method")).toString() == method) {
            matching.push_back(call);
        }
    }
    return matching;
}

// Counts all recorded calls of the method, not just those made after this one began, so waiting
// for one more needs the earlier count plus 1. The count is checked before the deadline, so calls
// already recorded succeed even with a timeout of 0.
bool ScreenCastHost::waitForCalls(const QString& method, std::size_t count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (callsOf(method).size() < count) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        // processEvents() returns early when nothing is pending, so the sleep keeps the loop from
        // rereading the file without pause.
        QThread::msleep(kPollMs);
    }
    return true;
}

}  // namespace kelto::test
