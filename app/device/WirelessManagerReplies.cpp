/*
 * Turns the reply frames of a wireless manager into changes of its model. handleWirelessReply
 * picks the step by frame code: a scan result fills findWirelessDeviceList, a device list rebuilds
 * wirelessDeviceList, and a MAC reply completes entries of that second list. Known MACs then keep
 * bound devices out of later scan results. Follow-up frames and area results leave through the
 * outlet, while FindNotifyCountdowns works off the findNotifyNum that scan results raise.
 */
#include "device/WirelessManagerReplies.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "device/DeviceReplies.h"

#include <algorithm>

namespace kelto {

namespace {

std::vector<int> macList(const MacAddress& mac) {
    return {mac.begin(), mac.end()};
}

// Gives null both when the factory makes nothing for typeId and when it makes a product that is
// not a sub-device, so callers must check before use.
std::shared_ptr<SubDeviceModel> newSubDevice(
    int typeId, int deviceIndex, const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    auto subDevice = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
    if (subDevice == nullptr) {
        return nullptr;
    }
    subDevice->pid = typeId;
    subDevice->deviceIndex = deviceIndex;
    subDevice->wirelessManager = manager;
    return subDevice;
}

// An outlet without a send function drops the frame silently, so the model can be updated with no
// connection behind it.
void send(const WirelessReplyOutlet& outlet, QByteArray frame) {
    if (outlet.sendMustSend) {
        outlet.sendMustSend(std::move(frame));
    }
}

}  // namespace

void FindNotifyCountdowns::start(const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    const QString identity = manager->getIdentityID();
    auto found = std::find_if(m_countdowns.begin(), m_countdowns.end(),
                              [&](const auto& c) { return c->identity == identity; });
    if (found == m_countdowns.end()) {
        m_countdowns.push_back(std::make_unique<Countdown>());
        // push_back may have moved the vector's storage and invalidated found, so it is set again.
        // The entry itself sits behind a unique_ptr and keeps its address as the vector grows,
        // which the timer callbacks rely on.
        found = std::prev(m_countdowns.end());
        (*found)->identity = identity;
    }
    Countdown& countdown = **found;
    countdown.manager = manager;
    // The one timer serves both phases: the short delay fires once and then turns it into the
    // repeating tick. With findNotifyNum at 2, the first tick leaves 1 and the second reaches 0,
    // about two seconds after the start.
    countdown.timer.after(m_scheduler, kStartDelayMs, m_context, [this, &countdown] {
        countdown.timer.every(m_scheduler, kTickMs, m_context,
                              [this, &countdown] { tick(countdown); });
    });
}

bool FindNotifyCountdowns::isRunning(const QString& managerIdentity) const {
    return std::any_of(m_countdowns.begin(), m_countdowns.end(), [&](const auto& c) {
        return c->identity == managerIdentity && c->timer.isActive();
    });
}

void FindNotifyCountdowns::tick(Countdown& countdown) {
    // The weak pointer keeps a countdown from holding a removed manager alive; its timer stops at
    // the next tick.
    const auto manager = countdown.manager.lock();
    if (manager == nullptr) {
        countdown.timer.cancel();
        return;
    }
    manager->findNotifyNum -= 1;
    if (manager->findNotifyNum <= 0) {
        // Clamped because the count may already have been 0 or less before this tick, and the next
        // scan result adds 1 to whatever is left here.
        manager->findNotifyNum = 0;
        manager->isNeedFindNotify = false;
        countdown.timer.cancel();
    }
}

void sendTreeLampLedNumber(const SubDeviceModel& subDevice, const WirelessReplyOutlet& outlet) {
    if (isTreeLampModel(subDevice)) {
        send(outlet, buildLedNumberFrame(subDevice.deviceIndex, getAllLightNum(subDevice)));
    }
}

void applyScanResult(FrameView readData,
                     const std::shared_ptr<ProductWirelessManagerModel>& manager,
                     const WirelessReplyOutlet& outlet) {
    SubDeviceModelList found;
    for (const ScanRecord& record : readScanResult(readData)) {
        const std::vector<int> mac = macList(record.mac);
        // Devices already in wirelessDeviceList are recognised by MAC alone. One whose MAC reply
        // has not come yet does not match and can still be listed as found.
        const bool bound =
            std::any_of(manager->wirelessDeviceList.begin(), manager->wirelessDeviceList.end(),
                        [&](const auto& subDevice) { return subDevice->isSameMac(mac); });
        if (bound) {
            continue;
        }
        auto subDevice = newSubDevice(record.pid, record.deviceIndex, manager);
        if (subDevice == nullptr) {
            // An unknown type costs only its own record here, unlike in applyDeviceList, where it
            // ends the reading.
            continue;
        }
        subDevice->mac = mac;
        subDevice->areaIndex = kUnplacedAreaIndex;
        found.push_back(subDevice);
        sendTreeLampLedNumber(*subDevice, outlet);
    }
    // The new result replaces the former one even when it is empty, and the notification is raised
    // in that case too.
    manager->findWirelessDeviceList = std::move(found);
    manager->isNeedFindNotify = true;
    manager->findNotifyNum += 1;
    if (outlet.countdowns != nullptr) {
        outlet.countdowns->start(manager);
    }
}

void applyDeviceList(FrameView readData,
                     const std::shared_ptr<ProductWirelessManagerModel>& manager,
                     const WirelessReplyOutlet& outlet) {
    SubDeviceModelList list;
    for (const DeviceListRecord& record : readDeviceList(readData)) {
        auto subDevice = newSubDevice(record.pid, record.deviceIndex, manager);
        // Records read before this point are kept, so the manager ends up with the shortened list.
        if (subDevice == nullptr) {
            break;  // the rest of the list cannot be trusted
        }
        subDevice->areaIndex = record.areaIndex;
        subDevice->batteryLevel = record.batteryLevel;
        const QString identity = subDevice->getIdentityID();
        for (const auto& old : manager->wirelessDeviceList) {
            // The sub-devices are built anew for each list and the record's MAC is not among the
            // fields taken over, so a known MAC is carried across from the old entry of the same
            // identity. Without this, every periodic list would ask for all the MACs again.
            if (old->hasKnownMac() && old->getIdentityID() == identity) {
                subDevice->mac = old->mac;
                subDevice->needSendLedNum = old->needSendLedNum;
                break;
            }
        }
        if (subDevice->hasKnownMac()) {
            if (subDevice->needSendLedNum) {
                sendTreeLampLedNumber(*subDevice, outlet);
            }
            // Cleared once the MAC is known, so the LED count is not repeated with each list. A
            // device still without a MAC keeps its flag: this pass asks for the MAC, applyMacReply
            // stores it in the entry, and the next list finds both and sends the count if the flag
            // is set.
            subDevice->needSendLedNum = false;
        } else {
            send(outlet, buildQueryMacFrame(subDevice->deviceIndex));
        }
        list.push_back(std::move(subDevice));
    }
    // Swapped in only now because the loop above still reads the old entries. Devices that the new
    // list does not name drop out.
    manager->wirelessDeviceList = std::move(list);
}

void applyMacReply(FrameView readData, ProductWirelessManagerModel& manager) {
    const std::optional<MacReply> reply = readMacReply(readData);
    if (!reply) {
        return;
    }
    for (const auto& subDevice : manager.wirelessDeviceList) {
        // Matches by deviceIndex within the current list, so a reply for an index that has since
        // left the list changes nothing.
        if (subDevice->deviceIndex == reply->deviceIndex) {
            subDevice->mac = macList(reply->mac);
        }
    }
}

void handleWirelessReply(FrameView readData,
                         const std::shared_ptr<ProductWirelessManagerModel>& manager,
                         const WirelessReplyOutlet& outlet) {
    switch (validateFrame(readData)) {
        case frame::kReplyScanResult:
            applyScanResult(readData, manager, outlet);
            break;
        case frame::kReplyDeviceList:
            applyDeviceList(readData, manager, outlet);
            break;
        case frame::kReplyAreaChangeDone:
            // A success overwrites a failure that is still waiting, while the failure case below
            // writes only over none. Done therefore wins in whichever order the two replies
            // arrive.
            if (outlet.areaResult != nullptr) {
                *outlet.areaResult = AreaChangeResult::done;
            }
            break;
        case frame::kReplyMac:
            applyMacReply(readData, *manager);
            break;
        case frame::kReplyAreaChangeFailed:
            // A failure never hides a success that is not reported yet.
            if (outlet.areaResult != nullptr && *outlet.areaResult == AreaChangeResult::none) {
                *outlet.areaResult = AreaChangeResult::failed;
            }
            break;
        default:
            break;
    }
}

}  // namespace kelto
