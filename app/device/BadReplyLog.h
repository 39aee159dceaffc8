#pragma once

#include "device/DeviceFrameProtocol.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace kelto {

// Bytes a product sent that are no valid reply, counted per port. The first
// goes to the serial log at once; while more come, one line a minute says
// how many arrived since the last line and how the first of them began.
class BadReplyLog {
public:
    static constexpr int kLinePeriodMs = 60'000;
    static constexpr std::size_t kShownBytes = 16;

    explicit BadReplyLog(ThreadContext& context) : m_context(context) {}
    BadReplyLog(const BadReplyLog&) = delete;
    BadReplyLog& operator=(const BadReplyLog&) = delete;

    void count(const QString& portName, FrameView bytes);

    // "Bad replies on <port>: <count> in the last minute, the first began aa 55 01 ..."
    static QString lineFor(const QString& portName, int count, FrameView firstBytes);

private:
    struct PortCount {
        int pending = 0;
        FrameData firstBytes;
        std::int64_t lastLineMs = 0;
        bool hasLine = false;
        ScopedTimer nextLine;
    };
    void writeLine(const QString& portName, PortCount& port);

    ThreadContext& m_context;
    Lifetime m_lifetime;
    std::map<QString, std::unique_ptr<PortCount>> m_ports;
};

}  // namespace kelto
