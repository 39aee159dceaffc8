#pragma once

// A lighting product on a pseudo-terminal, for tests and for trying Kelto
// without hardware.
//
// The simulator opens a pty and publishes the path of its device side
// (portPath(): a symbolic link of your choice, else /dev/pts/N). Open that
// path as a serial port and talk to it in the device frame protocol:
//   AA 55 <code> <length high> <length low> <payload> 0D 0A
// It reads frames with its own small reader, records each with a time stamp
// and answers:
//   identify (0x00)          the identification reply of its profile
//   as a wireless manager (type 10), for its sub-devices:
//   device list (0x04)       the bound sub-devices
//   scan (0x03)              the sub-devices not bound yet
//   query MAC (0x07)         the MAC of a known device index
//   change area (0x05)       binds and places the device: 0x05, or 0x08
//                            when index and MAC name no sub-device (or
//                            either answer on request)
//   unbind (0x06)            all or one; answers 0x06
//   LED number (0x0C)        stored on the sub-device, no answer
//   colour (0x01)            cut into its per-sub-device blocks, recorded
// Every other frame is only recorded.
//
// Faults on request: split the next reply across reads, join the next
// replies into one write, corrupt the next reply, stay silent, hold the port
// busy (opening it fails while the sub-device side stays usable for whoever
// has it open), stall (read nothing), unplug (the device path vanishes) and
// plug in again.
//
// Threads: the simulator lives on the thread that made it and reads through
// a QSocketNotifier on that thread's event loop; waitForFrames() also reads
// by itself, so a test on virtual time can wait for frames without an event
// loop of its own. Nothing runs on another thread, so tests stay
// deterministic. Time stamps come from the clock set with setClock
// (steady milliseconds by default), so a test on virtual time can put its
// own clock in.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace kelto::devsim {

using MacBytes = std::array<std::uint8_t, 6>;

// What an LED product says in its identification reply (values are the
// bytes sent; enumerations travel as indexes).
struct LedProductProfile {
    int typeId = 0;
    int direction = 0;  // light direction index (0 = all)
    int company = 0;    // brand variant index (0 = common)
    int ledKind = 1;    // LED kind index (1 = rgb)
    int redPercent = 100;
    int greenPercent = 100;
    int bluePercent = 100;
    int reversal = 0;  // 1 = reversed
    int leftBottomLightNum = 6;
    int rightBottomLightNum = 6;
    int rightLightNum = 6;
    int topLightNum = 12;
    int leftLightNum = 6;
};

struct SubDeviceProfile {
    int typeId = 14;
    int deviceIndex = 0;
    int areaIndex = 255;  // 255 = not placed
    int ledCount = 0;
    MacBytes mac{};
    bool bound = true;       // listed by the device list; unbound ones are found by a scan
    int batteryLevel = 100;  // percent, in the device list
};

struct WirelessManagerProfile {
    int company = 0;
    std::vector<SubDeviceProfile> subDevices;
};

// How a manager answers a change-area command.
enum class AreaChangeAnswer {
    byMatch,  // 0x05 when index and MAC name a sub-device, else 0x08
    confirm,  // always 0x05 (a named sub-device is placed)
    fail,     // always 0x08, nothing changes
};

using Rgb = std::array<std::uint8_t, 3>;

// One sub-device's part of a manager colour frame: its index, the LED count
// it announces and the colours written (fewer when the host ran out).
struct ColourBlock {
    int deviceIndex = -1;
    int ledCount = 0;
    std::vector<Rgb> colours;
};

struct WirelessColourFrame {
    std::int64_t atMs = 0;
    std::vector<ColourBlock> blocks;
    bool wellFormed = true;  // false: blocks and length disagree
};

// A manager colour frame (whole, header to trailer) cut into its blocks.
WirelessColourFrame readWirelessColourFrame(const QByteArray& frame, std::int64_t atMs);

struct ReceivedFrame {
    QByteArray bytes;
    int command = -1;
    bool wellFormed = true;  // false: the trailer was not 0D 0A
    std::int64_t atMs = 0;
};

// The line settings the pty's device side has now.
struct PortSettings {
    int baudRate = 0;  // 0 when not a known rate
    int dataBits = 0;
    bool parity = false;
    int stopBits = 0;
    bool hardwareFlowControl = false;
    bool softwareFlowControl = false;
};

