/*
 * Keeps the list of connected products and answers questions about the selection, which is either
 * one product or the linked group. The selection lives in a per-thread RunTimeSelectionState, read
 * afresh on each query, while the list and the group are held here. Queries about the current
 * product resolve its stored identity against the list, so a product that has left simply stops
 * being found. New device lists come in through mergeWirelessDevices() and
 * updateAllProductModelList(), which keep the objects already registered.
 */
#include "core/RunTimeProductVariable.h"

#include "core/ProductCatalogue.h"
#include "platform/dynamiclighting/DynamicLightingProbe.h"

#include <algorithm>

namespace kelto {

namespace {

bool containsIdentity(const ProductModelList& list, const QString& identity) {
    return std::any_of(list.begin(), list.end(), [&](const auto& product) {
        return product && product->getIdentityID() == identity;
    });
}

bool isWirelessManager(const std::shared_ptr<ProductModel>& product) {
    return dynamic_cast<const ProductWirelessManagerModel*>(product.get()) != nullptr;
}

}  // namespace

// The probe is asked only while no state exists; its answer is then fixed in the new state, and a
// state installed beforehand wins without probing.
RunTimeSelectionState& runTimeSelectionState(ThreadContext& context) {
    if (RunTimeSelectionState* existing = context.findService<RunTimeSelectionState>()) {
        return *existing;
    }
    const bool available = dynamicLightingProbe(context).isWin11DynamicLightVersion();
    return context.setService(std::make_unique<RunTimeSelectionState>(available));
}

RunTimeProductVariable::RunTimeProductVariable(ThreadContext& context) : m_context(context) {}

std::shared_ptr<ProductModel> RunTimeProductVariable::findProductByIdentityID(
    const QString& identity) const {
    for (const auto& product : *m_products) {
        if (product && product->getIdentityID() == identity) {
            return product;
        }
    }
    return nullptr;
}

std::shared_ptr<ProductModel> RunTimeProductVariable::getCurrentOneProductModel() const {
    return findProductByIdentityID(state().currentProductIdentityID);
}

// The pointer is borrowed: a product dropped by updateAllProductModelList() may be destroyed, so
// fetch it again after a list change.
ModeAttribute* RunTimeProductVariable::getCurrentModeAttribute() const {
    if (state().isLinkage) {
        return m_linkage ? &m_linkage->modeAttribute : nullptr;
    }
    const auto current = getCurrentOneProductModel();
    return current ? &current->modeAttribute : nullptr;
}

QString RunTimeProductVariable::getBindProductId() const {
    const RunTimeSelectionState& selection = state();
    return selection.isLinkage ? QString(kLinkageIdentityId) : selection.currentProductIdentityID;
}

bool RunTimeProductVariable::isLightOpenForBindProduct() const {
    return mayColorGoOut(getBindProductId());
}

// Reads the switch on the model itself, while mayColorGoOut() asks the selection state. With no
// product or group to ask, the light counts as on.
bool RunTimeProductVariable::isCurrentLightOpen() const {
    if (state().isLinkage) {
        return m_linkage ? m_linkage->isLightOpen : true;
    }
    const auto current = getCurrentOneProductModel();
    return current ? current->isLightOpen : true;
}

bool RunTimeProductVariable::isNoProductSelected() const {
    const RunTimeSelectionState& selection = state();
    return !selection.isLinkage && selection.currentProductIdentityID == kNoProductIdentityId;
}

bool RunTimeProductVariable::isCurrentWirelessManager() const {
    if (state().isLinkage) {
        return m_linkage && std::any_of(m_linkage->productModelList->begin(),
                                        m_linkage->productModelList->end(), isWirelessManager);
    }
    return isWirelessManager(getCurrentOneProductModel());
}

// Linkage off gives at most one manager, the selected product. Linkage on gives the group's
// managers, or the registry's while there is no group or its list is empty; a non-empty group
// without managers gives an empty result.
std::vector<std::shared_ptr<ProductWirelessManagerModel>>
RunTimeProductVariable::getWirelessManagerList() const {
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
    const auto collect = [&](const ProductModelList& list) {
        for (const auto& product : list) {
            if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) {
                managers.push_back(std::move(manager));
            }
        }
    };
    if (!state().isLinkage) {
        if (auto current = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
                getCurrentOneProductModel())) {
            managers.push_back(std::move(current));
        }
    } else if (m_linkage && !m_linkage->productModelList->empty()) {
        collect(*m_linkage->productModelList);
    } else {
        collect(*m_products);
    }
    return managers;
}

bool RunTimeProductVariable::isWin11DlProduct(int typeId) const {
    return state().isWin11DynamicLightVersion && isWin11DlType(typeId);
}

// Linkage makes this false whatever the group members use. Otherwise thread and type must support
// Dynamic Lighting and the product's own isWin11DL flag must be set.
bool RunTimeProductVariable::isWin11DlActiveOnCurrent() const {
    if (state().isLinkage) {
        return false;
    }
    const auto* current = dynamic_cast<const LedProductModel*>(getCurrentOneProductModel().get());
    return current != nullptr && isWin11DlProduct(current->pid) && current->isWin11DL;
}

// The members argument counts only on the first call; later calls return the existing group and
// ignore it.
LinkageProductModel& RunTimeProductVariable::enterLinkage(
    const std::shared_ptr<ProductModelList>& members) {
    if (!m_linkage) {
        m_linkage = std::make_unique<LinkageProductModel>(members);
    }
    state().isLinkage = true;
    return *m_linkage;
}

void RunTimeProductVariable::mergeWirelessDevices(const ProductModelList& newList) {
    for (const auto& incoming : newList) {
        const auto reported = std::dynamic_pointer_cast<ProductWirelessManagerModel>(incoming);
        if (!reported) {
            continue;
        }
        const auto entry = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
            findProductByIdentityID(reported->getIdentityID()));
        // A manager not registered yet is left to updateAllProductModelList(), which adds the
        // incoming object whole; the same object needs no merge.
        if (!entry || entry == reported) {
            continue;
        }
        entry->wirelessDeviceList = reported->wirelessDeviceList;
        if (reported->isNeedFindNotify) {
            entry->findWirelessDeviceList = reported->findWirelessDeviceList;
        }
        // The devices now belong to the registry's manager.
        entry->linkSubDevices();
    }
}

// Registry [A, B] with new list [B2, C], where B2 has B's identity: C is appended, A is stopped
// and dropped, and the result is [B, C] with the old B object.
void RunTimeProductVariable::updateAllProductModelList(const ProductModelList& newList) {
    for (const auto& incoming : newList) {
        // Checking against the growing list also drops a second entry of the same identity within
        // newList.
        if (incoming && !containsIdentity(*m_products, incoming->getIdentityID())) {
            m_products->push_back(incoming);
        }
    }
    // Stop every leaving product's effects before any of them is taken out.
    // A stopping effect may call back into the registry: walk a copy.
    const ProductModelList current = *m_products;
    ProductModelList kept;
    kept.reserve(current.size());
    for (const auto& entry : current) {
        if (entry && containsIdentity(newList, entry->getIdentityID())) {
            kept.push_back(entry);
        } else if (entry) {
            // The local copy still shares ownership of the leaving product, so it outlives this
            // call even if a callback changes the registry.
            entry->modeAttribute.stopEffects();
        }
    }
    // The list object itself stays: the linked group shares it.
    *m_products = std::move(kept);
}

}  // namespace kelto
