#include "device/SerialPort.h"

#include "platform/serialports/SerialDeviceAccess.h"
#include "platform/serialports/SerialDeviceWrite.h"
#include "platform/serialports/SerialPortLister.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <utility>

namespace kelto {

std::shared_ptr<SerialPort> SerialPort::forName(ThreadContext& context, const QString& portName) {
    return context.service<SerialPortCache>().port(portName);
}

std::shared_ptr<SerialPort> SerialPortCache::port(const QString& portName) {
    auto& slot = m_ports[portName];
    if (!slot) {
        slot = std::make_shared<SerialPort>(m_context, portName);
    }
    return slot;
}

SerialPort::SerialPort(ThreadContext& context, const QString& portName)
    : m_context(context),
      m_clock(context.clock()),
      m_portName(portName),
      m_devicePath(devicePathForPortName(portName)),
      m_onData([](const QByteArray&) {}),
      m_onBeforeRead([] {}) {
    m_port.setPortName(m_devicePath);
}

SerialPort::~SerialPort() {
    close();
}

Expected<void> SerialPort::open() {
    if (m_isOpened) {
        return Error{QStringLiteral("Port has been opened")};
    }
    const auto openFailed = [](QSerialPort::SerialPortError code) {
        return Error{QStringLiteral("Open port failed, error is ") +
                     QString::number(static_cast<int>(code))};
    };
    // The open itself reports a missing permission and a device held by
    // another program alike; only the first needs the user to act.
    m_lastAccessDenial.reset();
    if (const auto denied = m_context.require<SerialDeviceAccess>().deniedAccess(m_devicePath)) {
        m_lastOpenFailureCause =
            QStringLiteral("permission denied on %1, which belongs to group %2")
                .arg(m_devicePath, denied->group);
        // The user is shown the device itself, not a by-id link to it.
        const QString canonical = QFileInfo(m_devicePath).canonicalFilePath();
        m_lastAccessDenial =
            PortAccessDenial{canonical.isEmpty() ? m_devicePath : canonical, denied->group};
        return openFailed(QSerialPort::PermissionError);
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError code = m_port.error();
        m_lastOpenFailureCause = code == QSerialPort::DeviceNotFoundError
                                     ? QString()
                                     : m_devicePath + QStringLiteral(": ") + m_port.errorString();
        m_port.clearError();
        if (code == QSerialPort::DeviceNotFoundError) {
            return Error{m_devicePath + QStringLiteral("is not available")};
        }
        return openFailed(code);
    }
    m_lastOpenFailureCause.clear();
    const bool applied = m_port.setBaudRate(kBaudRate) && m_port.setDataBits(QSerialPort::Data8) &&
                         m_port.setParity(QSerialPort::NoParity) &&
                         m_port.setStopBits(QSerialPort::OneStop) &&
                         m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        m_lastOpenFailureCause =
            m_devicePath + QStringLiteral(": line settings refused: ") + m_port.errorString();
        m_port.close();
        m_port.clearError();
        return Error{QStringLiteral("SetCommState error")};
    }
    m_port.clear(QSerialPort::AllDirections);
    m_isOpened = true;
    stopReadNotifications();
    return {};
}

void SerialPort::stopReadNotifications() {
    // Replies are read only at the poll's moments: a notifier on the device
    // would put the port in every wait of the worker's event loop, and wake
    // the worker for bytes the poll takes anyway. QSerialPort switches its
    // notifier on again when it reads, so this follows every read.
    for (QSocketNotifier* notifier :
         m_port.findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly)) {
        if (notifier->type() == QSocketNotifier::Read) {
            notifier->setEnabled(false);
        }
    }
}

void SerialPort::startReading(DataHandler onData) {
    m_maxReadBytes = kMaxReadBytes;
    m_onData = std::move(onData);
    m_onBeforeRead = [] {};
    if (!m_readLoop.isStarted()) {
        m_readLoop.start(
            m_context.service<SharedBeats>().of(kBeatMs), this, [this] { pollOnce(); },
            kReadPollMs / kBeatMs);
    }
}

void SerialPort::pullArrivedBytes() {
    // Everything the device has sent so far moves into the port's buffer.
    if (!m_port.waitForReadyRead(0)) {
        m_port.clearError();  // nothing there: a time-out, not a fault
    }
}

qint64 SerialPort::bytesWaiting() {
    if (!m_isOpened) {
        return 0;
    }
    pullArrivedBytes();
    return m_port.bytesAvailable();
}

void SerialPort::pollOnce() {
    if (!m_isOpened) {
        return;
    }
    pullArrivedBytes();
    const qint64 count = std::min<qint64>(m_port.bytesAvailable(), m_maxReadBytes);
    if (count <= 0) {
        return;
    }
    const QByteArray chunk = readBytes(static_cast<int>(count));
    if (!chunk.isEmpty()) {
        // The handler may close the port or replace itself.
        const DataHandler handler = m_onData;
        handler(chunk);
    }
}

QByteArray SerialPort::readBytes(int count) {
    m_onBeforeRead();
    if (!m_isOpened || count <= 0) {
        return {};
    }
    QByteArray bytes = m_port.read(count);
    stopReadNotifications();
    return bytes;
}

bool SerialPort::write(const QByteArray& bytes, bool isMustSend) {
    const std::int64_t now = m_clock.nowMs();
    const bool gatePassed = !m_lastWriteMs || now - *m_lastWriteMs >= pacing::kPortWriteGateMs;
    m_lastWriteMs = now;
    if (!gatePassed && !isMustSend) {
        return false;
    }
    if (!m_isOpened || m_port.bytesToWrite() >= kMaxUnsentBytes) {
        return false;
    }
    // With nothing queued in the port the frame goes to the device directly:
    // the port's own write path would switch its write notifier on and off
    // again, two extra wake-ups of the worker for every frame.
    qint64 taken = 0;
    if (m_port.bytesToWrite() == 0) {
        taken = std::max<qint64>(
            0, writeWithoutWaiting(m_port.handle(), bytes.constData(), bytes.size()));
        if (taken == bytes.size()) {
            return true;
        }
    }
    // The rest waits in the port, which writes it as the device takes it
    // (and reports a failing device).
    const qint64 rest = bytes.size() - taken;
    if (m_port.write(bytes.constData() + taken, rest) != rest) {
        return false;
    }
    m_port.flush();
    return m_port.bytesToWrite() == 0;
}

bool SerialPort::waitUntilWritten(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_isOpened && m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
    }
    return !m_isOpened || m_port.bytesToWrite() == 0;
}

void SerialPort::close() {
    m_readLoop.cancel();
    if (m_port.isOpen()) {
        m_port.close();
    }
    m_port.clearError();
    m_isOpened = false;
}

}  // namespace kelto
