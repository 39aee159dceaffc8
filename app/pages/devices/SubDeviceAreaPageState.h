#pragma once

#include "model/AreaChangeResult.h"
#include "model/AreaColorModel.h"
#include "model/ExtraSendCommand.h"
#include "model/SubDeviceModel.h"
#include "model/WirelessColorLists.h"
#include "pages/devices/SubDeviceSettings.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "ui/base/BasePageState.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

class ModeController;
class ProductWirelessManagerModel;
class SerialPortListController;
class SubdeviceConfigFileProxy;
class TreeLampHelper;

// Whether a scan of the area page still waits for its answer: the scan sets
// it, the new-sub-device notices clear it when they show. One per thread.
struct SubDeviceScanFlag {
    bool isScanClicked = false;
};

inline bool& isScanClicked(ThreadContext& context) {
    return context.service<SubDeviceScanFlag>().isScanClicked;
}

// Posts a command about one sub-device (change area, unbind one, LED number)
// to the device worker, addressed to the sub-device's own manager, so that
// under linkage no other manager's device of the same index takes it.
void postSubDeviceCommand(ThreadContext& context, const SubDeviceModel& subDevice,
                          ExtraSendCommandEnum command, ExtraSendData data);

// The rules of the wireless manager's page: the sub-devices of the current
// manager (or of every linked one), their placement around the monitor, the
// lamps lit in their areas' identification colours, scanning and unbinding.
// It reads the registry's product models, which the device worker refreshes
// about once a second, and learns an area change's outcome from the product
// list controller's listener call.
class SubDeviceAreaPageState : public BasePageState {
public:
    static inline const QString kKey = QStringLiteral("SubDeviceAreaPage");

    static constexpr int kFirstRefreshDelayMs = 350;
    static constexpr int kBasePeriodMs = 1500;  // the refresh period; the waits derive from it
    static constexpr int kScanWaitMs = 5000;
    static constexpr int kUnbindWaitMs = 5 * kBasePeriodMs;
    static constexpr int kAreaChangeTimeoutMs = 10 * kBasePeriodMs;
    static constexpr int kSuccessCloseMs = kBasePeriodMs + 400;
    static constexpr int kSuccessClosePerFailureMs = 200;
    static constexpr int kAreaChangeFailureLimit = 10;
    static constexpr int kGiveUpScanDelayMs = 300;
    static constexpr int kQueryAfterPlaceMs = 100;
    static constexpr int kRefreshAfterPlaceMs = 120;
    static constexpr int kMaxDevicesPerArea = 3;
    static constexpr int kRecordIndexWrap = 9999;  // drop numbers run 1..9998, then 0
    static constexpr double kIdentifySaturation = 0.95;

    // A drop waiting for the manager: the sub-device as the page held it and
    // the area it goes to.
    struct AreaChangeRecord {
        std::shared_ptr<SubDeviceModel> subDevice;
        int areaIndex = kUnplacedAreaIndex;
    };

    // One row of the device list: a placed sub-device.
    struct DeviceRow {
        std::shared_ptr<SubDeviceModel> subDevice;
        bool isDragged = false;  // a sub-device of its device index is being dragged
    };

    explicit SubDeviceAreaPageState(ThreadContext& context);
    ~SubDeviceAreaPageState() override;

    // Registers the listener, marks the mode, makes the identification
    // colours and starts the refresh (first after 350 ms, then every 1500).
    void onPageShow() override;
    // Stops the refresh and removes the listener.
    void onPageClose() override;

    // The page's loading ring (the page widget shows it; closing goes through
    // the dialog manager).
    void setLoadingPresenter(std::function<void()> presenter) {
        m_showLoading = std::move(presenter);
    }

    // Buttons and the device menu.
    void onScanClick();
    void onUnbindAllClick();
    void onUnbindOneClick(const std::shared_ptr<SubDeviceModel>& subDevice);

    // The board's callbacks.
    void onDeviceDragStarted(const SubDeviceModel& subDevice);
    void onDeviceDragEnd(const SubDeviceModel& subDevice);
    void onAreaAccept(const std::shared_ptr<SubDeviceModel>& subDevice, int areaIndex);

    // The product list controller's call: an area was set, it failed, or
    // (none) the list or status changed.
    void callBackColorRgbList(const QString& keyName, AreaChangeResult result);

