/*
 * Turns screen captures into one colour per cell and keeps the screen size and scale rate they are
 * taken with. Building a ScreenThemeColorNative opens the capture or throws; each later capture
 * calls open again, reads the size anew and converts the answer. ScreenThemeColorOutPut gets its
 * size through the same service. The rate belongs to the calling thread, not to an object, so both
 * classes share it there.
 */
#include "modes/ScreenThemeColorNative.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenCapture.h"
#include "runtime/ThreadContext.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <stdexcept>

namespace kelto {

namespace {

// Off unless QT_LOGGING_RULES asks for "kelto.capture.debug=true".
Q_LOGGING_CATEGORY(lcCapture, "kelto.capture", QtInfoMsg)

// The thread's scale rate: one value per thread, like the rest of its state.
struct CaptureScaleRate {
    double value = ScreenThemeColorOutPut::kDefaultScaleRate;
};

}  // namespace

ScreenCapture& ScreenThemeColorNative::captureOf(ThreadContext& context) {
    return context.require<ScreenCapture>();
}

namespace {

// Used in the member initialiser, where an Expected cannot be handed back, so a failed open
// becomes an exception and no half-made object is left.
ScreenCapture& openedCapture(ThreadContext& context) {
    ScreenCapture& capture = ScreenThemeColorNative::captureOf(context);
    if (Expected<void> opened = capture.open(); !opened) {
        throw std::runtime_error("screen capture " + opened.error().message.toStdString());
    }
    return capture;
}

}  // namespace

ScreenThemeColorNative::ScreenThemeColorNative(ThreadContext& context)
    : m_capture(openedCapture(context)) {
    // Later entries of this thread carry the binding's name.
    m_errorHandler.init(kErrorHookName);
    qCDebug(lcCapture) << "shared memory capture:" << m_capture.isSharedMemorySupported();
}

std::pair<int, int> ScreenThemeColorNative::readScreenSize() {
    m_screenWidth = m_capture.screenImageWidth();
    m_screenHeight = m_capture.screenImageHeight();
    // Each reading of the size also renews the thread's rate, so the two cannot drift apart when
    // the resolution changes.
    ScreenThemeColorOutPut::setCaptureScaleRate(m_screenWidth, m_screenHeight);
    return {m_screenWidth, m_screenHeight};
}

void ScreenThemeColorNative::getThemeColorList(const std::vector<int>& areas,
                                               ColorRgbList& colours) {
    // Emptied first, so that an early return or a failed capture leaves no colours of the previous
    // frame.
    colours.clear();
    // Gone since the worker looked: the worker tells it.
    if (!m_capture.open()) {
        return;
    }
    try {
        // Has to come before scaleRate() is read below, or the first capture after a change of
        // resolution would use the old rate.
        readScreenSize();
        // Only a landscape screen takes the default path; a square one goes with portrait to Cpu.
        const ScreenCapturePath path =
            m_screenHeight < m_screenWidth ? ScreenCapturePath::Default : ScreenCapturePath::Cpu;
        const auto rate = static_cast<float>(ScreenThemeColorOutPut::scaleRate());
        const std::span<const int> answer = m_capture.captureCellColors(rate, areas, path);
        // Four ints of a cell become three of a colour, so 528 area ints allow 396 answer ints, or
        // 132 colours. The smaller count guards against a short answer.
        const std::size_t count = std::min(areas.size() / 4 * 3, answer.size());
        // The i + 2 test drops an incomplete colour at the end instead of reading past it.
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            colours.emplace_back(answer[i], answer[i + 1], answer[i + 2]);
        }
    } catch (const std::exception& error) {
        // The exception ends here: the caller gets whatever was collected, an empty list if the
        // capture itself threw.
        reportError(error);
    }
}

ColorRgbList ScreenThemeColorNative::getThemeColorList(const std::vector<int>& areas) {
    ColorRgbList colours;
    getThemeColorList(areas, colours);
    return colours;
}

void ScreenThemeColorNative::releaseScreenImage() {
    m_capture.releaseImage();
}

ScreenThemeColorOutPut::ScreenThemeColorOutPut(ThreadContext& context) : m_context(context) {
    initScreenWH();
}

void ScreenThemeColorOutPut::initScreenWH() {
    const auto [width, height] = m_context.service<ScreenThemeColorNative>().readScreenSize();
    m_screenWidth = width;
    m_screenHeight = height;
    setCaptureScaleRate(width, height);
}

// Before any size was read on this thread this gives kDefaultScaleRate.
double ScreenThemeColorOutPut::scaleRate() {
    return ThreadContext::current().service<CaptureScaleRate>().value;
}

void ScreenThemeColorOutPut::setCaptureScaleRate(int width, int height) {
    ThreadContext::current().service<CaptureScaleRate>().value = captureScaleRateFor(width, height);
}

}  // namespace kelto
