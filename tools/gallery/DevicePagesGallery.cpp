// The device pages' elements: the product panel, the Dynamic Lighting
// switch, and the product tile, round button and input card they share.
#include "Gallery.h"

#include "core/BarLightReversalRecorder.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "model/ProductWirelessManagerModel.h"
#include "pages/devices/BarFamilyPage.h"
#include "pages/devices/NolvaVantuPage.h"
#include "pages/devices/Plim310Page.h"
#include "pages/devices/ProductShowPanel.h"
#include "pages/devices/SelectProductHelper.h"
#include "pages/devices/SpecialProductHomePage.h"
#include "pages/devices/SpecialProductPageNavigation.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "pages/devices/SubDeviceAreaView.h"
#include "pages/devices/SubDeviceAreas.h"
#include "pages/devices/Win11DynamicLightButton.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BasePageState.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/InputDialogCard.h"
#include "ui/widgets/ProductCard.h"
#include "ui/widgets/RoundTextButton.h"

#include <QAbstractAnimation>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace kelto::gallery {
namespace {

// Builds pictures of the device pages and their parts from made-up products and registers them by
// name. Most page builders first fill the services held by the current ThreadContext, such as the
// product list and the selection, and only then create the widget that reads them; reversing that
// order would show an earlier picture's state. Those services outlive a single picture, so a
// builder sets the values it depends on and does not count on defaults. The smaller elements skip
// this and go straight onto a captioned panel.
class GalleryHomeState : public BasePageState {
public:
    // Init and dispose are paired with the object's lifetime, so a host holding this state as a
    // member need not call either.
    GalleryHomeState() : BasePageState(ThreadContext::current()) { initBasePageState(nullptr); }
    ~GalleryHomeState() override { disposeBasePageState(); }
};

// The home page's left column (a sixth of the window) beside an empty mode
// page, holding a helper over the listed products.
class PanelHost : public QWidget {
public:
    PanelHost()
        : helper(std::make_unique<SelectProductHelper>(
              runTimeSelectionState(ThreadContext::current()), ThreadContext::current())) {
        resize(windowSize());
        // The home page is registered and the list filled before the bar is built.
        helper->registerHomePage(home, {});
        helper->initProductShowList(home);
        panel = helper->buildProductShowNavigationBar(this);
        // Parented to this host, the bar gets one sixth of the design width, scaled, and the full
        // height. The rest of the window is left to the painted background.
        panel->setGeometry(0, 0, qRound(scaleWidth(style::kDesignWidth / 6)), height());
    }

    // The rows as the first build shows them, their fade-in over.
    void settle() {
        // Fills the list again so that the rows also reflect what changed after construction, such
        // as the hovered row.
        helper->initProductShowList(home);
        panel->updatePanel();
        // Finds the panel's animations because the panel is a child of this host. Stopped ones are
        // skipped, as setting their time could move values that have already settled.
        for (QAbstractAnimation* animation : findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running) {
                // totalDuration counts the loops, which duration does not: 200 ms run three times
                // gives 600. Reaching it ends the animation on its final values.
                animation->setCurrentTime(animation->totalDuration());
            }
        }
    }

    // Declared before the helper, so it is destroyed after it. The helper is given this object in
    // the constructor, and swapping the two members would leave it holding a dead one for a
    // moment.
    GalleryHomeState home;
    std::unique_ptr<SelectProductHelper> helper;
    ProductShowPanel* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x10, 0x16, 0x22));
    }
};

// Makes one product as if found on a port. The type has to be one the factory can build, since the
// model is used at once, and the same number serves as its pid.
std::shared_ptr<ProductModel> listed(int typeId, const char* port) {
    auto model = createProductModel(typeId);
    model->pid = typeId;
    model->portName = QString::fromLatin1(port);
    model->productName = getProductName(typeId);
    return model;
}

