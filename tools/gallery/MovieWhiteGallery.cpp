// The movie and white pages, with the products that change what they show.
#include "Gallery.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "model/SubDeviceModel.h"
#include "pages/modes/MoviePage.h"
#include "pages/modes/WhitePage.h"
#include "shell/ShellStyle.h"
#include "shell/base/LayoutScale.h"

#include <QBoxLayout>

namespace kelto::gallery {
namespace {

// The type id serves three times: it picks the model class, becomes the pid and looks up the name.
// The model is used at once, so typeId must be one that createProductModel can build.
std::shared_ptr<ProductModel> product(int typeId, const QString& port) {
    auto model = createProductModel(typeId);
    model->pid = typeId;
    model->productName = getProductName(typeId);
    model->portName = port;
    return model;
}

// Lists these products and selects the first; linked: the group of them all.
void selectProducts(const ProductModelList& products, bool linked) {
    // The list is emptied first so that the models built for this entry go in fresh; otherwise the
    // registry would keep the object it already held for the same identity.
    RunTimeProductVariable& registry = runTimeProductVariable();
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList(products);
    runTimeSelectionState().isLinkage = false;
    // The first product becomes the current one, so the list must not be empty.
    runTimeSelectionState().currentProductIdentityID = products.front()->getIdentityID();
    // The group is formed from the registry's own list, so it holds the objects the registry kept.
    if (linked) {
        registry.enterLinkage(registry.sharedAllProductModelList());
    }
}

// Each sub type must build a SubDeviceModel, as the cast result is used unchecked. For {4, 8, 14}
// the devices get those pids and the indices 0, 1 and 2.
std::shared_ptr<ProductModel> manager(const std::vector<int>& subTypes) {
    auto model = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
        product(10, QStringLiteral("galleryManager")));
    for (std::size_t i = 0; i < subTypes.size(); ++i) {
        auto sub = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(subTypes[i]));
        sub->pid = subTypes[i];
        sub->deviceIndex = static_cast<int>(i);
        model->wirelessDeviceList.push_back(sub);
    }
    // Linking comes after the loop, when the device list is complete.
    model->linkSubDevices();
    return model;
}

// A mode page as the home page shows it: in the tab area, on the panel.
template <class Page>
QWidget* onPanel() {
    auto* panel = new QWidget;
    // Without this a plain child widget would not paint the palette's window colour.
    panel->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, style::color(style::kPanel));
    panel->setPalette(palette);
    panel->resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the page a child of the panel and stretches it over the whole panel.
    layout->addWidget(BasePage::create<Page>());
    return panel;
}

}  // namespace

void addMovieWhiteEntries(Gallery& gallery) {
    // Captured by value below, since this local is gone once the function returns. Each call
    // builds a new model.
    const auto bar = [] { return product(0, QStringLiteral("galleryBar")); };
    gallery.add(QStringLiteral("mode-movie"), [bar] {
        selectProducts({bar()}, false);
        return onPanel<MoviePage>();
    });
    gallery.add(QStringLiteral("mode-white-wired"), [bar] {
        selectProducts({bar()}, false);
        return onPanel<WhitePage>();
    });
    gallery.add(QStringLiteral("mode-white-rgbw"), [] {
        selectProducts({product(31, QStringLiteral("galleryRgbw"))}, false);
        return onPanel<WhitePage>();
    });
    gallery.add(QStringLiteral("mode-white-linked"), [bar] {
        // The bar comes first, so it is the current product while the group holds both.
        selectProducts({bar(), product(29, QStringLiteral("galleryLamp"))}, true);
        return onPanel<WhitePage>();
    });
    gallery.add(QStringLiteral("mode-white-mixed-manager"), [] {
        selectProducts({manager({4, 8, 14})}, false);
        return onPanel<WhitePage>();
    });
    gallery.add(QStringLiteral("mode-white-tree-lamp"), [] {
        selectProducts({manager({33})}, false);
        return onPanel<WhitePage>();
    });
}

}  // namespace kelto::gallery
