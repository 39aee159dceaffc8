/*
 * Keeps the list of sub-devices that the wireless manager's page shows and carries the user's
 * scans, unbinds and area drops to the device worker. The registry's manager models are the
 * source: each refresh copies their entries into the page list and sends the identification
 * colours again. A drop changes the registry first, then posts a command, and stays open until the
 * listener reports done, the failures reach their limit or the wait runs out. The unbinding and
 * area-change flags tie these paths together, as the periodic refresh pauses while either is set.
 * The listener and timers start in onPageShow and stop in onPageClose.
 */
#include "pages/devices/SubDeviceAreaPageState.h"

#include "core/RunTimeProductVariable.h"
#include "core/TreeLampHelper.h"
#include "core/config/DeviceConfigStores.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "model/ModeAttribute.h"
#include "model/ProductWirelessManagerModel.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/devices/SubDeviceAreas.h"
#include "ui/AppText.h"
#include "ui/base/DialogManager.h"

#include <algorithm>

namespace kelto {

namespace {

// Builds a command's payload: the leading numbers first, then the MAC's entries in their stored
// order. For device 2 going to area 5 the head is {2, 5}, and the MAC follows from the third place
// on.
std::vector<int> withMac(std::vector<int> head, const SubDeviceModel& subDevice) {
    head.insert(head.end(), subDevice.mac.begin(), subDevice.mac.end());
    return head;
}

// Where the registry's manager holds a sub-device now: bound (same index and
// MAC) or found by the last scan (same type, index and MAC).
struct RegistryPlace {
    // Null unless the bound list holds the sub-device, and it wins over a found entry.
    std::shared_ptr<SubDeviceModel> bound;
    // Meaningful only while isFound is true, and only until the manager's found list is next
    // changed.
    SubDeviceModelList::iterator found;
    bool isFound = false;
};

// The bound list is searched first, so a sub-device that stands in both lists counts as bound. In
// that case the function returns before `found` is assigned, which is why callers test `bound` and
// `isFound` before they touch the iterator.
RegistryPlace placeIn(ProductWirelessManagerModel& manager, const SubDeviceModel& subDevice) {
    RegistryPlace place;
    for (const auto& entry : manager.wirelessDeviceList) {
        if (entry->deviceIndex == subDevice.deviceIndex && entry->isSameMac(subDevice.mac)) {
            place.bound = entry;
            return place;
        }
    }
    const QString identity = subDevice.getIdentityIDMac();
    place.found = std::ranges::find_if(manager.findWirelessDeviceList, [&](const auto& entry) {
        return entry->getIdentityIDMac() == identity;
    });
    place.isFound = place.found != manager.findWirelessDeviceList.end();
    return place;
}

}  // namespace

// The sub-device holds its manager only weakly, so the manager may be gone by now; the command is
// then addressed to the product bound at present.
void postSubDeviceCommand(ThreadContext& context, const SubDeviceModel& subDevice,
                          ExtraSendCommandEnum command, ExtraSendData data) {
    const auto manager = subDevice.wirelessManager.lock();
    const QString target =
        manager ? manager->getIdentityID() : runTimeProductVariable(context).getBindProductId();
    deviceThreadSender(context).sendExtraCommand(
        ExtraSendCommand{target, runTimeSelectionState(context), command, std::move(data)});
}

SubDeviceAreaPageState::SubDeviceAreaPageState(ThreadContext& context)
    : BasePageState(context),
      m_colorModeController(registeredModeController<ColorModeController>(context)),
      m_subdeviceConfig(context.service<SubdeviceConfigFileProxy>()),
      m_treeLampHelper(treeLampHelper(context)) {}

// The listener captures `this`, so it must not outlive the state. The pointer is not reset on
// close, so a page that was closed first asks for the removal a second time here.
SubDeviceAreaPageState::~SubDeviceAreaPageState() {
    if (m_serialPortListController != nullptr) {
        m_serialPortListController->removeListener(kKey, m_lifetime.context());
    }
}

void SubDeviceAreaPageState::onPageShow() {
    ThreadContext& ctx = context();
    m_serialPortListController = &serialPortListController(ctx);
    m_serialPortListController->addProductListListener(
        kKey, m_lifetime.context(), [this](const QString& source, AreaChangeResult value) {
            callBackColorRgbList(source, value);
        });
    // No controller may be registered, and the page then works without one. Otherwise effects are
    // stopped before the first refresh, which is still 350 ms away.
    if (m_colorModeController != nullptr) {
        m_colorModeController->setProductModeKey(ModeKey::specialDeviceScene);
        m_colorModeController->stopLinkedAndBoundEffects();
    }
    // Made once per showing, for the product bound at this moment; sendAreaIdentifyColors later
    // uses both these colours and their bindProductId.
    m_areaColorModel = identificationAreaModel(runTimeProductVariable(ctx).getBindProductId());
    // The repeating timer is started only from inside this delayed call, so cancelling
    // m_firstRefresh before it fires also keeps the 1500 ms period from starting. The isActive
    // check keeps a running period from being started again.
    m_firstRefresh.after(ctx.scheduler(), kFirstRefreshDelayMs, m_lifetime.context(), [this] {
        if (isMounted()) {
            inRebuild([this] { refreshAndIdentify(); });
        }
        periodicStep();
        if (!m_refreshTimer.isActive()) {
            m_refreshTimer.every(context().scheduler(), kBasePeriodMs, m_lifetime.context(),
                                 [this] { periodicStep(); });
        }
    });
    m_lampSwitchDialogModel.subdeviceConfig = &m_subdeviceConfig;
}

void SubDeviceAreaPageState::onPageClose() {
    // A page that is not shown neither refreshes nor lights the lamps.
    m_firstRefresh.cancel();
    m_refreshTimer.cancel();
    if (m_serialPortListController != nullptr) {
        m_serialPortListController->removeListener(kKey, m_lifetime.context());
    }
}

// The timer keeps ticking during a wait and only the work is skipped, so the refresh resumes by
// itself at the first tick after both flags are clear.
void SubDeviceAreaPageState::periodicStep() {
    // A waiting command must not see its change overwritten by the registry.
    if (isMounted() && !m_isUnbinding && !m_isChangeAreaing) {
        inRebuild([this] { refreshAndIdentify(); });
    }
}

void SubDeviceAreaPageState::inRebuild(const std::function<void()>& change) {
    setState(change);
}

void SubDeviceAreaPageState::refreshAndIdentify() {
    rebuildDeviceList();
    sendAreaIdentifyColors();
}

// Products that are not wireless managers, and a null current product, drop out at the cast. The
// result is empty when linkage is on but no linkage group exists, so callers loop over it without
// a further check.
std::vector<std::shared_ptr<ProductWirelessManagerModel>> SubDeviceAreaPageState::shownManagers()
    const {
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
    RunTimeProductVariable& registry = runTimeProductVariable(context());
    const auto take = [&](const std::shared_ptr<ProductModel>& product) {
        if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) {
            managers.push_back(std::move(manager));
        }
    };
    if (runTimeSelectionState(context()).isLinkage) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            for (const auto& member : *group->productModelList) {
                take(member);
            }
        }
    } else {
        take(registry.getCurrentOneProductModel());
    }
    return managers;
}

