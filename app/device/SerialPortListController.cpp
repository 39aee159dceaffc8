/*
 * Takes the device worker's scan reports on the controller's side and passes each one through
 * three steps: status, product list, area result. The kept product list is what ties the steps
 * together: a new list is first merged with it, and then replaces it if the identities differ.
 * Changes reach the listeners through one path, mode listeners first and page listeners after
 * them. Stored settings and the new-sub-device notice run after each list, changed or not.
 */
#include "device/SerialPortListController.h"

#include "core/ErrorLogHandler.h"
#include "core/RunTimeProductVariable.h"
#include "core/StoredProductSettings.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"

#include <QLoggingCategory>

#include <algorithm>

namespace kelto {

namespace {

// Off by default: says when the products' list changes.
Q_LOGGING_CATEGORY(lcProductList, "kelto.devices", QtInfoMsg)

std::shared_ptr<ProductModel> findByIdentity(const ProductModelList& list,
                                             const QString& identity) {
    // The first match wins, and no match gives null. Entries are dereferenced unchecked, so a list
    // must hold no null products.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& product) {
        return product->getIdentityID() == identity;
    });
    return found == list.end() ? nullptr : *found;
}

// Order counts as well as content: A, B against B, A is a change, and so is A against A, B,
// because both ends are compared.
bool sameIdentities(const ProductModelList& a, const ProductModelList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x->getIdentityID() == y->getIdentityID();
    });
}

}  // namespace

SerialPortListController::SerialPortListController(ThreadContext& context)
    : m_context(context), m_applyStored([&context](const ProductModelList& products) {
          applyStoredSettingsToNewProducts(products, context);
      }) {
    m_context.service<ThreadManager>().worker<DeviceCommunicateThread>().addListener(
        makeThreadListener<FindStatusMessage>(
            kListenerName, this, [this](const FindStatusMessage& message) { onMessage(message); }));
}

SerialPortListController::~SerialPortListController() {
    // The listener's callback captures this, so it has to be taken off the worker before the
    // object goes. The manager may be absent by then, hence the lookup that can return null.
    if (ThreadManager* manager = m_context.findService<ThreadManager>()) {
        manager->worker<DeviceCommunicateThread>().removeListener(kListenerName);
    }
}

void SerialPortListController::addProductListListener(const QString& pageName, const QObject* owner,
                                                      ListCallback callback) {
    // The bound flag records whether an owner was given. Once the page is destroyed its QPointer
    // reads null, and without the flag that would look the same as a listener registered without
    // an owner, which stays until it is removed by name.
    putListener(m_pageListeners, pageName, Listener{owner, owner != nullptr, std::move(callback)});
}

void SerialPortListController::removeListener(const QString& pageName) {
    std::erase_if(m_pageListeners, [&](const auto& entry) { return entry.first == pageName; });
}

void SerialPortListController::removeListener(const QString& pageName, const QObject* owner) {
    std::erase_if(m_pageListeners, [&](const auto& entry) {
        return entry.first == pageName && entry.second.bound && entry.second.owner == owner;
    });
}

void SerialPortListController::onMessage(const FindStatusMessage& message) {
    onStatusChanged(message.statusText, message.accessDenial);
    onProductListChanged(message.productModelList);
    onAreaResult(message.areaResult);
}

void SerialPortListController::onStatusChanged(const QString& text,
                                               const std::optional<PortAccessDenial>& denial) {
    // Repeated reports with the same text and denial stop here, so listeners are not called on
    // each scan.
    if (text == m_statusText && denial == m_accessDenial) {
        return;
    }
    m_statusText = text;
    m_accessDenial = denial;
    notify(AreaChangeResult::none);
}

void SerialPortListController::onProductListChanged(const ProductModelList& list) {
    // The merge needs the previous list to tell known products from new ones, so it runs before
    // the list is replaced. It also puts the fresh objects into the kept list, which is why an
    // unchanged set of identities needs no assignment below.
    mergeProductList(list);
    if (!sameIdentities(m_productModelList, list)) {
        resetSelectionIfGone(list);
        m_productModelList = list;
        qCDebug(lcProductList) << "products listed:" << m_productModelList.size();
        notify(AreaChangeResult::none);
        runTimeProductVariable(m_context).updateAllProductModelList(m_productModelList);
    }
    applyStoredProductSettings();
    if (m_notifier && !m_productModelList.empty()) {
        m_notifier(m_productModelList);
    }
}

void SerialPortListController::mergeProductList(const ProductModelList& list) {
    RunTimeSelectionState& state = runTimeSelectionState(m_context);
    for (const auto& known : m_productModelList) {
        const QString identity = known->getIdentityID();
        if (const auto again = findByIdentity(list, identity)) {
            // A product seen in the previous report is no longer new, so what keeps the flag for
            // the stored settings is a product the kept list lacked. With A kept and A, B
            // reported, A is cleared and B is left as it came.
            again->isNewProduct = false;
        } else {
            state.lightOpenMap.insert(identity, true);  // one that comes back starts lit
        }
    }
    for (const auto& fresh : list) {
        const QString identity = fresh->getIdentityID();
        for (auto& entry : m_productModelList) {
            if (entry->getIdentityID() == identity) {
                // Swaps the object behind the same identity, keeping its position in the list.
                entry = fresh;
            }
        }
    }
}

void SerialPortListController::resetSelectionIfGone(const ProductModelList& list) {
    RunTimeSelectionState& state = runTimeSelectionState(m_context);
    // Under linkage the selected identity is left alone, even if its product has gone.
    if (state.isLinkage) {
        return;
    }
    const auto current = runTimeProductVariable(m_context).getCurrentOneProductModel();
    if (!current || !findByIdentity(list, current->getIdentityID())) {
        state.currentProductIdentityID = QString(kNoProductIdentityId);
    }
}

void SerialPortListController::applyStoredProductSettings() {
    runTimeProductVariable(m_context).mergeWirelessDevices(m_productModelList);
    if (m_applyStored) {
        m_applyStored(m_productModelList);
    }
}

void SerialPortListController::onAreaResult(AreaChangeResult areaResult) {
    // The value none already stands for a status or list change, so passing it on here would
    // announce a change that did not happen.
    if (areaResult != AreaChangeResult::none) {
        notify(areaResult);
    }
}

void SerialPortListController::putListener(ListenerMap& map, const QString& name,
                                           Listener listener) {
    for (auto& entry : map) {
        if (entry.first == name) {
            entry.second = std::move(listener);  // replaces the older one in its place
            return;
        }
    }
    map.emplace_back(name, std::move(listener));
}

void SerialPortListController::notifyAll(ListenerMap& map, AreaChangeResult value) {
    std::erase_if(map, [](const auto& entry) {
        return entry.second.bound && !entry.second.owner;  // its page is gone
    });
    // A listener may add or remove listeners while it is called.
    const ListenerMap snapshot = map;
    for (const auto& entry : snapshot) {
        const auto& listener = entry.second;
        // An earlier callback may have destroyed this page since the copy was made, so the owner
        // is checked again.
        if (listener.bound && !listener.owner) {
            continue;
        }
        callReportingErrors([&] { listener.callback(kListenerName, value); });
    }
}

void SerialPortListController::notify(AreaChangeResult value) {
    for (const auto& entry : modeListeners()) {
        const auto& listener = entry.second;
        callReportingErrors(
            [&] { listener->callBackColorRgbList(kListenerName, static_cast<int>(value)); });
    }
    notifyAll(m_pageListeners, value);
}

}  // namespace kelto
