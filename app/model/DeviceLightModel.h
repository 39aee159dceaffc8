#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/RunTimeSelectionState.h"

#include <QString>

#include <optional>
#include <string_view>
#include <type_traits>

namespace kelto {

// How the device worker routes a colour message; the index decides the route.
enum class DeviceLightModelSendType {
    COMMON,    // area path, any product
    KELTO,     // area path, wired products only
    WIRELESS,  // per-product path, wireless managers only
    ALLSEND,   // per-product path, every product
};

inline constexpr int kDeviceLightModelSendTypeCount = 4;

constexpr int toIndex(DeviceLightModelSendType value) {
    return static_cast<int>(value);
}
std::string_view valueName(DeviceLightModelSendType value);
// "DeviceLightModelSendType.COMMON".
QString enumText(DeviceLightModelSendType value);

// The worker's treatment of a colour message's colours. Each flag is named
// at the call (the compiler's missing-field check wants all three); `{}` is
// all off. Passed by value: it rides the colour path on every frame.
struct ColorProcessing {
    bool correction = false;
    bool saturationBoost = false;
    bool bypassProcessing = false;  // neither correction nor boost, whatever they say
};
static_assert(std::is_trivially_copyable_v<ColorProcessing>);

// One colour message for one product or the linked group, addressed by the
// bindProductId of its area model. A plain value: a copy is a deep copy
// (area lists, white-LED values, selection state and the extra list), so
// the worker's copy never shares anything with the main side.
struct DeviceLightModel {
    static constexpr double kDefaultColorTransitionRate = 0.65;

    // None: the worker ignores the message.
    std::optional<OutPutColorAreaModel> outPutColorAreaModel;
    // Bypasses the same-colour filter, the post-processors and the write gate.
    bool isMustSend = false;
    bool isColorCorrection = true;
    bool isSaturationBoost = true;
    bool isBypassProcessing = false;
    // A copy of the sender's selection state as it was when the message was made.
    RunTimeSelectionState runTimeSelectionState{false};
    double colorTransitionRate = kDefaultColorTransitionRate;
    DeviceLightModelSendType deviceLightModelSendType = DeviceLightModelSendType::COMMON;
    // Per-LED colours for wireless sub-devices, in the manager's device-list order.
    ColorRgbList exColorRgbList;

    // The target: the area model's bindProductId, "---" without one.
    QString bindProductId() const;

    // Each area list becomes one black colour (resampling fills every LED
    // of a side from it) and the model must-send; the white-LED values stay.
    // With isAll the model also addresses the linked group in linkage.
    // Returns this model.
    DeviceLightModel& makeBlack(bool isAll);

    // The three processing flags from processing.
    void setProcessing(ColorProcessing processing) {
        isColorCorrection = processing.correction;
        isSaturationBoost = processing.saturationBoost;
        isBypassProcessing = processing.bypassProcessing;
    }
};

// In linkage and addressed to the linked group.
bool isLinkageMessage(const DeviceLightModel& model);

}  // namespace kelto
