// devsim: a simulated lighting product on a pseudo-terminal.
//
//   devsim [--link PATH] [--raw] [LED product options | --manager [--sub ...]...]
//   devsim --decode [FILE]
//
// Prints the device path (and a KELTO_SERIAL_PORTS line to point Kelto at
// it), then logs every frame it receives until interrupted: one readable
// line per frame, or its bytes in hex with --raw. --decode turns a raw log
// (a file, else standard input) into the readable one.

#include "DeviceSimulator.h"
#include "FrameLog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using kelto::devsim::ColourLayout;
using kelto::devsim::DeviceSimulator;
using kelto::devsim::FrameLog;
using kelto::devsim::LedProductProfile;
using kelto::devsim::SubDeviceProfile;
using kelto::devsim::WirelessManagerProfile;

// Global because a signal handler receives no context: onSignal() writes to [1], and the notifier
// in main() watches [0].
int g_signalPipe[2] = {-1, -1};

// Does nothing but write(), which is async-signal-safe; calling into Qt from here would not be.
// The byte wakes the event loop, which then quits in normal context. A failed write can't be
// handled here, so its result is dropped.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

// Sets ok to true only when there are exactly the expected number of parts and each is an integer.
// The values come back either way, so the caller must check ok before indexing them.
std::vector<int> numbers(const QString& text, int expected, bool* ok) {
    std::vector<int> values;
    // Empty parts are kept: "1,,3" has three parts, and the empty one then fails toInt().
    const QStringList parts = text.split(u',');
    *ok = parts.size() == expected;
    for (const QString& part : parts) {
        bool partOk = false;
        values.push_back(part.trimmed().toInt(&partOk));
        *ok = *ok && partOk;
    }
    return values;
}

// TYPE:INDEX:AREA:LEDS:MAC[:unbound], MAC as six hex bytes joined by '-'.
bool parseSubDevice(const QString& text, SubDeviceProfile* device) {
    // "14:2:5:30:12-34-00-ff-07-09" gives type 14, index 2, area 5, 30 LEDs and the MAC, bound. On
    // failure the device may be partly filled, so the caller must not use it.
    const QStringList parts = text.split(u':');
    if (parts.size() < 5 || parts.size() > 6) {
        return false;
    }
    bool ok[4] = {};
    device->typeId = parts[0].toInt(&ok[0]);
    device->deviceIndex = parts[1].toInt(&ok[1]);
    device->areaIndex = parts[2].toInt(&ok[2]);
    device->ledCount = parts[3].toInt(&ok[3]);
    const QStringList mac = parts[4].split(u'-');
    // The MAC must have six parts before the loop below indexes them.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || mac.size() != 6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        bool byteOk = false;
        // Read in base 16 without a prefix, so "ff" is 255 and "09" is 9.
        device->mac[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(mac[i].toInt(&byteOk, 16));
        if (!byteOk) {
            return false;
        }
    }
    // With five fields the device is bound; a sixth changes that only when it is exactly
    // "unbound".
    device->bound = parts.size() == 5 || parts[5] != QStringLiteral("unbound");
    return true;
}

