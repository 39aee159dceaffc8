#pragma once

#include "pages/devices/SpecialProductPageNavigation.h"
#include "pages/devices/SpecialViewModel.h"
#include "ui/base/BasePageState.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace kelto {

// The rules of the special tab: which special products are driven now
// (every linked product, else the current one), which one's page is chosen,
// and the page opened for it half a second after each show of the tab.
class SpecialProductHomePageState final : public BasePageState {
public:
    static inline const QString kKey = QStringLiteral("SpecialProductHomePage");
    static constexpr int kSelectDelayMs = 500;

    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("SpecialProductHomePage"); }

    const QString& navigatorKey() const { return m_navigatorKey; }
    // The page hands over the navigator it made with navigatorKey.
    void setPageNavigation(SpecialProductPageNavigation* navigation) { m_navigation = navigation; }
    SpecialProductPageNavigation* pageNavigation() const { return m_navigation; }

    // Rebuilds the list of driven special products.
    void buildBarItemList();
    void addSpecialViewModel(const ProductModel& product);
    // Chooses the product (remembered for the next show) and opens its page.
    void selectSpecialViewModel(const SpecialViewModel& model, bool force);

    void setHoverIdentityID(const QString& identity);
    // Clears the hover when it still belongs to identity.
    void clearHoverIdentityID(const QString& identity);

    const std::vector<SpecialViewModel>& specialViewModelList() const { return m_models; }
    const QString& selectedIdentityID() const { return m_selectedIdentityID; }
    const QString& hoverIdentityID() const { return m_hoverIdentityID; }

    void onPageStart() override { buildBarItemList(); }
    void onPageShow() override;
    void onPageClose() override;

private:
    void selectRemembered();

    QString m_navigatorKey = QStringLiteral("specialProductNavigator");
    // The selection after the latest show; a close cancels it, so a page left
    // within half a second opens nothing in the hidden tab.
    TimerId m_pendingSelection = kNoTimer;
    QPointer<SpecialProductPageNavigation> m_navigation;
    std::vector<SpecialViewModel> m_models;
    QString m_selectedIdentityID;
    QString m_hoverIdentityID;
};

}  // namespace kelto
