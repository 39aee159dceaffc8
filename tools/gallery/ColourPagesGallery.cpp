// The colour tab's pages for the products they are drawn for: one wired
// product's outline (a full one, a side-only one, the two-lamp type), the
// tiles of linked products and of a manager's sub-devices, select-all on,
// and the tip a tap shows while the light is off.
#include "Gallery.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "model/ProductIdentity.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "pages/colour/ColorPage.h"
#include "ui/base/LayoutScale.h"

#include <QCoreApplication>
#include <QPainter>

namespace kelto::gallery {

namespace {

class ColourAreaHost final : public QWidget {
public:
    ColourAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

std::shared_ptr<ProductModel> wired(int typeId, const QString& port, int top = 12, int sides = 6,
                                    int bottoms = 6) {
    auto model = createProductModel(typeId);
    model->pid = typeId;
    model->portName = port;
    model->topLightNum = top;
    model->leftLightNum = sides;
    model->rightLightNum = sides;
    model->leftBottomLightNum = bottoms;
    model->rightBottomLightNum = bottoms;
    model->allLightNum = top + 2 * sides + 2 * bottoms;
    return model;
}

// A manager whose first `placed` sub-devices have areas; the rest are not placed.
std::shared_ptr<ProductModel> manager(const std::vector<int>& subTypes, int placed) {
    auto model = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    model->pid = 10;
    model->portName = QStringLiteral("gallery-manager");
    int index = 0;
    for (const int type : subTypes) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(type));
        device->pid = type;
        device->deviceIndex = index;
        device->mac = {7, 7, 7, 7, 0, index + 1};
        device->allLightNum = 12;
        device->areaIndex = index < placed ? index : 255;
        device->areaIndexList = {device->areaIndex};
        ++index;
        model->wirelessDeviceList.push_back(device);
    }
    model->linkSubDevices();
    return model;
}

void select(const ProductModelList& products, bool linked) {
    RunTimeProductVariable& registry = runTimeProductVariable();
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList(products);
    RunTimeSelectionState& selection = runTimeSelectionState();
    selection.isLinkage = false;
    selection.lightOpenMap.clear();
    selection.currentProductIdentityID = products.front()->getIdentityID();
    if (linked) {
        registry.enterLinkage(registry.sharedAllProductModelList());
    }
}

// The page as it is once its show hook's delayed steps have run (the
// gallery's timers may be virtual: the steps are taken here).
ColorPage* shownPage(QWidget* host) {
    auto* page = BasePage::create<ColorPage>(ColorPageEnum::ParentColoPage, QVariantMap{}, host);
    page->setGeometry(host->rect());
    ColorPageState& state = page->state();
    ColorPageHelper& helper = state.helper();
    helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
    state.wirelessRefresh();
    QCoreApplication::processEvents();
    return page;
}

QWidget* colourPage(const ProductModelList& products, bool linked,
                    const std::function<void(ColorPageState&)>& then = {}) {
    select(products, linked);
    auto* host = new ColourAreaHost;
    ColorPage* page = shownPage(host);
    if (then) {
        then(page->state());
        QCoreApplication::processEvents();
    }
    return host;
}

}  // namespace

void addColourPageEntries(Gallery& gallery) {
    gallery.add(QStringLiteral("colour-page-one-product"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-bar"))}, false, [](ColorPageState& s) {
            s.tapCell(9);
        });
    });
    gallery.add(QStringLiteral("colour-page-side-only"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-sides"), 0, 6, 0)}, false);
    });
    gallery.add(QStringLiteral("colour-page-two-lamps"), [] {
        return colourPage({wired(29, QStringLiteral("gallery-lamps"))}, false,
                          [](ColorPageState& s) { s.tapHalf(1); });
    });
    gallery.add(QStringLiteral("colour-page-linked-wired"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-a")), wired(9, QStringLiteral("gallery-b"))},
                          true);
    });
    gallery.add(QStringLiteral("colour-page-manager-one-placed"), [] {
        return colourPage({manager({16, 4}, 1)}, false);
    });
    gallery.add(QStringLiteral("colour-page-manager-two-placed"), [] {
        return colourPage({manager({16, 4}, 2)}, false);
    });
    gallery.add(QStringLiteral("colour-page-all-products-select-all"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-a")), manager({16, 4}, 2)}, true,
                          [](ColorPageState& s) { s.tapListSelectAll(); });
    });
    gallery.add(QStringLiteral("colour-page-power-off-tip"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-a")), wired(9, QStringLiteral("gallery-b"))},
                          true, [](ColorPageState& s) {
                              runTimeSelectionState().lightOpenMap.insert(
                                  QString(kLinkageIdentityId), false);
                              const auto& models =
                                  s.helper().keltoColorComponent.keltoSelectColorModelList;
                              if (!models.empty()) {
                                  s.tapWiredCard(models.front());
                              }
                          });
    });
}

}  // namespace kelto::gallery
