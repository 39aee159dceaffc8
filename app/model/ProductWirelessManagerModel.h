#pragma once

#include "model/ProductModel.h"
#include "model/SubDeviceModel.h"

#include <memory>

namespace kelto {

// The USB wireless manager (type 10) and the sub-devices behind it.
class ProductWirelessManagerModel
    : public ProductModel,
      public std::enable_shared_from_this<ProductWirelessManagerModel> {
public:
    ProductWirelessManagerModel() = default;
    // Deep: the sub-devices are copied too. Only clone() links them to the copy.
    ProductWirelessManagerModel(const ProductWirelessManagerModel& other);

    std::shared_ptr<ProductModel> clone() const override;

    // Points every sub-device of both lists at this manager (which must be
    // owned by a shared_ptr; otherwise the links are left empty).
    void linkSubDevices();

    SubDeviceModelList wirelessDeviceList;      // bound to the manager
    SubDeviceModelList findWirelessDeviceList;  // found by the last scan
    bool isNeedFindNotify = false;              // a scan result waits to be announced
    int findNotifyNum = 0;                      // scan results received
};

}  // namespace kelto
