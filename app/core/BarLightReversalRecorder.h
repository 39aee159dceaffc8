#pragma once

#include "core/config/DeviceConfigStores.h"
#include "model/ProductModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kelto {

// Direction and left/right reversal of the bar lights
// (nolvaVantuUserConfig.json, keyed by product identity). A per-thread
// singleton.
class BarLightReversalRecorder {
public:
    explicit BarLightReversalRecorder(ThreadContext& context);

    const std::vector<int>& typeIds() const { return m_typeIds; }  // 9, 12, 23, 18, 20, 21, 24, 29
    bool handles(int typeId) const {
        return std::ranges::find(m_typeIds, typeId) != m_typeIds.end();
    }
    // Types whose direction follows the stored reversal (9).
    bool isOrderDirectionType(int typeId) const {
        return std::ranges::find(m_orderDirectionTypeIds, typeId) != m_orderDirectionTypeIds.end();
    }

    // Puts a newly listed bar light's stored reversal back and posts
    // lightDirectionAndReversalColor [direction, isLeftRightReversal]; nothing
    // when it already matches, without a record, or for a model that is not
    // an LED product.
    void applyStoredReversal(ProductModel& product);
    // The file the records go to (for what the user is told of a failed save).
    const QString& storePath() const { return m_store.path(); }
    Expected<void> save(const QString& productIdentity, bool isReversal, bool isLeftRightReversal);
    std::optional<ReversalConfigModel> record(const QString& productIdentity) const {
        return m_store.getConfigDevice(productIdentity);
    }
    // Appends the record when the store has none of its identity.
    Expected<void> saveReversal(const ReversalConfigModel& record) {
        return m_store.saveReversal(record);
    }

    // The bar's first-use tip shows once per run, whatever product it was for.
    bool isFirstTip() const { return m_isFirstTip; }
    void clearFirstTip() { m_isFirstTip = false; }

private:
    ThreadContext& m_context;
    NolvaVantuUserConfigFileProxy& m_store;
    std::vector<int> m_typeIds;
    std::vector<int> m_orderDirectionTypeIds;
    bool m_isFirstTip = true;
};

inline BarLightReversalRecorder& barLightReversalRecorder(ThreadContext& context) {
    return context.service<BarLightReversalRecorder>();
}

}  // namespace kelto
