/*
 * Plays a serial device on a pseudo-terminal, so that a host program can open a port path and talk
 * to either an LED product or a wireless manager with sub-devices. Incoming bytes reach
 * readAvailable() from the socket notifier or from waitForFrames(); it cuts them into frames, and
 * handleFrame() records each one and picks an answer. Answers built from the current profile go
 * through writeOut(), which can corrupt, join or split them, and end in sendRaw(). No bytes move
 * until plug() has succeeded, and unplug() drops held output but keeps the recorded frames.
 */
#include "DeviceSimulator.h"

#include "SimFrames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kelto::devsim {

namespace {

// Monotonic, so a change of the wall clock cannot reorder or stretch the times stamped on frames.
std::int64_t steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int baudOf(speed_t speed) {
    switch (speed) {
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        case B230400:
            return 230400;
        case B460800:
            return 460800;
        case B921600:
            return 921600;
        default:
            // A rate outside this list reads as 0, not as the nearest known one.
            return 0;
    }
}

int dataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        // CSIZE masks a two-bit field, so the only value left here is CS8.
        default:
            return 8;
    }
}

void appendBytes(std::vector<std::uint8_t>& payload, std::initializer_list<int> values) {
    for (int value : values) {
        payload.push_back(static_cast<std::uint8_t>(value));
    }
}

void appendMac(std::vector<std::uint8_t>& payload, const MacBytes& mac) {
    for (std::uint8_t byte : mac) {
        payload.push_back(byte);
    }
}

}  // namespace

DeviceSimulator::DeviceSimulator(QObject* parent) : QObject(parent), m_nowMs(steadyNowMs) {}

DeviceSimulator::~DeviceSimulator() {
    unplug();
}

// Idempotent: a second call keeps the open terminal and its path. Each failure path closes what
// was opened so far and leaves its reason in m_errorText.
bool DeviceSimulator::plug() {
    if (isPlugged()) {
        return true;
    }
    m_errorText.clear();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        m_errorText = QStringLiteral("cannot open a pseudo-terminal: ") +
                      QString::fromLocal8Bit(std::strerror(errno));
        if (master >= 0) {
            ::close(master);
        }
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        m_errorText = QStringLiteral("cannot name the pseudo-terminal");
        ::close(master);
        return false;
    }
    // The simulator keeps its own handle on the device side. Without one, reads on the master fail
    // with EIO on Linux once the host closes the port, and portSettings() would have nothing to
    // query.
    const int held = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (held < 0) {
        m_errorText = QStringLiteral("cannot open ") + QString::fromLocal8Bit(name);
        ::close(master);
        return false;
    }
    // Raw bytes both ways until the port's user sets its own line settings.
    termios settings{};
    ::tcgetattr(held, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(held, TCSANOW, &settings);

    m_master = master;
    m_heldDevice = held;
    m_ptyPath = QString::fromLocal8Bit(name);
    // A partial frame left from an earlier connection must not be glued to the first bytes of this
    // one.
    m_inBuffer.clear();
    if (!m_linkPath.isEmpty()) {
        // Creating a link fails if the name already exists, so a leftover from an earlier run has
        // to go first.
        QFile::remove(m_linkPath);
        if (!QFile::link(m_ptyPath, m_linkPath)) {
            m_errorText = QStringLiteral("cannot link ") + m_linkPath;
            closePty();
            return false;
        }
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    // A stall set before plugging still holds for the new notifier.
    m_notifier->setEnabled(!m_stalled);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readAvailable(); });
    return true;
}

void DeviceSimulator::unplug() {
    if (!isPlugged()) {
        return;
    }
    if (!m_linkPath.isEmpty()) {
        QFile::remove(m_linkPath);
    }
    closePty();
}

