/*
 * Copies area counts into the strip model and reads identities through product pointers that may
 * be null.
 */
#include "model/ColorSelectModel.h"

#include "model/ProductIdentity.h"

namespace kelto {

void KeltoStripColorModel::setAreaCounts(const AreaCounts& counts) {
    // Only the counts change; the colour and selection lists keep their lengths.
    topNum = counts.top;
    leftBottomNum = counts.leftBottom;
    rightBottomNum = counts.rightBottom;
    leftNum = counts.left;
    rightNum = counts.right;
    exeCenterBottomNum = counts.exeCenterBottom;
}

QString KeltoColorModel::identity() const {
    return productModel ? productModel->getIdentityID() : QString(kNoProductIdentityId);
}

QString WirelessColorModel::identityIDMac() const {
    return subDeviceModel ? subDeviceModel->getIdentityIDMac() : QString();
}

}  // namespace kelto
