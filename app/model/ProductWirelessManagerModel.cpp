/*
 * Copies a wireless manager together with its sub-devices and links each sub-device back to its
 * manager. clone copies first and links afterwards, so the copied sub-devices point at the new
 * manager.
 */
#include "model/ProductWirelessManagerModel.h"

namespace kelto {

namespace {

// Null entries stay null, so positions match the source list.
SubDeviceModelList deepCopy(const SubDeviceModelList& list) {
    SubDeviceModelList copy;
    copy.reserve(list.size());
    for (const auto& device : list) {
        // clone keeps the dynamic class, so the cast back is exact.
        copy.push_back(device ? std::static_pointer_cast<SubDeviceModel>(device->clone())
                              : nullptr);
    }
    return copy;
}

}  // namespace

ProductWirelessManagerModel::ProductWirelessManagerModel(const ProductWirelessManagerModel& other)
    : ProductModel(other),
      std::enable_shared_from_this<ProductWirelessManagerModel>(),
      wirelessDeviceList(deepCopy(other.wirelessDeviceList)),
      findWirelessDeviceList(deepCopy(other.findWirelessDeviceList)),
      isNeedFindNotify(other.isNeedFindNotify),
      findNotifyNum(other.findNotifyNum) {}

std::shared_ptr<ProductModel> ProductWirelessManagerModel::clone() const {
    auto copy = std::make_shared<ProductWirelessManagerModel>(*this);
    // This waits until make_shared has returned, because inside the constructor weak_from_this is
    // still empty.
    copy->linkSubDevices();
    return copy;
}

void ProductWirelessManagerModel::linkSubDevices() {
    // A weak link avoids an ownership cycle between manager and sub-devices.
    const std::weak_ptr<ProductWirelessManagerModel> self = weak_from_this();
    for (SubDeviceModelList* list : {&wirelessDeviceList, &findWirelessDeviceList}) {
        for (const auto& device : *list) {
            if (device) {
                device->wirelessManager = self;
            }
        }
    }
}

}  // namespace kelto
