/*
 * Makes one successful write at most: it retries when a signal interrupts, reports a full device
 * as 0, and may take fewer bytes than offered, leaving the rest to the caller.
 */
#include "platform/serialports/SerialDeviceWrite.h"

#include <cerrno>

#include <unistd.h>

namespace kelto {

qint64 writeWithoutWaiting(qintptr handle, const char* data, qint64 size) {
    if (handle < 0 || size <= 0) {
        return size == 0 ? 0 : -1;
    }
    for (;;) {
        const ssize_t written = ::write(static_cast<int>(handle), data, static_cast<size_t>(size));
        if (written >= 0) {
            return written;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace kelto