// When the current product is not a wireless manager the old list stays as it was. Otherwise it is
// filled manager by manager, bound sub-devices before found ones. The entries are the registry's
// own objects, so a change made through the page list is seen in the registry until it replaces
// its models.
void SubDeviceAreaPageState::rebuildDeviceList() {
    if (!runTimeProductVariable(context()).isCurrentWirelessManager()) {
        return;
    }
    m_subDeviceAreaModelList.clear();
    for (const auto& manager : shownManagers()) {
        m_subDeviceAreaModelList.insert(m_subDeviceAreaModelList.end(),
                                        manager->wirelessDeviceList.begin(),
                                        manager->wirelessDeviceList.end());
        m_subDeviceAreaModelList.insert(m_subDeviceAreaModelList.end(),
                                        manager->findWirelessDeviceList.begin(),
                                        manager->findWirelessDeviceList.end());
    }
    for (const auto& subDevice : m_subDeviceAreaModelList) {
        if (m_treeLampHelper.handles(subDevice->pid)) {
            m_treeLampHelper.readHandler(*subDevice);
        }
    }
}

void SubDeviceAreaPageState::sendAreaIdentifyColors() {
    // The lamps stay dark while the product's light is off.
    if (!runTimeProductVariable(context()).mayColorGoOut(m_areaColorModel.bindProductId)) {
        return;
    }
    DeviceThreadSender& sender = deviceThreadSender(context());
    DeviceLightModel model = sender.newModel();
    // Saturation is set on a copy, so the colours made in onPageShow stay unchanged for the next
    // refresh.
    OutPutColorAreaModel colors = m_areaColorModel;
    for (const LightArea area : kStripOrder) {
        for (ColorRgbModel& color : colors.lightList(area)) {
            withSaturation(color, kIdentifySaturation);
        }
    }
    model.outPutColorAreaModel = std::move(colors);
    sender.sendDeviceLightModel(std::move(model));
}

