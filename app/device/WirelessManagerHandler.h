#pragma once

#include "device/DeviceFrameProtocol.h"
#include "model/ExtraSendCommand.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "runtime/ThreadContext.h"

#include <memory>

namespace kelto {

class SerialPortAdapter;
class SerialPortConnection;

// What the port discovery hands to the wireless-manager side: commands from
// the main side, the products it identifies, the replies of a manager's port
// and the periodic device-list queries. The base does nothing, so wired
// products work without it.
class WirelessManagerHandler {
public:
    virtual ~WirelessManagerHandler() = default;

    // A command posted by the main side (the worker's message intake).
    virtual void handleExtraCommandForAll(SerialPortAdapter& adapter,
                                          const ExtraSendCommand& command);
    // Every product listed from an identification reply.
    virtual void offerAutoScan(SerialPortAdapter& adapter,
                               const std::shared_ptr<ProductModel>& product);
    // A validated frame (other than 0x00 and 0x02) of a port whose product is
    // a wireless manager.
    virtual void handleWirelessReply(SerialPortAdapter& adapter, const FrameData& readData,
                                     ProductWirelessManagerModel& manager,
                                     SerialPortConnection& connection);
    // One pass of device-list queries; the finder runs it every 1.2 s.
    virtual void queryWirelessDeviceLists(SerialPortAdapter& adapter);
};

// The handler the adapter makes for its thread.
std::unique_ptr<WirelessManagerHandler> makeWirelessManagerHandler(ThreadContext& context);

}  // namespace kelto