void DeviceSimulator::closePty() {
    // The notifier goes before the descriptor it watches; otherwise it would poll a closed number,
    // or one already reused for another file.
    m_notifier.reset();
    if (m_heldDevice >= 0) {
        ::close(m_heldDevice);
        m_heldDevice = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    // Held replies belong to the connection that asked for them and must not surface after the
    // next plug().
    m_pending.clear();
}

QString DeviceSimulator::portPath() const {
    return m_linkPath.isEmpty() ? m_ptyPath : m_linkPath;
}

// With this profile only the identify command is answered; other frames are recorded and nothing
// more.
void DeviceSimulator::setLedProduct(const LedProductProfile& profile) {
    m_product = profile;
    m_isManager = false;
}

void DeviceSimulator::setWirelessManager(const WirelessManagerProfile& profile) {
    m_manager = profile;
    m_isManager = true;
}

void DeviceSimulator::splitNextReply(int firstBytes) {
    // Zero means "no split" in writeOut(), so smaller requests are raised to one byte. A value
    // beyond the reply's length sends it whole and holds nothing back.
    m_splitNextAt = std::max(1, firstBytes);
}

// With a count of 3, the next two replies are held and the third sends all of them in one write.
void DeviceSimulator::joinNextReplies(int count) {
    m_joinRemaining = std::max(0, count);
}

// Handles that are already open keep working. The lock belongs to the current terminal, so a later
// plug() starts unlocked.
void DeviceSimulator::setBusy(bool busy) {
    if (!isPlugged()) {
        return;
    }
    // A locked pty refuses every new open of its device side, root included.
    int lock = busy ? 1 : 0;
    ::ioctl(m_master, TIOCSPTLCK, &lock);
}

void DeviceSimulator::setStalled(bool stalled) {
    m_stalled = stalled;
    if (m_notifier) {
        // Bytes that arrived during the stall wait in the terminal's buffer, and the notifier
        // fires for them once enabled again.
        m_notifier->setEnabled(!stalled);
    }
}

// Writes directly, past the corrupting, joining and splitting of writeOut().
void DeviceSimulator::sendRaw(const QByteArray& bytes) {
    if (!isPlugged()) {
        return;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + written,
                                  static_cast<std::size_t>(bytes.size() - written));
        if (n > 0) {
            written += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // A real error drops the rest of the bytes; a full buffer or an interrupted call falls
            // through to a wait of at most 50 ms and another try.
            return;
        } else {
            pollfd waitFor{m_master, POLLOUT, 0};
            ::poll(&waitFor, 1, 50);
        }
    }
}

void DeviceSimulator::releasePending() {
    const QByteArray pending = std::exchange(m_pending, {});
    // Ending the join as well lets later replies go out directly instead of being held again.
    m_joinRemaining = 0;
    sendRaw(pending);
}

std::vector<ReceivedFrame> DeviceSimulator::framesWithCommand(int command) const {
    std::vector<ReceivedFrame> matching;
    for (const ReceivedFrame& received : m_frames) {
        if (received.command == command) {
            matching.push_back(received);
        }
    }
    return matching;
}

// The count covers all frames recorded so far, not just new ones, so it returns true at once if
// enough are already there. While stalled, readAvailable() takes nothing and the wait runs into
// its deadline.
bool DeviceSimulator::waitForFrames(std::size_t count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_frames.size() < count) {
        if (deadline.hasExpired() || !isPlugged()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Handlers run by processEvents() may have unplugged the device, which leaves m_master at
        // -1.
        if (!isPlugged()) {
            return false;
        }
        pollfd waitFor{m_master, POLLIN, 0};
        if (::poll(&waitFor, 1, 5) > 0) {
            readAvailable();
        }
    }
    return true;
}

void DeviceSimulator::readAvailable() {
    if (!isPlugged() || m_stalled) {
        return;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        // The master is non-blocking, so an empty buffer ends the loop with EAGAIN rather than
        // hanging it.
        if (n <= 0) {
            break;
        }
        m_inBuffer.append(buffer, n);
    }
    SimFrameReader reader(m_inBuffer);
    while (std::optional<SimFrame> next = reader.next()) {
        handleFrame(ReceivedFrame{next->bytes, next->command, next->wellFormed, m_nowMs()});
    }
    m_skippedBytes += reader.skippedBytes();
    // Only consumed bytes are cut off; an incomplete frame at the end stays until the next read
    // completes it.
    m_inBuffer.remove(0, reader.consumed());
}

