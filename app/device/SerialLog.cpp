/*
 * Appends time-stamped entries to the serial log file and collapses quick repeats of one message
 * into a count, which goes out ahead of the next entry written.
 */
#include "device/SerialLog.h"

#include "core/AppConfig.h"
#include "core/CappedLogFile.h"
#include "core/ErrorLogHandler.h"

#include <QDateTime>

namespace kelto {

namespace {

constexpr std::int64_t kSerialRepeatWindowMs = 1000;

}  // namespace

QString formatSerialLogEntry(const QDateTime& localTime, const QString& message) {
    return formatLogTime(localTime) +
           QStringLiteral("  -- F=Device return - serial data interpretation F----------\n") +
           message + QStringLiteral(" \n\n");
}

QString SerialLog::getSerialLogPath() const {
    return m_context.service<AppConfig>().paths().userFile(kSerialLogFileName);
}

void SerialLog::writeSerialLog(const QString& message) {
    const std::int64_t now = m_context.clock().nowMs();
    // The window runs from the last written entry, not from the last repeat, so a message that
    // comes every 100 ms is still written once a second: at 0 ms, then at 1000 ms after an entry
    // that counts 9 repeats.
    if (message == m_lastMessage && now - m_lastWrittenMs < kSerialRepeatWindowMs) {
        ++m_repeats;
        return;
    }
    const QDateTime time = m_context.wallClock().localNow();
    QString text;
    if (m_repeats > 0) {
        text += formatSerialLogEntry(
            time, QStringLiteral("previous entry repeated %1 more times").arg(m_repeats));
    }
    text += formatSerialLogEntry(time, message);
    const QString path = getSerialLogPath();
    ensureFileExists(path);
    appendToCappedLog(path, text.toUtf8());
    m_lastMessage = message;
    m_lastWrittenMs = now;
    m_repeats = 0;
}

}  // namespace kelto
