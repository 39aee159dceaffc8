/*
 * Keeps a test picture in two forms: one colour per pixel as the viewer sees it, and the same
 * pixels as four-byte values in the chosen format, turned and mirrored as the transform asks.
 * Painting changes the colours first, then render() encodes the touched rectangle into the bytes
 * through pixelBytes() and storedAt(). A format change encodes the whole picture again from the
 * colours, so nothing is lost between formats. copyTo() only hands out bytes that are already
 * encoded, so a frame costs one copy per row.
 */
#include "ScreenPicture.h"

#include <algorithm>
#include <cstring>

namespace kelto::screencastsim {

namespace {

struct FormatName {
    PixelFormat format;
    const char* name;
};

// Both lookups below read this table, so names and formats cannot drift apart. A new format needs
// a row here, a larger array size and a case in pixelBytes().
constexpr std::array<FormatName, 16> kFormatNames{{
    {PixelFormat::BGRx, "BGRx"},
    {PixelFormat::RGBx, "RGBx"},
    {PixelFormat::xRGB, "xRGB"},
    {PixelFormat::xBGR, "xBGR"},
    {PixelFormat::BGRA, "BGRA"},
    {PixelFormat::RGBA, "RGBA"},
    {PixelFormat::ARGB, "ARGB"},
    {PixelFormat::ABGR, "ABGR"},
    {PixelFormat::xRGB_210LE, "xRGB_210LE"},
    {PixelFormat::xBGR_210LE, "xBGR_210LE"},
    {PixelFormat::RGBx_102LE, "RGBx_102LE"},
    {PixelFormat::BGRx_102LE, "BGRx_102LE"},
    {PixelFormat::ARGB_210LE, "ARGB_210LE"},
    {PixelFormat::ABGR_210LE, "ABGR_210LE"},
    {PixelFormat::RGBA_102LE, "RGBA_102LE"},
    {PixelFormat::BGRA_102LE, "BGRA_102LE"},
}};

constexpr std::uint8_t kOpaque = 0xFF;

// An 8-bit channel widened to 10 bits as a renderer does: 255 stays full.
std::uint32_t tenBits(std::uint8_t value) {
    // The top two bits are repeated at the bottom: 255 gives 1020 | 3 = 1023, 128 gives 512 | 2 =
    // 514, and 0 stays 0. A plain shift would stop at 1020.
    return (std::uint32_t{value} << 2) | (std::uint32_t{value} >> 6);
}

// Fields from the top of the word down: two bits, then three of ten (the
// 210 layouts), or three of ten, then two bits (the 102 layouts).
std::array<std::uint8_t, 4> littleEndianWord(std::uint32_t first, std::uint32_t second,
                                             std::uint32_t third, bool twoBitsFirst) {
    // The two spare or alpha bits are set in both layouts, so the pixel is opaque. Full red in
    // xRGB_210LE makes 0xFFF00000, in RGBx_102LE 0xFFC00003.
    const std::uint32_t word = twoBitsFirst ? (0x3u << 30) | (first << 20) | (second << 10) | third
                                            : (first << 22) | (second << 12) | (third << 2) | 0x3u;
    // Lowest byte first, whatever the host's byte order: 0xFFF00000 is stored as 00 00 F0 FF.
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

}  // namespace

// The match is exact and case-sensitive; an unknown or empty name gives nullopt.
std::optional<PixelFormat> pixelFormatNamed(const QString& name) {
    for (const FormatName& entry : kFormatNames) {
        if (name == QLatin1String(entry.name)) {
            return entry.format;
        }
    }
    return std::nullopt;
}

QString nameOf(PixelFormat format) {
    for (const FormatName& entry : kFormatNames) {
        if (entry.format == format) {
            return QLatin1String(entry.name);
        }
    }
    return {};
}

std::array<std::uint8_t, 4> pixelBytes(PixelFormat format, std::uint8_t red, std::uint8_t green,
                                       std::uint8_t blue) {
    // Formats with an unused channel share the case of their alpha twin, as the unused bits are
    // written as opaque too. The 8-bit names list the bytes in memory order, while the 10-bit
    // names list the fields from the top of the word.
    switch (format) {
        case PixelFormat::BGRx:
        case PixelFormat::BGRA:
            return {blue, green, red, kOpaque};
        case PixelFormat::RGBx:
        case PixelFormat::RGBA:
            return {red, green, blue, kOpaque};
        case PixelFormat::xRGB:
        case PixelFormat::ARGB:
            return {kOpaque, red, green, blue};
        case PixelFormat::xBGR:
        case PixelFormat::ABGR:
            return {kOpaque, blue, green, red};
        case PixelFormat::xRGB_210LE:
        case PixelFormat::ARGB_210LE:
            return littleEndianWord(tenBits(red), tenBits(green), tenBits(blue), true);
        case PixelFormat::xBGR_210LE:
        case PixelFormat::ABGR_210LE:
            return littleEndianWord(tenBits(blue), tenBits(green), tenBits(red), true);
        case PixelFormat::RGBx_102LE:
        case PixelFormat::RGBA_102LE:
            return littleEndianWord(tenBits(red), tenBits(green), tenBits(blue), false);
        case PixelFormat::BGRx_102LE:
        case PixelFormat::BGRA_102LE:
            return littleEndianWord(tenBits(blue), tenBits(green), tenBits(red), false);
    }
    return {};
}

// Sizes below 1 become 1 and the transform is held to 0..7, so there is at least one pixel to
// index. m_bytes takes its size from m_colours, which takes its own from the width and height, so
// the class must declare them in that order.
ScreenPicture::ScreenPicture(int width, int height, PixelFormat format, int transform)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_format(format),
      m_transform(std::clamp(transform, 0, 7)),
      m_colours(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)),
      m_bytes(m_colours.size() * 4) {
    render(0, 0, m_width, m_height);
}

// The buffer keeps its size, since every format takes four bytes a pixel.
void ScreenPicture::setFormat(PixelFormat format) {
    if (format != m_format) {
        m_format = format;
        render(0, 0, m_width, m_height);
    }
}

void ScreenPicture::fill(Rgb colour) {
    paintRect(0, 0, m_width, m_height, colour);
}

// Right and bottom are exclusive, and parts outside the picture are cut off: in a picture 100
// wide, -10 to 30 paints columns 0 to 29. Coordinates are those of the upright picture, before the
// transform.
void ScreenPicture::paintRect(int left, int top, int right, int bottom, Rgb colour) {
    left = std::clamp(left, 0, m_width);
    right = std::clamp(right, 0, m_width);
    top = std::clamp(top, 0, m_height);
    bottom = std::clamp(bottom, 0, m_height);
    for (int y = top; y < bottom; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        std::fill(m_colours.begin() + static_cast<std::ptrdiff_t>(row + left),
                  m_colours.begin() + static_cast<std::ptrdiff_t>(row + right), colour);
    }
    render(left, top, right, bottom);
}

// Maps an upright pixel to its place in the stored buffer. In a 4x2 picture with transform 1, (3,
// 0) goes to (0, 0) and (0, 0) to (0, 3), in a buffer 2 wide and 4 high. Transform 5 mirrors
// first, so (0, 0) becomes (3, 0) and ends at (0, 0).
std::pair<int, int> ScreenPicture::storedAt(int x, int y) const {
    int width = m_width;
    int height = m_height;
    if (m_transform >= 4) {
        x = width - 1 - x;  // the mirror comes first
    }
    // Each quarter turn counter-clockwise takes the top-right corner to the
    // top left, and swaps the sides.
    for (int turn = 0; turn < m_transform % 4; ++turn) {
        // The new y needs the old x, so the new x waits in a temporary. The sides swap after each
        // turn because the next one must measure from the width of the already turned picture.
        const int turnedX = y;
        y = width - 1 - x;
        x = turnedX;
        std::swap(width, height);
    }
    return {x, y};
}

// Takes a rectangle already clipped to the picture, as nothing is checked here. Rows of m_colours
// are m_width long but rows of m_bytes are storedWidth() long, and the two differ when a quarter
// turn swaps unequal sides.
void ScreenPicture::render(int left, int top, int right, int bottom) {
    const auto storedRow = static_cast<std::size_t>(storedWidth());
    for (int y = top; y < bottom; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        for (int x = left; x < right; ++x) {
            const Rgb& colour = m_colours[row + static_cast<std::size_t>(x)];
            const auto bytes = pixelBytes(m_format, colour.red, colour.green, colour.blue);
            const auto [storedX, storedY] = storedAt(x, y);
            std::memcpy(&m_bytes[(static_cast<std::size_t>(storedY) * storedRow +
                                  static_cast<std::size_t>(storedX)) *
                                 4],
                        bytes.data(), 4);
        }
    }
}

// Returns false before writing anything when the stride is negative or shorter than a row, or the
// target is too small. The last row needs its full stride as well: 4x2 stored pixels with stride
// 20 need 40 bytes, 16 of pixels and 4 of padding in each row.
bool ScreenPicture::copyTo(std::uint8_t* target, std::size_t targetBytes, int strideBytes) const {
    const auto rowBytes = static_cast<std::size_t>(storedWidth()) * 4;
    const auto stride = static_cast<std::size_t>(strideBytes);
    if (strideBytes < 0 || stride < rowBytes ||
        targetBytes < stride * static_cast<std::size_t>(storedHeight())) {
        return false;
    }
    for (int y = 0; y < storedHeight(); ++y) {
        std::uint8_t* out = target + static_cast<std::size_t>(y) * stride;
        std::memcpy(out, &m_bytes[static_cast<std::size_t>(y) * rowBytes], rowBytes);
        // The gap after each row gets a known value, so no stale bytes of the target remain there.
        std::memset(out + rowBytes, kPaddingByte, stride - rowBytes);
    }
    return true;
}

}  // namespace kelto::screencastsim
