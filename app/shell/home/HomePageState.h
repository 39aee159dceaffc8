#pragma once

#include "pages/devices/ProductShowPanel.h"  // completes the helper's panel pointer
#include "pages/devices/SelectProductHelper.h"
#include "shell/home/HomePageModel.h"
#include "ui/base/BasePageState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelto {

// The home page's rules: the left column (product list or mode bar), the
// mode tabs' model and the product list's section.
class HomePageState final : public BasePageState {
public:
    using TabPageFactory = HomePageModel::TabPageFactory;
    using TabRequest = std::function<void(const QString& name, const QString& identity)>;

    // makePage makes each tab's page (by default createModeTabPage).
    HomePageState(TabPageFactory makePage, ThreadContext& context);
    ~HomePageState() override;
    QString typeName() const override { return QStringLiteral("HomePageState"); }

    void onPageStart() override;
    void onPageShow() override;
    void onPageClose() override;

    // The element's field: the main page opens a top page.
    TabRequest onTabRequest;
    // The widget shows the tip; a test catches it.
    std::function<void(const WirelessZeroTip&)> showWirelessZeroTip;

    void externalRefresh(bool isAutoGame);
    void onClickProduct(const QString& identity);
    void onSerialPortListEvent(const QString& sourceName, AreaChangeResult value);
    // The main page's switch of the left column, in a state update.
    void switchLeftColumn(bool showProductList);
    // Each build: hasDevice and isShowContent follow the selection.
    void onBuild();

    // Linkage on: the linked group has a member; off: a product is current.
    bool hasDeviceNow() const;
    bool hasDevice() const { return m_hasDevice; }
    // What the page says while it shows no product: the translation keys of
    // a title and a line, none of them while a product is shown. Nothing
    // connected says so and how to connect one, or why the last port tried
    // did not open (a device the user may not open, with its path and group
    // in tipArguments, or one another program holds); products that are not
    // chosen yet ask for a choice.
    struct NoDeviceNote {
        QString titleKey;
        QString tipKey;
        QStringList tipArguments;  // %1, %2 of the tip's text
    };
    NoDeviceNote noDeviceNote() const;
    bool isProductShowNav() const { return m_isProductShowNav; }
    HomePageModel* model() const { return m_model.get(); }
    SelectProductHelper* productList() const { return m_productList.get(); }

    // For the model's steps: a delayed step bound to this state, and a change
    // that rebuilds the page.
    TimerId later(int delayMs, std::function<void()> step) {
        return after(delayMs, std::move(step));
    }
    void update(const std::function<void()>& change) { setState(change); }
    ThreadContext& threadContext() const { return context(); }

private:
    TabPageFactory m_makePage;
    std::unique_ptr<HomePageModel> m_model;
    std::unique_ptr<SelectProductHelper> m_productList;
    bool m_isProductShowNav = true;
    bool m_hasDevice = true;
};

}  // namespace kelto
