#pragma once

#include "core/ErrorLogHandler.h"
#include "device/SerialPortListController.h"
#include "model/ProductImageSource.h"
#include "model/RunTimeSelectionState.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelto {

class BasePageState;
class ProductShowPanel;

// One row of the product panel: a listed product, or the linkage row
// (identity "999999-linkName", type -1) that is always last.
struct ProductShowItem {
    QString identity;
    int typeId = -1;
    QString label;
    int index = 0;
    ProductImageSource picture;

    bool isLinkageRow() const { return typeId < 0; }
    friend bool operator==(const ProductShowItem&, const ProductShowItem&) = default;
};

// How a row's background is drawn; selected wins over hovered.
enum class ProductRowLook { plain, hovered, selected };

// The product panel of the home page: the rows of the listed products and
// the linkage row, what a tap on a row selects, the start-up selection and
// the home page's listener on the product list. One per home page state;
// nothing of it is stored.
class SelectProductHelper {
public:
    static inline const QString kListenerName = QStringLiteral("HomePage");
    static constexpr int kNoHover = -1;
    static constexpr int kHoverLeft = -10;  // the mouse left the hovered row

    using ClickProductCallback = std::function<void(const QString& identity)>;

    explicit SelectProductHelper(RunTimeSelectionState& selectionState, ThreadContext& context);
    SelectProductHelper(const SelectProductHelper&) = delete;
    SelectProductHelper& operator=(const SelectProductHelper&) = delete;
    ~SelectProductHelper();

    // Once, at the start of the home page state: the error hook, the entry
    // animation 5 ms later, the tap callback, and (isStartAppLightKey) the
    // start-up selection 5 s later.
    void init(ClickProductCallback onClickProduct);
    // Registers home's listener "HomePage" on the product list; it lives as
    // long as this helper.
    void registerHomePage(BasePageState& home, SerialPortListController::ListCallback onListEvent);
    // Rebuilds the rows; the home page calls it at the start of every build.
    // Taps and hovers of the rows then run in rebuilds of home.
    void initProductShowList(BasePageState& home);
    // initProductShowList, then the panel's list shows its rows anew.
    void refreshProductShowList(BasePageState& home);
    // The panel of the home page's left column (owned by parent); it shows
    // the rows once its updatePanel() runs (the home page's build).
    ProductShowPanel* buildProductShowNavigationBar(QWidget* parent);
    ProductShowPanel* panel() const { return m_panel; }
    void startListAnimation();
    void dispose();

    // The row handlers, each run in a rebuild of the home page state.
    void onRowTapped(int index);
    void onRowEntered(int index);
    void onRowLeft(int index);

    // Applies a choice: one product, or (the linkage row, or isMustLinkage with
    // two or more products) all of them linked. The index is checked against
    // the list at the time of the tap: a stale row selects nothing.
    void onClickProductItem(int index, bool isMustLinkage,
                            const ClickProductCallback& onClickProduct);
    // The start-up selection; true when it selected something.
    bool autoOpenLamp();

    const std::vector<ProductShowItem>& productShowList() const { return m_productShowList; }
    ProductRowLook lookOf(const ProductShowItem& row) const;
    bool isCanLinkage() const { return m_isCanLinkage; }
    int hoverIndex() const { return m_hoverIndex; }
    const QString& selectedIdentity() const { return m_selectedIdentity; }
    bool canAutoOpen() const { return m_canAutoOpen; }

private:
    void onStartUpTimer();
    // A change of the rows' look, shown by the next build of home.
    void inHomeRebuild(const std::function<void()>& change);
    const ProductModelList& productModelList() const;

    ThreadContext& m_context;
    RunTimeSelectionState& m_selectionState;
    SerialPortListController* m_serialPortListController = nullptr;
    QString m_listenerName;
    bool m_isCanLinkage = false;
    std::vector<ProductShowItem> m_productShowList;
    QString m_selectedIdentity;
    ClickProductCallback m_onClickProduct;
    int m_hoverIndex = kNoHover;
    ErrorLogHandler m_errorLogHandler;
    bool m_canAutoOpen = true;
    BasePageState* m_home = nullptr;
    QPointer<ProductShowPanel> m_panel;
    Lifetime m_lifetime;  // binds the delayed steps and the listener to this helper
};

}  // namespace kelto
