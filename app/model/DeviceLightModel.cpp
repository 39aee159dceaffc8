/*
 * Names the send types, reads a message's target and turns a message into a black one. The target
 * lives in the optional area model, so each access checks for it first.
 */
#include "model/DeviceLightModel.h"

#include "model/ProductIdentity.h"

#include <array>

namespace kelto {

namespace {

// Indexed by the enum value, so the order must match the declaration.
constexpr std::array<std::string_view, kDeviceLightModelSendTypeCount> kSendTypeNames = {
    "COMMON",
    "KELTO",
    "WIRELESS",
    "ALLSEND",
};

}  // namespace

std::string_view valueName(DeviceLightModelSendType value) {
    return kSendTypeNames[static_cast<std::size_t>(toIndex(value))];
}

QString enumText(DeviceLightModelSendType value) {
    const std::string_view name = valueName(value);
    return QStringLiteral("DeviceLightModelSendType.") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString DeviceLightModel::bindProductId() const {
    return outPutColorAreaModel ? outPutColorAreaModel->bindProductId
                                : QString(kNoProductIdentityId);
}

DeviceLightModel& DeviceLightModel::makeBlack(bool isAll) {
    if (outPutColorAreaModel) {
        for (const LightArea area : kStripOrder) {
            // One black entry, not an empty list: resampling an empty list yields no colours, so
            // nothing would go dark.
            outPutColorAreaModel->lightList(area) = ColorRgbList{ColorRgbModel(0, 0, 0)};
        }
    }
    isMustSend = true;
    if (isAll) {
        runTimeSelectionState.isLinkage = true;
        // Without an area model only the flag is set, and isLinkageMessage still answers false.
        if (outPutColorAreaModel) {
            outPutColorAreaModel->bindProductId = QString(kLinkageIdentityId);
        }
    }
    return *this;
}

bool isLinkageMessage(const DeviceLightModel& model) {
    return model.runTimeSelectionState.isLinkage && model.outPutColorAreaModel.has_value() &&
           model.outPutColorAreaModel->bindProductId == kLinkageIdentityId;
}

}  // namespace kelto