// Three products; the second is current (or all are linked), the third
// hovered; `more` further products below them.
QWidget* productPanel(bool linked, int thirdType = 26, int more = 0) {
    // Listed as the device worker would, without the stored settings: the
    // gallery has no user folder of its own to read them from.
    serialPortListController(ThreadContext::current()).setStoredSettingsApplier({});
    // The order matters: the selection below picks index 1 and the hover index 2. Each product has
    // its own port name, which tells two of the same type apart.
    ProductModelList products{listed(0, "gallery0"), listed(10, "gallery1"),
                              listed(thirdType, "gallery2")};
    static const char* const ports[] = {"gallery3", "gallery4", "gallery5",
                                        "gallery6", "gallery7", "gallery8"};
    constexpr int kMoreTypes[] = {31, 9, 9, 12, 28, 28};
    // Capped at six, the length of both tables, so a larger request reads nothing past their ends.
    // With 6 the panel lists 3 + 6 = 9 products.
    for (int i = 0; i < std::min(more, 6); ++i) {
        products.push_back(listed(kMoreTypes[i], ports[i]));
    }
    // Publishes the products before the selection is set, because the current product's identity
    // is read back from the controller's list just below.
    serialPortListController(ThreadContext::current()).onProductListChanged(products);
    RunTimeSelectionState& state = runTimeSelectionState(ThreadContext::current());
    state.isLinkage = linked;
    state.currentProductIdentityID =
        serialPortListController(ThreadContext::current()).productModelList()[1]->getIdentityID();
    // Created only now, since its constructor already fills the rows from the list and the
    // selection set above.
    auto* host = new PanelHost;
    // Row 0 is hovered when linked, row 2 otherwise. This comes before settle(), so a transition
    // it starts is run to its end as well.
    host->helper->onRowEntered(linked ? 0 : 2);
    host->settle();
    return host;
}

// The transparent background lets the panel colour show through behind the text.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(appFont(13));
    label->setStyleSheet(QStringLiteral("color: #8a93a6; background: transparent;"));
    return label;
}

// Captioned widgets side by side on the panel colour.
QWidget* onPanel(const std::vector<std::pair<QString, QWidget*>>& items) {
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, style::color(style::kPanel));
    panel->setPalette(palette);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(32, 24, 32, 24);
    row->setSpacing(40);
    for (const auto& [text, widget] : items) {
        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        column->addWidget(caption(text));
        column->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(1);
        // The row already belongs to the panel, so adding the column to it makes the caption and
        // the widget children of the panel. Until then they have no parent.
        row->addLayout(column);
    }
    panel->adjustSize();
    return panel;
}

// Name and picture both come from the catalogue by type, so a tile cannot show one product's
// picture under another's name. The picture takes 110 of the tile's 180 in each direction.
ProductCard* card(int typeId, bool selected, bool tappable) {
    ProductCardOptions options;
    options.isSelected = selected;
    options.picture = getProductPicture(typeId);
    options.name = getProductName(typeId);
    options.size = QSizeF(scaleWidth(180), scaleHeight(180));
    options.pictureSize = QSizeF(scaleWidth(110), scaleHeight(110));
    options.isTappable = tappable;
    return new ProductCard(galleryUi(), options);
}

// A mode page behind the dialog's barrier.
class DimPage : public QWidget {
public:
    DimPage() { resize(windowSize()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), style::color(style::kPanel));
    }
};

// A wireless manager whose sub-devices are {type, area} in order; area 255
// ones wait in the found list.
std::shared_ptr<ProductWirelessManagerModel> managerWith(
    const std::vector<std::pair<int, int>>& devices) {
    // Type 10 is what the factory turns into a wireless manager. For a type of another class the
    // cast would give null, and the lines below use the result unchecked.
    auto manager =
        std::dynamic_pointer_cast<ProductWirelessManagerModel>(listed(10, "gallery-manager"));
    int index = 0;
    for (const auto& [type, area] : devices) {
        // The same holds here: the types passed in must be ones the factory builds as sub-devices.
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(type));
        device->pid = type;
        device->productName = getProductName(type);
        device->deviceIndex = index;
        device->areaIndex = area;
        // The counter is the last byte of the address and moves on only here, after deviceIndex
        // has used it. The first device gets index 0 and an address ending in 0, the second 1 and
        // 1, so no two in a manager share an address.
        device->mac = {0x12, 0x34, 0x00, 0xff, 0x07, index++};
        (area == kUnplacedAreaIndex ? manager->findWirelessDeviceList : manager->wirelessDeviceList)
            .push_back(device);
    }
    // Runs once both lists are complete, so the waiting devices are there too when the links are
    // made.
    manager->linkSubDevices();
    return manager;
}