// The wait runs even when no presenter is set. Nothing here closes the loading ring: whenDone, or
// an earlier outcome, has to do that.
void SubDeviceAreaPageState::showLoadingFor(int waitMs, std::function<void()> whenDone) {
    if (m_showLoading) {
        m_showLoading();
    }
    after(waitMs, std::move(whenDone));
}

void SubDeviceAreaPageState::closeAllDialogs() {
    dialogManager(context()).closeAllDialogs();
}

void SubDeviceAreaPageState::sendCommand(ExtraSendCommandEnum command, ExtraSendData data) {
    deviceThreadSender(context()).sendExtraCommand(
        ExtraSendCommand{runTimeProductVariable(context()).getBindProductId(),
                         runTimeSelectionState(context()), command, std::move(data)});
}

// The flag is shared with the new-sub-device notices. If it is still set after 5000 ms, no notice
// has shown and the dialogs are closed; if it was cleared, they stay open so that the notice is
// not closed with them.
void SubDeviceAreaPageState::onScanClick() {
    isScanClicked(context()) = true;
    showLoadingFor(kScanWaitMs, [this] {
        if (isScanClicked(context())) {
            closeAllDialogs();
        } else {
            // A new-sub-device notice took the dialog's place: scan once more.
            sendCommand(ExtraSendCommandEnum::wirelessManagerScan);
        }
    });
    sendCommand(ExtraSendCommandEnum::wirelessManagerScan);
}

// The unbinding flag holds off the periodic refresh for 7500 ms (5 x 1500), which gives the
// manager time to act before its list is read again.
void SubDeviceAreaPageState::onUnbindAllClick() {
    m_isUnbinding = true;
    showLoadingFor(kUnbindWaitMs, [this] {
        closeAllDialogs();
        m_isUnbinding = false;
    });
    sendCommand(ExtraSendCommandEnum::wirelessManagerUnBindAll);
    m_subDeviceAreaModelList.clear();
    if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
            runTimeProductVariable(context()).getCurrentOneProductModel())) {
        // The registry's lists are emptied as well as the page's, because the next rebuild would
        // otherwise copy the old entries straight back.
        manager->wirelessDeviceList.clear();
        manager->findWirelessDeviceList.clear();
    }
    refreshPage();
}

// The flag and the loading ring come before the MAC check, so a sub-device with an unknown MAC
// still gets the 7500 ms wait, but no command is sent and its row stays.
void SubDeviceAreaPageState::onUnbindOneClick(const std::shared_ptr<SubDeviceModel>& subDevice) {
    if (!subDevice) {
        return;
    }
    m_isUnbinding = true;
    showLoadingFor(kUnbindWaitMs, [this] {
        closeAllDialogs();
        m_isUnbinding = false;
    });
    // Without its MAC the manager cannot tell which device to let go; it is
    // asked for by the device worker and known a moment later.
    if (!subDevice->hasKnownMac()) {
        return;
    }
    postSubDeviceCommand(context(), *subDevice, ExtraSendCommandEnum::wirelessManagerUnBindOne,
                         withMac({subDevice->deviceIndex}, *subDevice));
    // Compares pointers, not identities, so the row goes only if the caller passes the list's
    // present object, which currentSubDevice gives. The registry still holds the entry; the paused
    // periodic refresh keeps it from being copied back during the wait.
    std::erase(m_subDeviceAreaModelList, subDevice);
    refreshPage();
}

void SubDeviceAreaPageState::onDeviceDragStarted(const SubDeviceModel& subDevice) {
    inRebuild([&] { m_dragIndex = subDevice.deviceIndex; });
}

// -1 stands for no drag; listItems compares it with each device index.
void SubDeviceAreaPageState::onDeviceDragEnd(const SubDeviceModel&) {
    inRebuild([&] { m_dragIndex = -1; });
}

