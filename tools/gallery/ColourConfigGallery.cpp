// The colour page's saved configurations: the list of three beside one
// product's outline (one selected, one under the pointer), the name dialog
// of a new one and the warning toast.
#include "Gallery.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ColorConfigStores.h"
#include "modes/EffectModeControllers.h"
#include "pages/colour/ColorConfigListView.h"
#include "pages/colour/ColorPage.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/InputDialogCard.h"

#include <QCoreApplication>
#include <QPainter>

namespace kelto::gallery {

namespace {

// Registers three views of the colour page that share one setup and differ in what lies over it.
// pageWithConfigs stores the configurations and selects a single bar before it creates the page,
// then marks the list's rows and refreshes. The dialog and toast views add their own widget to
// that result. Each view is registered together with listAtRest, which brings the list's animation
// to its end. The host widget gives the page a fixed, scaled size and a dark background.
class ConfigAreaHost final : public QWidget {
public:
    ConfigAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// Spreads five colours over 2, 3, 6, 3 and 2 segments, 16 in all. The right, top and left lists
// each begin with the colour the list before them ended on, so the outline changes colour within a
// side and not at its corner. sides is indexed unchecked and must hold at least five colours.
ColorModeModel savedConfig(int id, const QString& name, const ColorRgbList& sides) {
    ColorModeModel model;
    model.id = id;
    model.name = name;
    model.rightBottomLightList = {sides[0], sides[0]};
    model.rightLightList = {sides[0], sides[1], sides[1]};
    model.topLightList = {sides[1], sides[1], sides[2], sides[2], sides[3], sides[3]};
    model.leftLightList = {sides[3], sides[4], sides[4]};
    model.leftBottomLightList = {sides[4], sides[4]};
    return model;
}

// Three saved configurations in the gallery's own user folder.
void storeConfigs() {
    // The ids are fixed, so each view that is built saves the same three configurations again.
    UserColorConfigFileProxy& store = ThreadContext::current().service<UserColorConfigFileProxy>();
    for (const ColorModeModel& model :
         {savedConfig(8101, QStringLiteral("Sunset"),
                      {{255, 94, 58}, {255, 149, 0}, {255, 204, 0}, {255, 45, 85}, {175, 82, 222}}),
          savedConfig(8102, QStringLiteral("Deep sea"),
                      {{0, 122, 255}, {0, 199, 190}, {52, 199, 89}, {0, 64, 221}, {88, 86, 214}}),
          savedConfig(
              8103, QStringLiteral("Forest walk at dawn"),
              {{52, 199, 89}, {48, 176, 199}, {163, 230, 53}, {22, 101, 52}, {255, 214, 10}})}) {
        expectStored(store.saveColorConfig(model), model.name);
    }
}

void selectOneBar() {
    auto bar = createProductModel(0);
    bar->pid = 0;
    bar->portName = QStringLiteral("gallery-config-bar");
    bar->topLightNum = 12;
    bar->leftLightNum = bar->rightLightNum = 6;
    bar->leftBottomLightNum = bar->rightBottomLightNum = 6;
    // The sum of the areas above, 12 + 4 * 6 = 36. It is written out by hand and has to change
    // with them.
    bar->allLightNum = 36;
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    // The registry is emptied first, so the update with the new bar starts from no products and
    // not from those of an earlier view.
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList({bar});
    RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
    // The selection state belongs to the thread's context and outlives a view, so linkage and the
    // stored light switches are put back before the bar becomes current.
    selection.isLinkage = false;
    selection.lightOpenMap.clear();
    selection.currentProductIdentityID = bar->getIdentityID();
}

// The parent page of one bar with the three configurations, the second
// selected and the third under the pointer.
QWidget* pageWithConfigs(ColorPage*& shown) {
    // Both steps come before the page is created, so that it starts with the saved configurations
    // and the bar already in place.
    storeConfigs();
    selectOneBar();
    auto* host = new ConfigAreaHost;
    auto* page = BasePage::create<ColorPage>(ColorPageEnum::ParentColoPage, QVariantMap{}, host);
    page->setGeometry(host->rect());
    ColorPageState& state = page->state();
    ColorPageHelper& helper = state.helper();
    helper.adjustShowAllLight(ColorPageEnum::ParentColoPage);
    helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
    ColorConfigComponent& configs = helper.colorConfigComponent;
    // The indexes count from 0, so 1 is the second row and 2 the third. They are set before
    // refreshPage, so the refreshed list shows both states.
    configs.selectedIndex = 1;
    configs.hoverIndex = 2;
    state.refreshPage();
    // Delivers the events the refresh has queued before the host is handed back.
    QCoreApplication::processEvents();
    shown = page;
    return host;
}

// The list's entry animation and fade run to their ends (only the list's:
// a toast keeps its own).
void listAtRest(QWidget& root) {
    // The list is looked up by type and object name. Without a match nothing happens, so a renamed
    // list would silently keep its animation running.
    if (auto* list =
            root.findChild<AnimatedListView*>(QStringLiteral("ColorConfigComponent-list"))) {
        // The order matters: the items are reloaded, their entry animation is started, and only
        // then is there something to bring to its end.
        list->reloadAllItems();
        list->startAnimation();
        finishAnimations(*list);
    }
}

}  // namespace

void addColourConfigEntries(Gallery& gallery) {
    gallery.add(
        QStringLiteral("colour-config-list"),
        [] {
            // This view has no use for the page pointer, but the shared function hands it out
            // through a reference and needs a variable.
            ColorPage* page = nullptr;
            return pageWithConfigs(page);
        },
        listAtRest);
    gallery.add(
        QStringLiteral("colour-config-name-dialog"),
        [] {
            ColorPage* page = nullptr;
            QWidget* host = pageWithConfigs(page);
            // The text is set before the card is made, so the dialog opens with a name already
            // filled in. The controller is shared, so it can outlive this function.
            auto controller = std::make_shared<InputTextController>();
            controller->text = QStringLiteral("Movie night");
            new DialogRoute(host,
                            createInputDialogCard(
                                galleryUi(), controller, appText(QStringLiteral("newColorName")),
                                appText(QStringLiteral("newColorNameHintText")),
                                {dialogButton(galleryUi(), appText(QStringLiteral("cancel")),
                                              style::kDismissButton, {}),
                                 dialogButton(galleryUi(), appText(QStringLiteral("sure")),
                                              style::kAccent, {})},
                                {}));
            return host;
        },
        listAtRest);
    gallery.add(
        QStringLiteral("colour-config-no-select-toast"),
        [] {
            ColorPage* page = nullptr;
            QWidget* host = pageWithConfigs(page);
            // The slide-in is completed at once, so the toast stands in its final place without
            // waiting for a timer. listAtRest finishes only the list's animation and leaves the
            // toast alone.
            showToast(galleryUi(),
                      initWarningToastOptions(appText(ColorConfigComponent::kNoSelectText)), page)
                ->completeSlideIn();
            return host;
        },
        listAtRest);
}

}  // namespace kelto::gallery