void DeviceSimulator::handleFrame(const ReceivedFrame& received) {
    // Recording and signalling come before the checks below, so malformed frames and those met
    // with silence are still visible to the user of the simulator.
    m_frames.push_back(received);
    Q_EMIT frameReceived(received.bytes, received.atMs);
    if (!received.wellFormed || m_silent) {
        return;
    }
    const QByteArray& f = received.bytes;
    // Payload starts at byte 5. Reading past the end gives 0, so a short frame cannot cause an
    // out-of-range access.
    const auto byteAt = [&f](int i) -> std::uint8_t {
        return i < f.size() ? static_cast<std::uint8_t>(f[i]) : 0;
    };
    const auto macAt = [&](int offset) {
        MacBytes mac{};
        for (int i = 0; i < 6; ++i) {
            mac[static_cast<std::size_t>(i)] = byteAt(offset + i);
        }
        return mac;
    };
    if (received.command == sim::kIdentify) {
        QByteArray answer = identificationReply();
        if (!answer.isEmpty()) {
            writeOut(answer);
        }
        return;
    }
    if (!m_isManager) {
        return;
    }
    auto& devices = m_manager.subDevices;
    switch (received.command) {
        case sim::kQueryDeviceList: {
            // Byte 0 counts the bound devices, with six bytes for each: two of them give 1 + 2 * 6
            // = 13 bytes.
            std::vector<std::uint8_t> payload{0};
            for (const SubDeviceProfile& d : devices) {
                if (d.bound) {
                    ++payload[0];
                    appendBytes(payload,
                                {d.typeId, d.deviceIndex, d.areaIndex, 0, d.batteryLevel, 0});
                }
            }
            reply(sim::kQueryDeviceList, payload);
            break;
        }
        case sim::kScan: {
            // Here the count sits in byte 1, and each unbound device adds eight bytes: type, index
            // and a six-byte MAC.
            std::vector<std::uint8_t> payload{0, 0};
            for (const SubDeviceProfile& d : devices) {
                if (!d.bound) {
                    ++payload[1];
                    appendBytes(payload, {d.typeId, d.deviceIndex});
                    appendMac(payload, d.mac);
                }
            }
            reply(sim::kScan, payload);
            break;
        }
        case sim::kQueryMac: {
            // An unknown index gets no reply at all.
            if (const SubDeviceProfile* d = findSubDevice(byteAt(5))) {
                std::vector<std::uint8_t> payload;
                appendBytes(payload, {d->deviceIndex});
                appendMac(payload, d->mac);
                reply(sim::kQueryMac, payload);
            }
            break;
        }
        case sim::kChangeArea: {
            SubDeviceProfile* d = findSubDevice(byteAt(5));
            const bool named = d != nullptr && d->mac == macAt(7);
            // The configured answer and the actual change are separate: confirm reports success
            // even for an unknown device or a wrong MAC, but the profile changes only when index
            // and MAC both match. A setting other than confirm or byMatch reports failure and
            // changes nothing.
            const bool done = m_areaChangeAnswer == AreaChangeAnswer::confirm ||
                              (m_areaChangeAnswer == AreaChangeAnswer::byMatch && named);
            if (done && named) {
                d->areaIndex = byteAt(6);
                d->bound = true;
            }
            reply(done ? sim::kChangeArea : sim::kAreaChangeFailed, {});
            break;
        }
        case sim::kColour:
            recordColourFrame(received);
            break;
        case sim::kUnbind: {
            // 0x01 unbinds all sub-devices; any other value unbinds just the one whose index is in
            // byte 6, and only if the MAC from byte 7 agrees.
            if (byteAt(5) == 0x01) {
                for (SubDeviceProfile& d : devices) {
                    d.bound = false;
                    d.areaIndex = 255;
                }
            } else if (SubDeviceProfile* d = findSubDevice(byteAt(6)); d && d->mac == macAt(7)) {
                d->bound = false;
                d->areaIndex = 255;
            }
            // The reply echoes the mode byte whether or not a device matched.
            reply(sim::kUnbind, {byteAt(5)});
            break;
        }
        case sim::kLedNumber: {
            // Updates the profile silently; the host gets no reply to this command.
            if (SubDeviceProfile* d = findSubDevice(byteAt(5))) {
                d->ledCount = byteAt(6);
            }
            break;
        }
        default:
            break;
    }
}

// Blocks: index, LED count, then R, G, B per LED. Only a block whose host ran
// out of colours is short, and every later block is then a bare header, so
// the colours written follow from the bytes left.
WirelessColourFrame readWirelessColourFrame(const QByteArray& f, std::int64_t atMs) {
    WirelessColourFrame frame;
    frame.atMs = atMs;
    // Five header bytes, the block count and a two-byte trailer make 8, the least that the
    // unchecked byteAt() below can read.
    if (f.size() < 8) {
        frame.wellFormed = false;
        return frame;
    }
    const auto byteAt = [&f](int i) { return static_cast<std::uint8_t>(f[i]); };
    // Never past the trailer, whatever the length field says.
    const int declaredEnd = 5 + (byteAt(3) << 8 | byteAt(4));
    const int payloadEnd = std::min(declaredEnd, static_cast<int>(f.size()) - 2);
    frame.wellFormed = declaredEnd == payloadEnd;
    const int count = byteAt(5);
    int at = 6;
    for (int k = 0; k < count; ++k) {
        if (at + 2 > payloadEnd) {
            frame.wellFormed = false;
            break;
        }
        ColourBlock block;
        block.deviceIndex = byteAt(at);
        block.ledCount = byteAt(at + 1);
        at += 2;
        // Two bytes for each later block are set aside before dividing the rest into colours. With
        // two blocks, the end at 16 and this block's colours starting at 8, (16 - 8 - 2) / 3 = 2
        // colours are read even if the header claims 3, and the second header is found at 14.
        const int headersLeft = 2 * (count - k - 1);
        const int written =
            std::min(block.ledCount, std::max(0, payloadEnd - at - headersLeft) / 3);
        for (int l = 0; l < written; ++l, at += 3) {
            block.colours.push_back(Rgb{byteAt(at), byteAt(at + 1), byteAt(at + 2)});
        }
        frame.blocks.push_back(std::move(block));
    }
    // Bytes left over after the last block, or a declared end before the first, also make the
    // frame malformed.
    if (at != payloadEnd) {
        frame.wellFormed = false;
    }
    return frame;
}

