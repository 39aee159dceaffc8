/*
 * Builds the text keys that identify a wireless sub-device and copies sub-devices without losing
 * their concrete type.
 */
#include "model/SubDeviceModel.h"

namespace kelto {

QString SubDeviceModel::getIdentityID() const {
    return QString::number(pid) + u'-' + QString::number(deviceIndex);
}

std::shared_ptr<ProductModel> SubDeviceModel::clone() const {
    return std::make_shared<SubDeviceModel>(*this);
}

QString SubDeviceModel::getIdentityIDMac() const {
    QString text = getIdentityID() + QStringLiteral("-[");
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0) {
            text += QStringLiteral(", ");
        }
        text += QString::number(mac[i]);
    }
    return text + u']';
}

QString SubDeviceModel::getMacKey() const {
    QString key;
    for (int byte : mac) {
        key += u'-' + QString::number(byte);
    }
    return key;
}

// Without this override a tree lamp would be copied as a plain SubDeviceModel and lose its chosen
// picture and LED count.
std::shared_ptr<ProductModel> TreeLampModel::clone() const {
    return std::make_shared<TreeLampModel>(*this);
}

}  // namespace kelto
