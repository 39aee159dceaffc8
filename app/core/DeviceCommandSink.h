#pragma once

#include "model/ExtraSendCommand.h"
#include "runtime/ThreadContext.h"

#include <QString>

namespace kelto {

// Where the main side's non-colour commands go: the device sender implements
// it and installs itself with setService<DeviceCommandSink>.
class DeviceCommandSink {
public:
    virtual ~DeviceCommandSink() = default;
    // Posts the command to the device worker unchanged.
    virtual void sendExtraCommand(const ExtraSendCommand& command) = 0;
};

// The sink of this thread; none until the sender is installed.
inline DeviceCommandSink* deviceCommandSink(ThreadContext& context) {
    return context.findService<DeviceCommandSink>();
}

// Builds the command with a copy of the thread's selection state and posts
// it. Without a sink the command is dropped, as one posted before the
// worker's port is known; a wiring mistake, so the first drop of each
// command on the thread is logged.
void postExtraCommand(ThreadContext& context, const QString& productIdentityID,
                      ExtraSendCommandEnum command, ExtraSendData data);

}  // namespace kelto
