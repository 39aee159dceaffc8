#pragma once

#include "device/LedProductColorSender.h"
#include "device/WirelessColorFrames.h"
#include "model/AreaColorModel.h"
#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "runtime/ThreadContext.h"

#include <span>

namespace kelto {

class SerialPortConnection;
class SubdeviceConfigFileProxy;

// The colour paths that give each product its own part of a message: the
// per-product path (send types WIRELESS and ALLSEND) and the area path of a
// wireless manager, whose area colours are spread over its sub-devices.
// Each checks its port and the port's gate itself, and may throw for a
// product it cannot serve (the colour output reports that and goes on).
class ColorDataExtraSender {
public:
    virtual ~ColorDataExtraSender() = default;
    // exColours: the part of the message's extra list that this product
    // takes (a manager's section when the message reaches several managers).
    virtual void handleAndSendColorDataExtra(SerialPortConnection& connection,
                                             ProductModel& product, const DeviceLightModel& model,
                                             std::span<const ColorRgbModel> exColours) = 0;
    virtual void sendManagerAreaColor(SerialPortConnection& connection,
                                      ProductWirelessManagerModel& manager,
                                      const DeviceLightModel& model) = 0;
};

// The device worker's product-level paths. A manager's sub-devices are packed
// into frames of at most 192 payload bytes; their spot and ambient switches
// come from the thread's subdeviceConfig.json store, looked at once per
// message (a stat unless the file changed). Shares the wired sender's RGBW
// white state with the area path.
class ProductColorPaths final : public ColorDataExtraSender {
public:
    ProductColorPaths(ThreadContext& context, LedProductColorSender& ledSender);

    // A manager gets exColours, laid out in the order of its whole device
    // list; an LED product the message's area colours with per-LED
    // correction; any other product nothing.
    void handleAndSendColorDataExtra(SerialPortConnection& connection, ProductModel& product,
                                     const DeviceLightModel& model,
                                     std::span<const ColorRgbModel> exColours) override;
    // The area colours spread over the manager's sub-devices, by the area
    // each one is placed in.
    void sendManagerAreaColor(SerialPortConnection& connection,
                              ProductWirelessManagerModel& manager,
                              const DeviceLightModel& model) override;

private:
    enum class ColourSource { extraList, areas };

    void sendManagerFrames(SerialPortConnection& connection, ProductWirelessManagerModel& manager,
                           const DeviceLightModel& model, ColourSource source,
                           std::span<const ColorRgbModel> exColours = {});
    void sendLedProductColors(SerialPortConnection& connection, const LedProductModel& product,
                              const DeviceLightModel& model);

    SubdeviceConfigFileProxy& m_subdeviceConfig;
    LedProductColorSender& m_ledSender;
    SubDeviceGrouping m_grouping;
    OversizeErrorLog m_oversize;
    ColorRgbList m_colours;
    AreaColorModel m_area;
    ColorRgbList m_leds;
};

}  // namespace kelto
