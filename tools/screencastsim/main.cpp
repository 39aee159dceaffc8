// screencastsim: a simulated screen cast for Wayland tests.
//
//   screencastsim source [options]   a PipeWire video source, driven from stdin
//   screencastsim portal [options]   a ScreenCast portal stand-in on the session bus
//
// See --help, and tests/README.md for how the tests use both.

#include "PortalStandIn.h"
#include "ScreenCastNames.h"
#include "VideoSource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace kelto::screencastsim;

// Printed by main() when no subcommand is given or help is asked for without one. The options are
// not listed here, as each subcommand's parser describes its own. runSource() and runPortal()
// print their line names from constants, so a changed name has to be changed in this text too.
const char kUsage[] =
    "Usage: screencastsim source|portal [options]\n"
    "\n"
    "A simulated screen cast for Wayland tests.\n"
    "\n"
    "screencastsim source: a PipeWire video source node (media class Video/Source,\n"
    "a driver, shared-memory buffers) on the daemon that PIPEWIRE_REMOTE,\n"
    "PIPEWIRE_RUNTIME_DIR or XDG_RUNTIME_DIR name. It queues a frame only when\n"
    "the picture changes, at most at the consumer's maximum frame rate: a still\n"
    "picture sends nothing. Commands on standard input, one a line:\n"
    "  fill R G B                            the whole picture\n"
    "  rect LEFT TOP RIGHT BOTTOM R G B      pixels LEFT <= x < RIGHT, TOP <= y < BOTTOM\n"
    "  size W H R G B                        a new size of one colour (renegotiated)\n"
    "  pause | resume                        no frames, and the buffers go | frames again\n"
    "  quit                                  (so does the end of the input)\n"
    "Pictures and rectangles are as the user sees them; --transform stores them\n"
    "turned, --crop marks a part of the stored frame as the picture.\n"
    "It prints:\n"
    "  node N                                its node exists on the daemon\n"
    "  format NAME WxH stride S max-framerate N/D   a consumer's choice\n"
    "  changed SEQUENCE                      the picture holds change SEQUENCE\n"
    "                                        (1, 2, ... in command order)\n"
    "  queued SEQUENCE MS                    the first frame holding change SEQUENCE\n"
    "                                        was queued, MS on CLOCK_MONOTONIC\n"
    "\n"
    "screencastsim portal: owns org.freedesktop.portal.Desktop on the session bus\n"
    "(DBUS_SESSION_BUS_ADDRESS) and serves org.freedesktop.portal.ScreenCast on\n"
    "/org/freedesktop/portal/desktop, sharing one node. It prints \"ready\" once the\n"
    "name is owned. Tests steer it through org.kelto.test.ScreenCastControl on\n"
    "/org/kelto/test/ScreenCastControl:\n"
    "  SetResponse(u)                 Start's answer: 0 share, 1 cancelled, 2 failed\n"
    "  SetMethodResponse(s, u)        the answer of CreateSession, SelectSources or Start\n"
    "  SetNode(u)                     the node Start shares\n"
    "  SetResponseDelay(u)            milliseconds before every Response\n"
    "  SetResponseFirst(b)            every Response before its method's reply\n"
    "  SetRestoreTokens(b)            whether Start hands out restore tokens\n"
    "  CloseSessions() -> u           closes every session with Session.Closed\n"
    "  RevokeTokens()                 forgets every restore token\n"
    "  Sessions() -> as               the open sessions\n"
    "A token that a connection used once is refused on it (Response 2). It also\n"
    "serves org.freedesktop.host.portal.Registry (Register once, before any call).\n"
    "Every call it is asked is written to --record as one JSON object a line:\n"
    "  {\"method\":..., \"sender\":..., \"session_handle\":..., \"options\":{...}}\n"
    "\n"
    "Run \"screencastsim source --help\" or \"screencastsim portal --help\" for the options.\n";

