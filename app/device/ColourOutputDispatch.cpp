/*
 * Decides on each tick which link's colour model goes out and hands it to the products it
 * addresses. onDeviceLightModel fills the store and the link list; runTick prunes that list
 * against the current products, applies the send rules to each link left, and routes a passing
 * model to the area path or the per-product path on connections whose port name matches. The
 * last-sent copy and the repeat counter of a link are kept between ticks and together hold back
 * unchanged colours.
 */
#include "device/ColourOutputDispatch.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "model/ProductIdentity.h"

#include <algorithm>
#include <exception>

namespace kelto {

namespace {

constexpr int kWirelessManagerType = 10;

bool isNoTarget(const QString& id) {
    return id == kNoProductIdentityId;
}

bool acceptsProduct(DeviceLightModelSendType type, int typeId) {
    switch (type) {
        case DeviceLightModelSendType::KELTO:
            return isWiredProduct(typeId);
        case DeviceLightModelSendType::WIRELESS:
            return typeId == kWirelessManagerType;
        case DeviceLightModelSendType::COMMON:
        case DeviceLightModelSendType::ALLSEND:
            return true;
    }
    // Reached only by a value outside the enumerators; with no default label the compiler can warn
    // about a new one left out of the switch.
    return false;
}

bool sameWhiteLeds(const WhiteLedModel& a, const WhiteLedModel& b) {
    return a.whiteLedModeEnum == b.whiteLedModeEnum &&
           a.warmWhiteLedValueList == b.warmWhiteLedValueList &&
           a.normalWhiteLedValueList == b.normalWhiteLedValueList &&
           a.coolWhiteLedValueList == b.coolWhiteLedValueList;
}

}  // namespace

bool isSameAsLastSent(const DeviceLightModel& model, const DeviceLightModel& last) {
    if (!model.outPutColorAreaModel || !last.outPutColorAreaModel) {
        return false;
    }
    const OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    const OutPutColorAreaModel& before = *last.outPutColorAreaModel;
    // Only the new model's mode is tested here; a change from a white mode back to onlyRGB is
    // caught by sameWhiteLeds below.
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

void ColourOutputDispatch::onDeviceLightModel(const DeviceLightModel& model) {
    if (!model.outPutColorAreaModel) {
        return;
    }
    m_store.put(model);
    m_isLinkageMode = isLinkageMessage(model);
    const QString id = model.bindProductId();
    if (!isNoTarget(id) &&
        std::find(m_linkNames.begin(), m_linkNames.end(), id) == m_linkNames.end()) {
        m_linkNames.push_back(id);
    }
}

const DeviceLightModel* ColourOutputDispatch::lastSentModel(const QString& link) const {
    // The returned pointer refers into the hash, so use it before the next send changes the hash.
    const auto found = m_lastSentModels.constFind(link);
    return found == m_lastSentModels.constEnd() ? nullptr : &found.value();
}

void ColourOutputDispatch::runTick(ColourOutputPorts& ports, bool isPaused) {
    pruneLinkNames(ports.productModelList());
    for (const QString& link : m_linkNames) {
        sendRulesForLink(link, ports, isPaused);
    }
}

void ColourOutputDispatch::pruneLinkNames(const ProductModelList& products) {
    m_keptLinkNames.clear();
    for (const QString& name : m_linkNames) {
        bool keep = false;
        // Linkage mode drops product links; otherwise a link needs its product in the list. Only
        // names are removed here, and a dropped name returns only with a new message.
        if (m_isLinkageMode) {
            keep = name == kLinkageIdentityId;
        } else {
            keep = std::any_of(products.begin(), products.end(), [&name](const auto& product) {
                return product && product->getIdentityID() == name;
            });
        }
        if (keep) {
            m_keptLinkNames.push_back(name);
        }
    }
    // Swapping keeps the capacity of both buffers for the next tick, and the names stay in order
    // of arrival.
    std::swap(m_linkNames, m_keptLinkNames);
}

void ColourOutputDispatch::sendRulesForLink(const QString& link, ColourOutputPorts& ports,
                                            bool isPaused) {
    DeviceLightModel* found = m_store.latestModelForLink(link);
    if (found == nullptr || !found->outPutColorAreaModel || isNoTarget(found->bindProductId())) {
        return;
    }
    DeviceLightModel& model = *found;

    const RunTimeSelectionState& state = model.runTimeSelectionState;
    const bool lightOn = state.isLightOpenFor(link);
    const bool closeAll = state.isCloseAllLight;
    if (closeAll || !lightOn) {
        // Blackening comes before the comparison, so a dark link is compared as black and repeats
        // of black are counted too.
        model.makeBlack(false);
    }

    bool canSend = true;
    const auto last = m_lastSentModels.find(link);
    if (last != m_lastSentModels.end() && last->outPutColorAreaModel) {
        int& count = m_sameColorCounts[link];
        if (!isSameAsLastSent(model, *last)) {
            count = 0;
        } else {
            count += 1;
            // Repeats 1 and 2 pass, 3 to 49 are held back, and the 50th passes and sets the count
            // to 0, so the next two pass again.
            if (count >= kSameColorResetCount) {
                count = 0;
            } else if (count > kSameColorFreeRepeats) {
                canSend = false;
            }
        }
    }

    const bool normalOk = !isPaused && lightOn;
    // Pause and a switched-off light block the normal way; isMustSend or closeAll gets through
    // them and through the repeat filter. A colour changed during a pause still differs from the
    // last-sent copy afterwards, so it passes then.
    if (!((normalOk && canSend) || model.isMustSend || closeAll)) {
        return;
    }
    if (closeAll || !lightOn) {
        model.outPutColorAreaModel->modeKey = QStringLiteral("TurnOff");
    }
    // Assigning into the kept entry reuses its buffers.
    m_lastSentModels[link] = model;
    // The model is recorded before routing, so the filter compares with what passed the rules,
    // whether or not a port matched.
    sendColorBySendType(model, ports);
}

void ColourOutputDispatch::sendColorBySendType(DeviceLightModel& model, ColourOutputPorts& ports) {
    ports.setPageCode(model.runTimeSelectionState.pageCode);
    const DeviceLightModelSendType type = model.deviceLightModelSendType;
    const Path path =
        type == DeviceLightModelSendType::COMMON || type == DeviceLightModelSendType::KELTO
            ? Path::area
            : Path::perProduct;
    const bool everyProduct = isLinkageMessage(model);
    const QString target = model.bindProductId();
    for (const std::shared_ptr<ProductModel>& product : ports.productModelList()) {
        // A linkage message goes to every product its send type accepts, any other to the one with
        // its identity.
        if (!product || (!everyProduct && product->getIdentityID() != target)) {
            continue;
        }
        if (!acceptsProduct(type, product->pid)) {
            continue;
        }
        for (std::size_t i = 0; i < ports.connectionCount(); ++i) {
            SerialPortConnection& connection = ports.connectionAt(i);
            if (connection.serialPort().portName() == product->portName) {
                sendToProduct(path, *product, connection, model);
            }
        }
        if (!everyProduct) {
            return;  // identities are unique in the list
        }
    }
}

void ColourOutputDispatch::sendToProduct(Path path, ProductModel& product,
                                         SerialPortConnection& connection,
                                         const DeviceLightModel& model) {
    try {
        if (path == Path::area) {
            sendAreaPath(product, connection, model);
        } else {
            handleDeviceLightTypeExtra(product, connection, model);
        }
    } catch (const std::exception& error) {
        // Caught per connection, so the loops in sendColorBySendType go on with the next one.
        reportOnce(product, QString::fromUtf8(error.what()));
    }
}

void ColourOutputDispatch::sendAreaPath(ProductModel& product, SerialPortConnection& connection,
                                        const DeviceLightModel& model) {
    if (auto* led = dynamic_cast<LedProductModel*>(&product)) {
        if (!m_ledSender.sendLedProductColor(connection, *led, model)) {
            reportOnce(product, QStringLiteral("colour frame too long for the length field"));
        }
        return;
    }
    if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(&product)) {
        // The extra sender is not owned; whoever set it must keep it alive, or set null before
        // destroying it.
        if (m_extraSender != nullptr) {
            m_extraSender->sendManagerAreaColor(connection, *manager, model);
        }
    }
}

void ColourOutputDispatch::handleDeviceLightTypeExtra(ProductModel& product,
                                                      SerialPortConnection& connection,
                                                      const DeviceLightModel& model) {
    if (m_extraSender != nullptr) {
        m_extraSender->handleAndSendColorDataExtra(connection, product, model);
    }
}

// A fault that recurs on every tick is written once, not 25 times a second.
void ColourOutputDispatch::reportOnce(const ProductModel& product, const QString& message) {
    // Identity and text form the key, so a second kind of fault on the same product is still
    // written.
    const QString key = product.getIdentityID() + u'\n' + message;
    if (m_reportedFailures.contains(key)) {
        return;
    }
    m_reportedFailures.insert(key);
    reportError(QStringLiteral("colour output for %1: %2").arg(product.getIdentityID(), message));
}

}  // namespace kelto