void DeviceSimulator::recordColourFrame(const ReceivedFrame& received) {
    m_colourFrames.push_back(readWirelessColourFrame(received.bytes, received.atMs));
}

// Blocks come in order of arrival, including those salvaged from malformed frames.
std::vector<ColourBlock> DeviceSimulator::colourBlocksOf(int deviceIndex) const {
    std::vector<ColourBlock> blocks;
    for (const WirelessColourFrame& frame : m_colourFrames) {
        for (const ColourBlock& block : frame.blocks) {
            if (block.deviceIndex == deviceIndex) {
                blocks.push_back(block);
            }
        }
    }
    return blocks;
}

// Finds bound and unbound devices alike, and the first wins if an index is repeated. The pointer
// leads into m_manager, so it must not be kept across setWirelessManager().
SubDeviceProfile* DeviceSimulator::findSubDevice(int deviceIndex) {
    for (SubDeviceProfile& d : m_manager.subDevices) {
        if (d.deviceIndex == deviceIndex) {
            return &d;
        }
    }
    return nullptr;
}

QByteArray DeviceSimulator::identificationReply() const {
    // The override goes out as given, without sim::encode(), so it need not be a valid frame.
    if (!m_identificationOverride.isEmpty()) {
        return m_identificationOverride;
    }
    if (m_isManager) {
        return sim::encode(sim::kIdentify,
                           {kWirelessManagerType, static_cast<std::uint8_t>(m_manager.company)});
    }
    const LedProductProfile& p = m_product;
    // The order here is the byte order on the wire. Each value is cut to its low eight bits, so
    // 300 would be sent as 44.
    const std::vector<int> fields{p.typeId,
                                  p.direction,
                                  p.company,
                                  p.ledKind,
                                  p.redPercent,
                                  p.greenPercent,
                                  p.bluePercent,
                                  p.reversal,
                                  p.leftBottomLightNum,
                                  p.rightBottomLightNum,
                                  p.rightLightNum,
                                  p.topLightNum,
                                  p.leftLightNum};
    std::vector<std::uint8_t> payload;
    for (int field : fields) {
        payload.push_back(static_cast<std::uint8_t>(field));
    }
    return sim::encode(sim::kIdentify, payload);
}

void DeviceSimulator::reply(int command, const std::vector<std::uint8_t>& payload) {
    writeOut(sim::encode(command, payload));
}

void DeviceSimulator::writeOut(const QByteArray& frameBytes) {
    QByteArray bytes = frameBytes;
    if (m_corruptNext && !bytes.isEmpty()) {
        // One-shot: the flag is spent on this reply even if joining or splitting then holds it
        // back.
        m_corruptNext = false;
        bytes[bytes.size() - 1] = static_cast<char>(0x0B);
    }
    // Joining is checked before splitting, so a requested split stays armed while replies are
    // being collected. A split's held rest already in m_pending goes out ahead of the joined
    // replies.
    if (m_joinRemaining > 0) {
        m_pending += bytes;
        if (--m_joinRemaining == 0) {
            sendRaw(std::exchange(m_pending, {}));
        }
        return;
    }
    if (!m_pending.isEmpty()) {
        m_pending += bytes;  // behind the held rest of a split reply
        return;
    }
    if (m_splitNextAt > 0) {
        const int at = std::min<int>(m_splitNextAt, static_cast<int>(bytes.size()));
        m_splitNextAt = 0;
        sendRaw(bytes.left(at));
        // Splitting a ten-byte reply at 3 sends three bytes now and holds seven until
        // releasePending() or a completed join sends them.
        m_pending += bytes.mid(at);
        return;
    }
    sendRaw(bytes);
}

PortSettings DeviceSimulator::portSettings() const {
    PortSettings result;
    termios settings{};
    // Both openings of the device side share one set of line settings, so the held handle shows
    // what the host configured. If they cannot be read, the default PortSettings is returned.
    if (m_heldDevice < 0 || ::tcgetattr(m_heldDevice, &settings) != 0) {
        return result;
    }
    result.baudRate = baudOf(::cfgetospeed(&settings));
    result.dataBits = dataBitsOf(settings.c_cflag);
    result.parity = (settings.c_cflag & PARENB) != 0;
    result.stopBits = (settings.c_cflag & CSTOPB) != 0 ? 2 : 1;
    result.hardwareFlowControl = (settings.c_cflag & CRTSCTS) != 0;
    // Either direction of XON/XOFF counts as software flow control.
    result.softwareFlowControl = (settings.c_iflag & (IXON | IXOFF)) != 0;
    return result;
}

}  // namespace kelto::devsim
