/*
 * Walks a product list once and hands each new product to the helpers whose type lists contain its
 * id. The checks are independent, so more than one helper may act on a product. Tree lamps are
 * reached here through their wireless manager, whose sub-device list must therefore be filled
 * before the call.
 */
#include "core/StoredProductSettings.h"

#include "core/BarLightReversalRecorder.h"
#include "core/PlimLampReversalRecorder.h"
#include "core/ProductCatalogue.h"
#include "core/TreeLampHelper.h"
#include "core/Win11DynamicLightController.h"
#include "model/ProductWirelessManagerModel.h"

#include <algorithm>

namespace kelto {

void applyStoredSettingsToNewProducts(const ProductModelList& products, ThreadContext& context) {
    BarLightReversalRecorder& barLights = barLightReversalRecorder(context);
    PlimLampReversalRecorder& plimLamps = plimLampReversalRecorder(context);
    Win11DynamicLightController& dynamicLighting = win11DynamicLightController(context);
    TreeLampHelper& treeLamps = treeLampHelper(context);
    const std::vector<int>& managerTypeIds = productIdLists().wirelessManager;

    for (const auto& product : products) {
        // Products kept from the previous list are skipped, so stored values do not overwrite
        // their current ones.
        if (!product || !product->isNewProduct || product->pid < 0) {
            continue;
        }
        const int typeId = product->pid;
        if (barLights.handles(typeId)) {
            barLights.applyStoredReversal(*product);
        }
        if (plimLamps.handles(typeId)) {
            plimLamps.applyStoredReversal(*product);
        }
        if (dynamicLighting.handles(typeId)) {
            dynamicLighting.applyStoredWin11Dl(*product);
        }
        auto* manager = dynamic_cast<ProductWirelessManagerModel*>(product.get());
        // Class and type id must both mark a manager before its sub-devices are read.
        if (manager == nullptr ||
            std::ranges::find(managerTypeIds, typeId) == managerTypeIds.end()) {
            continue;
        }
        for (const auto& subDevice : manager->wirelessDeviceList) {
            if (subDevice && treeLamps.handles(subDevice->pid)) {
                treeLamps.readHandler(*subDevice);
            }
        }
    }
}

}  // namespace kelto
