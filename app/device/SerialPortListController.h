#pragma once

#include "core/BaseController.h"
#include "model/FindStatusMessage.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kelto {

// The main thread's end of device discovery. It listens to the device
// worker's scan reports, keeps the product list the pages show, merges it
// into the runtime registry, keeps the selection valid, re-applies stored
// per-model settings to products it has not seen before and tells its
// listeners about status changes (value 0) and area-change results (1, 2).
class SerialPortListController final : public QObject, public BaseController {
public:
    static inline const QString kListenerName = QStringLiteral("SerialPortListController");

    // What a page listener receives: the source name
    // ("SerialPortListController") and the value. Mode listeners (none
    // registers today) get the value as an int.
    using ListCallback = std::function<void(const QString& source, AreaChangeResult value)>;
    using ProductListHook = std::function<void(const ProductModelList&)>;

    // Registers its listener on "DeviceCommunicateThread" (nothing when that
    // worker is not registered yet).
    explicit SerialPortListController(ThreadContext& context);
    SerialPortListController(const SerialPortListController&) = delete;
    SerialPortListController& operator=(const SerialPortListController&) = delete;
    ~SerialPortListController() override;

    // A listener lives as long as its owner: a destroyed page is dropped.
    void addProductListListener(const QString& pageName, const QObject* owner,
                                ListCallback callback);
    void removeListener(const QString& pageName);
    // Removes the listener of that name only while it is still owner's (a
    // later page may have registered under the same name since).
    void removeListener(const QString& pageName, const QObject* owner);

    // The main page's new-sub-device notice, called with every non-empty list.
    void setNewSubDeviceNotifier(ProductListHook notifier) { m_notifier = std::move(notifier); }
    // Re-applies stored settings to the products flagged new (by default the
    // per-model helpers' applyStoredSettingsToNewProducts).
    void setStoredSettingsApplier(ProductListHook applier) { m_applyStored = std::move(applier); }

    void onMessage(const FindStatusMessage& message);
    // A change of the text, or of the device and group it is about, notifies.
    void onStatusChanged(const QString& text, const std::optional<PortAccessDenial>& denial = {});
    void onProductListChanged(const ProductModelList& list);
    void onAreaResult(AreaChangeResult areaResult);

    const ProductModelList& productModelList() const { return m_productModelList; }
    const QString& statusText() const { return m_statusText; }
    const std::optional<PortAccessDenial>& accessDenial() const { return m_accessDenial; }

private:
    struct Listener {
        QPointer<const QObject> owner;
        bool bound = false;
        ListCallback callback;
    };

    void mergeProductList(const ProductModelList& list);
    void resetSelectionIfGone(const ProductModelList& list);
    void applyStoredProductSettings();
    void notify(AreaChangeResult value);

    ThreadContext& m_context;
    using ListenerMap = std::vector<std::pair<QString, Listener>>;  // in order of registration

    static void putListener(ListenerMap& map, const QString& name, Listener listener);
    void notifyAll(ListenerMap& map, AreaChangeResult value);

    ListenerMap m_pageListeners;
    ProductModelList m_productModelList;
    QString m_statusText;
    std::optional<PortAccessDenial> m_accessDenial;
    ProductListHook m_notifier;
    ProductListHook m_applyStored;
};

inline SerialPortListController& serialPortListController(ThreadContext& context) {
    return context.service<SerialPortListController>();
}

}  // namespace kelto
