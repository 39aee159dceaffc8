#pragma once

#include "core/config/DeviceConfigStores.h"
#include "model/ProductModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kelto {

// The shape picture of each tree lamp (TreeLampUserConfig.json, keyed by the
// lamp's MAC key). A per-thread singleton.
class TreeLampHelper {
public:
    explicit TreeLampHelper(ThreadContext& context);

    const std::vector<int>& typeIds() const { return m_typeIds; }  // 33, 34, 32
    bool handles(int typeId) const {
        return std::ranges::find(m_typeIds, typeId) != m_typeIds.end();
    }

    // Puts the stored choice back into a tree lamp: its selectPicIndex, and for
    // an index of 0 or more the LED count of that picture. A stored index past
    // the lamp's picture list is logged and gives the catalogue's fallback
    // count, the one its frames carry. Any other model, a lamp whose MAC is
    // not known yet, or no record: nothing.
    void readHandler(ProductModel& lamp);
    // The shape stored for a tree lamp of known MAC; none for any other model.
    std::optional<int> storedIndex(const ProductModel& lamp) const;
    // Stores a tree lamp's selectPicIndex; any other model: nothing.
    Expected<void> save(const ProductModel& product);

private:
    TreeLampUserConfigFileProxy& m_store;
    std::vector<int> m_typeIds;
};

inline TreeLampHelper& treeLampHelper(ThreadContext& context) {
    return context.service<TreeLampHelper>();
}

}  // namespace kelto
