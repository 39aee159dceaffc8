#pragma once

#include "device/SerialPortListController.h"
#include "model/RunTimeSelectionState.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kelto {

class BasePageState;

// The home page's left column until the product panel exists: one row per
// connected product; a tap selects it and hands its identity on.
class ProductColumnStandIn {
public:
    using ClickProduct = std::function<void(const QString& identity)>;

    explicit ProductColumnStandIn(RunTimeSelectionState& selection);
    ~ProductColumnStandIn();

    void init(ClickProduct onClickProduct);
    // Registers the home page as the product list's page listener "HomePage".
    void registerHomePage(BasePageState& home, const QObject* owner,
                          SerialPortListController::ListCallback onListEvent);
    void initProductShowList(BasePageState& home);
    void refreshProductShowList(BasePageState& home);
    QWidget* buildProductShowNavigationBar(QWidget* parent);
    void update();
    void startListAnimation() {}
    void dispose();

    // A tap on the row of identity.
    void onTap(const QString& identity);

private:
    RunTimeSelectionState& m_selection;
    ClickProduct m_onClickProduct;
    QPointer<QWidget> m_panel;
    bool m_registered = false;
};

}  // namespace kelto
