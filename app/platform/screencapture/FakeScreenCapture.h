#pragma once

#include "platform/screencapture/ScreenCapture.h"
#include "platform/screencapture/ScreenSampler.h"

#include <cstdint>
#include <functional>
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

    Expected<void> open() override;
    int screenImageWidth() override { return m_width; }
    int screenImageHeight() override { return m_height; }
    bool isSharedMemorySupported() override { return true; }
    std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                           ScreenCapturePath path) override;
    void releaseImage() override;

    int captureCount() const { return m_captureCount; }
    int releaseCount() const { return m_releaseCount; }
    float lastScaleRate() const { return m_lastScaleRate; }
    const std::vector<int>& lastAreas() const { return m_lastAreas; }
    std::optional<ScreenCapturePath> lastPath() const { return m_lastPath; }
    // Called by releaseImage (the fake may live on a worker thread).
    std::function<void()> onRelease;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;  // 0x00RRGGBB
    std::optional<QString> m_unavailable;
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
