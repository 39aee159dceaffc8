/*
 * Turns the controller's products into rows for the panel and carries out the choice of one
 * product or of the linked group. Row events change the hover or the selection inside
 * inHomeRebuild(), which then refreshes the home page. Taps and the start-up timer meet in
 * onClickProductItem(), the one place here that writes the selection and tells the mode
 * controllers. registerHomePage() has to run before there are any products: until then
 * productModelList() is empty.
 */
#include "pages/devices/SelectProductHelper.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ModeAttribute.h"
#include "model/ProductWirelessManagerModel.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/devices/ProductShowPanel.h"
#include "ui/AppText.h"
#include "ui/NumberedNames.h"
#include "ui/base/BasePageState.h"

#include <algorithm>

namespace kelto {
namespace {

constexpr int kListAnimationDelayMs = 5;
constexpr int kStartUpSelectionDelayMs = 5000;
// Managers answer later than wired products: their sub-devices come with the
// first device-list reply.
constexpr int kManagersOnlyExtraDelayMs = 2000;
constexpr int kMinLinkedProducts = 2;

// The pointer form of the cast yields null for other kinds of product instead of throwing.
bool isWirelessManager(const ProductModel& product) {
    return dynamic_cast<const ProductWirelessManagerModel*>(&product) != nullptr;
}

}  // namespace

SelectProductHelper::SelectProductHelper(RunTimeSelectionState& selectionState,
                                         ThreadContext& context)
    : m_context(context), m_selectionState(selectionState) {}

// The panel may outlive the helper, and its rows would otherwise call into a destroyed object.
SelectProductHelper::~SelectProductHelper() {
    if (m_panel) {
        m_panel->detachHelper();
    }
}

void SelectProductHelper::init(ClickProductCallback onClickProduct) {
    m_errorLogHandler.init(kMainThreadHookName);
    m_context.scheduler().after(kListAnimationDelayMs, m_lifetime.context(),
                                [this] { startListAnimation(); });
    m_onClickProduct = std::move(onClickProduct);
    // The start-up choice is queued only if the setting is on and it is still pending. Clearing
    // m_canAutoOpen keeps a second init() from queuing another.
    if (m_context.service<ConfigReadWrite>().getIsStartAppLight() && m_canAutoOpen &&
        m_selectionState.isStartLightPending) {
        m_canAutoOpen = false;
        m_context.scheduler().after(kStartUpSelectionDelayMs, m_lifetime.context(),
                                    [this] { onStartUpTimer(); });
    }
}

void SelectProductHelper::registerHomePage(BasePageState& home,
                                           SerialPortListController::ListCallback onListEvent) {
    m_home = &home;
    m_listenerName = kListenerName;
    m_serialPortListController = &serialPortListController(m_context);
    m_serialPortListController->addProductListListener(m_listenerName, m_lifetime.context(),
                                                       std::move(onListEvent));
}

const ProductModelList& SelectProductHelper::productModelList() const {
    // Static, because a reference is returned and the empty list must outlive the call.
    static const ProductModelList kNone;
    return m_serialPortListController ? m_serialPortListController->productModelList() : kNone;
}

// Rebuilds the data only: the selected identity and the rows, products first. The panel is not
// touched here; it takes the new list at its next update or through refreshProductShowList().
void SelectProductHelper::initProductShowList(BasePageState& home) {
    m_home = &home;
    const ProductModelList& products = productModelList();
    const int count = static_cast<int>(products.size());
    m_isCanLinkage = count >= kMinLinkedProducts;
    m_productShowList.clear();
    if (m_selectionState.isLinkage) {
        m_selectedIdentity = QString(kLinkageIdentityId);
    } else {
        const auto current = runTimeProductVariable(m_context).getCurrentOneProductModel();
        m_selectedIdentity = current ? current->getIdentityID() : QString();
    }
    QStringList names;
    QStringList keys;
    for (const auto& product : products) {
        names.push_back(product->productName);
        keys.push_back(product->getIdentityID());
    }
    // The labels are read by product index below, so names and keys must be filled in the same
    // order as the products.
    const QStringList labels = numberedNames(m_context.service<NameNumbers>(), names, keys);
    for (int i = 0; i < count; ++i) {
        const ProductModel& product = *products[static_cast<std::size_t>(i)];
        m_productShowList.push_back(
            {product.getIdentityID(), product.pid, labels[i], i, getProductPicture(product.pid)});
    }
    // The linkage row takes the index just past the products: with three products they have 0 to 2
    // and the linkage 3. A single product gets no such row.
    if (m_isCanLinkage) {
        m_productShowList.push_back({QString(kLinkageIdentityId), -1,
                                     appText(QStringLiteral("linkage")), count,
                                     getProductPicture(-1)});
    }
}

void SelectProductHelper::refreshProductShowList(BasePageState& home) {
    // The list comes first, since the panel builds its rows from it.
    initProductShowList(home);
    if (m_panel) {
        m_panel->reloadAllItems();
    }
}

// Makes the panel at the first call; while it exists, later calls return the same one and ignore
// their parent argument.
ProductShowPanel* SelectProductHelper::buildProductShowNavigationBar(QWidget* parent) {
    if (!m_panel) {
        m_panel = new ProductShowPanel(UiContext(m_context), *this, parent);
    }
    return m_panel;
}

void SelectProductHelper::startListAnimation() {
    if (m_panel) {
        m_panel->startAnimation();
    }
}

void SelectProductHelper::dispose() {
    if (m_serialPortListController) {
        m_serialPortListController->removeListener(kListenerName);
    }
}

ProductRowLook SelectProductHelper::lookOf(const ProductShowItem& row) const {
    // Tested before the hover, so the selected row keeps its look under the pointer.
    if (row.identity == m_selectedIdentity) {
        return ProductRowLook::selected;
    }
    return row.index == m_hoverIndex ? ProductRowLook::hovered : ProductRowLook::plain;
}

// The change is made before the refresh, so that the page is rebuilt from the new values. Without
// a home page the change still takes effect.
void SelectProductHelper::inHomeRebuild(const std::function<void()>& change) {
    change();
    if (m_home) {
        m_home->refreshPage();
    }
}

void SelectProductHelper::onRowTapped(int index) {
    inHomeRebuild([&] { onClickProductItem(index, false, m_onClickProduct); });
}

void SelectProductHelper::onRowEntered(int index) {
    inHomeRebuild([&] { m_hoverIndex = index; });
}

void SelectProductHelper::onRowLeft(int index) {
    inHomeRebuild([&] {
        // The next row's enter may arrive before this row's leave. If row 3 is already hovered
        // when row 2 reports its leave, the hover stays on 3.
        if (m_hoverIndex == index) {
            m_hoverIndex = kHoverLeft;
        }
    });
}

// Selects one product or the whole group. An empty list, a negative index, or an index past the
// products when no group is possible changes nothing and calls nobody.
void SelectProductHelper::onClickProductItem(int index, bool isMustLinkage,
                                             const ClickProductCallback& onClickProduct) {
    const ProductModelList& products = productModelList();
    if (products.empty() || index < 0) {
        return;
    }
    const int count = static_cast<int>(products.size());
    // Decided on the list as it is now, not as the row was built: a row of an
    // older build may name a linkage or a product that is gone.
    const bool canLink = count >= kMinLinkedProducts;
    // With three products, index 3 links them and index 1 picks the second. With one product,
    // index 1 is dropped below, while a forced linkage at index 0 falls back to that product
    // alone.
    const bool linkage = isMustLinkage ? canLink : canLink && index >= count;
    if (!linkage && index >= count) {
        return;
    }
    // Set before onLinkageChanged() below, so that the controllers are told once the flag has its
    // new value.
    m_selectionState.isLinkage = linkage;
    QString identity;
    if (linkage) {
        RunTimeProductVariable& registry = runTimeProductVariable(m_context);
        registry.enterLinkage(registry.sharedAllProductModelList());
        identity = QString(kLinkageIdentityId);
    } else {
        identity = products[static_cast<std::size_t>(index)]->getIdentityID();
        m_selectionState.currentProductIdentityID = identity;
    }
    // The start-up selection too: controllers left with the flag of before
    // would take a later choice of one product for no change, leaving the
    // group's effects on every lamp and the products' own stopped.
    modeControllerRegistry(m_context).onLinkageChanged();
    // Called last, when the selection and the controllers are already up to date.
    if (onClickProduct) {
        onClickProduct(identity);
    }
}

// Returns true only if it went on to make the start-up choice. Each early return leaves
// isStartLightPending set.
bool SelectProductHelper::autoOpenLamp() {
    ConfigReadWrite& config = m_context.service<ConfigReadWrite>();
    if (!config.getIsStartAppLight()) {
        return false;
    }
    if (productModelList().empty()) {
        return false;
    }
    // A choice already made while the timer ran is kept.
    if (!runTimeProductVariable(m_context).isNoProductSelected()) {
        return false;
    }
    // The mode is switched before the products are selected, so the selection already meets the
    // sync mode.
    if (config.getIsStartAppSync()) {
        config.setModelIndex(config.modeKeyToModelIndex(ModeKey::sync));
    }
    // Asks for a linkage, so two or more products open as a group and a single one opens alone.
    onClickProductItem(0, true, m_onClickProduct);
    m_selectionState.isStartLightPending = false;
    return true;
}

void SelectProductHelper::onStartUpTimer() {
    const ProductModelList& products = productModelList();
    const bool managersOnly =
        !products.empty() && std::ranges::all_of(products, [](const auto& product) {
            return isWirelessManager(*product);
        });
    if (managersOnly) {
        m_context.scheduler().after(kManagersOnlyExtraDelayMs, m_lifetime.context(),
                                    [this] { autoOpenLamp(); });
    } else {
        autoOpenLamp();
    }
}

}  // namespace kelto
