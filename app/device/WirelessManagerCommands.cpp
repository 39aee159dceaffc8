#include "device/WirelessManagerCommands.h"

#include "device/SerialPortAdapter.h"
#include "runtime/TimeGate.h"

namespace kelto {

namespace {

// The first connection of the port, when its port is open.
std::shared_ptr<SerialPortConnection> connectionOf(const SerialPortAdapter& adapter,
                                                   const QString& portName) {
    for (const auto& connection : adapter.connections()) {
        if (connection->serialPort().portName() == portName) {
            return connection->serialPort().isOpened() ? connection : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

WirelessManagerCommands::WirelessManagerCommands(ThreadContext& context)
    : m_scheduler(context.scheduler()), m_countdowns(m_scheduler, &m_timerOwner) {}

void WirelessManagerCommands::offerAutoScan(SerialPortAdapter& adapter,
                                            const std::shared_ptr<ProductModel>& product) {
    if (!adapter.mayAutoScan ||
        dynamic_cast<ProductWirelessManagerModel*>(product.get()) == nullptr) {
        return;
    }
    adapter.mayAutoScan = false;
    const std::weak_ptr<ProductModel> weak = product;
    m_scheduler.after(kAutoScanDelayMs, &m_timerOwner, [&adapter, weak] {
        const auto manager = weak.lock();
        if (manager == nullptr) {
            return;
        }
        if (const auto connection = connectionOf(adapter, manager->portName)) {
            connection->enqueueFrame(buildScanFrame(), true);
        }
    });
}

void WirelessManagerCommands::handleWirelessReply(SerialPortAdapter& adapter,
                                                  const FrameData& readData,
                                                  ProductWirelessManagerModel& manager,
                                                  SerialPortConnection& connection) {
    const auto owned = manager.weak_from_this().lock();
    if (owned == nullptr) {
        return;  // the adapter's products are always shared
    }
    const WirelessReplyOutlet outlet{
        [&connection](QByteArray frame) { connection.enqueueFrame(std::move(frame), true); },
        &adapter.areaResult, &m_countdowns};
    kelto::handleWirelessReply(readData, owned, outlet);
}

void WirelessManagerCommands::queryWirelessDeviceLists(SerialPortAdapter& adapter) {
    for (const auto& product : adapter.productModelList()) {
        if (product->pid != 10 ||
            dynamic_cast<ProductWirelessManagerModel*>(product.get()) == nullptr) {
            continue;
        }
        const auto connection = connectionOf(adapter, product->portName);
        if (connection == nullptr || !checkTimeGate(product->portName, kPortGateMs)) {
            continue;
        }
        const std::weak_ptr<SerialPortConnection> weak = connection;
        m_scheduler.after(kQueryDelayMs, &m_timerOwner, [weak] {
            if (const auto target = weak.lock()) {
                target->enqueueFrame(buildQueryDeviceListFrame(), true);
            }
        });
    }
}

}  // namespace kelto
