/*
 * Carries the commands and queries for wireless managers from the worker's adapter to the port
 * queues. A command is first routed to one product or, under linkage, to several; handling it then
 * changes the models, queues a frame, or does both. Work that has to wait goes through the
 * scheduler and looks up its target again, or holds it weakly, because a port may close or a
 * product vanish in between. Replies travel the other way and are handed on with a way to answer,
 * the adapter's area result and the countdowns.
 */
#include "device/WirelessManagerCommands.h"

#include "core/ProductCatalogue.h"
#include "core/config/DeviceConfigStores.h"
#include "device/SerialPortAdapter.h"
#include "runtime/TimeGate.h"

#include <optional>
#include <span>
#include <utility>

namespace kelto {

namespace {

// The first connection of the port, when its port is open (shared, for the
// timers that send on it later).
std::shared_ptr<SerialPortConnection> connectionOf(const SerialPortAdapter& adapter,
                                                   const QString& portName) {
    for (const auto& connection : adapter.connections()) {
        if (connection->serialPort().portName() == portName) {
            // The first connection with this name decides: if its port is closed the result is
            // null, without looking at later ones.
            return connection->serialPort().isOpened() ? connection : nullptr;
        }
    }
    return nullptr;
}

template <typename T>
const T* payload(const ExtraSendCommand& command) {
    // Null when the command carries another type of data; callers then leave the command without
    // effect.
    return std::get_if<T>(&command.otherData);
}

std::optional<MacAddress> macFrom(const std::vector<int>& values, std::size_t first) {
    // The caller must have checked that there are at least first values, as a subspan beyond the
    // end is undefined.
    return macAddressOf(std::span<const int>(values).subspan(first));
}

// Direction and reversal of every LED product of the command's identity.
void applyDirection(SerialPortAdapter& adapter, const ExtraSendCommand& command) {
    const auto* data = payload<LightDirectionReversalData>(command);
    if (data == nullptr) {
        return;
    }
    for (const auto& product : adapter.productModelList()) {
        auto* led = dynamic_cast<LedProductModel*>(product.get());
        if (led == nullptr || led->getIdentityID() != command.productIdentityID) {
            continue;
        }
        led->linkageDirectionEnum = data->direction;
        led->isReversal = data->isReversal;
        if (data->leftRightLightNumberSwap) {
            // A swap, not an assignment: applying the same command twice puts the two counts back,
            // so it must run once per command.
            std::swap(led->leftLightNum, led->rightLightNum);
        }
    }
}

void applyLampSwitch(ProductWirelessManagerModel* manager, const ExtraSendCommand& command,
                     bool spot) {
    const auto* data = payload<LampSwitchData>(command);
    if (manager == nullptr || data == nullptr) {
        return;
    }
    for (const auto& subDevice : manager->wirelessDeviceList) {
        // Matched on the MAC identity, and the walk ends at the first match.
        if (subDevice->getIdentityIDMac() == data->subDeviceIdentityID) {
            (spot ? subDevice->isSpotSwitch : subDevice->isAmbientSwitch) = data->isOpen;
            return;
        }
    }
}

// The page saved the switch just before it sent the command: the colour
// frames take the switches from the file, so it is read again now rather
// than when the change check next notices.
void rereadSubdeviceConfig(ThreadContext& context) {
    context.service<SubdeviceConfigFileProxy>().reload();
}

bool stopsAfterFirstManager(ExtraSendCommandEnum command) {
    return command == ExtraSendCommandEnum::wirelessManagerScan ||
           command == ExtraSendCommandEnum::wirelessManagerChangeAreaIndex;
}

// Commands for one sub-device: under linkage the walk would reach a device of
// the same index behind another manager, so they go to the manager they name.
bool isForOneSubDevice(ExtraSendCommandEnum command) {
    return command == ExtraSendCommandEnum::wirelessManagerChangeAreaIndex ||
           command == ExtraSendCommandEnum::wirelessManagerUnBindOne ||
           command == ExtraSendCommandEnum::wirelessManagerSendLedNumber;
}

std::shared_ptr<ProductModel> listedManager(const SerialPortAdapter& adapter,
                                            const QString& identity) {
    for (const auto& product : adapter.productModelList()) {
        if (dynamic_cast<ProductWirelessManagerModel*>(product.get()) != nullptr &&
            product->getIdentityID() == identity) {
            // Returned shared, so the caller keeps the manager alive while it handles the command.
            return product;
        }
    }
    return nullptr;
}

}  // namespace

void WirelessManagerCommands::handleExtraCommandForAll(SerialPortAdapter& adapter,
                                                       const ExtraSendCommand& command) {
    if (command.extraSendCommandEnum == ExtraSendCommandEnum::lightDirectionAndReversalColor) {
        // The function walks the product list itself. Going through the linkage loop would repeat
        // it per product, and two runs would undo a left-right swap.
        applyDirection(adapter, command);  // names its product: once, linkage or not
        return;
    }
    if (isForOneSubDevice(command.extraSendCommandEnum)) {
        // If the named manager is not listed, the command falls through to the ordinary routing
        // below.
        if (const auto manager = listedManager(adapter, command.productIdentityID)) {
            handleExtraCommand(adapter, manager, command);
            return;
        }
    }
    if (command.runTimeSelectionState.isLinkage) {
        // A copy of the list, so the loop stays valid and its products alive whatever the handling
        // does to the adapter's own list.
        const ProductModelList products = adapter.productModelList();
        for (const auto& product : products) {
            handleExtraCommand(adapter, product, command);
            // Products ahead of the first manager are still visited, but a scan sends nothing for
            // them. With an LED product followed by two managers, the scan goes to the first
            // manager and the second is not reached.
            if (dynamic_cast<ProductWirelessManagerModel*>(product.get()) != nullptr &&
                stopsAfterFirstManager(command.extraSendCommandEnum)) {
                break;
            }
        }
        return;
    }
    for (const auto& product : adapter.productModelList()) {
        if (product->getIdentityID() == command.productIdentityID) {
            handleExtraCommand(adapter, product, command);
            return;
        }
    }
}

void WirelessManagerCommands::handleExtraCommand(SerialPortAdapter& adapter,
                                                 const std::shared_ptr<ProductModel>& product,
                                                 const ExtraSendCommand& command) {
    auto* manager = dynamic_cast<ProductWirelessManagerModel*>(product.get());
    // These commands change models or reread settings and need no port, so they are dealt with
    // before the connection is looked up and work with the port closed.
    switch (command.extraSendCommandEnum) {
        case ExtraSendCommandEnum::lightDirectionAndReversalColor:
            applyDirection(adapter, command);
            return;
        case ExtraSendCommandEnum::spotLampSwitch:
        case ExtraSendCommandEnum::ambientLampSwitch:
            applyLampSwitch(manager, command,
                            command.extraSendCommandEnum == ExtraSendCommandEnum::spotLampSwitch);
            // Runs even when no sub-device matched, since the file may have changed regardless of
            // the models.
            rereadSubdeviceConfig(m_context);
            return;
        default:
            break;
    }
    SerialPortConnection* connection = adapter.findOpenConnection(product->portName);
    // No open port means the command is dropped; it is not kept for later.
    if (connection == nullptr) {
        return;
    }
    const auto send = [connection](QByteArray frame) {
        connection->enqueueFrame(std::move(frame), true);
    };
    // Placed ahead of the manager check because it also applies to products that are not wireless
    // managers.
    if (command.extraSendCommandEnum == ExtraSendCommandEnum::win11DlSend) {
        const bool* on = payload<bool>(command);
        if (on == nullptr) {
            return;
        }
        send(buildWin11DlFrame(*on));
        // The frame goes to this product's port alone, but the flag is set on each LED product
        // with the same pid.
        for (const auto& other : adapter.productModelList()) {
            if (auto* led = dynamic_cast<LedProductModel*>(other.get());
                led != nullptr && led->pid == product->pid) {
                led->isWin11DL = *on;
            }
        }
        return;
    }
    // What follows is for wireless managers; under linkage other products arrive here too and are
    // passed over.
    if (manager == nullptr) {
        return;
    }
    const auto* list = payload<std::vector<int>>(command);
    switch (command.extraSendCommandEnum) {
        case ExtraSendCommandEnum::wirelessManagerScan:
            send(buildScanFrame());
            break;
        case ExtraSendCommandEnum::wirelessManagerUnBindAll:
            // The list is emptied at once, without waiting for the manager to answer.
            manager->wirelessDeviceList.clear();
            send(buildUnbindFrame(true, 0, {}));
            break;
        case ExtraSendCommandEnum::wirelessManagerUnBindOne:
            // Seven values: the device index, then six for the MAC address. Another length sends
            // nothing.
            if (list != nullptr && list->size() == 7) {
                send(buildUnbindFrame(false, (*list)[0], *macFrom(*list, 1)));
            }
            break;
        case ExtraSendCommandEnum::wirelessManagerChangeAreaIndex: {
            // Eight values: device index, area index, then the six of the MAC address, which
            // therefore start at position 2.
            if (list == nullptr || list->size() != 8) {
                break;
            }
            const int deviceIndex = (*list)[0];
            const int areaIndex = (*list)[1];
            send(buildChangeAreaFrame(deviceIndex, areaIndex, *macFrom(*list, 2)));
            // Placed at once; the manager's answer only reaches the area page.
            const QString identity = manager->getIdentityID();
            // The manager is found again by identity, so the new area lands on the object the
            // adapter lists even if the one passed in is a different object.
            for (const auto& other : adapter.productModelList()) {
                auto* first = dynamic_cast<ProductWirelessManagerModel*>(other.get());
                if (first == nullptr || first->getIdentityID() != identity) {
                    continue;
                }
                for (const auto& subDevice : first->wirelessDeviceList) {
                    // No break after a match: each sub-device of this manager with that index is
                    // moved.
                    if (subDevice->deviceIndex == deviceIndex) {
                        subDevice->areaIndex = areaIndex;
                    }
                }
                break;
            }
            break;
        }
        case ExtraSendCommandEnum::wirelessManagerQueryDeviceMac:
            if (const int* index = payload<int>(command)) {
                send(buildQueryMacFrame(*index));
            }
            break;
        case ExtraSendCommandEnum::wirelessManagerQueryDeviceList:
            send(buildQueryDeviceListFrame());
            break;
        case ExtraSendCommandEnum::wirelessManagerSendLedNumber:
            // Two values are used, and further ones are ignored.
            if (list != nullptr && list->size() >= 2) {
                send(buildLedNumberFrame((*list)[0], (*list)[1]));
            }
            break;
        default:
            break;
    }
}

WirelessManagerCommands::WirelessManagerCommands(ThreadContext& context)
    : m_context(context),
      m_scheduler(context.scheduler()),
      m_timeGate(context.service<TimeGate>()),
      m_countdowns(m_scheduler, m_lifetime.context()) {}

void WirelessManagerCommands::offerAutoScan(SerialPortAdapter& adapter,
                                            const std::shared_ptr<ProductModel>& product) {
    // The flag is shared by the whole adapter, so one manager uses up the offer. It is tested
    // before the type, and a product of another type leaves it set for a manager that comes later.
    if (!adapter.mayAutoScan ||
        dynamic_cast<ProductWirelessManagerModel*>(product.get()) == nullptr) {
        return;
    }
    // Cleared when the scan is scheduled, not when it is sent, so calls made during the delay do
    // not add a second scan.
    adapter.mayAutoScan = false;
    const std::weak_ptr<ProductModel> weak = product;
    // The adapter is captured by reference and must outlive the timer. The product is held weakly,
    // and its port is looked up when the timer fires, so a product that has gone or a closed port
    // ends it quietly.
    m_scheduler.after(kAutoScanDelayMs, m_lifetime.context(), [&adapter, weak] {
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
    // The reply handling needs shared ownership, so it is recovered from the reference.
    const auto owned = manager.weak_from_this().lock();
    if (owned == nullptr) {
        return;  // the adapter's products are always shared
    }
    // The outlet refers to the connection and to the adapter's area result rather than copying
    // them, so it must not be used after either has gone.
    const WirelessReplyOutlet outlet{
        [&connection](QByteArray frame) { connection.enqueueFrame(std::move(frame), true); },
        &adapter.areaResult, &m_countdowns};
    // The qualified name picks the free function; without it the call would find this member of
    // the same name.
    kelto::handleWirelessReply(readData, owned, outlet);
}

void WirelessManagerCommands::queryWirelessDeviceLists(SerialPortAdapter& adapter) {
    for (const auto& product : adapter.productModelList()) {
        // Both the pid and the object's type must say wireless manager before its port is queried.
        if (!isWirelessManagerType(product->pid) ||
            dynamic_cast<ProductWirelessManagerModel*>(product.get()) == nullptr) {
            continue;
        }
        queryDeviceList(adapter, product->portName, kQueryGateRetries);
    }
}

void WirelessManagerCommands::queryDeviceList(SerialPortAdapter& adapter, const QString& portName,
                                              int retries) {
    // Looked up afresh on each try, so the retries end once the port is closed or gone.
    const auto connection = connectionOf(adapter, portName);
    if (connection == nullptr) {
        return;
    }
    if (!m_timeGate.checkTimeGate(portName, kPortGateMs)) {
        // The worker's tick shares this beat and comes first: while colours
        // go to the port on every tick, the gate is shut at every moment of
        // the beat. Once it has opened again, between two ticks, it lets the
        // query through.
        if (retries > 0) {
            // Each retry passes on one fewer. Starting with 2, a gate that stays shut is tried
            // now, after one gate period and after two, and then the query is dropped until the
            // next round asks again.
            m_scheduler.after(kPortGateMs, m_lifetime.context(),
                              [this, &adapter, portName, retries] {
                                  queryDeviceList(adapter, portName, retries - 1);
                              });
        }
        return;
    }
    const std::weak_ptr<SerialPortConnection> weak = connection;
    // Once through the gate the query still waits a little. The weak pointer keeps a pending timer
    // from holding the connection alive, and a connection gone by then gets no frame.
    m_scheduler.after(kQueryDelayMs, m_lifetime.context(), [weak] {
        if (const auto target = weak.lock()) {
            target->enqueueFrame(buildQueryDeviceListFrame(), true);
        }
    });
}

}  // namespace kelto
