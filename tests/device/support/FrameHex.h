#pragma once

#include "device/DeviceFrameProtocol.h"

#include <QByteArray>

#include <string>

namespace kelto::test {

// Frames written as hex text ("AA 55 00 00 00 0D 0A"); blanks are ignored.
QByteArray hexBytes(const std::string& text);
FrameData hexFrame(const std::string& text);
// "AA 55 00 ..." for comparing and printing.
std::string spacedHex(const QByteArray& bytes);

// A three-byte colour frame whose bytes all read n, to tell frames apart.
QByteArray numberedColourFrame(int n);

}  // namespace kelto::test
