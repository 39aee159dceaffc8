#include "modes/ScreenThemeColorThread.h"

#include "core/ErrorLogHandler.h"
#include "modes/ScreenCaptureLayout.h"
#include "modes/ScreenThemeColorNative.h"
#include "platform/screencapture/ScreenCapture.h"
#include "runtime/Pacing.h"
#include "runtime/ThreadContext.h"

namespace kelto {

namespace {

// Takes every message and does nothing with it.
class IgnoringHandler final : public ThreadHandler {
public:
    explicit IgnoringHandler(BaseThread* thread)
        : ThreadHandler(ScreenThemeColorThread::kHandlerName, thread) {}
    IgnoringHandler(const IgnoringHandler&) = default;
    void onMessage(const MessageValue& /*message*/) override {}
    std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
        return cloneAs<IgnoringHandler>(thread);
    }
};

}  // namespace

ScreenThemeColorThread::ScreenThemeColorThread() : BaseThread(kThreadName) {
    // A capture ticks a few ms before one of the device worker's ticks (every
    // other one: 100 ms against 40 meet every 200 ms), so its colours, which
    // take that long to reach the device worker, leave in that frame and not
    // the next; the one between waits 20 ms more.
    setPeriodMs(pacing::kScreenCaptureTickMs);
    setBeatPhaseMs(pacing::kScreenCapturePhaseMs);
}

// The lists are the worker's own: a copy starts without them.
ScreenThemeColorThread::ScreenThemeColorThread(const ScreenThemeColorThread& other)
    : BaseThread(other) {}

std::unique_ptr<BaseThread> ScreenThemeColorThread::clone() const {
    return std::make_unique<ScreenThemeColorThread>(*this);
}

void ScreenThemeColorThread::onInit() {
    addHandler(std::make_unique<IgnoringHandler>(this));
}

const ColorRgbList& ScreenThemeColorThread::captureOnce() {
    ThreadContext& context = ThreadContext::current();
    ScreenThemeColorOutPut& outPut = context.service<ScreenThemeColorOutPut>();
    outPut.initScreenWH();
    buildCaptureAreaList(outPut.screenWidth(), outPut.screenHeight(), m_areaList);
    scaleCaptureAreaList(m_areaList, ScreenThemeColorOutPut::scaleRate());
    context.service<ScreenThemeColorNative>().getThemeColorList(m_areaList, m_colourList);
    return m_colourList;
}

void ScreenThemeColorThread::onTick() {
    const ScreenCaptureState state =
        ScreenThemeColorNative::captureOf(ThreadContext::current()).state();
    followCaptureState(state);
    if (state.isCapturing()) {
        sendToMain(captureOnce());
    }
}

void ScreenThemeColorThread::followCaptureState(const ScreenCaptureState& state) {
    if (m_captureState == state) {
        return;
    }
    const bool wasCapturing = m_captureState && m_captureState->isCapturing();
    const bool hadNoDisplay =
        m_captureState && m_captureState->problem == ScreenCaptureProblem::noDisplay;
    m_captureState = state;
    sendToMain(state);
    if (state.problem == ScreenCaptureProblem::noDisplay && wasCapturing) {
        reportError(QStringLiteral("screen capture: the display is gone, the products keep "
                                   "their last colours (%1)")
                        .arg(state.detail));
    } else if (state.isCapturing() && hadNoDisplay) {
        logInfo(QStringLiteral("screen capture: the display is back"));
    } else if (!state.isCapturing() &&
               (state.problem != ScreenCaptureProblem::starting || !state.detail.isEmpty())) {
        // A start with a detail is a capture that goes on by itself after a
        // failure (the desktop is asked again): the log says why.
        reportError(QStringLiteral("screen capture ") + state.detail);
    }
}

void ScreenThemeColorThread::onPause() {
    ScreenThemeColorNative::captureOf(ThreadContext::current()).pauseCapturing();
}

void ScreenThemeColorThread::onResume() {
    // The main side takes a resume for a new start: it hears the state again.
    m_captureState.reset();
    ScreenThemeColorNative::captureOf(ThreadContext::current()).startCapturing();
}

void ScreenThemeColorThread::onStop() {
    if (auto* native = ThreadContext::current().findService<ScreenThemeColorNative>()) {
        native->releaseScreenImage();
    }
}

}  // namespace kelto
