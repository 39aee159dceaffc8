/*
 * Answers captures from a pixel buffer in memory, so the capture interface can be used without a
 * display. Painting writes the buffer, and captureCellColors averages it with the sampler unless a
 * preset failure, refusal or answer comes first. Counters and copies of the last arguments record
 * the calls. The preset state is behind a mutex and the count of its reads is atomic; the other
 * members have no lock.
 */
#include "platform/screencapture/FakeScreenCapture.h"

#include <algorithm>
#include <stdexcept>

namespace kelto {

FakeScreenCapture::FakeScreenCapture(int width, int height) {
    setScreenSize(width, height);
}

void FakeScreenCapture::setScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
    // Clamped before the multiplication, since a negative int cast to size_t would ask for a huge
    // buffer.
    m_pixels.assign(static_cast<std::size_t>(std::max(0, width)) *
                        static_cast<std::size_t>(std::max(0, height)),
                    0u);
}

void FakeScreenCapture::fillRect(int left, int top, int right, int bottom, int red, int green,
                                 int blue) {
    // Each channel keeps its low byte, so 256 paints as 0; (255, 128, 0) is stored as 0xFF8000.
    const std::uint32_t pixel = (static_cast<std::uint32_t>(red & 0xFF) << 16) |
                                (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                                static_cast<std::uint32_t>(blue & 0xFF);
    for (int y = std::max(0, top); y < std::min(bottom, m_height); ++y) {
        for (int x = std::max(0, left); x < std::min(right, m_width); ++x) {
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                     static_cast<std::size_t>(x)] = pixel;
        }
    }
}

void FakeScreenCapture::setState(std::optional<ScreenCaptureState> state) {
    const std::lock_guard lock(m_stateMutex);
    m_state = std::move(state);
}

Expected<void> FakeScreenCapture::open() {
    if (m_unavailable) {
        return Error{*m_unavailable};
    }
    const std::lock_guard lock(m_stateMutex);
    if (m_state && !m_state->isCapturing() && m_state->problem != ScreenCaptureProblem::starting) {
        return Error{m_state->detail};
    }
    return {};
}

ScreenCaptureState FakeScreenCapture::state() {
    ++m_stateReads;
    {
        const std::lock_guard lock(m_stateMutex);
        if (m_state) {
            return *m_state;
        }
    }
    return ScreenCapture::state();
}

void FakeScreenCapture::startCapturing() {
    if (onStart) {
        onStart();
    }
}

void FakeScreenCapture::pauseCapturing() {
    if (onPause) {
        onPause();
    }
}

std::span<const int> FakeScreenCapture::captureCellColors(float scaleRate,
                                                          std::span<const int> areas,
                                                          ScreenCapturePath path) {
    // Recorded before the early exits, so calls that throw or answer nothing count too.
    ++m_captureCount;
    m_lastScaleRate = scaleRate;
    m_lastAreas.assign(areas.begin(), areas.end());
    m_lastPath = path;
    if (m_failure) {
        throw std::runtime_error(*m_failure);
    }
    if (m_unavailable || m_noColours) {
        return {};
    }
    if (m_answer) {
        return *m_answer;
    }
    ScreenImageView view;
    view.pixels = reinterpret_cast<const std::uint8_t*>(m_pixels.data());
    view.width = m_width;
    view.height = m_height;
    view.bytesPerLine = m_width * 4;
    m_colours.resize(areas.size() / 4 * 3);
    if (!m_sampler.averageCells(view, scaleRate, areas, m_colours)) {
        return {};
    }
    // The span points into m_colours, which the next sampled capture overwrites.
    return m_colours;
}

void FakeScreenCapture::releaseImage() {
    ++m_releaseCount;
    if (onRelease) {
        onRelease();
    }
}

}  // namespace kelto