// onSignal() writes to the second descriptor and a notifier watches the first. They are global
// because a signal handler gets no argument of ours.
int g_signalPipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions: write() is one, QCoreApplication::quit() is
// not. The byte's value means nothing, its arrival is the message. The result is kept in a
// variable because some C libraries warn when it is dropped.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

// Leaves through the event loop on SIGINT and SIGTERM, so everything is torn
// down in order.
bool quitOnSignals(QCoreApplication& app, std::unique_ptr<QSocketNotifier>& notifier) {
    // The sockets come before the handlers, which would otherwise write to descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        return false;
    }
    // The caller owns the notifier, since it has to live for as long as the event loop runs.
    notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // A signal that arrives before exec() is not lost: its byte waits in the socket until the loop
    // looks at it.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    return true;
}

// Splits "1920x1080" at x into 1920 and 1080. It wants exactly two integers but sets no range, so
// negative numbers pass and callers check what they need. With a wrong number of parts the targets
// stay untouched; with an unreadable part that target becomes 0 and the result is false.
bool parsePair(const QString& text, QChar separator, int* first, int* second) {
    const QStringList parts = text.split(separator);
    bool ok[2] = {};
    if (parts.size() != 2) {
        return false;
    }
    *first = parts[0].toInt(&ok[0]);
    *second = parts[1].toInt(&ok[1]);
    return ok[0] && ok[1];
}

// Serves both the comma-separated options and the words of a command, so it takes parts already
// split. Exactly three are needed.
std::optional<Rgb> parseRgb(const QStringList& parts) {
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // Checked before the narrowing below, which would turn 256 into 0.
        if (!ok || values[i] < 0 || values[i] > 255) {
            return std::nullopt;
        }
    }
    return Rgb{static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
               static_cast<std::uint8_t>(values[2])};
}

// The parser knows nothing of the subcommand, so its usage line has only "[options]" after the
// program name. The command is put in front of that: "screencastsim [options]" becomes
// "screencastsim source [options]".
QString usageOf(QCommandLineParser& parser, const QString& command) {
    return parser.helpText().replace(QStringLiteral("[options]"), command + " [options]");
}

