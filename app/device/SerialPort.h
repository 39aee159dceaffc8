#pragma once

#include "device/DeviceFrameProtocol.h"
#include "model/FindStatusMessage.h"
#include "runtime/Expected.h"
#include "runtime/GridTimer.h"
#include "runtime/Pacing.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelto {

// One serial port of a product, on the device worker's thread: opened with
// the settings every product expects (460800 baud, 8N1, no flow control),
// read by a slow poll that hands out chunks of at most 255 bytes (bytes
// that arrive between polls wake nobody), written
// frame by frame behind a 30 ms gate that only must-send frames pass early.
// Ports are cached by name for the thread's lifetime (forName), so a device
// that vanishes and comes back gets the same object again.
class SerialPort final : public QObject {
    Q_OBJECT

public:
    using DataHandler = std::function<void(const QByteArray&)>;

    static constexpr qint32 kBaudRate = 460800;
    static constexpr int kReadPollMs = pacing::kPortReadPollMs;
    // The beat of the device worker's tick and its ports' senders: the poll
    // runs on every 20th of its moments and so wakes nobody of its own.
    static constexpr int kBeatMs = pacing::kBeatMs;
    static constexpr int kMaxReadBytes = frame::kMaxChunkBytes;
    // Unsent bytes beyond which a device that takes no data gets no more
    // frames (a few seconds of colour frames; without a bound they would
    // pile up in memory for as long as the device stalls).
    static constexpr qint64 kMaxUnsentBytes = 64 * 1024;

    // The context's port of that name: made on first use, then kept.
    static std::shared_ptr<SerialPort> forName(ThreadContext& context, const QString& portName);

    SerialPort(ThreadContext& context, const QString& portName);
    ~SerialPort() override;

    const QString& portName() const { return m_portName; }
    // The file opened for the name (devicePathForPortName).
    const QString& devicePath() const { return m_devicePath; }
    bool isOpened() const { return m_isOpened; }
    int maxReadBytes() const { return m_maxReadBytes; }
    bool isReading() const { return m_readLoop.isStarted(); }
    qint64 unsentBytes() const { return m_port.bytesToWrite(); }

    // Fails with "Port has been opened", "<devicePath>is not available",
    // "Open port failed, error is <code>" or "SetCommState error"; a failure
    // leaves the port closed. A device the user has no permission for fails
    // as "Open port failed" without being tried.
    Expected<void> open();
    // What really made the last open fail, in words a user can act on
    // ("permission denied on <path>, which belongs to group <group>"); empty
    // after a success and when the device was not there.
    const QString& lastOpenFailureCause() const { return m_lastOpenFailureCause; }
    // Set when the last open failed because the user may not use the device.
    const std::optional<PortAccessDenial>& lastAccessDenial() const { return m_lastAccessDenial; }

    // Polls every 800 ms and hands each non-empty chunk to onData. Called
    // again while the poll runs, it only replaces the handler.
    void startReading(DataHandler onData);

    // One read of at most count bytes of what has arrived.
    QByteArray readBytes(int count);

    // Bytes that have arrived and were not handed out yet.
    qint64 bytesWaiting();
    // Of those, the ones already taken from the device: bytes that arrive
    // between polls stay with the device until a poll (or bytesWaiting).
    qint64 bytesTakenFromDevice() const { return m_isOpened ? m_port.bytesAvailable() : 0; }

    // True when the frame went out whole; false when the gate dropped it, the
    // port is closed, the device has kMaxUnsentBytes waiting already (the
    // frame is dropped) or the bytes could not all be handed to the device
    // now (the rest still follows). Every call moves the gate, dropped or not.
    bool write(const QByteArray& bytes, bool isMustSend);

    // Closes the device and stops the poll; the object can be opened again.
    void close();
    // Blocks until the port has handed every written byte to the system, at
    // most timeoutMs; true when nothing is left.
    bool waitUntilWritten(int timeoutMs);

private:
    void pollOnce();
    void pullArrivedBytes();
    void stopReadNotifications();

    ThreadContext& m_context;
    const MonotonicClock& m_clock;
    QString m_portName;
    QString m_devicePath;
    QSerialPort m_port;
    bool m_isOpened = false;
    QString m_lastOpenFailureCause;
    std::optional<PortAccessDenial> m_lastAccessDenial;
    int m_maxReadBytes = 1;
    DataHandler m_onData;
    std::function<void()> m_onBeforeRead;
    std::optional<std::int64_t> m_lastWriteMs;  // never written: the gate is open
    GridTimer m_readLoop;
};

// The per-thread cache behind SerialPort::forName.
class SerialPortCache {
public:
    explicit SerialPortCache(ThreadContext& context) : m_context(context) {}

    std::shared_ptr<SerialPort> port(const QString& portName);

private:
    ThreadContext& m_context;
    std::map<QString, std::shared_ptr<SerialPort>> m_ports;
};

}  // namespace kelto
