#pragma once

#include "core/config/DeviceConfigStores.h"
#include "model/ProductModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <algorithm>
#include <vector>

namespace kelto {

// Direction and left/right swap of the Plim lamp (plimLampUserConfig.json,
// keyed by product identity). A per-thread singleton.
class PlimLampReversalRecorder {
public:
    explicit PlimLampReversalRecorder(ThreadContext& context);

    const std::vector<int>& typeIds() const { return m_typeIds; }  // 28
    bool handles(int typeId) const {
        return std::ranges::find(m_typeIds, typeId) != m_typeIds.end();
    }

    // `left` for true, `right` for false.
    static LightEffectDirectionEnum getDirection(bool isLeft);

    // Turns a newly listed lamp back to the direction its page last set
    // (isReversal: `right`), exchanging the side counts when the lamp
    // reports the other side; nothing when it already has that direction,
    // without a record, or for a model that is not an LED product.
    void applyStoredReversal(ProductModel& product);
    // Sets the direction, exchanges the left and right counts when swap is
    // set, and posts lightDirectionAndReversalColor [direction, false(, swap
    // marker)]. isLeftRightReversal does not go into the command.
    void sendCommandData(LedProductModel& product, LightEffectDirectionEnum direction,
                         bool isLeftRightReversal, bool swap);
    // The file the records go to (for what the user is told of a failed save).
    const QString& storePath() const { return m_store.path(); }
    Expected<void> save(const QString& productIdentity, bool isReversal, bool isLeftRightReversal);

private:
    ThreadContext& m_context;
    PlimLampUserConfigFileProxy& m_store;
    std::vector<int> m_typeIds;
};

inline PlimLampReversalRecorder& plimLampReversalRecorder(ThreadContext& context) {
    return context.service<PlimLampReversalRecorder>();
}

}  // namespace kelto
