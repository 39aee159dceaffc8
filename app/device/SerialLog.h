#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

#include <cstdint>

namespace kelto {

inline const QString kSerialLogFileName = QStringLiteral("serial_port_error_log.txt");

// The serial-port log of one thread: "serial_port_error_log.txt" in the user
// folder, capped like every log file. An entry identical to the previous one
// within a second is counted, not written again; the count goes out with
// the next entry. Best effort: a failed append is not reported.
class SerialLog {
public:
    explicit SerialLog(ThreadContext& context) : m_context(context) {}

    void writeSerialLog(const QString& message);
    QString getSerialLogPath() const;

private:
    ThreadContext& m_context;
    QString m_lastMessage;
    std::int64_t m_lastWrittenMs = 0;
    int m_repeats = 0;
};

// "<time>  -- F=Device return - serial data interpretation F----------\n<message> \n\n"
QString formatSerialLogEntry(const QDateTime& localTime, const QString& message);

inline void writeSerialLog(const QString& message) {
    ThreadContext::current().service<SerialLog>().writeSerialLog(message);
}

}  // namespace kelto
