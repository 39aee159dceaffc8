#pragma once

#include "model/ProductModel.h"
#include "model/WirelessColorLists.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelto {

class ProductWirelessManagerModel;

// A wireless sub-device behind a manager. Per-type defaults come from the factory.
class SubDeviceModel : public ProductModel {
public:
    // "<pid>-<deviceIndex>".
    QString getIdentityID() const override;
    std::shared_ptr<ProductModel> clone() const override;

    // The identity, "-" and the MAC as "[12, 34, 0, 255, 7, 9]": keys colour-card records.
    QString getIdentityIDMac() const;
    // Each MAC byte preceded by "-" ("-12-34-0-255-7-9"); empty for an empty MAC.
    QString getMacKey() const;
    bool isSameMac(const std::vector<int>& other) const { return mac == other; }
    // A device known only from a scan has an all-zero MAC until its list entry comes.
    bool hasKnownMac() const {
        return std::ranges::any_of(mac, [](int byte) { return byte != 0; });
    }

    int deviceIndex = -1;
    // The manager whose lists hold this device; it relinks its lists when it is
    // copied, and a device that outlives its manager finds it gone.
    std::weak_ptr<ProductWirelessManagerModel> wirelessManager;
    std::vector<int> mac = std::vector<int>(6, 0);
    bool isPerLedColor = false;  // LEDs sample the area's colour list instead of one colour
    bool isMultiSegment = false;
    bool isLeftAreaReversed = false;
    int areaIndex = kUnplacedAreaIndex;  // 0..7 on the area page
    int batteryLevel = 0;  // percent, from the device list; 0 when known only from a scan
    std::vector<int> areaIndexList = {kUnplacedAreaIndex};
    int segmentCount = 1;
    std::vector<int> segmentLedCounts = {0};
    bool needSendLedNum = true;  // the LED count still goes to the manager once the MAC is known
};

using SubDeviceModelList = std::vector<std::shared_ptr<SubDeviceModel>>;

// A wall tree lamp (types 32, 33, 34).
class TreeLampModel : public SubDeviceModel {
public:
    std::shared_ptr<ProductModel> clone() const override;

    int selectPicIndex = -1;  // chosen shape picture; -1 none of the above (all LEDs)
    int picLedNum = 0;        // LEDs of the chosen picture; the factory sets the type's count
};

}  // namespace kelto
