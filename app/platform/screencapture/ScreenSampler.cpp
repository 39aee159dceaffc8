/*
 * Averages the red, green and blue of rectangular cells over a captured picture by reading chosen
 * pixels directly, without building a reduced image. Both public averaging calls check their
 * input, let prepare turn the sample grid into byte offset tables, and then let average add up
 * pixels through those tables. The tables and the list of repeated cells stay in the object and
 * are rebuilt when the values they were made from change. The order matters, because average reads
 * the grid and offsets that prepare leaves behind. Since calls change this shared state, one
 * sampler must not serve two calls at once.
 */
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
    // With length 1920 and reduced 192, i = 0 gives 0.5 * 1920 / 192 = 5 and i = 1 gives 15.
    const double centre = (i + 0.5) * static_cast<double>(length) / reduced;
    return std::clamp(static_cast<int>(centre), 0, length - 1);
}

// Whether a turn stores the picture's columns (rows) from their last one.
struct TurnFlips {
    bool columns;
    bool rows;
};

// A flip refers to the picture's own axis, also when the turn swaps sides. After a quarter turn
// counter-clockwise the picture's right edge is the first stored line, so columns are flipped and
// rows are not.
TurnFlips flipsOf(ImageTurn turn) {
    switch (turn) {
        case ImageTurn::none:
            return {false, false};
        case ImageTurn::quarter:
            return {true, false};
        case ImageTurn::half:
            return {true, true};
        case ImageTurn::threeQuarters:
            return {false, true};
        case ImageTurn::mirrored:
            return {true, false};
        case ImageTurn::mirroredQuarter:
            return {false, false};
        case ImageTurn::mirroredHalf:
            return {false, true};
        case ImageTurn::mirroredThreeQuarters:
            return {true, true};
    }
    return {false, false};
}

}  // namespace

bool ScreenSampler::isSampleable(const ScreenImageView& image, std::span<const int> areas,
                                 std::span<int> out) const {
    // The line length is checked against the stored width, which is the picture's height when the
    // turn swaps sides. The view carries no buffer size, so the caller must provide all the stored
    // lines.
    return image.pixels != nullptr && image.width > 0 && image.height > 0 &&
           image.bytesPerLine >= image.storedWidth() * 4 && out.size() >= areas.size() / 4 * 3;
}

bool ScreenSampler::averageCells(const ScreenImageView& image, float scaleRate,
                                 std::span<const int> areas, std::span<int> out) {
    // The rate test is written as a negated range so that NaN, which fails every comparison, is
    // rejected too.
    if (!isSampleable(image, areas, out) || !(scaleRate > 0.0f && scaleRate <= 1.0f)) {
        return false;
    }
    // The stride depends on the cells as well as the size, so a new cell layout can also make
    // prepare rebuild its tables.
    const SampleGrid grid = sampleGrid(reducedLength(image.width, scaleRate),
                                       reducedLength(image.height, scaleRate), areas);
    prepare(image, grid, false);
    average(image, areas, out);
    return true;
}

bool ScreenSampler::averageGridCells(const ScreenImageView& image, const SampleGrid& grid,
                                     std::span<const int> areas, std::span<int> out) {
    // The stride is tested before columns() and rows(), which divide by it. An image larger than
    // the grid is accepted and its surplus pixels are not read.
    if (!isSampleable(image, areas, out) || grid.stride < 1 || image.width < grid.columns() ||
        image.height < grid.rows()) {
        return false;
    }
    prepare(image, grid, true);
    average(image, areas, out);
    return true;
}

SampleGrid ScreenSampler::sampleGrid(int reducedWidth, int reducedHeight,
                                     std::span<const int> areas) {
    SampleGrid grid{std::max(0, reducedWidth), std::max(0, reducedHeight), 1};
    // A reduced size of 384 by 216 starts at stride 384 / 192 = 2; a longer side below 384 gives 1
    // or 0, which ends as 1.
    int stride = std::max(grid.reducedWidth, grid.reducedHeight) / kDenseLength;
    for (std::size_t i = 0; i + 3 < areas.size() && stride > 1; i += 4) {
        const int width = std::min(areas[i + 2], grid.reducedWidth) - std::max(areas[i], 0);
        const int height = std::min(areas[i + 3], grid.reducedHeight) - std::max(areas[i + 1], 0);
        // Cells that are empty after clipping are skipped, or they would force the stride down to
        // 1. A 40 by 20 cell allows 20 / 8 = 2.
        if (width > 0 && height > 0) {
            stride = std::min(stride, std::min(width, height) / kMinGridPixelsAcross);
        }
    }
    grid.stride = std::max(1, stride);
    return grid;
}

