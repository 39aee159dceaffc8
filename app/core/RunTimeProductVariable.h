#pragma once

#include "model/LinkageProductModel.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/RunTimeSelectionState.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <memory>
#include <vector>

namespace kelto {

// This thread's selection state, made on first use with the answer of the
// thread's Dynamic Lighting probe.
RunTimeSelectionState& runTimeSelectionState(ThreadContext& context);

// The main side's registry of connected products: the entries are the models
// received from the device worker, in the order they were first listed. The
// list is shared with the linked group, so pages and the group hold the
// registry's own objects.
class RunTimeProductVariable {
public:
    explicit RunTimeProductVariable(ThreadContext& context);
    RunTimeProductVariable(const RunTimeProductVariable&) = delete;
    RunTimeProductVariable& operator=(const RunTimeProductVariable&) = delete;

    const ProductModelList& allProductModelList() const { return *m_products; }
    const std::shared_ptr<ProductModelList>& sharedAllProductModelList() const {
        return m_products;
    }
    // The linked group; none until linkage is first entered, kept from then on.
    LinkageProductModel* linkageProductModel() const { return m_linkage.get(); }

    // The wireless manager that the special-product page shows.
    QString currentWirelessManagerIdentityID = QString(kNoProductIdentityId);

    // Lookups (the current product is the selected one).
    std::shared_ptr<ProductModel> findProductByIdentityID(const QString& identity) const;
    std::shared_ptr<ProductModel> getCurrentOneProductModel() const;
    // With linkage on the group's, else the current product's; none without either.
    ModeAttribute* getCurrentModeAttribute() const;
    // The send target of colour messages: "999999-linkName" with linkage on.
    QString getBindProductId() const;
    // The main side's rule for whether a colour for target may be posted: its
    // light switch is on. Every colour send of this side asks it; the device
    // worker reads the same switch from the message's copy of the selection
    // state and sends black instead (DeviceColorOutput::sendRulesForLink).
    bool mayColorGoOut(const QString& target) const { return state().isLightOpenFor(target); }
    // The rule for the send target.
    bool isLightOpenForBindProduct() const;
    bool isLinkage() const { return state().isLinkage; }
    bool isCurrentLightOpen() const;
    bool isNoProductSelected() const;
    bool isCurrentWirelessManager() const;
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> getWirelessManagerList() const;
    // Dynamic Lighting is available to this thread and the type supports it.
    bool isWin11DlProduct(int typeId) const;
    bool isWin11DlActiveOnCurrent() const;

    // Makes the group the first time (members are the registry's list) and
    // turns linkage on. Leaving linkage clears isLinkage; the group stays.
    LinkageProductModel& enterLinkage(const std::shared_ptr<ProductModelList>& members);
    // The registry's managers take the sub-device lists of the same managers in
    // a new product list.
    void mergeWirelessDevices(const ProductModelList& newList);
    // Appends the new identities, removes the missing ones (their effects
    // stopped first) and keeps the objects and order of the others.
    void updateAllProductModelList(const ProductModelList& newList);

private:
    RunTimeSelectionState& state() const { return runTimeSelectionState(m_context); }

    ThreadContext& m_context;
    std::shared_ptr<ProductModelList> m_products = std::make_shared<ProductModelList>();
    std::unique_ptr<LinkageProductModel> m_linkage;
};

inline RunTimeProductVariable& runTimeProductVariable(ThreadContext& context) {
    return context.service<RunTimeProductVariable>();
}

}  // namespace kelto
