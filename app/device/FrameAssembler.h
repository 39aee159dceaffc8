#pragma once

#include "device/DeviceFrameProtocol.h"

namespace kelto {

// Cuts one port's chunks into frames and joins a frame that a chunk boundary
// cut in two: a port is read at most 255 bytes per poll, so a reply can end
// in the next chunk. The unfinished tail of a chunk is kept only while it can
// still become a reply the host reads (it announces no more than the longest
// one), and it is put before the next chunk only when that chunk continues
// it: the joined bytes complete it with a proper trailer, or the chunk was a
// full read and the frame still goes on. Otherwise the tail is dropped and
// the chunk is cut on its own, so one corrupted length field costs at most
// the replies of the poll that brought it. Complete frames come out as they
// are, so a frame that fails validation is still seen as one.
class FrameAssembler {
public:
    std::vector<FrameData> takeFrames(FrameView chunk);

    // The bytes waiting for their continuation (empty when none).
    const FrameData& pendingTail() const { return m_tail; }
    // The bytes the last takeFrames threw away as no frame (a kept tail
    // that did not go on, a start that can become no reply), in order.
    const FrameData& droppedBytes() const { return m_dropped; }
    void reset() { m_tail.clear(); }

private:
    std::vector<FrameData> cut(FrameView input);
    void drop(FrameView bytes) { m_dropped.insert(m_dropped.end(), bytes.begin(), bytes.end()); }

    FrameData m_tail;
    FrameData m_dropped;
};

}  // namespace kelto
