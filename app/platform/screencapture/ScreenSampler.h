#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelto {

// A captured screen image: 32-bit pixels in host byte order, 8 bits per
// channel at the given shifts (0x00RRGGBB by default).
struct ScreenImageView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

// Averages sampling cells over a screen image reduced by a scale rate. The
// reduced image is trunc(width * scaleRate) by trunc(height * scaleRate);
// its pixel (x, y) is the full image's pixel at the centre of that reduced
// pixel, so a cell costs as many reads as it has reduced pixels. Keeps its
// lookup tables between calls: once the size and rate settle, sampling
// allocates nothing.
class ScreenSampler {
public:
    // Writes r, g, b per cell of areas (left, top, right, bottom in reduced
    // pixels, right and bottom outside) into out, which holds at least
    // areas.size() / 4 * 3 ints. Cells are clipped to the reduced image; a
    // cell with nothing left is black. False, with out untouched, when the
    // image or the scale rate cannot be sampled (no pixels, rate not in
    // (0, 1]).
    bool averageCells(const ScreenImageView& image, float scaleRate, std::span<const int> areas,
                      std::span<int> out);

    // Frees the lookup tables.
    void release();

    // The length of the reduced image along a side of this length.
    static int reducedLength(int length, float scaleRate);

private:
    void prepare(const ScreenImageView& image, float scaleRate);
    void findRepeatedCells(std::span<const int> areas);

    std::vector<int> m_columnOffsets;       // byte offset in a line of each reduced column
    std::vector<std::size_t> m_rowOffsets;  // byte offset in the image of each reduced row
    bool m_columnsAreContiguous = false;     // each reduced column is the full one
    int m_width = -1;
    int m_height = -1;
    int m_bytesPerLine = -1;
    float m_scaleRate = -1.0f;
    // The cells of the last call and, per cell, the earlier cell of the same
    // rectangle (or -1): the capture layouts share many cells.
    std::vector<int> m_cells;
    std::vector<int> m_firstSameCell;
};

}  // namespace kelto
