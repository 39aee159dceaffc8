#pragma once

// The picture a simulated screen shows, kept in the pixel layout of the
// stream so that a frame is a copy of rows.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelto::screencastsim {

// The 32-bit layouts a compositor offers for shared-memory screen casts,
// named by their bytes in memory (BGRx: blue first). Alpha is opaque.
enum class PixelFormat { BGRx, RGBx, xRGB, xBGR, BGRA, RGBA, ARGB, ABGR };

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

class ScreenPicture {
public:
    ScreenPicture(int width, int height, PixelFormat format);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    void setFormat(PixelFormat format);

    void fill(Rgb colour);
    // Pixels left <= x < right, top <= y < bottom, clipped to the picture.
    void paintRect(int left, int top, int right, int bottom, Rgb colour);

    // Copies the picture into rows of strideBytes (>= width * 4), the bytes
    // past each row set to kPaddingByte; false when the target is too small.
    bool copyTo(std::uint8_t* target, std::size_t targetBytes, int strideBytes) const;

private:
    void render(int left, int top, int right, int bottom);

    int m_width;
    int m_height;
    PixelFormat m_format;
    std::vector<Rgb> m_colours;         // what the test painted
    std::vector<std::uint8_t> m_bytes;  // the same in m_format, rows packed
};

}  // namespace kelto::screencastsim
