/*
 * Runs the device worker's colour output on state that the caller owns: models and link names come
 * in with each call, while last-sent copies, repeat counters and reported faults stay here between
 * ticks. sendColors wraps the adapter for the length of one call, and runTick prunes the links and
 * passes each one through sendRulesForLink. A model that passes is recorded and routed to the
 * matching products: LED products on the area path through m_ledSender, managers and the
 * per-product send types through m_extraSender. Standard exceptions end at sendToProduct, so one
 * product's failure does not stop the others.
 */
#include "device/DeviceColorOutput.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortAdapter.h"
#include "device/WirelessColorLayout.h"
#include "model/ProductIdentity.h"

#include <algorithm>
#include <exception>

namespace kelto {

namespace {

bool isNoTarget(const QString& id) {
    return id == kNoProductIdentityId;
}

bool acceptsProduct(DeviceLightModelSendType type, int typeId) {
    switch (type) {
        case DeviceLightModelSendType::KELTO:
            return isWiredProduct(typeId);
        case DeviceLightModelSendType::WIRELESS:
            return isWirelessManagerType(typeId);
        // COMMON and ALLSEND accept the same products but differ in path: COMMON takes the area
        // path, ALLSEND the per-product path.
        case DeviceLightModelSendType::COMMON:
        case DeviceLightModelSendType::ALLSEND:
            return true;
    }
    return false;
}

bool sameWhiteLeds(const WhiteLedModel& a, const WhiteLedModel& b) {
    return a.whiteLedModeEnum == b.whiteLedModeEnum &&
           a.warmWhiteLedValueList == b.warmWhiteLedValueList &&
           a.normalWhiteLedValueList == b.normalWhiteLedValueList &&
           a.coolWhiteLedValueList == b.coolWhiteLedValueList;
}

// The adapter's products and connections as the colour output walks them.
class AdapterPorts final : public ColorOutputPorts {
public:
    explicit AdapterPorts(SerialPortAdapter& adapter) : m_adapter(adapter) {}
    const ProductModelList& productModelList() const override {
        return m_adapter.productModelList();
    }
    std::size_t connectionCount() const override { return m_adapter.connections().size(); }
    // The index must be below connectionCount(), as the loop in sendColorBySendType ensures.
    SerialPortConnection& connectionAt(std::size_t index) override {
        return *m_adapter.connections()[index];
    }
    void setPageCode(int pageCode) override { m_adapter.pageCode = pageCode; }

private:
    SerialPortAdapter& m_adapter;
};

}  // namespace

std::unique_ptr<ColorOutputDispatcher> makeColorOutputDispatcher(ThreadContext& context) {
    return std::make_unique<DeviceColorOutput>(context);
}

// The extra sender keeps a reference to m_ledSender, so it must not outlive that member; both
// paths draw on the same sender and its port gate.
DeviceColorOutput::DeviceColorOutput(ThreadContext& context)
    : m_ledSender(context.service<TimeGate>(), runTimeSelectionState(context)),
      m_extraSender(std::make_unique<ProductColorPaths>(context, m_ledSender)) {}

// Takes ownership of the given extra sender; with null, managers and the per-product path get
// nothing.
DeviceColorOutput::DeviceColorOutput(ThreadContext& context,
                                     std::unique_ptr<ColorDataExtraSender> extraSender)
    : m_ledSender(context.service<TimeGate>(), runTimeSelectionState(context)),
      m_extraSender(std::move(extraSender)) {}

void DeviceColorOutput::sendColors(DeviceColorState& state, SerialPortAdapter& adapter,
                                   bool isPause) {
    // Lives only for this call, so the wrapper's reference to the adapter is not kept between
    // ticks.
    AdapterPorts ports(adapter);
    runTick(state, ports, isPause);
}

bool isSameAsLastSent(const DeviceLightModel& model, const DeviceLightModel& last) {
    if (!model.outPutColorAreaModel || !last.outPutColorAreaModel) {
        return false;
    }
    const OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    const OutPutColorAreaModel& before = *last.outPutColorAreaModel;
    // Any mode but onlyRGB counts as changed, so the repeat filter never holds such a model back.
    if (area.whiteLedModel.whiteLedModeEnum != WhiteLedModeEnum::onlyRGB) {
        return false;
    }
    for (const LightArea side : kStripOrder) {
        if (area.lightList(side) != before.lightList(side)) {
            return false;
        }
    }
    return model.exColorRgbList == last.exColorRgbList &&
           sameWhiteLeds(area.whiteLedModel, before.whiteLedModel);
}

const DeviceLightModel* DeviceColorOutput::lastSentModel(const QString& link) const {
    const auto found = m_lastSentModels.constFind(link);
    return found == m_lastSentModels.constEnd() ? nullptr : &found.value();
}

void DeviceColorOutput::runTick(DeviceColorState& state, ColorOutputPorts& ports, bool isPause) {
    // Pruning must finish before the loop, because erasing names during it would invalidate its
    // iterators.
    pruneLinkNames(state, ports.productModelList());
    for (const QString& link : state.linkNames) {
        sendRulesForLink(state, link, ports, isPause);
    }
}

void DeviceColorOutput::pruneLinkNames(DeviceColorState& state, const ProductModelList& products) {
    const bool linkage = state.isLinkageMode;
    // In linkage mode the product list is not consulted, so the linkage name stays even when no
    // product is known. Otherwise an empty list removes every name. erase_if keeps the order of
    // the rest.
    std::erase_if(state.linkNames, [linkage, &products](const QString& name) {
        if (linkage) {
            return name != kLinkageIdentityId;
        }
        return std::none_of(products.begin(), products.end(), [&name](const auto& product) {
            return product && product->getIdentityID() == name;
        });
    });
}

void DeviceColorOutput::sendRulesForLink(DeviceColorState& state, const QString& link,
                                         ColorOutputPorts& ports, bool isPause) {
    DeviceLightModel* found = m_store.latestModelForLink(state.latestModels, link);
    if (found == nullptr || !found->outPutColorAreaModel || isNoTarget(found->bindProductId())) {
        return;
    }
    // No copy is made: black, the mode key and the lights-off flag below are written into the
    // found model.
    DeviceLightModel& model = *found;

    const RunTimeSelectionState& selection = model.runTimeSelectionState;
    // The switch that the main side's RunTimeProductVariable::mayColorGoOut
    // reads before posting; here a link switched off gets its black.
    const bool lightOn = selection.isLightOpenFor(link);
    const bool closeAll = selection.isCloseAllLight;
    if (closeAll || !lightOn) {
        model.makeBlack(false);
    }

    // A link with no last-sent copy passes this filter without touching its counter.
    bool canSend = true;
    const auto last = m_lastSentModels.find(link);
    if (last != m_lastSentModels.end() && last->outPutColorAreaModel) {
        int& count = m_sameColorCounts[link];
        if (!isSameAsLastSent(model, *last)) {
            count = 0;
        } else {
            count += 1;
            // On a running worker, an unchanged colour first sent at tick 0 goes again at ticks 1
            // and 2, is held back from 3 to 49 and goes at 50, where the count restarts at 0;
            // ticks 51 and 52 send as well.
            if (count >= kSameColorResetCount) {
                count = 0;
            } else if (count > kSameColorFreeRepeats) {
                canSend = false;
            }
        }
    }

    const bool normalOk = !isPause && lightOn;
    // A paused worker or a link with its light off sends only with isMustSend or closeAll set.
    // These two also override canSend, so while closeAll is set black goes out on every tick.
    if (!((normalOk && canSend) || model.isMustSend || closeAll)) {
        return;
    }
    if (closeAll || !lightOn) {
        // A lights-off frame is no mode's frame.
        model.outPutColorAreaModel->modeKey = ModeKey::null;
        // Set after the comparison, which does not look at it.
        // ProductColorPaths::sendManagerFrames reads it and fills its groups with black instead of
        // using areas or list.
        model.outPutColorAreaModel->isTurnOff = true;
    }
    // Assigning into the kept entry reuses its buffers.
    m_lastSentModels[link] = model;
    // The copy counts as sent even when no open port matches below; lastSentModel tells what
    // passed the rules.
    sendColorBySendType(model, ports);
}

void DeviceColorOutput::sendColorBySendType(DeviceLightModel& model, ColorOutputPorts& ports) {
    ports.setPageCode(model.runTimeSelectionState.pageCode);
    const DeviceLightModelSendType type = model.deviceLightModelSendType;
    const Path path =
        type == DeviceLightModelSendType::COMMON || type == DeviceLightModelSendType::KELTO
            ? Path::area
            : Path::perProduct;
    const bool everyProduct = isLinkageMessage(model);
    const QString target = model.bindProductId();
    // A linked message's extra list holds one section per manager, in the
    // order of this list; a message for one product is that product's alone.
    std::size_t sectionStart = 0;
    for (const std::shared_ptr<ProductModel>& product : ports.productModelList()) {
        if (!product || (!everyProduct && product->getIdentityID() != target)) {
            continue;
        }
        // The span only views the model's list, so that list must stay unchanged until the frames
        // are built.
        std::span<const ColorRgbModel> exColours(model.exColorRgbList);
        const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(product.get());
        // The offset moves on before the type and port checks, so a manager that is refused or has
        // no open port still uses up its section. With section lengths 40 and 60, the first
        // manager starts at 0 and the second at 40.
        if (everyProduct && manager != nullptr) {
            exColours = wirelessSection(model.exColorRgbList, sectionStart, *manager);
            sectionStart += static_cast<std::size_t>(wirelessSectionLength(*manager));
        }
        if (!acceptsProduct(type, product->pid)) {
            continue;
        }
        for (std::size_t i = 0; i < ports.connectionCount(); ++i) {
            SerialPortConnection& connection = ports.connectionAt(i);
            if (connection.serialPort().portName() == product->portName) {
                sendToProduct(path, *product, connection, model, exColours);
            }
        }
        if (!everyProduct) {
            return;  // identities are unique in the list
        }
    }
}

void DeviceColorOutput::sendToProduct(Path path, ProductModel& product,
                                      SerialPortConnection& connection,
                                      const DeviceLightModel& model,
                                      std::span<const ColorRgbModel> exColours) {
    try {
        if (path == Path::area) {
            sendAreaPath(product, connection, model);
        } else {
            handleDeviceLightTypeExtra(product, connection, model, exColours);
        }
    } catch (const std::exception& error) {
        reportOnce(product, QString::fromUtf8(error.what()));
    }
}

void DeviceColorOutput::sendAreaPath(ProductModel& product, SerialPortConnection& connection,
                                     const DeviceLightModel& model) {
    if (auto* led = dynamic_cast<LedProductModel*>(&product)) {
        if (!m_ledSender.sendLedProductColor(connection, *led, model)) {
            reportOnce(product, QStringLiteral("colour frame too long for the length field"));
        }
        return;
    }
    // A product that is neither kind is passed over without a report.
    if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(&product)) {
        if (m_extraSender) {
            m_extraSender->sendManagerAreaColor(connection, *manager, model);
        }
    }
}

void DeviceColorOutput::handleDeviceLightTypeExtra(ProductModel& product,
                                                   SerialPortConnection& connection,
                                                   const DeviceLightModel& model,
                                                   std::span<const ColorRgbModel> exColours) {
    if (m_extraSender) {
        m_extraSender->handleAndSendColorDataExtra(connection, product, model, exColours);
    }
}

// A fault that recurs on every tick is written once, not 25 times a second.
void DeviceColorOutput::reportOnce(const ProductModel& product, const QString& message) {
    // The newline parts identity from text in the key. Keys are not removed, so a fault that stops
    // and returns later is not written again by this object.
    const QString key = product.getIdentityID() + u'\n' + message;
    if (m_reportedFailures.contains(key)) {
        return;
    }
    m_reportedFailures.insert(key);
    reportError(QStringLiteral("colour output for %1: %2").arg(product.getIdentityID(), message));
}

}  // namespace kelto
