#include "device/SerialPortConnection.h"

#include "device/DeviceFrameProtocol.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <utility>

namespace kelto {

SerialPortConnection::SerialPortConnection(ThreadContext& context, const QString& portName)
    : m_context(context), m_serialPort(SerialPort::forName(context, portName)) {}

SerialPortConnection::~SerialPortConnection() = default;

Expected<void> SerialPortConnection::open() {
    return m_serialPort->open();
}

void SerialPortConnection::startSender() {
    // On the beat of the device worker's 40 ms tick, right after it: a frame
    // the tick queues goes out in the same wake-up.
    m_sendTimer.start(m_context.service<SharedBeats>().of(kSendPeriodMs), m_serialPort.get(),
                      [this] { sendNext(); });
}

void SerialPortConnection::enqueueFrame(QByteArray bytes, bool isMustSend) {
    m_frameQueue.push_back(QueuedFrame{std::move(bytes), isMustSend});
    m_sendTimer.wake(GridTimer::MomentNow::due);
}

void SerialPortConnection::sendIdentify() {
    enqueueFrame(buildIdentifyFrame(), true);
}

std::optional<QueuedFrame> SerialPortConnection::takeNextFrame() {
    if (m_frameQueue.empty()) {
        return std::nullopt;
    }
    if (m_frameQueue.size() >= kCoalesceFromFrames && isColourFrame(m_frameQueue.front().bytes)) {
        const auto runEnd =
            std::find_if_not(m_frameQueue.begin(), m_frameQueue.end(),
                             [](const QueuedFrame& queued) { return isColourFrame(queued.bytes); });
        QueuedFrame newest = std::move(*std::prev(runEnd));
        m_frameQueue.erase(m_frameQueue.begin(), runEnd);
        return newest;
    }
    QueuedFrame head = std::move(m_frameQueue.front());
    m_frameQueue.pop_front();
    return head;
}

void SerialPortConnection::sendNext() {
    std::optional<QueuedFrame> next = takeNextFrame();
    if (!next) {
        // An idle port: the sender wakes nobody until the next frame is
        // queued, and then sends on its own 40 ms beat as if it had run all
        // along. A busy port never stops it.
        m_sendTimer.standStill();
        return;
    }
    m_serialPort->write(next->bytes, next->isMustSend);
}

void SerialPortConnection::drainAndClose(int timeoutMs) {
    m_sendTimer.cancel();
    while (std::optional<QueuedFrame> next = takeNextFrame()) {
        // Past the write gate: the last frames must not be dropped for it.
        m_serialPort->write(next->bytes, true);
    }
    m_serialPort->waitUntilWritten(timeoutMs);
    m_serialPort->close();
}

void SerialPortConnection::close() {
    m_sendTimer.cancel();
    m_serialPort->close();
}

}  // namespace kelto
