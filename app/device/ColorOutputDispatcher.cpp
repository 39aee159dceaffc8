/*
 * Files a colour message under its link, replacing the model held before, so a tick works from the
 * newest one.
 */
#include "device/ColorOutputDispatcher.h"

#include "model/ProductIdentity.h"

#include <algorithm>

namespace kelto {

void DeviceColorState::takeModel(const DeviceLightModel& model) {
    if (!model.outPutColorAreaModel) {
        return;
    }
    const QString link = model.outPutColorAreaModel->bindProductId;
    latestModels.insert_or_assign(link, model);
    isLinkageMode = isLinkageMessage(model);
    // An unlisted link keeps its model but gets no visit from the tick, which walks linkNames.
    if (link != kNoProductIdentityId &&
        std::find(linkNames.begin(), linkNames.end(), link) == linkNames.end()) {
        linkNames.push_back(link);
    }
}

}  // namespace kelto