void ScreenSampler::average(const ScreenImageView& image, std::span<const int> areas,
                            std::span<int> out) {
    const std::size_t cells = areas.size() / 4;
    findRepeatedCells(areas);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        // The index found is always that of a lower cell, so its three values are already in out.
        if (const int same = m_firstSameCell[cell]; same >= 0) {
            const auto from = static_cast<std::size_t>(same) * 3;
            std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        out.begin() + static_cast<std::ptrdiff_t>(cell * 3));
            continue;
        }
        // The grid columns and rows inside the cell clipped to the image.
        const int left = m_grid.firstAtOrAfter(std::clamp(areas[cell * 4], 0, m_grid.reducedWidth));
        // Both edges go through the same rounding, so cells that touch share no grid pixel. With
        // stride 2, edges 3 and 8 become 1 and 4, which are the reduced pixels 3, 5 and 7.
        const int top =
            m_grid.firstAtOrAfter(std::clamp(areas[cell * 4 + 1], 0, m_grid.reducedHeight));
        const int right =
            m_grid.firstAtOrAfter(std::clamp(areas[cell * 4 + 2], 0, m_grid.reducedWidth));
        const int bottom =
            m_grid.firstAtOrAfter(std::clamp(areas[cell * 4 + 3], 0, m_grid.reducedHeight));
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
                // The grid's pixels lie side by side.
                for (int x = left; x < right; ++x) {
                    std::uint32_t pixel = 0;
                    // memcpy reads the four bytes without requiring the address to be aligned for
                    // a 32-bit integer.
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
        const auto averageOf = [count](std::uint64_t sum) {
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2
            // = 3. A cell without grid pixels gives 0 and avoids the division.
            return count == 0 ? 0 : static_cast<int>((sum + count / 2) / count);
        };
        out[cell * 3] = averageOf(red);
        out[cell * 3 + 1] = averageOf(green);
        out[cell * 3 + 2] = averageOf(blue);
    }
}

void ScreenSampler::findRepeatedCells(std::span<const int> areas) {
    // Compares lengths as well as values, so m_firstSameCell always fits the cells it is used for.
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
        // try_emplace keeps the first index, so repeats point to the first cell and never to
        // another repeat: rectangles A, B, A, A give -1, -1, 0, 0.
        const auto [found, isNew] = firstOfRectangle.try_emplace(rectangle, static_cast<int>(cell));
        if (!isNew) {
            m_firstSameCell[cell] = found->second;
        }
    }
}

void ScreenSampler::prepare(const ScreenImageView& image, const SampleGrid& grid,
                            bool imageIsGrid) {
    // The pixel address and channel shifts are not compared because the offsets don't depend on
    // them, so a new frame of the same shape reuses the tables.
    if (image.width == m_width && image.height == m_height &&
        image.bytesPerLine == m_bytesPerLine && image.turn == m_turn && grid == m_grid &&
        imageIsGrid == m_imageIsGrid) {
        return;
    }
    m_width = image.width;
    m_height = image.height;
    m_bytesPerLine = image.bytesPerLine;
    m_turn = image.turn;
    m_grid = grid;
    m_imageIsGrid = imageIsGrid;
    // For a full image 3840 wide, reduced to 384 with stride 2, k = 0 is reduced pixel 1 and so
    // image column 15.
    const auto imageIndex = [&](int k, int reduced, int length) {
        return imageIsGrid ? k : fullIndex(grid.reducedIndex(k), reduced, length);
    };
    // Where the picture's column x and row y lie in memory: along the stored
    // lines or across them, and from which end.
    const TurnFlips flips = flipsOf(image.turn);
    const bool isTransposed = swapsSides(image.turn);
    const auto pixelBytes = std::size_t{4};
    const auto lineBytes = static_cast<std::size_t>(image.bytesPerLine);
    // The flip counts from the picture's full length, not the grid's. At a quarter turn, column 0
    // of a 1920-wide picture starts 1919 stored lines in.
    const auto offsetOf = [&](int index, int length, bool isFlipped, bool isAcross) {
        const auto at = static_cast<std::size_t>(isFlipped ? length - 1 - index : index);
        return at * (isAcross ? lineBytes : pixelBytes);
    };
    m_columnOffsets.resize(static_cast<std::size_t>(grid.columns()));
    m_columnsAreContiguous = !isTransposed && !flips.columns;
    for (std::size_t k = 0; k < m_columnOffsets.size(); ++k) {
        const int x = imageIndex(static_cast<int>(k), grid.reducedWidth, image.width);
        m_columnOffsets[k] = offsetOf(x, image.width, flips.columns, isTransposed);
        // One column out of place rules out the direct loop in average, which ignores
        // m_columnOffsets. Flipped rows do not matter here.
        m_columnsAreContiguous = m_columnsAreContiguous && m_columnOffsets[k] == k * pixelBytes;
    }
    m_rowOffsets.resize(static_cast<std::size_t>(grid.rows()));
    for (std::size_t k = 0; k < m_rowOffsets.size(); ++k) {
        const int y = imageIndex(static_cast<int>(k), grid.reducedHeight, image.height);
        m_rowOffsets[k] = offsetOf(y, image.height, flips.rows, !isTransposed);
    }
}

int ScreenSampler::reducedLength(int length, float scaleRate) {
    // The rate's exact float value counts: 0.7f is slightly below 0.7, so a length of 10 gives 6.
    return static_cast<int>(std::floor(static_cast<double>(length) * scaleRate));
}

void ScreenSampler::release() {
    m_columnOffsets = {};
    m_rowOffsets = {};
    m_columnsAreContiguous = false;
    // Emptied together with m_firstSameCell; if the old cells stayed, findRepeatedCells would
    // return early for the same layout and average would index an empty list.
    m_cells = {};
    m_firstSameCell = {};
    // No image that passes isSampleable has a size of -1, so the next call has to rebuild the
    // tables.
    m_width = m_height = m_bytesPerLine = -1;
    m_turn = ImageTurn::none;
    m_grid = SampleGrid{-1, -1, -1};
    m_imageIsGrid = false;
}

}  // namespace kelto
