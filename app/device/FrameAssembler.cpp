#include "device/FrameAssembler.h"

namespace kelto {

namespace {

// The bytes could be the start of a frame: AA, or AA 55 and more.
bool startsLikeFrame(FrameView bytes) {
    return !bytes.empty() && bytes[0] == frame::kHeader0 &&
           (bytes.size() < 2 || bytes[1] == frame::kHeader1);
}

// A frame start that can still become a reply the host reads: its length,
// once it is there, goes no further than the longest reply.
bool startsLikeReply(FrameView bytes) {
    if (!startsLikeFrame(bytes)) {
        return false;
    }
    if (bytes.size() < static_cast<std::size_t>(frame::kHeaderBytes)) {
        return true;
    }
    const std::size_t length =
        static_cast<std::size_t>(bytes[3]) * 256 + bytes[4] + frame::kEnvelopeBytes;
    return length <= static_cast<std::size_t>(frame::kLongestReplyBytes);
}

enum class Continuation { Complete, StillShort, NotAFrame };

// How the bytes that begin with a kept tail go on.
Continuation continuationOf(FrameView joined) {
    if (!startsLikeReply(joined)) {
        return Continuation::NotAFrame;
    }
    if (joined.size() < static_cast<std::size_t>(frame::kHeaderBytes)) {
        return Continuation::StillShort;
    }
    const std::size_t length =
        static_cast<std::size_t>(joined[3]) * 256 + joined[4] + frame::kEnvelopeBytes;
    if (joined.size() < length) {
        return Continuation::StillShort;
    }
    return joined[length - 2] == frame::kTrailer0 && joined[length - 1] == frame::kTrailer1
               ? Continuation::Complete
               : Continuation::NotAFrame;
}

}  // namespace

std::vector<FrameData> FrameAssembler::takeFrames(FrameView chunk) {
    m_dropped.clear();
    if (m_tail.empty()) {
        return cut(chunk);
    }
    const std::size_t tailSize = m_tail.size();
    FrameData joined;
    joined.reserve(m_tail.size() + chunk.size());
    joined.insert(joined.end(), m_tail.begin(), m_tail.end());
    joined.insert(joined.end(), chunk.begin(), chunk.end());
    m_tail.clear();
    switch (continuationOf(joined)) {
        case Continuation::Complete:
            return cut(joined);
        case Continuation::StillShort:
            // A device writes a reply at once, so only a full read leaves
            // more of it in the driver; after a shorter one the announced
            // rest is not coming and the length was wrong.
            if (chunk.size() >= static_cast<std::size_t>(frame::kMaxChunkBytes)) {
                m_tail = std::move(joined);
                return {};
            }
            break;
        case Continuation::NotAFrame:
            break;
    }
    drop(FrameView(joined).first(tailSize));
    return cut(chunk);
}

std::vector<FrameData> FrameAssembler::cut(FrameView input) {
    if (input.empty()) {
        return {};
    }
    if (input.size() < 6) {
        // A short start of a reply waits for the rest, one that announces
        // more than any reply is dropped; anything else is the chunk's only
        // frame, which then fails validation.
        if (startsLikeReply(input)) {
            m_tail.assign(input.begin(), input.end());
            return {};
        }
        if (startsLikeFrame(input)) {
            drop(input);
            return {};
        }
        return {FrameData(input.begin(), input.end())};
    }
    SplitResult split = splitFramesKeepingTail(input);
    const FrameView rest = input.subspan(split.unfinishedFrom);
    if (startsLikeReply(rest)) {
        m_tail.assign(rest.begin(), rest.end());
    } else {
        drop(rest);
    }
    return std::move(split.frames);
}

}  // namespace kelto
