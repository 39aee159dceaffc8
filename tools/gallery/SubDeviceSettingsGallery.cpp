// The sub-device settings: the rows' menus and batteries on the area page,
// the rename, lamp switch and pattern dialogs over it, and the notices.
#include "Gallery.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/WirelessColorLists.h"
#include "pages/devices/NewSubDeviceNotifier.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "pages/devices/SubDeviceSettingsViews.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace kelto::gallery {
namespace {

// The main window's background with the manager's page over all of it.
class PageHost final : public QWidget {
public:
    // The size is set before a page exists, because pageWith gives the page the host's rect.
    PageHost() { resize(windowSize()); }

    // Null until pageWith fills it; the entries reach the page's state and its dialog models
    // through it.
    SubDeviceAreaPage* page = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// The input of pageWith: {4, 2, 100} is a lamp of type 4 in area 2 with its battery at 100.
struct Lamp {
    int typeId;
    // With kUnplacedAreaIndex the lamp goes into the manager's list of found devices instead of
    // the list of placed ones.
    int area;
    int battery;
};

// The current manager, its lamps {type, area, battery} in order, and its
// page with the first refresh's list.
PageHost* pageWith(const std::vector<Lamp>& lamps) {
    // The cast result is used unchecked, so type 10 has to yield a ProductWirelessManagerModel;
    // the lamp types below likewise have to yield a SubDeviceModel.
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->portName = QStringLiteral("gallery-settings");
    manager->productName = getProductName(10);
    int index = 0;
    for (const Lamp& lamp : lamps) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(lamp.typeId));
        device->pid = lamp.typeId;
        device->deviceIndex = index;
        device->areaIndex = lamp.area;
        device->batteryLevel = lamp.battery;
        // The postfix increment puts the old index in the last byte, the same number as
        // deviceIndex: the first lamp ends in 0, the second in 1. So no two lamps share a MAC, and
        // the count runs on across both lists.
        device->mac = {0x21, 0x43, 0x00, 0xee, 0x05, index++};
        (lamp.area == kUnplacedAreaIndex ? manager->findWirelessDeviceList
                                         : manager->wirelessDeviceList)
            .push_back(device);
    }
    // Called once both lists are full, so that no lamp is added after the linking.
    manager->linkSubDevices();
    serialPortListController(ThreadContext::current()).setStoredSettingsApplier({});
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    // The list is emptied first, so the manager is added to an empty registry whichever entry was
    // made before.
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList({manager});
    RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
    selection.isLinkage = false;
    // The page works on the current product, so the selection has to name this manager before the
    // page is created.
    selection.currentProductIdentityID = manager->getIdentityID();
    auto* host = new PageHost;
    host->page = BasePage::create<SubDeviceAreaPage>(host);
    host->page->setGeometry(host->rect());
    host->page->state().rebuildDeviceList();
    // The dialog model gets a pointer into the same page's state, not a copy, so the lamp switch
    // entries work on the configuration the page itself uses.
    host->page->state().lampSwitchDialogModel().subdeviceConfig =
        &host->page->state().subdeviceConfig();
    host->page->refresh();
    return host;
}

PageHost* settingsPage() {
    // The six lamps have six different areas, and their batteries cover full, partly full and zero
    // on one page.
    return pageWith({{4, 2, 100}, {8, 5, 55}, {17, 0, 0}, {33, 1, 0}, {14, 6, 0}, {34, 255, 0}});
}

// The index counts the page's list items, which pageWith has rebuilt, not the lamps passed in. It
// is not checked here, so it has to lie within the list. The result is the shared model, so a
// change to it reaches the lamp the page holds.
std::shared_ptr<SubDeviceModel> placed(PageHost* host, int index) {
    return host->page->state().listItems()[static_cast<std::size_t>(index)].subDevice;
}

// The dialog as it is shown: on its barrier over the page.
QWidget* over(PageHost* host, QWidget* dialog) {
    // The host is returned rather than the dialog, so that the entry's picture holds the page and
    // the dialog together.
    new DialogRoute(host, dialog);
    return host;
}

// Three batteries on the panel colour, each with its caption.
QWidget* batteries() {
    auto* host = new QWidget;
    // Lets Qt fill the widget with the Window colour set below; the captions inherit WindowText
    // from the same palette.
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, style::color(style::kPanel));
    palette.setColor(QPalette::WindowText, style::color(style::kWhite));
    host->setPalette(palette);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(40);
    // The last level lies above 100, so that view is given a fraction of 1.3 and the text 130%.
    for (int level : {0, 55, 100, 130}) {
        auto* column = new QVBoxLayout;
        // The divisor is a double: level 55 gives 0.55, where integer division would give 0.
        column->addWidget(
            buildBatteryView(galleryUi(), true, level / 100.0, QString::number(level) + u'%'), 0,
            Qt::AlignHCenter);
        auto* label = new QLabel(QStringLiteral("%1").arg(level));
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
        row->addLayout(column);
    }
    return host;
}

}  // namespace

