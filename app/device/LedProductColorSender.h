#pragma once

#include "device/RgbwColorFrames.h"
#include "device/SerialPortConnection.h"
#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"
#include "model/RunTimeSelectionState.h"
#include "runtime/TimeGate.h"

#include <QByteArray>

#include <array>
#include <memory>

namespace kelto {

// Gate between two frames for one port name, so two links (or a colour frame
// and a device-list query) never write the same port within one tick.
inline constexpr int kPortFrameGateMs = 20;

// The colour balance of the last area balanced, kept for the next product:
// the products of a linked group get the same area, and products of one
// kind correct it alike, so the group pays for one balance.
class BalancedAreaCache {
public:
    // applyColorBalance on a copy of source with the product's correction;
    // valid until the next call.
    const AreaColorModel& balanced(const AreaColorModel& source, const ProductModel& product,
                                   bool saturationLift);

private:
    bool m_valid = false;
    LedCorrection m_correction;
    std::array<std::shared_ptr<const CorrectionTable>, 3> m_tables;
    bool m_saturationLift = false;
    AreaColorModel m_source;
    AreaColorModel m_balanced;
};

// The area path of one wired LED product: the model's area colours mapped
// onto the product's LEDs and queued as one colour frame on its port. Keeps
// the white state of the RGBW products and the buffers a frame is built in.
class LedProductColorSender {
public:
    static constexpr int kPortGateMs = kPortFrameGateMs;

    // The device worker's own: its time gate holds the ports' gates, and its
    // selection state says whether Windows drives the Dynamic Lighting products.
    LedProductColorSender(TimeGate& timeGate, const RunTimeSelectionState& selection)
        : m_timeGate(timeGate), m_selection(selection) {}

    // The port is open and its gate lets a frame through now. The gate is
    // taken even when nothing goes out after all.
    bool portTakesFrame(SerialPortConnection& connection);

    // Queues the product's frame on the connection; nothing on a closed
    // port, within the port's gate, without an area model, or while the
    // product is handed to Dynamic Lighting. Returns false only when a frame
    // was due and could not be built (too many LEDs for one frame).
    bool sendLedProductColor(SerialPortConnection& connection, const LedProductModel& product,
                             const DeviceLightModel& model);

    // The frame of a per-LED list: the RGBW product's own builder for type
    // 31, the plain colour frame for every other. Empty when it cannot be built.
    QByteArray buildColorFrame(const DeviceLightModel& model, const ProductModel& product,
                               const ColorRgbList& leds, const WhiteLedModel& whiteLedModel);

    RgbwFrameBuilder& rgbwFrameBuilder() { return m_rgbw; }

private:
    TimeGate& m_timeGate;
    const RunTimeSelectionState& m_selection;
    RgbwFrameBuilder m_rgbw;
    BalancedAreaCache m_balance;
    AreaColorModel m_area;
    ColorRgbList m_leds;
};

// The message asks for the saturation lift inside the colour correction.
inline bool liftsSaturation(const DeviceLightModel& model) {
    return model.isSaturationBoost && !model.isBypassProcessing;
}

}  // namespace kelto
