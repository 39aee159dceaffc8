#pragma once

#include "model/DeviceLightModel.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace kelto {

class SerialPortAdapter;

// The colour messages the device worker holds: the newest model per link
// (bindProductId), the links in order of first arrival and the linkage flag
// of the last message. The colour output reads and prunes it on every tick.
struct DeviceColorState {
    std::map<QString, DeviceLightModel> latestModels;
    std::vector<QString> linkNames;
    bool isLinkageMode = false;

    // The intake of one colour message: a model without an area model is
    // ignored; otherwise it replaces the link's model, sets isLinkageMode and
    // adds the link name unless it is "---" or listed already.
    void takeModel(const DeviceLightModel& model);
};

// The colour output of the device worker's tick. The worker calls it on
// every tick while the port finder knows products, paused or not; it decides
// per link what goes out and queues the frames on the adapter's connections.
class ColorOutputDispatcher {
public:
    virtual ~ColorOutputDispatcher() = default;

    // isPause: the worker's pause flag (a paused worker sends only must-send
    // and switched-off output).
    virtual void sendColors(DeviceColorState& state, SerialPortAdapter& adapter, bool isPause) = 0;
};

// The colour output the device worker makes in its thread (DeviceColorOutput),
// bound to the worker's context.
std::unique_ptr<ColorOutputDispatcher> makeColorOutputDispatcher(ThreadContext& context);

}  // namespace kelto
