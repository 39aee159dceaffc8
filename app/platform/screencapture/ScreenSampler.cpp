#include "platform/screencapture/ScreenSampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace kelto {

namespace {

// The full-image index at the centre of reduced pixel i, from the two
// lengths rather than the rate: a float rate would put x.5 / 0.1f just
// below the pixel it means.
int fullIndex(int i, int reduced, int length) {
    const double centre = (i + 0.5) * static_cast<double>(length) / reduced;
    return std::clamp(static_cast<int>(centre), 0, length - 1);
}

}  // namespace

bool ScreenSampler::averageCells(const ScreenImageView& image, float scaleRate,
                                 std::span<const int> areas, std::span<int> out) {
    const std::size_t cells = areas.size() / 4;
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
        image.bytesPerLine < image.width * 4 || !(scaleRate > 0.0f && scaleRate <= 1.0f) ||
        out.size() < cells * 3) {
        return false;
    }
    prepare(image, scaleRate);
    const int reducedWidth = static_cast<int>(m_columnOffsets.size());
    const int reducedHeight = static_cast<int>(m_rowOffsets.size());
    findRepeatedCells(areas);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (const int same = m_firstSameCell[cell]; same >= 0) {
            const auto from = static_cast<std::size_t>(same) * 3;
            std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        out.begin() + static_cast<std::ptrdiff_t>(cell * 3));
            continue;
        }
        const int left = std::clamp(areas[cell * 4], 0, reducedWidth);
        const int top = std::clamp(areas[cell * 4 + 1], 0, reducedHeight);
        const int right = std::clamp(areas[cell * 4 + 2], 0, reducedWidth);
        const int bottom = std::clamp(areas[cell * 4 + 3], 0, reducedHeight);
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* line = image.pixels + m_rowOffsets[static_cast<std::size_t>(y)];
            // 32-bit sums of a line vectorise; a line holds far fewer than
            // 2^24 pixels.
            std::uint32_t lineRed = 0;
            std::uint32_t lineGreen = 0;
            std::uint32_t lineBlue = 0;
            if (m_columnsAreContiguous) {
                // An image already reduced (rate 1): the pixels lie side by side.
                for (int x = left; x < right; ++x) {
                    std::uint32_t pixel = 0;
                    std::memcpy(&pixel, line + static_cast<std::size_t>(x) * 4, sizeof pixel);
                    lineRed += (pixel >> image.redShift) & 0xFFu;
                    lineGreen += (pixel >> image.greenShift) & 0xFFu;
                    lineBlue += (pixel >> image.blueShift) & 0xFFu;
                }
            } else {
                for (int x = left; x < right; ++x) {
                    std::uint32_t pixel = 0;
                    std::memcpy(&pixel, line + m_columnOffsets[static_cast<std::size_t>(x)],
                                sizeof pixel);
                    lineRed += (pixel >> image.redShift) & 0xFFu;
                    lineGreen += (pixel >> image.greenShift) & 0xFFu;
                    lineBlue += (pixel >> image.blueShift) & 0xFFu;
                }
            }
            red += lineRed;
            green += lineGreen;
            blue += lineBlue;
        }
        const std::uint64_t count = right > left && bottom > top
                                        ? static_cast<std::uint64_t>(right - left) *
                                              static_cast<std::uint64_t>(bottom - top)
                                        : 0;
        const auto average = [count](std::uint64_t sum) {
            return count == 0 ? 0 : static_cast<int>((sum + count / 2) / count);
        };
        out[cell * 3] = average(red);
        out[cell * 3 + 1] = average(green);
        out[cell * 3 + 2] = average(blue);
    }
    return true;
}

void ScreenSampler::findRepeatedCells(std::span<const int> areas) {
    if (std::equal(areas.begin(), areas.end(), m_cells.begin(), m_cells.end())) {
        return;
    }
    m_cells.assign(areas.begin(), areas.end());
    const std::size_t cells = areas.size() / 4;
    m_firstSameCell.assign(cells, -1);
    std::map<std::array<int, 4>, int> firstOfRectangle;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::array<int, 4> rectangle{areas[cell * 4], areas[cell * 4 + 1],
                                           areas[cell * 4 + 2], areas[cell * 4 + 3]};
        const auto [found, isNew] = firstOfRectangle.try_emplace(rectangle, static_cast<int>(cell));
        if (!isNew) {
            m_firstSameCell[cell] = found->second;
        }
    }
}

void ScreenSampler::prepare(const ScreenImageView& image, float scaleRate) {
    if (image.width == m_width && image.height == m_height &&
        image.bytesPerLine == m_bytesPerLine && scaleRate == m_scaleRate) {
        return;
    }
    m_width = image.width;
    m_height = image.height;
    m_bytesPerLine = image.bytesPerLine;
    m_scaleRate = scaleRate;
    const int reducedWidth = reducedLength(image.width, scaleRate);
    m_columnOffsets.resize(static_cast<std::size_t>(reducedWidth));
    m_columnsAreContiguous = true;
    for (std::size_t x = 0; x < m_columnOffsets.size(); ++x) {
        m_columnOffsets[x] = fullIndex(static_cast<int>(x), reducedWidth, image.width) * 4;
        m_columnsAreContiguous =
            m_columnsAreContiguous && m_columnOffsets[x] == static_cast<int>(x) * 4;
    }
    const int reducedHeight = reducedLength(image.height, scaleRate);
    m_rowOffsets.resize(static_cast<std::size_t>(reducedHeight));
    for (std::size_t y = 0; y < m_rowOffsets.size(); ++y) {
        m_rowOffsets[y] =
            static_cast<std::size_t>(fullIndex(static_cast<int>(y), reducedHeight, image.height)) *
            static_cast<std::size_t>(image.bytesPerLine);
    }
}

int ScreenSampler::reducedLength(int length, float scaleRate) {
    return static_cast<int>(std::floor(static_cast<double>(length) * scaleRate));
}

void ScreenSampler::release() {
    m_columnOffsets = {};
    m_rowOffsets = {};
    m_columnsAreContiguous = false;
    m_cells = {};
    m_firstSameCell = {};
    m_width = m_height = m_bytesPerLine = -1;
    m_scaleRate = -1.0f;
}

}  // namespace kelto
