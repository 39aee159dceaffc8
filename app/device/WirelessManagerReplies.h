#pragma once

#include "device/DeviceFrameProtocol.h"
#include "model/AreaChangeResult.h"
#include "model/ProductWirelessManagerModel.h"
#include "runtime/Scheduler.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

// While a scan result waits to be announced, each manager counts down on its
// own: a result from one manager never stops or restarts another's count.
class FindNotifyCountdowns {
public:
    static constexpr int kStartDelayMs = 3;
    static constexpr int kTickMs = 1000;

    // Timers run on scheduler, bound to context (the worker's adapter).
    FindNotifyCountdowns(Scheduler& scheduler, const QObject* context)
        : m_scheduler(scheduler), m_context(context) {}

    // (Re)starts the manager's countdown: 3 ms on, findNotifyNum drops by one
    // every second, and at 0 the manager's isNeedFindNotify turns false.
    void start(const std::shared_ptr<ProductWirelessManagerModel>& manager);
    bool isRunning(const QString& managerIdentity) const;

private:
    struct Countdown {
        QString identity;
        std::weak_ptr<ProductWirelessManagerModel> manager;
        ScopedTimer timer;
    };
    void tick(Countdown& countdown);

    Scheduler& m_scheduler;
    const QObject* m_context;
    std::vector<std::unique_ptr<Countdown>> m_countdowns;
};

// Where a manager's replies take effect beyond its model.
struct WirelessReplyOutlet {
    // Queues a frame as must-send on the manager's connection.
    std::function<void(QByteArray)> sendMustSend;
    // The adapter's area result, reported with the next scan report.
    AreaChangeResult* areaResult = nullptr;
    FindNotifyCountdowns* countdowns = nullptr;
};

// A tree lamp is told its LED count (that of its chosen picture); other
// sub-devices need nothing.
void sendTreeLampLedNumber(const SubDeviceModel& subDevice, const WirelessReplyOutlet& outlet);

// A validated frame from a wireless manager's port (codes other than 0x00
// and 0x02). Only fields inside the frame are read: records that lie past its
// end are not, and a MAC reply too short for its fields is ignored.
void handleWirelessReply(FrameView readData,
                         const std::shared_ptr<ProductWirelessManagerModel>& manager,
                         const WirelessReplyOutlet& outlet);

// The single replies, for callers that already know the code.
void applyScanResult(FrameView readData,
                     const std::shared_ptr<ProductWirelessManagerModel>& manager,
                     const WirelessReplyOutlet& outlet);
void applyDeviceList(FrameView readData,
                     const std::shared_ptr<ProductWirelessManagerModel>& manager,
                     const WirelessReplyOutlet& outlet);
void applyMacReply(FrameView readData, ProductWirelessManagerModel& manager);

}  // namespace kelto
