#pragma once

#include <QtGlobal>

namespace kelto {

// Hands bytes to an open, non-blocking serial device at once, without the
// event loop: what the device takes now is written, nothing waits.
// Returns the bytes taken (0 when the device takes none now), -1 on an error
// of the device.
qint64 writeWithoutWaiting(qintptr handle, const char* data, qint64 size);

}  // namespace kelto