// Every line of a raw log, its frames made readable and other lines kept.
int decodeRawLog(const QString& path) {
    QFile in(path);
    // An empty path selects standard input, which is how main() passes on a missing file argument.
    const bool opened =
        path.isEmpty() ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly);
    if (!opened) {
        QTextStream(stderr) << "devsim: cannot read " << path << ": " << in.errorString()
                            << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // A raw log doesn't say which kind of product received it, so the layout is judged frame by
    // frame. One FrameLog serves the whole input, because repeats are recognised across lines.
    FrameLog log(ColourLayout::automatic);
    while (!in.atEnd()) {
        const QByteArray raw = in.readLine();
        const std::optional<QString> readable = log.decodeRawLine(raw);
        // Lines without a frame, such as the device path printed at the start, pass through.
        // trimmed() removes their line ending, so the '\n' added here doesn't double it.
        out << (readable ? *readable : QString::fromUtf8(raw).trimmed()) << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace

// Runs in a fixed order: parse the options, leave early for --decode, configure the simulator,
// plug it in, arm the signal handling, connect the log and enter the event loop. Bad option values
// return 2, runtime failures 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated lighting product on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Publish the device as this symbolic link."),
                                  QStringLiteral("path"));
    const QCommandLineOption type(QStringLiteral("type"),
                                  QStringLiteral("Product type id (default 0)."),
                                  QStringLiteral("id"), QStringLiteral("0"));
    const QCommandLineOption direction(QStringLiteral("direction"),
                                       QStringLiteral("Light direction index (default 0)."),
                                       QStringLiteral("index"), QStringLiteral("0"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Brand variant index (default 0)."),
                                     QStringLiteral("index"), QStringLiteral("0"));
    const QCommandLineOption ledKind(QStringLiteral("led-kind"),
                                     QStringLiteral("LED kind index (default 1)."),
                                     QStringLiteral("index"), QStringLiteral("1"));
    const QCommandLineOption rates(
        QStringLiteral("rates"),
        QStringLiteral("Red, green and blue rates in percent (default 100,100,100)."),
        QStringLiteral("r,g,b"), QStringLiteral("100,100,100"));
    // The order of these five numbers is fixed by the indexes used when the profile is filled
    // below.
    const QCommandLineOption counts(
        QStringLiteral("counts"),
        QStringLiteral("LEDs left-bottom, right-bottom, right, top, left (default 6,6,6,12,6)."),
        QStringLiteral("lb,rb,r,t,l"), QStringLiteral("6,6,6,12,6"));
    const QCommandLineOption reversed(QStringLiteral("reversed"),
                                      QStringLiteral("Report a reversed strip."));
    const QCommandLineOption manager(QStringLiteral("manager"),
                                     QStringLiteral("Be a wireless manager (type 10)."));
    // May be given several times; values() returns the specs in command-line order, and each
    // becomes one sub-device.
    const QCommandLineOption sub(
        QStringLiteral("sub"),
        QStringLiteral("A sub-device of the manager: TYPE:INDEX:AREA:LEDS:MAC[:unbound] (MAC as "
                       "12-34-00-ff-07-09)."),
        QStringLiteral("spec"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Do not log received frames."));
    const QCommandLineOption raw(QStringLiteral("raw"),
                                 QStringLiteral("Log each frame as its bytes in hex."));
    const QCommandLineOption decode(
        QStringLiteral("decode"),
        QStringLiteral("Print a raw log (the file argument, else standard input) as the readable "
                       "one and exit."));
    parser.addOptions({link, type, direction, company, ledKind, rates, counts, reversed, manager,
                       sub, quiet, raw, decode});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("With --decode: the raw log to read."),
                                 QStringLiteral("[file]"));
    // Ends the process itself for --help and for unknown options, so the code below sees only
    // options that parsed.
    parser.process(app);
    // Handled before the simulator exists, so decoding opens no pty and creates no link.
    if (parser.isSet(decode)) {
        const QStringList files = parser.positionalArguments();
        return decodeRawLog(files.isEmpty() ? QString() : files.front());
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    DeviceSimulator simulator;
    // Without --link the value is empty, and the simulator then publishes the pty's own path.
    simulator.setLinkPath(parser.value(link));
    // Times in the log count from the simulator's start.
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The clock refers to sinceStart, which therefore has to be started first and to stay alive
    // while frames are being read.
    simulator.setClock([&sinceStart] { return sinceStart.elapsed(); });
    // A manager takes only --company and --sub; the type, direction, LED kind, rates, counts and
    // reversal options are read in the other branch alone.
    if (parser.isSet(manager)) {
        WirelessManagerProfile profile;
        profile.company = parser.value(company).toInt();
        for (const QString& text : parser.values(sub)) {
            SubDeviceProfile device;
            if (!parseSubDevice(text, &device)) {
                err << "devsim: bad --sub " << text << Qt::endl;
                return 2;
            }
            profile.subDevices.push_back(device);
        }
        simulator.setWirelessManager(profile);
    } else {
        bool ratesOk = false;
        bool countsOk = false;
        // Defaults pass through the same parser: without --rates the text is "100,100,100", which
        // gives three numbers and leaves ratesOk true.
        const std::vector<int> rgb = numbers(parser.value(rates), 3, &ratesOk);
        const std::vector<int> leds = numbers(parser.value(counts), 5, &countsOk);
        // Has to precede the indexing below, since a list such as "100,100" would make rgb[2] read
        // past the end.
        if (!ratesOk || !countsOk) {
            err << "devsim: --rates takes three numbers and --counts five" << Qt::endl;
            return 2;
        }
        LedProductProfile profile;
        profile.typeId = parser.value(type).toInt();
        profile.direction = parser.value(direction).toInt();
        profile.company = parser.value(company).toInt();
        profile.ledKind = parser.value(ledKind).toInt();
        profile.redPercent = rgb[0];
        profile.greenPercent = rgb[1];
        profile.bluePercent = rgb[2];
        profile.reversal = parser.isSet(reversed) ? 1 : 0;
        // With the default "6,6,6,12,6", the 12 at index 3 goes to the top edge and each other
        // edge gets 6.
        profile.leftBottomLightNum = leds[0];
        profile.rightBottomLightNum = leds[1];
        profile.rightLightNum = leds[2];
        profile.topLightNum = leds[3];
        profile.leftLightNum = leds[4];
        simulator.setLedProduct(profile);
    }
    // Comes after the profile is set, so the device path doesn't appear before the simulator knows
    // what to answer.
    if (!simulator.plug()) {
        err << "devsim: " << simulator.errorText() << Qt::endl;
        return 1;
    }
    out << "devsim: " << simulator.portPath() << Qt::endl;
    // Qt::endl flushes, so a script reading this through a pipe gets the path at once, not when a
    // buffer fills.
    out << "KELTO_SERIAL_PORTS=" << simulator.portPath() << Qt::endl;

    // Leave through the event loop on a signal, so the link is removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        return 1;
    }
    // Watches the reading end from the event loop, so quit() runs as ordinary code even though the
    // signal may arrive at any moment.
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // Installed only once the socket pair exists; before that, onSignal() would write to
    // descriptor -1. Until this point a signal has its default effect and ends the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // The mode is known here, so the layout is set outright and needn't be guessed from byte 5.
    FrameLog log(parser.isSet(manager) ? ColourLayout::wirelessManager : ColourLayout::wired);
    const bool logging = !parser.isSet(quiet);
    // --quiet wins over --raw: with both given, neither branch connects and nothing is logged.
    if (logging && parser.isSet(raw)) {
        QObject::connect(&simulator, &DeviceSimulator::frameReceived, &app,
                         [&out](const QByteArray& bytes, qint64 atMs) {
                             // The time, a space and spaced hex pairs are the form
                             // FrameLog::decodeRawLine() reads back, so a change here needs the
                             // same change there.
                             out << atMs << ' ' << bytes.toHex(' ').toUpper() << Qt::endl;
                         });
    } else if (logging) {
        // Both lambdas hold references to locals of main(), which remain valid because frames are
        // delivered while exec() below is running.
        QObject::connect(&simulator, &DeviceSimulator::frameReceived, &app,
                         [&out, &log](const QByteArray& bytes, qint64 atMs) {
                             out << log.line(bytes, atMs) << Qt::endl;
                         });
    }
    // Returns after quit(), and leaving main() then destroys the simulator along with the other
    // locals.
    return QCoreApplication::exec();
}
