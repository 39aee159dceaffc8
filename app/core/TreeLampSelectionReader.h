#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

#include <optional>

namespace kelto {

// The shape picture stored for each tree lamp, keyed by the lamp's MAC key.
// Asked on every sub-device frame, so an implementation answers from memory
// and touches its file only when the file changed.
class TreeLampSelectionReader {
public:
    virtual ~TreeLampSelectionReader() = default;
    // The stored picture index of the lamp, or nothing without a record.
    virtual std::optional<int> selectedPictureIndex(const QString& macKey) = 0;
};

// The reader of this thread: the one installed with setService (tests put in
// fakes), else the thread's TreeLampUserConfig.json store.
TreeLampSelectionReader& treeLampSelectionReader(ThreadContext& context);

}  // namespace kelto
