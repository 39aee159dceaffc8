#pragma once

#include "core/RunTimeProductVariable.h"
#include "device/DeviceThreadSender.h"
#include "runtime/ThreadContext.h"

#include <memory>
#include <vector>

namespace kelto::test {

// The thread's real DeviceThreadSender (its light checks and message
// building included) with the last step, the post to the device worker,
// replaced by a record of every message.
class RecordingDeviceThreadSender final : public DeviceThreadSender {
public:
    using DeviceThreadSender::DeviceThreadSender;

    std::vector<DeviceLightModel> lightModels;
    std::vector<ExtraSendCommand> commands;

    // To be installed before anything has made the thread's sender.
    static RecordingDeviceThreadSender& install(ThreadContext& context) {
        auto sender = std::make_unique<RecordingDeviceThreadSender>(
            runTimeSelectionState(context), runTimeProductVariable(context),
            context.service<ThreadManager>());
        RecordingDeviceThreadSender& raw = *sender;
        installDeviceThreadSender(context, std::move(sender));
        return raw;
    }

    // The colour messages addressed to bindProductId, in order.
    std::vector<DeviceLightModel> modelsFor(const QString& bindProductId) const {
        std::vector<DeviceLightModel> found;
        for (const DeviceLightModel& model : lightModels) {
            if (model.bindProductId() == bindProductId) {
                found.push_back(model);
            }
        }
        return found;
    }

protected:
    void post(MessageValue message) override {
        if (const auto* model = message.get<DeviceLightModel>()) {
            lightModels.push_back(*model);
        } else if (const auto* command = message.get<ExtraSendCommand>()) {
            commands.push_back(*command);
        }
    }
};

}  // namespace kelto::test