// The main page's background behind the special tab's area.
class SpecialAreaHost final : public QWidget {
public:
    // A fixed, scaled size; the pages placed inside copy it through rect() and need no layout.
    SpecialAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// One area full, one lamp at the side and three waiting in the bucket.
QWidget* areaBoard() {
    // Types 14, 15 and 16 share area 3, type 17 stands alone in area 1, and the three with 255 are
    // waiting.
    auto manager = managerWith({{14, 3}, {15, 3}, {16, 3}, {17, 1}, {4, 255}, {8, 255}, {33, 255}});
    // A copy, so appending the waiting devices leaves the manager's own lists as they were. The
    // result holds the four placed ones first and then the three waiting.
    SubDeviceModelList list = manager->wirelessDeviceList;
    list.insert(list.end(), manager->findWirelessDeviceList.begin(),
                manager->findWirelessDeviceList.end());
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, QColor(0x0C, 0x0E, 0x13));
    host->setPalette(palette);
    auto* board = new SubDeviceAreaView(galleryUi(), host);
    board->move(24, 24);
    // The board sits 24 from the left and top, and 48 more than its size leaves the same 24 on the
    // right and bottom.
    host->setFixedSize(board->width() + 48, board->height() + 48);
    SubDeviceAreaView::Inputs inputs;
    inputs.subDeviceAreaModelList = list;
    // The area colours are looked up by the manager's identity, so they belong to the same manager
    // as the devices in the list.
    inputs.areaColorModel = identificationAreaModel(manager->getIdentityID());
    board->setInputs(std::move(inputs));
    return host;
}

// The manager's page with three lamps placed and one waiting.
QWidget* areaPage() {
    auto manager = managerWith({{14, 2}, {15, 5}, {33, 0}, {17, 255}});
    serialPortListController(ThreadContext::current()).setStoredSettingsApplier({});
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    // The empty update drops the products an earlier picture left behind, before the manager is
    // handed in as the only one.
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList({manager});
    RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
    selection.isLinkage = false;
    // Set before the page is created, so the page finds this manager as the current product.
    selection.currentProductIdentityID = manager->getIdentityID();
    auto* host = new SpecialAreaHost;
    auto* page = BasePage::create<SubDeviceAreaPage>(host);
    page->setGeometry(host->rect());
    // Comes before refresh(), which would otherwise draw a device list that has not been built
    // yet.
    page->state().rebuildDeviceList();  // what its first refresh shows
    page->refresh();
    return host;
}

// The products of a model page's picture, the first one current.
void drive(const std::vector<int>& typeIds, bool linked, LightEffectDirectionEnum direction) {
    serialPortListController(ThreadContext::current()).setStoredSettingsApplier({});
    ProductModelList products;
    int port = 0;
    for (const int typeId : typeIds) {
        auto product = listed(typeId, "gallery-special");
        // Replaces the common port name from listed() with a numbered one. For two products of
        // type 10 this gives gallery-special0 and gallery-special1, so they stay distinct.
        product->portName = QStringLiteral("gallery-special%1").arg(port++);
        // Only LED products have a direction. For the others the cast gives null and the argument
        // has no effect.
        if (auto* led = dynamic_cast<LedProductModel*>(product.get())) {
            led->linkageDirectionEnum = direction;
        }
        products.push_back(product);
    }
    // Clears the manager that an earlier picture may have left as current, so the selection below
    // starts without one.
    runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID =
        QString(kNoProductIdentityId);
    selectProducts(products, linked);
}

// The special tab as it is shown: its products' page half a second after the show.
QWidget* specialTab(const std::vector<int>& typeIds, bool linked,
                    LightEffectDirectionEnum direction = LightEffectDirectionEnum::all) {
    // The products have to be selected before the page exists, because the page reads the
    // selection when it is shown.
    drive(typeIds, linked, direction);
    auto* host = new SpecialAreaHost;
    auto* page = BasePage::create<SpecialProductHomePage>(host);
    page->setGeometry(host->rect());
    page->onPageShow();
    // The page waits kSelectDelayMs after the show before it brings up the products' page. The
    // extra 250 ms lets that happen; returning sooner would leave the picture without it.
    letTimePass(SpecialProductHomePageState::kSelectDelayMs + 250);
    return host;
}

// A model page with its first-use tip closed.
void closeTip(QWidget&) {
    // Dialogs are kept by the thread's manager and not by the page, so the widget argument goes
    // unused. It is there to fit the callback that add() takes as its third argument.
    dialogManager(ThreadContext::current()).closeAllDialogs();
}

}  // namespace

