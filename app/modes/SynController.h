#pragma once

#include "core/BaseController.h"
#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenCapture.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace kelto {

// One capture result cut into the lists of the four capture layouts, in the
// order multiGrid, movie_16_9, movie_21_9, movie_4_3: each holds the
// layout's border colours in strip order and its centre-bottom colour last.
struct CaptureLayoutLists {
    std::array<ColorRgbList, kCaptureLayoutCount> lists;

    const ColorRgbList& of(ScreenCaptureColorModeEmun layout) const {
        return lists[static_cast<std::size_t>(layout)];
    }
};

// The sound pulse of the screen modes: a rise over `period` frames from the
// level at its start, then a fall, over 1.5 periods in all.
struct SyncPulseState {
    static constexpr int basePeriod = 3;
    static constexpr int maxPeriod = 6;
    static constexpr double lengthInPeriods = 1.5;

    int period = -1;  // frames of the rising phase, 3..6
    int frame = -1;   // frames applied since the pulse started
    double strength = 0.0;

    bool isRunning() const { return frame >= 0 && period >= 0; }
    void resetPulse() { *this = SyncPulseState{}; }
};

// The main-thread end of the screen capture worker: splits each capture
// result into the four layout lists for its mode listeners, decides whether
// the worker runs, and holds the sound pulse and the colour transforms of the
// screen modes.
class SynController final : public BaseController {
public:
    static inline const QString kName = QStringLiteral("SynController");
    // What replaces the colours of dark scenes when the dim-light option is
    // on: (255, 220, 220) at HSV value 0.15.
    static const ColorRgbModel dimFillColor;

    explicit SynController(ThreadContext& context);

    // A capture result; anything but a colour list of 4 or more is dropped.
    void onScreenColorList(const MessageValue& message);
    // Starts or pauses the capture worker when the products' modes need a
    // change (a screen mode on the linked group, or on some product).
    void checkSyncMode();
    // Each audio level percent (0..1): 0 ends a pulse, another starts one
    // when none runs.
    void updatePulse(double percent);

    // The transforms change the area model in place and return it.
    OutPutColorAreaModel& applyMusicPulse(OutPutColorAreaModel& area);
    static OutPutColorAreaModel& scaleAreaValue(OutPutColorAreaModel& area, double factor);
    static OutPutColorAreaModel& replaceDarkAreaColors(OutPutColorAreaModel& area);

    // Registers the worker listener "SynController" on the capture worker.
    void listenToCaptureWorker();

    // The capture worker's last word on its state: why capture is not
    // available, for the screen pages. Capturing until it says otherwise.
    const ScreenCaptureState& captureState() const { return m_captureState; }
    void onCaptureState(const ScreenCaptureState& state);
    // Called after each change of captureState (one owner: the shell, which
    // has the pages look again).
    std::function<void()> onCaptureStateChanged;

    bool isSyncMode = false;
    SyncPulseState pulseState;

private:
    void applyPulseToList(ColorRgbList& list) const;

    ThreadContext& m_context;
    CaptureLayoutLists m_layouts;
    ScreenCaptureState m_captureState;
    // Binds the worker listener: a destroyed controller gets no message.
    Lifetime m_lifetime;
};

inline SynController& synController(ThreadContext& context) {
    return context.service<SynController>();
}

}  // namespace kelto
