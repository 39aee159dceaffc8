#pragma once

#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"

#include <memory>

namespace kelto {

class SerialPortConnection;

// The colour paths that give each product its own part of a message: the
// per-product path (send types WIRELESS and ALLSEND) and the area path of a
// wireless manager, whose area colours are spread over its sub-devices.
// Each checks its port and the port's gate itself, and may throw for a
// product it cannot serve (the colour output reports that and goes on).
class ColorDataExtraSender {
public:
    virtual ~ColorDataExtraSender() = default;
    virtual void handleAndSendColorDataExtra(SerialPortConnection& connection,
                                             ProductModel& product,
                                             const DeviceLightModel& model) = 0;
    virtual void sendManagerAreaColor(SerialPortConnection& connection,
                                      ProductWirelessManagerModel& manager,
                                      const DeviceLightModel& model) = 0;
};

// The sender the colour output makes in the device worker; none while the
// wireless side is not built (those products then get no colours).
std::unique_ptr<ColorDataExtraSender> makeColorDataExtraSender();

}  // namespace kelto
