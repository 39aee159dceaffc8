#pragma once

#include "model/ColorRgbModel.h"
#include "model/WhiteLedModel.h"
#include "runtime/ThreadContext.h"

#include <QString>

namespace kelto {

class ColorModeController;

// WHITE: a colour temperature, a brightness and a tint become the warm and
// cool white LED values of the products and one static frame of the tint at
// that brightness for their RGB LEDs. The white page's state holds one and
// calls it on every change.
class WhiteOutput {
public:
    // The time-gate key and interval of throttled updates (a moving slider).
    static inline const QString kGateKey = QStringLiteral("WhitePage");
    static constexpr int kGateMs = 50;

    // colorModeController may be none (the registry not made yet): the state
    // is then kept and nothing is sent.
    WhiteOutput(ThreadContext& context, ColorModeController* colorModeController);

    // Stores the values, recomputes the white LEDs and the tint, and sends the
    // frame, at most once per 50 ms when throttled.
    void updateWhiteOutput(const ColorRgbModel& colour, double temperature, double brightness,
                           bool throttled);
    // The current white frame to the send target, unless its light is off.
    // The colour list is sized for the target first: the product bound may
    // have changed since the last update.
    void sendWhiteFrame();
    // whiteColors := one stripColor per LED of the send target.
    void fitWhiteColors();
    void computeWhiteLedModel(double temperature, double brightness);
    // The warm share 0..1 of a temperature in K (to whole percent), stored.
    double computeWarmRatio(double temperature);

    ColorRgbList whiteColors;                 // one entry per LED of the send target
    ColorRgbModel stripColor{255, 255, 255};  // what every entry of whiteColors is
    WhiteLedModel whiteLedModel;
    ColorRgbModel whiteColor{255, 255, 255};
    double whiteTemperature = 0.0;
    double whiteBrightness = 1.0;
    double warmRatio = 0.0;

private:
    ThreadContext& m_context;
    ColorModeController* m_colorModeController;
};

}  // namespace kelto