// Returns 2 for bad options, 1 when the source cannot start or fails later, and 0 after help, quit
// or the end of the input. The arguments still begin with the program name, which the parser
// skips, but no longer hold the subcommand.
int runSource(QCoreApplication& app, const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A PipeWire video source whose picture comes from standard input."));
    parser.addHelpOption();
    // The default stands twice, in the help text and as the parser's value; change both together.
    // The same goes for the other options here that have a default.
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Picture size (default 1920x1080)."),
                                  QStringLiteral("WxH"), QStringLiteral("1920x1080"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("Pixel formats offered, the first preferred: BGRx, RGBx, xRGB, xBGR, BGRA, "
                       "RGBA, ARGB, ABGR, xRGB_210LE, xBGR_210LE, RGBx_102LE, BGRx_102LE, "
                       "ARGB_210LE, ABGR_210LE, RGBA_102LE, BGRA_102LE, comma-separated (default "
                       "BGRx)."),
        QStringLiteral("list"), QStringLiteral("BGRx"));
    const QCommandLineOption padding(
        QStringLiteral("padding"),
        QStringLiteral("Bytes after each row, so the stride is wider than the row (default 0)."),
        QStringLiteral("bytes"), QStringLiteral("0"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("Node name (default kelto-screencastsim)."),
                                  QStringLiteral("name"), QStringLiteral("kelto-screencastsim"));
    const QCommandLineOption fill(QStringLiteral("fill"),
                                  QStringLiteral("The first picture's colour (default 0,0,0)."),
                                  QStringLiteral("r,g,b"), QStringLiteral("0,0,0"));
    // No default value here or in the next two options: isSet() below tells an absent option from
    // one that was given.
    const QCommandLineOption transform(
        QStringLiteral("transform"),
        QStringLiteral("Store the picture turned and say so with SPA_META_VideoTransform: 0 none, "
                       "1-3 quarter turns counter-clockwise, 4-7 the same after a mirror."),
        QStringLiteral("n"));
    const QCommandLineOption crop(
        QStringLiteral("crop"),
        QStringLiteral("Mark this part of the stored frame as the picture (SPA_META_VideoCrop)."),
        QStringLiteral("x,y,w,h"));
    const QCommandLineOption badFrames(
        QStringLiteral("bad-frames"),
        QStringLiteral("Frames that cannot be read: short (a row missing from the chunk) or "
                       "narrow (a stride narrower than a row)."),
        QStringLiteral("kind"));
    parser.addOptions({size, format, padding, name, fill, transform, crop, badFrames});
    // parse() rather than process(), which would print and exit by itself. That leaves the exit
    // code 2 and the help text with the subcommand to this function, so the help option is looked
    // up by hand below.
    if (!parser.parse(arguments)) {
        err << "screencastsim: " << parser.errorText() << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usageOf(parser, QStringLiteral("source"));
        return 0;
    }
    VideoSourceOptions options;
    bool paddingOk = false;
    options.paddingBytes = parser.value(padding).toInt(&paddingOk);
    const std::optional<Rgb> firstColour = parseRgb(parser.value(fill).split(u','));
    // The order matters: parsePair() fills the width and height that the next conditions test.
    // Zero padding is fine, a zero side is not.
    if (!parsePair(parser.value(size), u'x', &options.width, &options.height) ||
        options.width <= 0 || options.height <= 0 || !paddingOk || options.paddingBytes < 0 ||
        !firstColour) {
        err << "screencastsim: bad --size, --padding or --fill" << Qt::endl;
        return 2;
    }
    options.firstColour = *firstColour;
    // The default BGRx has to go, or it would stay in front as the preferred format.
    options.formats.clear();
    // A split gives at least one part, so past this loop the list has at least one format, which
    // VideoSource needs for front(). Order is kept, as the first is the preferred one.
    for (const QString& formatName : parser.value(format).split(u',')) {
        // Trimmed, so that a quoted "BGRx, RGBx" works too.
        const std::optional<PixelFormat> pixelFormat = pixelFormatNamed(formatName.trimmed());
        if (!pixelFormat) {
            err << "screencastsim: unknown pixel format " << formatName << Qt::endl;
            return 2;
        }
        options.formats.push_back(*pixelFormat);
    }
    options.nodeName = parser.value(name);
    // Giving 0 differs from giving nothing: the picture is stored the same way, but the frames
    // then carry the transform metadata with value 0.
    if (parser.isSet(transform)) {
        bool ok = false;
        options.transform = parser.value(transform).toInt(&ok);
        if (!ok || *options.transform < 0 || *options.transform > 7) {
            err << "screencastsim: bad --transform" << Qt::endl;
            return 2;
        }
    }
    if (parser.isSet(crop)) {
        const QStringList parts = parser.value(crop).split(u',');
        std::array<int, 4> region{};
        bool ok = parts.size() == 4;
        // ok is part of the loop condition, so the first unreadable number ends it and is not
        // hidden by a good one after it. A wrong number of parts skips the loop, which keeps the
        // index within the list.
        for (int i = 0; ok && i < 4; ++i) {
            region[static_cast<std::size_t>(i)] = parts[i].toInt(&ok);
        }
        if (!ok || region[2] <= 0 || region[3] <= 0) {
            err << "screencastsim: bad --crop" << Qt::endl;
            return 2;
        }
        options.crop = region;
    }
    if (parser.isSet(badFrames)) {
        const QString kind = parser.value(badFrames);
        if (kind == QLatin1String("short")) {
            options.badFrames = BadFrames::shortChunk;
        } else if (kind == QLatin1String("narrow")) {
            options.badFrames = BadFrames::narrowStride;
        } else {
            err << "screencastsim: bad --bad-frames" << Qt::endl;
            return 2;
        }
    }

    // The connections below are made before start(), so no early signal is missed. The lambdas
    // refer to out and err, which are declared before the source and so outlive it.
    VideoSource source(options);
    QObject::connect(&source, &VideoSource::nodeReady, &app, [&out](std::uint32_t nodeId) {
        // Qt::endl flushes, which a test reading through a pipe depends on: the line would
        // otherwise wait in the buffer.
        out << kNodeLine << ' ' << nodeId << Qt::endl;
    });
    // Comes at every negotiation, so again after a resize. The size is the stored one: a 1920x1080
    // picture with transform 1 and no padding shows 1080x1920 and stride 4320.
    QObject::connect(
        &source, &VideoSource::formatNegotiated, &app, [&out](const NegotiatedFormat& negotiated) {
            out << kFormatLine << ' ' << nameOf(negotiated.format) << ' ' << negotiated.width << 'x'
                << negotiated.height << " stride " << negotiated.strideBytes << " max-framerate "
                << negotiated.maxFramerateNum << '/' << negotiated.maxFramerateDenom << Qt::endl;
        });
    QObject::connect(&source, &VideoSource::changeQueued, &app,
                     [&out](int sequence, std::int64_t atMs) {
                         out << kQueuedLine << ' ' << sequence << ' ' << atMs << Qt::endl;
                     });
    QObject::connect(&source, &VideoSource::failed, &app, [&err](const QString& reason) {
        err << "screencastsim: " << reason << Qt::endl;
        // Makes exec() return 1, which becomes the exit code of the program.
        QCoreApplication::exit(1);
    });
    if (!source.start()) {
        err << "screencastsim: " << source.errorText() << Qt::endl;
        return 1;
    }

    // Commands are read from the event loop, so they run in turn with the timers and no thread is
    // needed.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    // Captures the locals of runSource() by reference; they stay alive because that function sits
    // in exec() while this can be called.
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        // One read per activation is enough: it takes what is there without blocking, and input
        // left over activates the notifier again.
        char chunk[4096];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        // Zero is the end of the input and a negative count an error; both end the program the
        // same way.
        if (count <= 0) {
            QCoreApplication::quit();  // the driving test is gone
            return;
        }
        // A read can end in the middle of a line: "fill 255 0" waits here until " 0" and its
        // newline come. A last line without a newline is not run.
        pending.append(chunk, static_cast<int>(count));
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            // Removed before the command runs, so that the continue statements below go on with
            // the next line.
            pending.remove(0, end + 1);
            // Skipping empty parts lets words be separated by several spaces, and makes a blank
            // line an empty list.
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty()) {
                continue;
            }
            if (words[0] == QLatin1String("quit")) {
                QCoreApplication::quit();
                // Commands already read after quit are dropped.
                return;
            }
            if (words[0] == QLatin1String("pause") || words[0] == QLatin1String("resume")) {
                // Prints no line of its own, as pausing is not a change and takes no sequence
                // number.
                source.setPaused(words[0] == QLatin1String("pause"));
                continue;
            }
            // Six words: the command, two sides and three colour values. A bad value falls through
            // the tests below, which match other commands, to the error line.
            if (words[0] == QLatin1String("size") && words.size() == 6) {
                bool widthOk = false;
                bool heightOk = false;
                const int width = words[1].toInt(&widthOk);
                const int height = words[2].toInt(&heightOk);
                const std::optional<Rgb> colour = parseRgb(words.mid(3));
                if (widthOk && heightOk && width > 0 && height > 0 && colour) {
                    const int sequence = source.resize(width, height, *colour);
                    out << kChangedLine << ' ' << sequence << Qt::endl;
                    continue;
                }
            }
            if (words[0] == QLatin1String("fill")) {
                // The colour must be the whole rest of the line: with a fourth number parseRgb()
                // refuses it and the command is reported as bad.
                if (const std::optional<Rgb> colour = parseRgb(words.mid(1))) {
                    // Changed first: the change may queue a frame, whose line
                    // must not fall inside this one.
                    const int sequence = source.fill(*colour);
                    out << kChangedLine << ' ' << sequence << Qt::endl;
                    continue;
                }
            } else if (words[0] == QLatin1String("rect") && words.size() == 8) {
                int edges[4] = {};
                bool ok = true;
                for (int i = 0; i < 4; ++i) {
                    // toInt() sets ok anew on each call, hence the break: a later good number
                    // would otherwise hide a bad one.
                    edges[i] = words[i + 1].toInt(&ok);
                    if (!ok) {
                        break;
                    }
                }
                const std::optional<Rgb> colour = parseRgb(words.mid(5));
                if (ok && colour) {
                    // The edges need no range check, since the picture clips them: left -10 and
                    // right 20 paint x from 0 to 19. The call comes before the output for the same
                    // reason as in fill.
                    const int sequence =
                        source.paintRect(edges[0], edges[1], edges[2], edges[3], *colour);
                    out << kChangedLine << ' ' << sequence << Qt::endl;
                    continue;
                }
            }
            // Reached by each command that was not carried out, whether unknown or malformed. It
            // takes no sequence number, and reading goes on with the next line.
            err << "screencastsim: bad command: " << line << Qt::endl;
        }
    });
    // Until this call SIGINT and SIGTERM keep their default action and end the process at once.
    // Declared last, the notifier is also the first to be destroyed.
    std::unique_ptr<QSocketNotifier> signals;
    if (!quitOnSignals(app, signals)) {
        return 1;
    }
    // Returns 0 after quit() and 1 after the exit(1) of a failed source. The locals above are then
    // destroyed in reverse order, the source among them.
    return QCoreApplication::exec();
}

