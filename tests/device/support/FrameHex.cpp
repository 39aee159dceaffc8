/*
 * Converts hex text to protocol bytes and back for the tests; hexFrame copies the viewed range
 * into a FrameData, so its result doesn't depend on the local array.
 */
#include "FrameHex.h"

#include <array>

namespace kelto::test {

QByteArray hexBytes(const std::string& text) {
    return QByteArray::fromHex(QByteArray::fromStdString(text));
}

FrameData hexFrame(const std::string& text) {
    const QByteArray bytes = hexBytes(text);
    const FrameView view = frameView(bytes);
    return FrameData(view.begin(), view.end());
}

std::string spacedHex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

QByteArray numberedColourFrame(int n) {
    const std::array<int, 3> rgb{n, n, n};
    return buildFrame(frame::kColour, std::span<const int>(rgb));
}

}  // namespace kelto::test
