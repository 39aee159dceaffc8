#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelto {

// How a stored picture was turned from the one the user sees: mirrored
// about the vertical axis (the mirrored ones), then turned counter-clockwise.
enum class ImageTurn {
    none,
    quarter,
    half,
    threeQuarters,
    mirrored,
    mirroredQuarter,
    mirroredHalf,
    mirroredThreeQuarters,
};

// Whether the turn stores the picture's rows as columns.
constexpr bool swapsSides(ImageTurn turn) {
    return turn == ImageTurn::quarter || turn == ImageTurn::threeQuarters ||
           turn == ImageTurn::mirroredQuarter || turn == ImageTurn::mirroredThreeQuarters;
}

// A captured screen image: 32-bit pixels in host byte order, 8 bits per
// channel at the given shifts (0x00RRGGBB by default). Width and height are
// the picture's as the user sees it; the pixels lie in memory turned by
// turn, in lines of bytesPerLine.
struct ScreenImageView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    ImageTurn turn = ImageTurn::none;

    // Pixels in a stored line.
    int storedWidth() const { return swapsSides(turn) ? height : width; }
};

// Which pixels of a reduced image the cells read: every stride-th one
// across and down, starting half a stride in (stride 1: all of them).
struct SampleGrid {
    int reducedWidth = 0;
    int reducedHeight = 0;
    int stride = 1;

    int offset() const { return stride / 2; }
    // The first sampled column (row) at or after reduced column (row) i >= 0;
    // at the reduced length, the number of sampled ones.
    int firstAtOrAfter(int i) const { return (i - offset() + stride - 1) / stride; }
    int columns() const { return firstAtOrAfter(reducedWidth); }
    int rows() const { return firstAtOrAfter(reducedHeight); }
    // The reduced column (row) of sampled column (row) k.
    int reducedIndex(int k) const { return k * stride + offset(); }
    friend bool operator==(const SampleGrid&, const SampleGrid&) = default;
};

// Averages sampling cells over a screen image reduced by a scale rate. The
// reduced image is trunc(width * scaleRate) by trunc(height * scaleRate);
// its pixel (x, y) is the full image's pixel at the centre of that reduced
// pixel. A cell averages the reduced pixels of the sample grid inside it,
// so it costs as many reads as it has grid pixels. Keeps its lookup tables
// between calls: once the size and rate settle, sampling allocates nothing.
class ScreenSampler {
public:
    // Writes r, g, b per cell of areas (left, top, right, bottom in reduced
    // pixels, right and bottom outside) into out, which holds at least
    // areas.size() / 4 * 3 ints. Cells are clipped to the reduced image; a
    // cell with no grid pixel left is black. False, with out untouched, when
    // the image or the scale rate cannot be sampled (no pixels, rate not in
    // (0, 1]).
    bool averageCells(const ScreenImageView& image, float scaleRate, std::span<const int> areas,
                      std::span<int> out);
    // The same for an image that holds only the grid's pixels, as the X
    // server picks them (grid.columns() x grid.rows()).
    bool averageGridCells(const ScreenImageView& image, const SampleGrid& grid,
                          std::span<const int> areas, std::span<int> out);

    // The grid for these cells of a reduced image of this size. A reduced
    // image much larger than that of a 1920-pixel screen at 0.1 holds far
    // more pixels than a cell's average needs, and each one costs a memory
    // read; the stride keeps about that density, and never leaves a cell
    // with fewer than kMinGridPixelsAcross grid pixels across or down.
    static SampleGrid sampleGrid(int reducedWidth, int reducedHeight, std::span<const int> areas);
    static constexpr int kDenseLength = 192;
    static constexpr int kMinGridPixelsAcross = 8;

    // Frees the lookup tables.
    void release();

    // The length of the reduced image along a side of this length.
    static int reducedLength(int length, float scaleRate);

private:
    bool isSampleable(const ScreenImageView& image, std::span<const int> areas,
                      std::span<int> out) const;
    // Offsets of the grid's pixels in the image: the full image's pixels at
    // their centres, or (imageIsGrid) the image's own pixels side by side;
    // for a turned image, where the picture's pixels lie in memory.
    void prepare(const ScreenImageView& image, const SampleGrid& grid, bool imageIsGrid);
    void average(const ScreenImageView& image, std::span<const int> areas, std::span<int> out);
    void findRepeatedCells(std::span<const int> areas);

    // Byte offsets from the image's first byte: of each grid row's pixels
    // from its first column, and of each grid column from the first row; a
    // pixel is at the sum of its row's and its column's.
    std::vector<std::size_t> m_columnOffsets;
    std::vector<std::size_t> m_rowOffsets;
    bool m_columnsAreContiguous = false;  // grid column k is the image's column k
    int m_width = -1;
    int m_height = -1;
    int m_bytesPerLine = -1;
    ImageTurn m_turn = ImageTurn::none;
    SampleGrid m_grid{-1, -1, -1};
    bool m_imageIsGrid = false;
    // The cells of the last call and, per cell, the earlier cell of the same
    // rectangle (or -1): the capture layouts share many cells.
    std::vector<int> m_cells;
    std::vector<int> m_firstSameCell;
};

}  // namespace kelto
