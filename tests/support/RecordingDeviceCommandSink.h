#pragma once

#include "core/DeviceCommandSink.h"
#include "runtime/ThreadContext.h"

#include <memory>
#include <vector>

namespace kelto::test {

// Keeps every command the main side posts to the device worker, in order.
class RecordingDeviceCommandSink final : public DeviceCommandSink {
public:
    std::vector<ExtraSendCommand> commands;

    void sendExtraCommand(const ExtraSendCommand& command) override { commands.push_back(command); }

    static RecordingDeviceCommandSink& install(ThreadContext& context) {
        auto fake = std::make_unique<RecordingDeviceCommandSink>();
        RecordingDeviceCommandSink& raw = *fake;
        context.setService<DeviceCommandSink>(std::move(fake));
        return raw;
    }
};

}  // namespace kelto::test
