#pragma once

// The picture a simulated screen shows, kept in the pixel layout of the
// stream so that a frame is a copy of rows.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelto::screencastsim {

// The 32-bit layouts a compositor offers for shared-memory screen casts: the
// 8-bit ones named by their bytes in memory (BGRx: blue first), the 10-bit
// ones by their fields from the top bit of a little-endian word down
// (xRGB_210LE: 2 filler bits, then 10 bits each of red, green, blue). Alpha
// is opaque.
enum class PixelFormat {
    BGRx,
    RGBx,
    xRGB,
    xBGR,
    BGRA,
    RGBA,
    ARGB,
    ABGR,
    xRGB_210LE,
    xBGR_210LE,
    RGBx_102LE,
    BGRx_102LE,
    ARGB_210LE,
    ABGR_210LE,
    RGBA_102LE,
    BGRA_102LE,
};

std::optional<PixelFormat> pixelFormatNamed(const QString& name);
QString nameOf(PixelFormat format);
// The four bytes of one pixel in that layout.
std::array<std::uint8_t, 4> pixelBytes(PixelFormat format, std::uint8_t red, std::uint8_t green,
                                       std::uint8_t blue);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Padding bytes after each row: not black and not any colour a test paints
// as a whole row, so a reader that ignores the stride sees wrong colours.
inline constexpr std::uint8_t kPaddingByte = 0xA5;

// A picture as the user sees it, stored as a compositor stores a rotated or
// mirrored monitor: transform is SPA_META_VideoTransform's value (0 none,
// 1..3 a quarter turn counter-clockwise each, 4..7 the same after a mirror
// about the vertical axis), the turn applied to the seen picture to store it.
class ScreenPicture {
public:
    ScreenPicture(int width, int height, PixelFormat format, int transform = 0);

    // As the user sees it.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // As it is stored: the sides swap at a quarter turn.
    int storedWidth() const { return swapsSides() ? m_height : m_width; }
    int storedHeight() const { return swapsSides() ? m_width : m_height; }
    PixelFormat format() const { return m_format; }
    void setFormat(PixelFormat format);

    void fill(Rgb colour);
    // Pixels left <= x < right, top <= y < bottom, clipped to the picture.
    void paintRect(int left, int top, int right, int bottom, Rgb colour);

    // Copies the stored picture into rows of strideBytes (>= storedWidth() *
    // 4), the bytes past each row set to kPaddingByte; false when the target
    // is too small.
    bool copyTo(std::uint8_t* target, std::size_t targetBytes, int strideBytes) const;

private:
    bool swapsSides() const { return m_transform % 2 == 1; }
    // Where the seen pixel (x, y) is stored.
    std::pair<int, int> storedAt(int x, int y) const;
    void render(int left, int top, int right, int bottom);

    int m_width;
    int m_height;
    PixelFormat m_format;
    int m_transform;
    std::vector<Rgb> m_colours;         // what the test painted
    std::vector<std::uint8_t> m_bytes;  // the stored picture in m_format, rows packed
};

}  // namespace kelto::screencastsim
