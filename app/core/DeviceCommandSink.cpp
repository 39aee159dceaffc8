/*
 * Stamps a command with a copy of the thread's selection state and hands it to the sink found in
 * the ThreadContext. With no sink it returns before building anything, and a bitset kept as a
 * service of that context limits the warning to one per command value.
 */
#include "core/DeviceCommandSink.h"

#include "core/RunTimeProductVariable.h"

#include <QLoggingCategory>

#include <bitset>
#include <utility>

namespace kelto {

namespace {

Q_LOGGING_CATEGORY(lcDeviceCommandSink, "kelto.devices", QtInfoMsg)

// The commands of this thread already logged as dropped for want of a sink.
struct CommandsDroppedWithoutSink {
    std::bitset<kExtraSendCommandCount> logged;
};

void logDroppedWithoutSink(ThreadContext& context, ExtraSendCommandEnum command) {
    auto& logged = context.service<CommandsDroppedWithoutSink>().logged;
    const auto index = static_cast<std::size_t>(toIndex(command));
    // The range test has to come first, since bitset::test throws for an index past its size; a
    // value out of range is dropped without a log line.
    if (index >= logged.size() || logged.test(index)) {
        return;
    }
    logged.set(index);
    qCWarning(lcDeviceCommandSink).noquote()
        << "device command" << enumText(command)
        << "posted before a device command sink is installed: dropped";
}

}  // namespace

void postExtraCommand(ThreadContext& context, const QString& productIdentityID,
                      ExtraSendCommandEnum command, ExtraSendData data) {
    DeviceCommandSink* sink = deviceCommandSink(context);
    if (sink == nullptr) {
        logDroppedWithoutSink(context, command);
        return;
    }
    sink->sendExtraCommand(ExtraSendCommand{productIdentityID, runTimeSelectionState(context),
                                            command, std::move(data)});
}

}  // namespace kelto
