#pragma once

#include "core/DeviceCommandSink.h"
#include "core/threads/MessageValue.h"
#include "core/threads/ThreadManager.h"
#include "model/DeviceLightModel.h"
#include "model/ExtraSendCommand.h"
#include "runtime/ThreadContext.h"

#include <memory>
#include <optional>

namespace kelto {

class DeviceCommunicateThread;
class RunTimeProductVariable;
class RunTimeSelectionState;

// The main side's entry to the device worker: builds colour messages and
// posts them, and posts device commands, as "mainSend" values to
// DeviceCommunicateThread. A message takes a copy of the thread's selection
// state when it is built. Posting before the worker's port is there, or
// while it is paused, drops the message (the worker framework's rule).
// Installed, it also becomes the thread's DeviceCommandSink, so the core's
// per-model helpers post their commands through it.
class DeviceThreadSender : public DeviceCommandSink {
public:
    // The thread's own selection state and product registry; workers is
    // where the device worker is found, on the first post.
    DeviceThreadSender(RunTimeSelectionState& selection, RunTimeProductVariable& registry,
                       ThreadManager& workers);

    // A colour message with the defaults: send type COMMON, not must-send,
    // and a copy of the thread's selection state as it is now.
    DeviceLightModel newModel() const;

    void sendDeviceLightModel(const DeviceLightModel& model);
    void sendDeviceLightModel(DeviceLightModel&& model);
    // COMMON when isCommon, else KELTO; the area model's transition rate.
    // Posted only while the current send target's light is on.
    void sendAreaColor(const OutPutColorAreaModel& areaModel, bool isCommon,
                       ColorProcessing processing);
    // WIRELESS, empty area lists for bindProductId; no light check.
    void sendWirelessColor(const QString& bindProductId, const ColorRgbList& exColorRgbList,
                           ColorProcessing processing);
    // ALLSEND; no light check.
    void sendAllSendColor(const OutPutColorAreaModel& areaModel, const ColorRgbList& exColorRgbList,
                          ColorProcessing processing);
    void sendExtraCommand(const ExtraSendCommand& command) override;
    // A black, must-send model for the current send target. With isAll the
    // application enters linkage with every light closed (the exit path).
    void sendCloseLight(bool isAll);
    // Records the light switch of the send target (every product in
    // linkage); switching off sends black.
    void setLightOpen(bool isOpen);

protected:
    // Every message leaves through here; a test sender records them instead.
    virtual void post(MessageValue message);

private:
    RunTimeSelectionState& m_selection;
    RunTimeProductVariable& m_registry;
    ThreadManager& m_workers;
    // Made on the first post, from the workers registered by then.
    std::optional<WorkerRef<DeviceCommunicateThread>> m_worker;
};

// Puts sender in as the thread's DeviceThreadSender and, while the thread has
// no DeviceCommandSink, as that too.
DeviceThreadSender& installDeviceThreadSender(ThreadContext& context,
                                              std::unique_ptr<DeviceThreadSender> sender);

// The thread's sender; the first call makes it from the thread's services.
DeviceThreadSender& deviceThreadSender(ThreadContext& context);

}  // namespace kelto
