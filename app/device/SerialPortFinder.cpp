/*
 * Drives the port adapter from timers: a repeated scan whose outcome goes to the listener, and a
 * repeated query of the wireless device lists that begins after a delay. Construction starts the
 * timers and destruction stops them and closes the ports.
 */
#include "device/SerialPortFinder.h"

namespace kelto {

SerialPortFinder::SerialPortFinder(ThreadContext& context)
    : m_context(context), m_adapter(context) {
    start();
}

SerialPortFinder::~SerialPortFinder() {
    stop();
}

void SerialPortFinder::start() {
    const std::shared_ptr<SharedBeat> beat = m_context.service<SharedBeats>().of(pacing::kBeatMs);
    // The period is given in beats by whole-number division, so one that is not a multiple of the
    // beat is rounded down.
    m_scanTimer.start(
        beat, this, [this] { findSerialPort(); }, pacing::kPortScanPeriodMs / pacing::kBeatMs);
    m_queryStartTimer.after(m_context.scheduler(), kDeviceListQueryDelayMs, this, [this, beat] {
        m_adapter.wirelessManagerHandler().queryWirelessDeviceLists(m_adapter);
        m_queryTimer.start(
            beat, this,
            [this] { m_adapter.wirelessManagerHandler().queryWirelessDeviceLists(m_adapter); },
            pacing::kDeviceListQueryPeriodMs / pacing::kBeatMs);
    });
}

// The timers go first, so no scan can reopen a port and no delayed start can revive the query
// while the ports drain.
void SerialPortFinder::stop() {
    m_scanTimer.cancel();
    m_queryStartTimer.cancel();
    m_queryTimer.cancel();
    m_adapter.drainAndCloseAllPorts(kDrainTimeoutMs);
}

void SerialPortFinder::findSerialPort() {
    m_productModelList = m_adapter.scanPorts();
    m_statusText = m_adapter.statusText;
    if (m_listener) {
        m_findStatusMessage.statusText = m_statusText;
        m_findStatusMessage.accessDenial = m_adapter.accessDenial;
        m_findStatusMessage.productModelList = m_productModelList;
        m_findStatusMessage.areaResult = m_adapter.areaResult;
        m_listener(m_findStatusMessage);
    }
    // Cleared even without a listener, so an area result is reported by one scan at most.
    m_adapter.areaResult = AreaChangeResult::none;
}

}  // namespace kelto
