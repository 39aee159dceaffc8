#pragma once

#include "device/LedProductColorSender.h"
#include "device/WirelessManagerHandler.h"
#include "device/WirelessManagerReplies.h"
#include "runtime/Lifetime.h"
#include "runtime/Pacing.h"
#include "runtime/ThreadContext.h"

#include <QObject>

namespace kelto {

// The device worker's wireless side: the main side's commands, the automatic
// first scan, the periodic device-list queries and the managers' replies. Its timers die with it.
class WirelessManagerCommands final : public WirelessManagerHandler {
public:
    static constexpr int kAutoScanDelayMs = 250;
    static constexpr int kQueryDelayMs = 15;
    static constexpr int kPortGateMs = kPortFrameGateMs;  // shared with the colour frames
    // A gate that a tick's colour frame shut opens again before the next tick.
    static_assert(kPortGateMs < pacing::kBeatMs);
    // How often a query that the gate refused tries again, kPortGateMs apart.
    static constexpr int kQueryGateRetries = 5;

    explicit WirelessManagerCommands(ThreadContext& context);

    // A change-area, unbind-one or LED-number command that names a listed
    // manager goes to that manager alone, linkage or not; every other command
    // (and one naming the linked group) takes the walk of the selection.
    void handleExtraCommandForAll(SerialPortAdapter& adapter,
                                  const ExtraSendCommand& command) override;
    // One command for one product; a command whose product has no open port
    // (or whose payload has the wrong shape) does nothing.
    void handleExtraCommand(SerialPortAdapter& adapter,
                            const std::shared_ptr<ProductModel>& product,
                            const ExtraSendCommand& command);
    void offerAutoScan(SerialPortAdapter& adapter,
                       const std::shared_ptr<ProductModel>& product) override;
    void handleWirelessReply(SerialPortAdapter& adapter, const FrameData& readData,
                             ProductWirelessManagerModel& manager,
                             SerialPortConnection& connection) override;
    void queryWirelessDeviceLists(SerialPortAdapter& adapter) override;

    const FindNotifyCountdowns& countdowns() const { return m_countdowns; }

private:
    void queryDeviceList(SerialPortAdapter& adapter, const QString& portName, int retries);

    ThreadContext& m_context;
    Scheduler& m_scheduler;
    // The worker's port gates, which its colour frames take too.
    TimeGate& m_timeGate;
    Lifetime m_lifetime;
    FindNotifyCountdowns m_countdowns;
};

}  // namespace kelto
