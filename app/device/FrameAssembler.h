#pragma once

#include "device/DeviceFrameProtocol.h"

namespace kelto {

// Cuts one port's chunks into frames and joins a frame that a chunk boundary
// cut in two: a port is read at most 255 bytes per poll, so a reply can end
// in the next chunk. The unfinished tail of a chunk is kept and put before
// the next chunk when that chunk continues it as a frame (the joined bytes
// complete it with a proper trailer, or still announce more); otherwise the
// tail is dropped and the next chunk is cut on its own. Complete frames come
// out as they are, so a frame that fails validation is still seen as one.
class FrameAssembler {
public:
    std::vector<FrameData> takeFrames(FrameView chunk);

    // The bytes waiting for their continuation (empty when none).
    const FrameData& pendingTail() const { return m_tail; }
    void reset() { m_tail.clear(); }

private:
    std::vector<FrameData> cut(FrameView input);

    FrameData m_tail;
};

}  // namespace kelto
