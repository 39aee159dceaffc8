// The main page and the home page with fake products, in three languages.
#include "Gallery.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "runtime/VirtualScheduler.h"
#include "shell/AppExitController.h"
#include "shell/MainPage.h"
#include "shell/home/HomePage.h"
#include "shell/home/WirelessZeroTipDialog.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace kelto::gallery {
namespace {

// The gallery never ends the process, whatever a page asks.
class NoExit final : public ExitTargets {
public:
    void killAllWorkers() override {}
    void closeWindow() override {}
    void endProcess(int, bool) override {}
    void endWorkersNow(bool, int) override {}
};

std::shared_ptr<ProductModel> fakeProduct(int typeId, const QString& port) {
    auto product = createProductModel(typeId);
    product->pid = typeId;
    product->portName = port;
    product->productName = getProductName(typeId);
    return product;
}

// A monitor light bar, a desk lamp and a wireless manager with two lights.
ProductModelList plugFakeProducts() {
    auto manager = fakeProduct(10, QStringLiteral("ttyManager"));
    auto& wireless = static_cast<ProductWirelessManagerModel&>(*manager);
    for (int i = 0; i < 2; ++i) {
        auto sub = std::make_shared<SubDeviceModel>();
        sub->pid = 14 + i;
        sub->deviceIndex = i;
        wireless.wirelessDeviceList.push_back(sub);
    }
    ProductModelList products = {fakeProduct(0, QStringLiteral("ttyBar")),
                                 fakeProduct(22, QStringLiteral("ttyLamp")), manager};
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        QString(kNoProductIdentityId);
    serialPortListController(ThreadContext::current()).onProductListChanged(products);
    // The registry keeps its objects: undo what an earlier picture switched.
    for (const auto& known :
         runTimeProductVariable(ThreadContext::current()).allProductModelList()) {
        known->isLightOpen = true;
    }
    runTimeSelectionState(ThreadContext::current()).lightOpenMap.clear();
    return products;
}

MainPage* mainPageOpen(int languageKey) {
    appExitController(ThreadContext::current()).setTargets(std::make_unique<NoExit>());
    const ProductModelList products = plugFakeProducts();
    // The language first: the pages take their texts at their first build.
    auto* language = new LanguageScope(languageKey);
    auto* page = BasePage::create<MainPage>(MainPageParts{{}, {}, [] {}});
    language->setParent(page);
    page->resize(windowSize());
    letTimePass(1600);  // past the splash
    finishAnimations(*page);
    return page;
}

// The home page with its mode bar after the lamp was chosen, the pointer on
// the music item.
MainPage* homeWithModes(int languageKey, bool powerOn) {
    MainPage* page = mainPageOpen(languageKey);
    HomePageState& home = page->state().homePage()->state();
    home.productList()->onRowTapped(1);  // the lamp
    letTimePass(400);
    HomePageModel& model = *home.model();
    home.update([&model] { model.hoveredIndex = 6; });
    if (!powerOn) {
        model.togglePower();
    }
    letTimePass(1);
    finishAnimations(*page);
    return page;
}

}  // namespace

void addMainPageEntries(Gallery& gallery) {
    const std::pair<const char*, int> languages[] = {{"en", 1}, {"fr", 0}, {"zh", 2}};
    for (const auto& [suffix, key] : languages) {
        const int languageKey = key;
        gallery.add(QStringLiteral("main-page-products-%1").arg(QLatin1String(suffix)),
                    [languageKey] { return mainPageOpen(languageKey); });
        gallery.add(QStringLiteral("home-page-modes-%1").arg(QLatin1String(suffix)),
                    [languageKey] { return homeWithModes(languageKey, true); });
    }
    // Nothing plugged in: the product page says so.
    gallery.add(QStringLiteral("main-page-no-products"), [] {
        MainPage* page = mainPageOpen(1);
        serialPortListController(ThreadContext::current()).onProductListChanged({});
        letTimePass(1);
        return page;
    });
    // Tab brought the focus to the movie item: its dashed ring.
    gallery.add(
        QStringLiteral("home-page-keyboard-focus"), [] { return homeWithModes(1, true); },
        [](QWidget& page) {
            QApplication::setActiveWindow(&page);
            if (auto* movie = page.findChild<QWidget*>(QStringLiteral("movieMode"))) {
                movie->setFocus(Qt::TabFocusReason);
            }
        });
    gallery.add(QStringLiteral("home-page-power-off"), [] { return homeWithModes(1, false); });
    gallery.add(QStringLiteral("home-page-wireless-tip"), [] {
        MainPage* page = homeWithModes(1, true);
        WirelessZeroTip tip;
        tip.withGoToSetting = true;
        new DialogRoute(page, createWirelessZeroTipDialog(galleryUi(), tip));
        return page;
    });
}

}  // namespace kelto::gallery
