#pragma once

#include "core/config/DeviceConfigStores.h"
#include "model/ProductModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <vector>

namespace kelto {

// Whether a product is handed to Windows Dynamic Lighting
// (win11DlUserConfig.json, keyed by product identity). A per-thread singleton.
class Win11DynamicLightController {
public:
    explicit Win11DynamicLightController(ThreadContext& context);

    const std::vector<int>& typeIds() const { return m_typeIds; }  // 27, 31
    bool handles(int typeId) const {
        return std::ranges::find(m_typeIds, typeId) != m_typeIds.end();
    }

    // An LED product's isWin11DL := its stored flag, false when this system
    // has no Dynamic Lighting or nothing is stored; then posts win11DlSend
    // with it. Any other model: nothing.
    void applyStoredWin11Dl(ProductModel& product);
    Expected<void> save(const QString& productIdentity, bool isWin11DL);
    // The file the flags go to (for what the user is told of a failed save).
    const QString& storePath() const { return m_store.path(); }

    ThreadContext& context() const { return m_context; }

private:
    ThreadContext& m_context;
    Win11DlUserConfigFileProxy& m_store;
    std::vector<int> m_typeIds;
};

// The switch's tap: flips the product's isWin11DL, posts win11DlSend with the
// new flag (also when the product's port has gone) and stores it. Returns
// the store's answer; after a failed write the flag stays flipped.
Expected<void> toggleWin11DynamicLight(Win11DynamicLightController& controller,
                                       LedProductModel& product);

inline Win11DynamicLightController& win11DynamicLightController(ThreadContext& context) {
    return context.service<Win11DynamicLightController>();
}

}  // namespace kelto
