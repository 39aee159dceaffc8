/*
 * Limits the log to about one line per port and period, however many invalid batches arrive. count
 * collects a batch in the port's entry, then either writes through writeLine or arms one timer
 * that will; writeLine empties the entry and starts the next period.
 */
#include "device/BadReplyLog.h"

#include "device/SerialLog.h"

#include <QByteArray>

#include <algorithm>

namespace kelto {

void BadReplyLog::count(const QString& portName, FrameView bytes) {
    if (bytes.empty()) {
        return;
    }
    std::unique_ptr<PortCount>& slot = m_ports[portName];
    if (!slot) {
        slot = std::make_unique<PortCount>();
    }
    PortCount& port = *slot;
    // The batch that opens a count is kept, cut to 16 bytes; later ones just raise pending, which
    // counts calls, not bytes.
    if (port.pending == 0) {
        const FrameView shown = bytes.first(std::min(bytes.size(), kShownBytes));
        port.firstBytes.assign(shown.begin(), shown.end());
    }
    ++port.pending;
    const std::int64_t sinceLineMs = m_context.clock().nowMs() - port.lastLineMs;
    if (!port.hasLine || sinceLineMs >= kLinePeriodMs) {
        writeLine(portName, port);
        return;
    }
    // With a line at 10,000 ms, a batch at 25,000 ms arms the timer for 45,000 ms; further batches
    // find it active and leave it.
    if (!port.nextLine.isActive()) {
        port.nextLine.after(m_context.scheduler(), static_cast<int>(kLinePeriodMs - sinceLineMs),
                            m_lifetime.context(),
                            [this, portName, &port] { writeLine(portName, port); });
    }
}

void BadReplyLog::writeLine(const QString& portName, PortCount& port) {
    // A direct call from count may find the timer still armed, and it would fire early in the new
    // period.
    port.nextLine.cancel();
    if (port.pending == 0) {
        return;
    }
    m_context.service<SerialLog>().writeSerialLog(lineFor(portName, port.pending, port.firstBytes));
    port.pending = 0;
    port.hasLine = true;
    port.lastLineMs = m_context.clock().nowMs();
}

QString BadReplyLog::lineFor(const QString& portName, int count, FrameView firstBytes) {
    const QByteArray bytes(reinterpret_cast<const char*>(firstBytes.data()),
                           static_cast<qsizetype>(firstBytes.size()));
    return QStringLiteral("Bad replies on %1: %2 in the last minute, the first began %3")
        .arg(portName)
        .arg(count)
        .arg(QString::fromLatin1(bytes.toHex(' ')));
}

}  // namespace kelto
