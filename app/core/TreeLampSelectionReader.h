#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

#include <optional>

namespace kelto {

// The shape picture stored for each tree lamp, keyed by the lamp's MAC key.
// Asked on every sub-device frame, so an implementation answers from memory
// (starting a re-read of its file without waiting for it).
class TreeLampSelectionReader {
public:
    virtual ~TreeLampSelectionReader() = default;
    // The stored picture index of the lamp, or nothing without a record.
    virtual std::optional<int> selectedPictureIndex(const QString& macKey) = 0;
};

// The reader of this thread, installed with setService; none means no lamp has
// a stored picture.
inline TreeLampSelectionReader* treeLampSelectionReader(ThreadContext& context) {
    return context.findService<TreeLampSelectionReader>();
}

}  // namespace kelto
