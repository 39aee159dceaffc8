#pragma once

#include "platform/screencapture/ScreenCapture.h"
#include "platform/screencapture/ScreenSampler.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelto {

// A screen in memory that tests paint; captures average it with the real
// sampler. Records what its callers asked.
class FakeScreenCapture final : public ScreenCapture {
public:
    explicit FakeScreenCapture(int width = 1920, int height = 1080);

    // A new black screen of this size.
    void setScreenSize(int width, int height);
    // Fills [left, right) x [top, bottom) in screen pixels (clipped).
    void fillRect(int left, int top, int right, int bottom, int red, int green, int blue);
    // Set: open() fails with this text.
    void setUnavailable(std::optional<QString> reason) { m_unavailable = std::move(reason); }
    // True: captures answer no colours.
    void setNoColours(bool noColours) { m_noColours = noColours; }
    // Set: captures throw a runtime_error with this text.
    void setCaptureFailure(std::optional<std::string> what) { m_failure = std::move(what); }
    // Set: captures answer these ints instead of the sampled ones.
    void setAnswer(std::optional<std::vector<int>> answer) { m_answer = std::move(answer); }

    // Set: state() answers it, as a capture that waits for the desktop
    // does, and open() fails while it is neither none nor starting. May be
    // called from another thread than the capture's.
    void setState(std::optional<ScreenCaptureState> state);

    Expected<void> open() override;
    ScreenCaptureState state() override;
    void startCapturing() override;
    void pauseCapturing() override;
    int screenImageWidth() override { return m_width; }
    int screenImageHeight() override { return m_height; }
    bool isSharedMemorySupported() override { return true; }
    std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                           ScreenCapturePath path) override;
    void releaseImage() override;

    int captureCount() const { return m_captureCount; }
    // How often state() was asked (once a worker's tick), from any thread.
    int stateReads() const { return m_stateReads; }
    int releaseCount() const { return m_releaseCount; }
    float lastScaleRate() const { return m_lastScaleRate; }
    const std::vector<int>& lastAreas() const { return m_lastAreas; }
    std::optional<ScreenCapturePath> lastPath() const { return m_lastPath; }
    // Called by releaseImage, startCapturing and pauseCapturing (the fake
    // may live on a worker thread).
    std::function<void()> onRelease;
    std::function<void()> onStart;
    std::function<void()> onPause;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;  // 0x00RRGGBB
    std::optional<QString> m_unavailable;
    std::mutex m_stateMutex;
    std::optional<ScreenCaptureState> m_state;
    std::atomic<int> m_stateReads = 0;
    bool m_noColours = false;
    std::optional<std::string> m_failure;
    std::optional<std::vector<int>> m_answer;
    ScreenSampler m_sampler;
    std::vector<int> m_colours;
    int m_captureCount = 0;
    int m_releaseCount = 0;
    float m_lastScaleRate = 0.0f;
    std::vector<int> m_lastAreas;
    std::optional<ScreenCapturePath> m_lastPath;
};

}  // namespace kelto