// Uses the exit codes of runSource(). It reads nothing from standard input: tests steer it over
// D-Bus and end it with a signal.
int runPortal(QCoreApplication& app, const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A stand-in for the desktop's ScreenCast portal on the session bus, steered by tests."));
    parser.addHelpOption();
    const QCommandLineOption node(QStringLiteral("node"),
                                  QStringLiteral("PipeWire node id that Start shares."),
                                  QStringLiteral("id"), QStringLiteral("0"));
    const QCommandLineOption response(
        QStringLiteral("response"),
        QStringLiteral("Start's answer: 0 share, 1 cancelled, 2 failed (default 0)."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Append every call as a JSON line to file."),
                                    QStringLiteral("file"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("The stream's size (default 1920x1080)."),
                                  QStringLiteral("WxH"), QStringLiteral("1920x1080"));
    const QCommandLineOption position(QStringLiteral("position"),
                                      QStringLiteral("The stream's position (default 0,0)."),
                                      QStringLiteral("x,y"), QStringLiteral("0,0"));
    const QCommandLineOption version(QStringLiteral("interface-version"),
                                     QStringLiteral("The version property (default 5)."),
                                     QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption sourceTypes(
        QStringLiteral("source-types"),
        QStringLiteral("AvailableSourceTypes: monitor 1, window 2 (default 3)."),
        QStringLiteral("mask"), QStringLiteral("3"));
    const QCommandLineOption cursorModes(
        QStringLiteral("cursor-modes"),
        QStringLiteral("AvailableCursorModes: hidden 1, embedded 2, metadata 4 (default 7)."),
        QStringLiteral("mask"), QStringLiteral("7"));
    const QCommandLineOption delay(
        QStringLiteral("delay"), QStringLiteral("Milliseconds before every Response (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption socket(
        QStringLiteral("pipewire-socket"),
        QStringLiteral("The socket OpenPipeWireRemote connects to (default: from the "
                       "environment, as libpipewire finds it)."),
        QStringLiteral("path"));
    const QCommandLineOption handleAsString(
        QStringLiteral("session-handle-string"),
        QStringLiteral("Send session_handle as a string (s) instead of an object path (o)."));
    const QCommandLineOption responseFirst(
        QStringLiteral("response-first"),
        QStringLiteral("Send each Response at once, before its method's reply (--delay unused)."));
    const QCommandLineOption noRestoreToken(
        QStringLiteral("no-restore-token"),
        QStringLiteral("Start hands out no restore token (it still takes the one it is given)."));
    const QCommandLineOption noRegistry(
        QStringLiteral("no-registry"),
        QStringLiteral("Serve no org.freedesktop.host.portal.Registry (portals before 1.19)."));
    // An option has to be in this list as well as declared above, or the parser rejects it as
    // unknown.
    parser.addOptions({node, response, record, size, position, version, sourceTypes, cursorModes,
                       delay, socket, handleAsString, responseFirst, noRestoreToken, noRegistry});
    if (!parser.parse(arguments)) {
        err << "screencastsim: " << parser.errorText() << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usageOf(parser, QStringLiteral("portal"));
        return 0;
    }
    PortalOptions options;
    // One flag for each of the six plain numbers, tested together below so that one message covers
    // them.
    bool ok[6] = {};
    // toUInt() fails on a negative number, so the unsigned options need no lower bound below. Only
    // the delay is read as a signed number and is compared with 0.
    options.nodeId = parser.value(node).toUInt(&ok[0]);
    options.startResponse = parser.value(response).toUInt(&ok[1]);
    options.version = parser.value(version).toUInt(&ok[2]);
    options.sourceTypes = parser.value(sourceTypes).toUInt(&ok[3]);
    options.cursorModes = parser.value(cursorModes).toUInt(&ok[4]);
    options.responseDelayMs = parser.value(delay).toInt(&ok[5]);
    // The flags are tested first; the two parsePair() calls then fill the size and position. A
    // position may be negative, as for a monitor left of or above the origin.
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5]) || options.startResponse > 2 ||
        options.responseDelayMs < 0 ||
        !parsePair(parser.value(size), u'x', &options.width, &options.height) ||
        !parsePair(parser.value(position), u',', &options.x, &options.y)) {
        err << "screencastsim: bad portal option" << Qt::endl;
        return 2;
    }
    options.recordPath = parser.value(record);
    options.pipewireSocket = parser.value(socket);
    options.sessionHandleAsString = parser.isSet(handleAsString);
    options.responseFirst = parser.isSet(responseFirst);
    options.noRestoreToken = parser.isSet(noRestoreToken);
    // The one switch that is inverted: the option turns the registry off, so it is served by
    // default.
    options.registry = !parser.isSet(noRegistry);

    PortalStandIn portal(QDBusConnection::sessionBus(), options);
    if (!portal.start()) {
        err << "screencastsim: " << portal.errorText() << Qt::endl;
        return 1;
    }
    // Printed only after start() has succeeded, so a test can wait for this line before its first
    // call.
    out << kReadyLine << Qt::endl;
    std::unique_ptr<QSocketNotifier> signals;
    if (!quitOnSignals(app, signals)) {
        return 1;
    }
    return QCoreApplication::exec();
}

}  // namespace

// The subcommand has to be the first argument: "screencastsim --size 800x600 source" gets the
// usage text and exit code 2.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("screencastsim"));
    QStringList arguments = QCoreApplication::arguments();
    // Without arguments the command stays empty, matches none of the names below and so ends in
    // the usage text.
    const QString command = arguments.size() > 1 ? arguments[1] : QString();
    if (command == QLatin1String("source") || command == QLatin1String("portal")) {
        // Taken out so that the parser does not see it as a positional argument: screencastsim,
        // source, --size, 800x600 becomes screencastsim, --size, 800x600. The program name stays
        // because the parser skips the first entry.
        arguments.removeAt(1);
        return command == QLatin1String("source") ? runSource(app, arguments)
                                                  : runPortal(app, arguments);
    }
    // Asked for, the text is the output and goes to stdout with code 0; otherwise it is an error
    // message, on stderr with code 2. Help after a subcommand does not get here, as that parser
    // answers it.
    const bool askedForHelp = command == QLatin1String("--help") || command == QLatin1String("-h");
    (askedForHelp ? QTextStream(stdout) : QTextStream(stderr)) << kUsage;
    return askedForHelp ? 0 : 2;
}
