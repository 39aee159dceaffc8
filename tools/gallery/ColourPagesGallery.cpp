// The colour tab's pages for the products they are drawn for: one wired
// product's outline (a full one, a side-only one, the two-lamp type), the
// tiles of linked products and of a manager's sub-devices, select-all on,
// the tip a tap shows while the light is off, the card select view, the
// operated lamp's tile and the per-LED lamp's column.
#include "Gallery.h"

#include "core/config/ColorCardConfigStores.h"
#include "pages/colour/WirelessColorComponent.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "model/ProductIdentity.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "pages/colour/ColorPage.h"
#include "ui/base/LayoutScale.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace kelto::gallery {

namespace {

// Builds the colour page for a range of product sets, one gallery view for each. wired and
// placedManager make the product models, select puts them into the shared registry and selection
// state, and shownPage creates the page from that state. colourPage runs these steps in order and
// then applies an optional callback that taps or changes the finished page. Cards that a view
// needs must be stored before colourPage is called. Registry and selection are shared between
// views, so select resets them each time.
class ColourAreaHost final : public QWidget {
public:
    ColourAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// The type id also serves as the pid. The defaults add up to 12 + 2 * 6 + 2 * 6 = 36 lights, while
// a top of 0, sides of 6 and bottoms of 0 give 12.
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
std::shared_ptr<ProductModel> placedManager(const std::vector<int>& subTypes, int placed) {
    // The cast result is used unchecked, so this type id has to yield a manager model. The same
    // holds below: each entry of subTypes has to yield a sub-device model.
    auto model = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    model->pid = 10;
    model->portName = QStringLiteral("gallery-manager");
    int index = 0;
    for (const int type : subTypes) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(type));
        device->pid = type;
        device->deviceIndex = index;
        // The last number differs for each device, 1 for the first and 2 for the second, so no two
        // devices of one manager share an address.
        device->mac = {7, 7, 7, 7, 0, index + 1};
        device->allLightNum = 12;
        // 255 marks a device without an area. For two devices and placed = 1, the first gets area
        // 0 and the second 255; with placed = 2 they get 0 and 1.
        device->areaIndex = index < placed ? index : 255;
        device->areaIndexList = {device->areaIndex};
        ++index;
        model->wirelessDeviceList.push_back(device);
    }
    // Called only once the device list is complete, so that it covers all of them.
    model->linkSubDevices();
    return model;
}

// Makes the products the registry's whole content and the first of them the current one. The list
// must not be empty, because its front is read unchecked.
void select(const ProductModelList& products, bool linked) {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    // Clearing first keeps the products of the view built before out of the update that follows.
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList(products);
    RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
    // A view built after a linked one would otherwise start linked, or with a light still switched
    // off. Linkage is entered again below only if it is asked for.
    selection.isLinkage = false;
    selection.lightOpenMap.clear();
    selection.currentProductIdentityID = products.front()->getIdentityID();
    if (linked) {
        // Linkage is entered last, with the registry's own list, so the products have to be
        // registered by then.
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
    // The wired colours are refreshed from the auto-saved model first, then the wireless part, and
    // the queued events are delivered last, so callers get a settled page.
    helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
    state.wirelessRefresh();
    QCoreApplication::processEvents();
    return page;
}

// The page reads the selection, so select has to run before the page exists. The callback gets a
// page that is already settled, and the second round of events delivers what it changed. Without a
// callback the host is returned as it is.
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

// Two cards of the user's, the product in card mode on the second.
void chooseUserCard(const std::shared_ptr<ProductModel>& product) {
    // Works only on the stores and touches no page, so it has to run before the page is built for
    // the product.
    ThreadContext& context = ThreadContext::current();
    auto& cards = context.service<UserColorCardConfigFileProxy>();
    ColorCardModel dusk;
    dusk.id = 7101;
    dusk.name = QStringLiteral("Dusk");
    dusk.colorRgbList = {{255, 110, 40}, {190, 40, 140}, {50, 30, 170}};
    expectStored(cards.saveColorCard(dusk), dusk.name);
    ColorCardModel lagoon;
    lagoon.id = 7102;
    lagoon.name = QStringLiteral("Lagoon");
    lagoon.colorRgbList = {{0, 190, 170}, {20, 80, 220}};
    expectStored(cards.saveColorCard(lagoon), lagoon.name);
    ColorCardProductModel record;
    // The record is tied to the product by this key, so it must come from the same model that is
    // later shown.
    record.productIdentityID = colorCardProductKey(*product);
    // Clearing this flag goes together with the card id below: the product then takes its colours
    // from a card and not from a single colour.
    record.isSingleColorNoColorCard = false;
    // Points at the second card, which has been saved by now, so the id in the record has a card
    // behind it.
    record.colorCardId = lagoon.id;
    expectStored(
        context.service<ColorCardProductConfigFileProxy>().saveColorCardProduct(record, *product),
        QStringLiteral("the product's card"));
}

}  // namespace

// Stores the card choice under the bar's key and then shows the same bar, so the page opens with
// that card chosen. The texts follow the language in force during the call.
QWidget* colourCardsPage() {
    const auto bar = wired(0, QStringLiteral("gallery-card-bar-names"));
    ColorCardProductModel record;
    record.productIdentityID = colorCardProductKey(*bar);
    record.isSingleColorNoColorCard = false;
    record.colorCardId = 28;  // campfire, in the last column
    expectStored(
        ThreadContext::current().service<ColorCardProductConfigFileProxy>().saveColorCardProduct(
            record, *bar),
        QStringLiteral("the bar's card"));
    return colourPage({bar}, false);
}

