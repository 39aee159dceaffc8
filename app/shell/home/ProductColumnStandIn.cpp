/*
 * Fills the home page's left column with one button for each product in the registry. The panel is
 * made on the first build call, and each refresh empties and refills it; before that, updates do
 * nothing. A tap writes the choice into the shared selection and then calls the click callback.
 * The list listener is registered under a fixed name and taken off again by dispose.
 */
#include "shell/home/ProductColumnStandIn.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "shell/ShellStyle.h"
#include "shell/ShellText.h"
#include "shell/base/BasePageState.h"
#include "shell/base/LayoutScale.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kelto {

namespace {
// Registering and removing must use the same name, or the listener would stay behind.
const QString kListenerName = QStringLiteral("HomePage");
}

ProductColumnStandIn::ProductColumnStandIn(RunTimeSelectionState& selection)
    : m_selection(selection) {}

ProductColumnStandIn::~ProductColumnStandIn() {
    dispose();
}

void ProductColumnStandIn::init(ClickProduct onClickProduct) {
    m_onClickProduct = std::move(onClickProduct);
}

void ProductColumnStandIn::registerHomePage(BasePageState&, const QObject* owner,
                                            SerialPortListController::ListCallback onListEvent) {
    serialPortListController().addProductListListener(kListenerName, owner,
                                                      std::move(onListEvent));
    m_registered = true;
}

void ProductColumnStandIn::initProductShowList(BasePageState&) {
    update();
}

void ProductColumnStandIn::refreshProductShowList(BasePageState&) {
    update();
}

QWidget* ProductColumnStandIn::buildProductShowNavigationBar(QWidget* parent) {
    // The parent counts only when the panel is made; later calls return the same panel. m_panel is
    // a QPointer and turns null if Qt deletes the panel with its parent, so the next call then
    // makes a new one.
    if (!m_panel) {
        m_panel = new QWidget(parent);
        m_panel->setObjectName(QStringLiteral("productShowNavigationBar"));
        m_panel->setAttribute(Qt::WA_StyledBackground);
        // The selector names the panel, which keeps this background off the buttons inside it.
        m_panel->setStyleSheet(QStringLiteral("#productShowNavigationBar { background: %1; }")
                                   .arg(style::color(style::kPanel).name()));
        auto* column = new QVBoxLayout(m_panel);
        column->setContentsMargins(qRound(scaleWidth(30)), qRound(scaleHeight(170)),
                                   qRound(scaleWidth(30)), 0);
        column->setSpacing(qRound(scaleHeight(20)));
        // The stretch keeps the rows at the top. update relies on it being the last entry of the
        // layout.
        column->addStretch();
        update();
    }
    return m_panel;
}

void ProductColumnStandIn::update() {
    if (!m_panel) {
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(m_panel->layout());
    // Stops at one entry, the stretch: with three rows the count goes from 4 to 1. takeAt hands
    // over the layout entry but does not delete its button, so both are deleted here.
    while (column->count() > 1) {
        QLayoutItem* item = column->takeAt(0);
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (const auto& product : runTimeProductVariable().allProductModelList()) {
        const QString identity = product->getIdentityID();
        auto* button = new QPushButton(getProductName(product->pid), m_panel);
        button->setObjectName(identity);
        button->setFont(appFont(textSizes().size21()));
        button->setMinimumHeight(qRound(scaleHeight(70)));
        // While linkage is on no row is marked, even if an identity is still set as current.
        const bool selected =
            !m_selection.isLinkage && m_selection.currentProductIdentityID == identity;
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; border: none; border-radius: 8px; "
                           "background: %1; } QPushButton:hover { background: %2; }")
                .arg(style::color(selected ? style::kAccent : style::kDismissButton)
                         .name(QColor::HexArgb),
                     style::color(style::kInactive).name()));
        // The identity is captured by value, as the loop's string is gone by the time of the tap.
        QObject::connect(button, &QPushButton::clicked, m_panel,
                         [this, identity] { onTap(identity); });
        column->insertWidget(row++, button);
    }
}

void ProductColumnStandIn::onTap(const QString& identity) {
    // The selection is written first, so the callback already finds the new product as the current
    // one.
    m_selection.isLinkage = false;
    m_selection.currentProductIdentityID = identity;
    if (m_onClickProduct) {
        m_onClickProduct(identity);
    }
}

void ProductColumnStandIn::dispose() {
    // The flag makes a second call do nothing, such as the destructor's after an explicit dispose.
    // The controller is looked up with findService, whose null result is accepted, so this also
    // works when the thread's context has no controller.
    if (m_registered) {
        if (auto* controller = ThreadContext::current().findService<SerialPortListController>()) {
            controller->removeListener(kListenerName);
        }
        m_registered = false;
    }
}

}  // namespace kelto