    void refreshAndIdentify();
    void rebuildDeviceList();
    void sendAreaIdentifyColors();
    // Places the sub-device in the registry and sends the change to its
    // manager; false when nothing was sent (a found sub-device that has left
    // its manager's found list).
    bool changeSubDeviceArea(const AreaChangeRecord& change);
    // The registry's sub-device now placed there, or none when it could not
    // be placed.
    std::shared_ptr<SubDeviceModel> assignSubDeviceArea(
        const std::shared_ptr<SubDeviceModel>& subDevice, int areaIndex);
    void onAreaChangeTimeout(int recordIndex);

    const SubDeviceModelList& subDeviceAreaModelList() const { return m_subDeviceAreaModelList; }
    const OutPutColorAreaModel& areaColorModel() const { return m_areaColorModel; }
    // The placed sub-devices, in list order.
    std::vector<DeviceRow> listItems() const;
    // The name shown: the stored nickname, the catalogue's name without one
    // or where it is empty.
    QString subDeviceName(const SubDeviceModel& subDevice) const;
    // The stored nickname as typed, even an empty one (what the rename starts from).
    QString storedSubDeviceName(const SubDeviceModel& subDevice) const;
    // Stores the name as typed and rebuilds the page, which shows it at once.
    // Returns what to tell the user when it was not stored; empty when it was.
    [[nodiscard]] QString saveSubDeviceNickName(const SubDeviceModel& subDevice,
                                                const QString& text);
    // The list's entry for the same sub-device now (the registry's models are
    // replaced about once a second), else the one given.
    std::shared_ptr<SubDeviceModel> currentSubDevice(
        const std::shared_ptr<SubDeviceModel>& subDevice) const;
    LampSwitchDialogModel& lampSwitchDialogModel() { return m_lampSwitchDialogModel; }
    QString cancelText() const;

    int dragIndex() const { return m_dragIndex; }
    bool isUnbinding() const { return m_isUnbinding; }
    bool isChangeAreaing() const { return m_isChangeAreaing; }
    bool isChangeAreaTimeout() const { return m_isChangeAreaTimeout; }
    bool isRefreshRunning() const { return m_refreshTimer.isActive(); }
    const std::optional<AreaChangeRecord>& pendingAreaChange() const { return m_pendingAreaChange; }
    int currentOperaActionFailNum() const { return m_currentOperaActionFailNum; }
    int recordDialogIndex() const { return m_recordDialogIndex; }
    int currentRecordDialogIndex() const { return m_currentRecordDialogIndex; }

    SubdeviceConfigFileProxy& subdeviceConfig() const { return m_subdeviceConfig; }

private:
    void periodicStep();
    void inRebuild(const std::function<void()>& change);
    void showLoadingFor(int waitMs, std::function<void()> whenDone);
    void closeAllDialogs();
    // Scan, unbind all and the queries go to the bind product ("999999-linkName"
    // in linkage); a command for one sub-device goes to its own manager
    // (postSubDeviceCommand).
    void sendCommand(ExtraSendCommandEnum command, ExtraSendData data = {});
    // The managers the page shows: the current product, or every linked one.
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> shownManagers() const;
    void endAreaChangeWait();

    ModeController* m_colorModeController = nullptr;
    SubdeviceConfigFileProxy& m_subdeviceConfig;
    TreeLampHelper& m_treeLampHelper;
    SubDeviceModelList m_subDeviceAreaModelList;
    OutPutColorAreaModel m_areaColorModel;
    int m_dragIndex = -1;
    ScopedTimer m_refreshTimer;
    ScopedTimer m_firstRefresh;
    bool m_isUnbinding = false;
    bool m_isChangeAreaing = false;
    bool m_isChangeAreaTimeout = false;
    SerialPortListController* m_serialPortListController = nullptr;
    std::optional<AreaChangeRecord> m_pendingAreaChange;
    int m_currentOperaActionFailNum = 0;
    int m_recordDialogIndex = 0;
    int m_currentRecordDialogIndex = 0;
    std::function<void()> m_showLoading;
    LampSwitchDialogModel m_lampSwitchDialogModel;
    Lifetime m_lifetime;  // binds the listener and the refresh timers to this state
};

}  // namespace kelto
