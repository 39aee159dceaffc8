/*
 * Turns an areaIndex into a name or a colour by searching the table kSubDeviceAreas, and builds
 * the identity text of a sub-device.
 */
#include "pages/devices/SubDeviceAreas.h"

#include "model/ProductWirelessManagerModel.h"
#include "ui/AppText.h"
#include "ui/Style.h"

#include <QColor>

namespace kelto {

std::optional<SubDeviceArea> subDeviceArea(int areaIndex) {
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        if (area.index == areaIndex) {
            return area;
        }
    }
    return std::nullopt;
}

QString getAreaName(int areaIndex) {
    if (areaIndex == kUnplacedAreaIndex) {
        return appText(QStringLiteral("newSubDevices"));
    }
    const auto area = subDeviceArea(areaIndex);
    return area ? QString::fromLatin1(area->label) : QString();
}

OutPutColorAreaModel identificationAreaModel(const QString& bindProductId) {
    OutPutColorAreaModel model(bindProductId);
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        // Table order gives list order: T1, T2 and T3 land at 0, 1 and 2 of top, the entries
        // areaDrawColor reads back.
        model.lightList(area.list).push_back(area.identificationColor);
    }
    return model;
}

QRgb areaDrawColor(const AreaColorModel& model, int areaIndex) {
    const auto area = subDeviceArea(areaIndex);
    if (!area) {
        return style::kWhite;
    }
    const ColorRgbList& list = model.lightList(area->list);
    // With two colours in top, T3 (entry 2) is drawn white.
    if (static_cast<std::size_t>(area->entry) >= list.size()) {
        return style::kWhite;
    }
    const ColorRgbModel& color = list[static_cast<std::size_t>(area->entry)];
    // Masked, not clamped: 300 becomes 44.
    return qRgb(color.r & 0xFF, color.g & 0xFF, color.b & 0xFF);
}

QString subDeviceIdentity(const SubDeviceModel& subDevice) {
    // The manager is held weakly; once it is gone the text starts with '|'.
    const auto manager = subDevice.wirelessManager.lock();
    return (manager ? manager->getIdentityID() : QString()) + u'|' + subDevice.getIdentityIDMac();
}

}  // namespace kelto
