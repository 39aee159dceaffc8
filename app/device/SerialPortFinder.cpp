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
    Scheduler& scheduler = m_context.scheduler();
    m_scanTimer.every(scheduler, kScanPeriodMs, this, [this] { findSerialPort(); });
    m_queryStartTimer.after(scheduler, kDeviceListQueryDelayMs, this, [this, &scheduler] {
        m_adapter.wirelessManagerHandler().queryWirelessDeviceLists(m_adapter);
        m_queryTimer.every(scheduler, kDeviceListQueryPeriodMs, this, [this] {
            m_adapter.wirelessManagerHandler().queryWirelessDeviceLists(m_adapter);
        });
    });
}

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
        m_findStatusMessage.productModelList = m_productModelList;
        m_findStatusMessage.areaResult = m_adapter.areaResult;
        m_listener(m_findStatusMessage);
    }
    m_adapter.areaResult = 0;
}

}  // namespace kelto
