#include "core/DeviceCommandSink.h"

#include "core/RunTimeProductVariable.h"

#include <utility>

namespace kelto {

void postExtraCommand(ThreadContext& context, const QString& productIdentityID,
                      ExtraSendCommandEnum command, ExtraSendData data) {
    DeviceCommandSink* sink = deviceCommandSink(context);
    if (sink == nullptr) {
        return;
    }
    sink->sendExtraCommand(ExtraSendCommand{productIdentityID, runTimeSelectionState(context),
                                            command, std::move(data)});
}

}  // namespace kelto