void addColourPageEntries(Gallery& gallery) {
    gallery.add(QStringLiteral("colour-page-card-select"), [] {
        const auto bar = wired(0, QStringLiteral("gallery-card-bar"));
        chooseUserCard(bar);
        QWidget* host = colourPage({bar}, false);
        // Down to the customize category: the chosen card and the add tile.
        if (auto* list = host->findChild<QScrollArea*>(QStringLiteral("ColorPage-colorCardList"))) {
            // The scroll range is known only after layout, which the events handled in colourPage
            // have brought about by now. If the list isn't found, the view stays at the top.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        }
        return host;
    });
    // The built-in cards' names in French and in Chinese.
    for (const auto& [suffix, languageKey] : {std::pair{"fr", 0}, std::pair{"zh", 2}}) {
        // Copied to a plain variable because a lambda can't capture a structured binding before
        // C++20. The copy also outlives the loop's temporary list.
        const int key = languageKey;
        gallery.add(QStringLiteral("colour-page-cards-") + QLatin1String(suffix), [key] {
            // Created before the page, so that the page's texts are made in this language.
            auto* language = new LanguageScope(key);
            QWidget* host = colourCardsPage();
            // The host becomes the owner, so the language scope is deleted together with the view
            // and not at the end of this function.
            language->setParent(host);
            return host;
        });
    }
    gallery.add(QStringLiteral("colour-page-tesk4-column"), [] {
        return colourPage({placedManager({WirelessColorComponent::kPerLedDeviceType}, 1)}, false,
                          [](ColorPageState& s) {
                              WirelessColorComponent& wireless = s.helper().wirelessColorComponent;
                              // The pointer may be empty when no wireless product is viewed. The
                              // colours are then left as they are, and the tap below still
                              // happens.
                              if (const auto& model = wireless.viewedWirelessColorModel) {
                                  // A warm-to-cool run, so each LED shows its own colour.
                                  const int count = static_cast<int>(model->colorRgbList.size());
                                  for (int i = 0; i < count; ++i) {
                                      // The weight falls evenly from 1.0 at the first LED to 0.0
                                      // at the last; with 12 LEDs, i = 11 gives 1.0 - 11/11. The
                                      // max keeps a single LED from dividing by zero.
                                      model->colorRgbList[static_cast<std::size_t>(i)] = lerp(
                                          {255, 120, 30}, {60, 90, 255},
                                          1.0 - static_cast<double>(i) / std::max(1, count - 1));
                                  }
                              }
                              // Comes after the colours are written, so the tap works on the
                              // finished run.
                              wireless.onTesk4LedTap(10, true);
                          });
    });
    gallery.add(QStringLiteral("colour-page-one-product"), [] {
        return colourPage({wired(0, QStringLiteral("gallery-bar"))}, false,
                          [](ColorPageState& s) { s.tapCell(9); });
    });
    gallery.add(QStringLiteral("colour-page-side-only"), [] {
        // With no top and no bottom lights, only the two sides of 6 remain.
        return colourPage({wired(0, QStringLiteral("gallery-sides"), 0, 6, 0)}, false);
    });
    gallery.add(QStringLiteral("colour-page-two-lamps"), [] {
        return colourPage({wired(29, QStringLiteral("gallery-lamps"))}, false,
                          [](ColorPageState& s) { s.tapHalf(1); });
    });
    gallery.add(QStringLiteral("colour-page-linked-wired"), [] {
        return colourPage(
            {wired(0, QStringLiteral("gallery-a")), wired(9, QStringLiteral("gallery-b"))}, true);
    });
    // Two bars and two lamps of one model each: the second of each is numbered.
    gallery.add(QStringLiteral("colour-page-linked-same-model"), [] {
        // The bars share type 0 and differ only in their port. The two lamps are sub-devices of
        // one manager, so the registry holds three products, not four.
        return colourPage({wired(0, QStringLiteral("gallery-a")),
                           wired(0, QStringLiteral("gallery-b")), placedManager({16, 16}, 2)},
                          true);
    });
    gallery.add(QStringLiteral("colour-page-manager-one-placed"), [] {
        // Both managers here and in the next view have the same two devices; only the number that
        // have an area differs.
        return colourPage({placedManager({16, 4}, 1)}, false);
    });
    gallery.add(QStringLiteral("colour-page-manager-two-placed"), [] {
        return colourPage({placedManager({16, 4}, 2)}, false);
    });
    gallery.add(QStringLiteral("colour-page-all-products-select-all"), [] {
        // Select-all is tapped in the callback because the list it acts on exists only once the
        // page is built.
        return colourPage({wired(0, QStringLiteral("gallery-a")), placedManager({16, 4}, 2)}, true,
                          [](ColorPageState& s) { s.tapListSelectAll(); });
    });
    gallery.add(QStringLiteral("colour-page-power-off-tip"), [] {
        return colourPage(
            {wired(0, QStringLiteral("gallery-a")), wired(9, QStringLiteral("gallery-b"))}, true,
            [](ColorPageState& s) {
                // The switch has to be turned off here and not before colourPage, because select
                // clears this map. It is stored under the linkage's id, since the products are
                // linked and act as one.
                runTimeSelectionState(ThreadContext::current())
                    .lightOpenMap.insert(QString(kLinkageIdentityId), false);
                const auto& models = s.helper().keltoColorComponent.keltoSelectColorModelList;
                // The tap needs a card, and front on an empty list would be undefined, so without
                // wired products no tap is made.
                if (!models.empty()) {
                    s.tapWiredCard(models.front());
                }
            });
    });
}

}  // namespace kelto::gallery