// A drop on the area the sub-device already has sends nothing and opens no wait. Otherwise the
// change is recorded before it is sent, since a reported failure repeats it from
// m_pendingAreaChange.
void SubDeviceAreaPageState::onAreaAccept(const std::shared_ptr<SubDeviceModel>& subDevice,
                                          int areaIndex) {
    if (!subDevice) {
        return;
    }
    inRebuild([&] {
        if (subDevice->areaIndex == areaIndex) {
            return;
        }
        m_pendingAreaChange = AreaChangeRecord{subDevice, areaIndex};
        const bool sent = changeSubDeviceArea(*m_pendingAreaChange);
        // Each drop gets its own number so that an old wait can be told from the present one.
        // After 9997 comes 9998, and after 9998 comes 0.
        m_recordDialogIndex =
            m_recordDialogIndex + 1 == kRecordIndexWrap ? 0 : m_recordDialogIndex + 1;
        m_currentRecordDialogIndex = m_recordDialogIndex;
        if (!sent) {
            // The found sub-device is no longer offered by its manager: there
            // is nothing to wait for, the list shows what the manager has.
            m_pendingAreaChange.reset();
            endAreaChangeWait();
            return;
        }
        m_isChangeAreaing = true;
        m_isChangeAreaTimeout = false;
        // Captured by value: the timeout must carry the number of its own drop, while the members
        // move on with the next one.
        const int thisDrop = m_currentRecordDialogIndex;
        showLoadingFor(kAreaChangeTimeoutMs, [this, thisDrop] { onAreaChangeTimeout(thisDrop); });
    });
}

// Also serves as the retry, so it must work when the sub-device already carries the new area. The
// registry is changed before the rebuild, so the list shows the new place at once, without waiting
// for the manager's answer. The payload is read from the placed entry, whose areaIndex is the new
// one by then.
bool SubDeviceAreaPageState::changeSubDeviceArea(const AreaChangeRecord& change) {
    const std::shared_ptr<SubDeviceModel> placed =
        assignSubDeviceArea(change.subDevice, change.areaIndex);
    rebuildDeviceList();
    if (!placed) {
        return false;
    }
    postSubDeviceCommand(context(), *placed, ExtraSendCommandEnum::wirelessManagerChangeAreaIndex,
                         withMac({placed->deviceIndex, placed->areaIndex}, *placed));
    return true;
}

// Looks only at the manager whose identity matches the sub-device's own, so under linkage an equal
// sub-device of another manager is left alone. If its manager is gone, no manager matches and the
// rule at the end decides.
std::shared_ptr<SubDeviceModel> SubDeviceAreaPageState::assignSubDeviceArea(
    const std::shared_ptr<SubDeviceModel>& subDevice, int areaIndex) {
    if (!subDevice || !runTimeProductVariable(context()).isCurrentWirelessManager()) {
        return nullptr;
    }
    const auto own = subDevice->wirelessManager.lock();
    for (const auto& manager : shownManagers()) {
        if (!own || manager->getIdentityID() != own->getIdentityID()) {
            continue;
        }
        RegistryPlace place = placeIn(*manager, *subDevice);
        if (place.bound) {
            // The page may hold an older object than the registry does, so both are given the new
            // area.
            subDevice->areaIndex = areaIndex;
            place.bound->areaIndex = areaIndex;
            return place.bound;
        }
        if (place.isFound) {
            // The pointer is copied out first because the erase ends the list element and makes
            // the iterator invalid. The sub-device then moves to the bound list, where a retry
            // finds it as bound.
            std::shared_ptr<SubDeviceModel> found = *place.found;
            manager->findWirelessDeviceList.erase(place.found);
            found->areaIndex = areaIndex;
            subDevice->areaIndex = areaIndex;
            manager->wirelessDeviceList.push_back(found);
            // The manager is asked for its list 100 ms after the placement, and the page refreshes
            // 20 ms after that, at 120 ms.
            after(kQueryAfterPlaceMs,
                  [this] { sendCommand(ExtraSendCommandEnum::wirelessManagerQueryDeviceList); });
            after(kRefreshAfterPlaceMs, [this] { inRebuild([this] { refreshAndIdentify(); }); });
            return found;
        }
    }
    // Not listed by its manager (the registry took a newer list since): a
    // placed sub-device, a repeated attempt among them, is sent as the page
    // holds it; a found one that the manager no longer offers is not.
    if (subDevice->areaIndex == kUnplacedAreaIndex) {
        return nullptr;
    }
    subDevice->areaIndex = areaIndex;
    return subDevice;
}