// Each entry is a function that builds its widget when it is called, not here. Those with a page
// go through pageWith, which replaces the thread's product list and selection, so they depend on
// no earlier entry.
void addSubDeviceSettingsEntries(Gallery& gallery) {
    gallery.add(QStringLiteral("devices-settings-page"), [] { return settingsPage(); });
    gallery.add(QStringLiteral("devices-settings-battery"), [] { return batteries(); });
    gallery.add(QStringLiteral("devices-settings-rename"), [] {
        PageHost* host = settingsPage();
        return over(host, createEditNameCard(host->page->state(), host->page, placed(host, 0)));
    });
    // A rename of a lamp whose MAC has not come: the dialog stays under the
    // toast that says so (French has the longest text).
    for (const auto& [name, languageKey] : {std::pair{"devices-settings-rename-not-known", 1},
                                            std::pair{"devices-settings-rename-not-known-fr", 0}}) {
        // The key is copied into the lambda because the entry is made after the loop, when the
        // pair it comes from is gone.
        gallery.add(QString::fromLatin1(name), [key = languageKey] {
            // Made before the page, so that texts read while the page is built are already in this
            // language. The host then becomes its parent and deletes it along with itself.
            auto* language = new LanguageScope(key);
            PageHost* host = settingsPage();
            language->setParent(host);
            const auto lamp = placed(host, 0);
            // Six zero bytes replace the address given by pageWith, on the model the page's list
            // already holds.
            lamp->mac.assign(6, 0);
            over(host, createEditNameCard(host->page->state(), host->page, lamp));
            // The toast is built from the result of the save call itself, so the entry shows what
            // that call answers for a zero MAC.
            showToast(galleryUi(),
                      initToastOptions(host->page->state().saveSubDeviceNickName(
                          *lamp, QStringLiteral("Shelf lamp"))),
                      host->page)
                ->completeSlideIn();
            return host;
        });
    }
    // French has the longest tile label and its own on/off words.
    for (const auto& [name, languageKey] : {std::pair{"devices-settings-lamp-switch", 1},
                                            std::pair{"devices-settings-lamp-switch-fr", 0}}) {
        gallery.add(QString::fromLatin1(name), [key = languageKey] {
            auto* language = new LanguageScope(key);
            PageHost* host = settingsPage();
            language->setParent(host);
            // A reference into the page's state; the flags are set before the card is made from
            // this same model.
            LampSwitchDialogModel& model = host->page->state().lampSwitchDialogModel();
            model.isSpotSelected = true;
            model.isOn = true;
            return over(host, createLampSwitchCard(ThreadContext::current(), model, host->page,
                                                   placed(host, 0)));
        });
    }
    // A lamp renamed to nothing shows its model's name in its row.
    gallery.add(QStringLiteral("devices-settings-empty-name"), [] {
        PageHost* host = settingsPage();
        // The result is dropped, so unlike the rename entries above no toast appears over the row.
        static_cast<void>(host->page->state().saveSubDeviceNickName(*placed(host, 0), QString()));
        return host;
    });
    gallery.add(QStringLiteral("devices-settings-lamp-switch-ambient-off"), [] {
        PageHost* host = settingsPage();
        LampSwitchDialogModel& model = host->page->state().lampSwitchDialogModel();
        model.isSpotSelected = false;
        model.isOn = false;
        return over(host, createLampSwitchCard(ThreadContext::current(), model, host->page,
                                               placed(host, 1)));
    });
    gallery.add(QStringLiteral("devices-settings-pattern-9"), [] {
        PageHost* host = settingsPage();
        return over(host, createTreeLampPatternCard(ThreadContext::current(), placed(host, 3)));
    });
    gallery.add(QStringLiteral("devices-settings-pattern-12"), [] {
        // In settingsPage type 34 has area 255; here it has area 3 and is the only lamp, so index
        // 0 reaches it.
        PageHost* host = pageWith({{34, 3, 0}});
        return over(host, createTreeLampPatternCard(ThreadContext::current(), placed(host, 0)));
    });
    // The notices are about no particular lamp, so the page goes straight into over.
    gallery.add(QStringLiteral("devices-notice-find"),
                [] { return over(settingsPage(), createFindSubDevicesCard(galleryUi(), {})); });
    gallery.add(QStringLiteral("devices-notice-unfind"),
                [] { return over(settingsPage(), createUnFindSubDevicesCard(galleryUi())); });
}

}  // namespace kelto::gallery
