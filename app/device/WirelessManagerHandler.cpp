/*
 * Supplies the do-nothing defaults of the wireless-manager hooks and builds the handler that does
 * the work. Callers get it through the base type, so only this factory ties them to
 * WirelessManagerCommands.
 */
#include "device/WirelessManagerHandler.h"

#include "device/WirelessManagerCommands.h"

namespace kelto {

void WirelessManagerHandler::handleExtraCommandForAll(SerialPortAdapter& /*adapter*/,
                                                      const ExtraSendCommand& /*command*/) {}

void WirelessManagerHandler::offerAutoScan(SerialPortAdapter& /*adapter*/,
                                           const std::shared_ptr<ProductModel>& /*product*/) {}

void WirelessManagerHandler::handleWirelessReply(SerialPortAdapter& /*adapter*/,
                                                 const FrameData& /*readData*/,
                                                 ProductWirelessManagerModel& /*manager*/,
                                                 SerialPortConnection& /*connection*/) {}

void WirelessManagerHandler::queryWirelessDeviceLists(SerialPortAdapter& /*adapter*/) {}

// The handler has a reference member for the context, so context must outlive the object returned
// here.
std::unique_ptr<WirelessManagerHandler> makeWirelessManagerHandler(ThreadContext& context) {
    return std::make_unique<WirelessManagerCommands>(context);
}

}  // namespace kelto
