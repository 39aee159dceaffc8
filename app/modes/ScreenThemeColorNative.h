#pragma once

#include "core/ErrorLogHandler.h"
#include "model/ColorRgbModel.h"

#include <QString>

#include <utility>
#include <vector>

namespace kelto {

class ScreenCapture;
class ThreadContext;

// The thread's binding to its screen-capture service (one per thread,
// created on first use). Creating it connects the service: where capture is
// not available the constructor throws, so a tick that needs it reports the
// error and the next tick tries again.
class ScreenThemeColorNative {
public:
    static inline const QString kErrorHookName = QStringLiteral("class ScreenThemeColorNative");
    // In the user folder: the desktop's restore token of the last screen
    // share (Wayland), private to the user.
    static inline const QString kRestoreTokenFileName = QStringLiteral("screenCastRestoreToken");

    // The thread's capture service, as its start-up installed it (throws
    // when none was).
    static ScreenCapture& captureOf(ThreadContext& context);

    explicit ScreenThemeColorNative(ThreadContext& context);

    // The screen image's size [width, height]; also chooses the thread's
    // capture scale rate again.
    std::pair<int, int> readScreenSize();

    // The colours of the cells in areas (already scaled by the thread's
    // scale rate), one per whole cell; empty when the capture had none. A
    // failure is reported and the colours made so far are kept. Reuses the
    // memory of colours. While capture is not available there are none (the
    // products keep their last colours).
    void getThemeColorList(const std::vector<int>& areas, ColorRgbList& colours);
    ColorRgbList getThemeColorList(const std::vector<int>& areas);

    // Frees the captured image (the worker's stop hook).
    void releaseScreenImage();

    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

private:
    ErrorLogHandler m_errorHandler;
    ScreenCapture& m_capture;
    int m_screenWidth = -1;
    int m_screenHeight = -1;
};

// The screen size as the thread last read it and the thread's capture
// scale rate (one per thread, created on first use; creation reads the
// size). The shell reads the size of the main thread's copy.
class ScreenThemeColorOutPut {
public:
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;
    static constexpr double kDefaultScaleRate = 0.1;

    explicit ScreenThemeColorOutPut(ThreadContext& context);

    // Reads the size again through the thread's ScreenThemeColorNative.
    void initScreenWH();

    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // The calling thread's scale rate, shared by its capture objects.
    static double scaleRate();
    static void setCaptureScaleRate(int width, int height);

private:
    ThreadContext& m_context;
    int m_screenWidth = kDefaultScreenWidth;
    int m_screenHeight = kDefaultScreenHeight;
};

}  // namespace kelto
