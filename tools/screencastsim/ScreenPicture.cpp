#include "ScreenPicture.h"

#include <algorithm>
#include <cstring>

namespace kelto::screencastsim {

namespace {

struct FormatName {
    PixelFormat format;
    const char* name;
};

constexpr std::array<FormatName, 8> kFormatNames{{
    {PixelFormat::BGRx, "BGRx"},
    {PixelFormat::RGBx, "RGBx"},
    {PixelFormat::xRGB, "xRGB"},
    {PixelFormat::xBGR, "xBGR"},
    {PixelFormat::BGRA, "BGRA"},
    {PixelFormat::RGBA, "RGBA"},
    {PixelFormat::ARGB, "ARGB"},
    {PixelFormat::ABGR, "ABGR"},
}};

constexpr std::uint8_t kOpaque = 0xFF;

}  // namespace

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
    }
    return {};
}

ScreenPicture::ScreenPicture(int width, int height, PixelFormat format)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_format(format),
      m_colours(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)),
      m_bytes(m_colours.size() * 4) {
    render(0, 0, m_width, m_height);
}

void ScreenPicture::setFormat(PixelFormat format) {
    if (format != m_format) {
        m_format = format;
        render(0, 0, m_width, m_height);
    }
}

void ScreenPicture::fill(Rgb colour) {
    paintRect(0, 0, m_width, m_height, colour);
}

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

void ScreenPicture::render(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        for (int x = left; x < right; ++x) {
            const Rgb& colour = m_colours[row + static_cast<std::size_t>(x)];
            const auto bytes = pixelBytes(m_format, colour.red, colour.green, colour.blue);
            std::memcpy(&m_bytes[(row + static_cast<std::size_t>(x)) * 4], bytes.data(), 4);
        }
    }
}

bool ScreenPicture::copyTo(std::uint8_t* target, std::size_t targetBytes, int strideBytes) const {
    const auto rowBytes = static_cast<std::size_t>(m_width) * 4;
    const auto stride = static_cast<std::size_t>(strideBytes);
    if (strideBytes < 0 || stride < rowBytes ||
        targetBytes < stride * static_cast<std::size_t>(m_height)) {
        return false;
    }
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* out = target + static_cast<std::size_t>(y) * stride;
        std::memcpy(out, &m_bytes[static_cast<std::size_t>(y) * rowBytes], rowBytes);
        std::memset(out + rowBytes, kPaddingByte, stride - rowBytes);
    }
    return true;
}

}  // namespace kelto::screencastsim