// Results count only between a drop and its outcome. Done and giving up both clear
// m_isChangeAreaing, so a repeated result is ignored and the drop's timeout, still to fire, does
// nothing.
void SubDeviceAreaPageState::callBackColorRgbList(const QString&, AreaChangeResult result) {
    if (m_isChangeAreaTimeout) {
        return;
    }
    // Only an area change waits for these results; a late one means nothing.
    if (!m_isChangeAreaing) {
        return;
    }
    if (result == AreaChangeResult::done) {
        // The ring stays 1900 ms after a success plus 200 ms for each failure before it: after two
        // failures it closes at 2300 ms. The flag and the count are reset at once, so the count is
        // read here first.
        const int closeAfterMs =
            kSuccessCloseMs + kSuccessClosePerFailureMs * m_currentOperaActionFailNum;
        after(closeAfterMs, [this] {
            closeAllDialogs();
            if (isMounted()) {
                inRebuild([this] { refreshAndIdentify(); });
            }
        });
        m_isChangeAreaing = false;
        m_currentOperaActionFailNum = 0;
        return;
    }
    if (result != AreaChangeResult::failed) {
        return;
    }
    // Failures 1 to 9 each send the same change again; the tenth gives up. One drop is thus sent
    // at most ten times, and the retries do not extend its 15000 ms timeout.
    ++m_currentOperaActionFailNum;
    if (m_currentOperaActionFailNum < kAreaChangeFailureLimit && m_pendingAreaChange) {
        changeSubDeviceArea(*m_pendingAreaChange);
        return;
    }
    m_isChangeAreaing = false;
    m_currentOperaActionFailNum = 0;
    closeAllDialogs();
    // After giving up, a new scan is requested 300 ms later, without the loading ring or the scan
    // flag that onScanClick uses.
    after(kGiveUpScanDelayMs, [this] { sendCommand(ExtraSendCommandEnum::wirelessManagerScan); });
}

// Acts only if the drop that started this wait is still the latest and still open. When drop 4's
// wait ends while drop 5 is under way, 4 differs from 5 and drop 5 goes on.
void SubDeviceAreaPageState::onAreaChangeTimeout(int recordIndex) {
    if (!m_isChangeAreaing || m_recordDialogIndex != recordIndex) {
        return;
    }
    m_isChangeAreaing = false;
    // From here on callBackColorRgbList drops every result, until the next drop that is sent
    // clears the flag.
    m_isChangeAreaTimeout = true;
    m_currentOperaActionFailNum = 0;
    endAreaChangeWait();
}

// Refreshes at once instead of at the next tick, so the list goes back to what the registry holds.
void SubDeviceAreaPageState::endAreaChangeWait() {
    closeAllDialogs();
    inRebuild([this] { refreshAndIdentify(); });
}

// Found sub-devices without an area are left out. The drag mark goes by device index alone, so
// under linkage rows of different managers with the same index are marked together.
std::vector<SubDeviceAreaPageState::DeviceRow> SubDeviceAreaPageState::listItems() const {
    std::vector<DeviceRow> rows;
    for (const auto& subDevice : m_subDeviceAreaModelList) {
        if (subDevice->areaIndex != kUnplacedAreaIndex) {
            rows.push_back({subDevice, subDevice->deviceIndex == m_dragIndex});
        }
    }
    return rows;
}

QString SubDeviceAreaPageState::subDeviceName(const SubDeviceModel& subDevice) const {
    return m_subdeviceConfig.getSubdeviceShownName(subDevice);
}

QString SubDeviceAreaPageState::storedSubDeviceName(const SubDeviceModel& subDevice) const {
    return m_subdeviceConfig.getSubdeviceNickName(subDevice);
}

QString SubDeviceAreaPageState::saveSubDeviceNickName(const SubDeviceModel& subDevice,
                                                      const QString& text) {
    // The qualifier is needed: inside the class the plain name means this method and hides the
    // free function. The page is refreshed whether or not the name was stored.
    QString failure = kelto::saveSubDeviceNickName(m_subdeviceConfig, subDevice, text);
    refreshPage();
    return failure;
}

// For callers that keep a sub-device across refreshes, such as an open dialog. The manager is
// compared as well as the identity, so that linked managers are not mixed up; two entries whose
// managers are both gone compare equal there, as empty strings. Null comes back as null.
std::shared_ptr<SubDeviceModel> SubDeviceAreaPageState::currentSubDevice(
    const std::shared_ptr<SubDeviceModel>& subDevice) const {
    if (!subDevice) {
        return subDevice;
    }
    const auto managerOf = [](const SubDeviceModel& device) {
        const auto manager = device.wirelessManager.lock();
        return manager ? manager->getIdentityID() : QString();
    };
    const QString identity = subDevice->getIdentityIDMac();
    const QString manager = managerOf(*subDevice);
    for (const auto& entry : m_subDeviceAreaModelList) {
        if (entry->getIdentityIDMac() == identity && managerOf(*entry) == manager) {
            return entry;
        }
    }
    return subDevice;
}

QString SubDeviceAreaPageState::cancelText() const {
    return appText(QStringLiteral("cancel"));
}

}  // namespace kelto