class DeviceSimulator final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWirelessManagerType = 10;

    explicit DeviceSimulator(QObject* parent = nullptr);
    ~DeviceSimulator() override;

    // The device path is published as this symbolic link (replaced when it
    // exists); empty: no link, portPath() is the pty's own path.
    void setLinkPath(const QString& linkPath) { m_linkPath = linkPath; }

    // Opens a new pty; false (and errorText()) when that fails.
    bool plug();
    // Closes the pty and removes the link: the device path vanishes.
    void unplug();
    bool isPlugged() const { return m_master >= 0; }
    QString portPath() const;
    QString ptyPath() const { return m_ptyPath; }
    const QString& errorText() const { return m_errorText; }

    void setLedProduct(const LedProductProfile& profile);
    void setWirelessManager(const WirelessManagerProfile& profile);
    const WirelessManagerProfile& wirelessManager() const { return m_manager; }
    bool isWirelessManager() const { return m_isManager; }
    void setAreaChangeAnswer(AreaChangeAnswer answer) { m_areaChangeAnswer = answer; }
    // As a manager: every colour frame cut into blocks, and the blocks of one
    // sub-device in order of arrival.
    const std::vector<WirelessColourFrame>& colourFrames() const { return m_colourFrames; }
    std::vector<ColourBlock> colourBlocksOf(int deviceIndex) const;
    // Answers identify with these bytes (a whole frame) instead of the profile's.
    void setIdentificationReply(const QByteArray& frame) { m_identificationOverride = frame; }

    void setClock(std::function<std::int64_t()> nowMs) { m_nowMs = std::move(nowMs); }

    // Faults, each for the replies that follow.
    void setSilent(bool silent) { m_silent = silent; }
    // The next reply goes out as its first firstBytes now and the rest with
    // releasePending().
    void splitNextReply(int firstBytes);
    // The next count replies are held and go out in one write with the last.
    void joinNextReplies(int count);
    // The next reply ends 0D 0B instead of 0D 0A.
    void corruptNextReply() { m_corruptNext = true; }
    // Writes what a split or join holds back.
    void releasePending();
    // While busy, opening the device path fails (an open one stays usable).
    void setBusy(bool busy);
    // While stalled the simulator reads nothing, like a device that takes no
    // data: the host's writes back up in the line.
    void setStalled(bool stalled);

    // Raw bytes to whoever has the port open.
    void sendRaw(const QByteArray& bytes);

    const std::vector<ReceivedFrame>& frames() const { return m_frames; }
    std::vector<ReceivedFrame> framesWithCommand(int command) const;
    void clearFrames() {
        m_frames.clear();
        m_colourFrames.clear();
    }
    // Bytes that did not start a frame and were skipped.
    std::size_t skippedBytes() const { return m_skippedBytes; }
    // Reads and answers until at least count frames are recorded, or the
    // real-time timeout passes (false).
    bool waitForFrames(std::size_t count, int timeoutMs = 3000);

    PortSettings portSettings() const;

Q_SIGNALS:
    // Every frame as it is recorded (before it is answered).
    void frameReceived(const QByteArray& bytes, qint64 atMs);

private:
    void readAvailable();
    void handleFrame(const ReceivedFrame& received);
    void recordColourFrame(const ReceivedFrame& received);
    void reply(int command, const std::vector<std::uint8_t>& payload);
    void writeOut(const QByteArray& bytes);
    QByteArray identificationReply() const;
    SubDeviceProfile* findSubDevice(int deviceIndex);
    void closePty();

    QString m_linkPath;
    QString m_ptyPath;
    QString m_errorText;
    int m_master = -1;
    int m_heldDevice = -1;  // keeps the pty from hanging up while nobody has it open
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_inBuffer;

    bool m_isManager = false;
    LedProductProfile m_product;
    WirelessManagerProfile m_manager;
    QByteArray m_identificationOverride;
    AreaChangeAnswer m_areaChangeAnswer = AreaChangeAnswer::byMatch;
    std::vector<WirelessColourFrame> m_colourFrames;

    std::function<std::int64_t()> m_nowMs;
    std::vector<ReceivedFrame> m_frames;
    std::size_t m_skippedBytes = 0;

    bool m_silent = false;
    bool m_stalled = false;
    int m_splitNextAt = 0;
    int m_joinRemaining = 0;
    bool m_corruptNext = false;
    QByteArray m_pending;
};

}  // namespace kelto::devsim
