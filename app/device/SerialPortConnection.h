#pragma once

#include "device/SerialPort.h"
#include "runtime/GridTimer.h"
#include "runtime/Pacing.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace kelto {

struct QueuedFrame {
    QByteArray bytes;
    bool isMustSend = false;  // passes the port's write gate at any time
};

// One open port's outgoing frames: a queue without bound and a sender that
// writes at most one frame every 40 ms. When colour frames pile up the
// sender skips the stale ones, so the lights follow the newest colours
// instead of lagging behind.
class SerialPortConnection {
public:
    static constexpr int kSendPeriodMs = pacing::kPortSendPeriodMs;
    // From this many queued frames on, a leading run of colour frames is
    // cut down to its newest.
    static constexpr std::size_t kCoalesceFromFrames = 6;

    SerialPortConnection(ThreadContext& context, const QString& portName);
    SerialPortConnection(const SerialPortConnection&) = delete;
    SerialPortConnection& operator=(const SerialPortConnection&) = delete;
    ~SerialPortConnection();

    SerialPort& serialPort() { return *m_serialPort; }
    const SerialPort& serialPort() const { return *m_serialPort; }
    const std::deque<QueuedFrame>& frameQueue() const { return m_frameQueue; }
    // Started and not closed (an empty queue lets the sender stand still).
    bool isSending() const { return m_sendTimer.isStarted(); }

    // Errors of SerialPort::open pass through.
    Expected<void> open();
    void startSender();
    void enqueueFrame(QByteArray bytes, bool isMustSend);
    void sendIdentify();
    std::optional<QueuedFrame> takeNextFrame();
    // One sender tick: writes the next frame; a frame the port's gate drops
    // is not tried again.
    void sendNext();
    // Stops the sender for good and closes the port; queued frames stay unsent.
    void close();
    // The end of the program: writes what is still queued at once (stale
    // colour frames skipped as by the sender), waits for the bytes to leave
    // the port, at most timeoutMs, then closes it.
    void drainAndClose(int timeoutMs);

private:
    ThreadContext& m_context;
    std::shared_ptr<SerialPort> m_serialPort;
    std::deque<QueuedFrame> m_frameQueue;
    GridTimer m_sendTimer;
};

}  // namespace kelto