void addDevicePageEntries(Gallery& gallery) {
    // Wrapped in a lambda because productPanel() takes arguments, while an entry is called with
    // none.
    gallery.add(QStringLiteral("devices-product-panel"), [] { return productPanel(false); });
    gallery.add(QStringLiteral("devices-product-panel-linked"), [] { return productPanel(true); });
    // Nine products: the linkage row lies below the visible ones.
    gallery.add(QStringLiteral("devices-product-panel-nine"),
                [] { return productPanel(false, 10, 6); });
    // Two managers of one type: the second one's row carries its number.
    for (const auto& [name, languageKey] : {std::pair{"devices-product-panel-same-type", 1},
                                            std::pair{"devices-product-panel-same-type-fr", 0}}) {
        // The key is copied into the lambda because the entry may be called long after the loop
        // and its variables are gone.
        gallery.add(QString::fromLatin1(name), [key = languageKey] {
            // In place before the panel is built, so the panel's texts are looked up in this
            // language.
            auto* language = new LanguageScope(key);
            QWidget* panel = productPanel(false, 10);
            // As a child of the panel, the scope is deleted with it, so the language lasts exactly
            // as long as the picture needs it.
            language->setParent(panel);
            return panel;
        });
    }
    gallery.add(QStringLiteral("devices-special-two-managers"), [] {
        return specialTab({10, 10}, true);
    });
    gallery.add(QStringLiteral("devices-dynamic-lighting"), [] {
        return onPanel({{QStringLiteral("off"), new Win11DynamicLightButton(galleryUi(), false)},
                        {QStringLiteral("on"), new Win11DynamicLightButton(galleryUi(), true)}});
    });
    gallery.add(QStringLiteral("widgets-product-card"), [] {
        return onPanel({{QStringLiteral("tile"), card(0, false, true)},
                        {QStringLiteral("selected"), card(22, true, true)},
                        {QStringLiteral("long name, not tappable"), card(25, false, false)}});
    });
    gallery.add(QStringLiteral("widgets-round-button"), [] {
        const QString label = appText(QStringLiteral("allSelect"));
        return onPanel(
            {{QStringLiteral("on"),
              buildRoundTextButton(21, label, QStringLiteral("on"), style::kAccent, {})},
             {QStringLiteral("off"),
              buildRoundTextButton(21, label, QStringLiteral("off"), style::kInactive, {})}});
    });
    gallery.add(QStringLiteral("dialog-input"), [] {
        auto controller = std::make_shared<InputTextController>();
        // Set before the card is created, so the field opens with a name already in it.
        controller->text = QStringLiteral("Desk lamp");
        auto* page = new DimPage;
        // The route is built over the page and not kept in a variable. Both buttons have empty
        // callbacks, so pressing them runs nothing of the gallery's.
        new DialogRoute(
            page,
            createInputDialogCard(
                galleryUi(), controller, appText(QStringLiteral("editSubDeviceNameTitle")),
                appText(QStringLiteral("editSubDeviceNameHintText")),
                {dialogButton(galleryUi(), appText(QStringLiteral("cancel")), style::kDismissButton,
                              {}),
                 dialogButton(galleryUi(), appText(QStringLiteral("sure")), style::kAccent, {})},
                {}));
        return page;
    });
    gallery.add(QStringLiteral("devices-area-board"), [] { return areaBoard(); });
    gallery.add(QStringLiteral("devices-area-page"), [] { return areaPage(); });
    // Includes a type 9 product, whose page can open the first-use tip, so closeTip is passed
    // along to keep it from covering the picture.
    gallery.add(
        QStringLiteral("devices-special-two-products"),
        [] {
            return specialTab({9, 28}, true, LightEffectDirectionEnum::left);
        },
        closeTip);
    const std::pair<const char*, int> bars[] = {{"devices-model-nolva-vantu2", 12},
                                                {"devices-model-nolva-vantu3", 18},
                                                {"devices-model-nolva-vantu4", 20},
                                                {"devices-model-nolva-vantu5", 21},
                                                {"devices-model-nolva-tesk2-usb", 29}};
    for (const auto& [name, typeId] : bars) {
        // The id is copied for the same reason as the language key above. Each page shows a single
        // unlinked product with the default direction.
        gallery.add(QString::fromLatin1(name), [id = typeId] { return specialTab({id}, false); });
    }
    gallery.add(
        QStringLiteral("devices-model-nolva-vantu"),
        [] { return specialTab({9}, false, LightEffectDirectionEnum::rightOrderLeftReversal); },
        closeTip);
    gallery.add(QStringLiteral("devices-model-nolva-vantu-tip"), [] {
        // A recorder of its own: the tip shows on the first bar page of a run.
        ThreadContext& context = ThreadContext::current();
        // Replaced before the page is built, so the tip appears even if an earlier picture has
        // already used it up. No closeTip is passed for this entry, which leaves the tip standing.
        context.setService<BarLightReversalRecorder>(
            std::make_unique<BarLightReversalRecorder>(context));
        return specialTab({9}, false, LightEffectDirectionEnum::leftOrderRightReversal);
    });
    // This entry and the next differ only in direction, so the two pictures can be compared side
    // by side.
    gallery.add(QStringLiteral("devices-model-plim-left"),
                [] { return specialTab({28}, false, LightEffectDirectionEnum::left); });
    gallery.add(QStringLiteral("devices-model-plim-right"),
                [] { return specialTab({28}, false, LightEffectDirectionEnum::right); });
}

}  // namespace kelto::gallery
