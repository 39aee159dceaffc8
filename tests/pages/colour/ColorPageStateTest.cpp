// The colour page's rules on virtual time: the view the products give, the
// show hook's delayed steps and its one refresh timer, the hand-over between
// a child page and the parent, the select-all buttons and the colour mode.
#include "pages/colour/ColorPageNavigation.h"
#include "pages/colour/ColorPageState.h"
#include "pages/colour/ColorProductViews.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ColorCardConfigStores.h"
#include "core/config/ColorConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "model/ProductIdentity.h"
#include "support/ColorPageBench.h"

#include <QSaveFile>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using test::SubDeviceSpec;
using View = ColorPageState::View;
using enum DeviceLightModelSendType;

// The area index of a sub-device that has no place; the wireless list leaves such devices out.
constexpr int kUnplaced = 255;

// AutoSave's entry of the first wired test product: one or two cells a side.
const char* const kSavedBar =
    R"([{"name":"0-ttyW0-Bar","rightBottomLightList":[{"r":1,"g":0,"b":0}],)"
    R"("rightLightList":[{"r":2,"g":0,"b":0}],)"
    R"("topLightList":[{"r":3,"g":0,"b":0},{"r":4,"g":0,"b":0}],)"
    R"("leftLightList":[{"r":5,"g":0,"b":0}],"leftBottomLightList":[{"r":6,"g":0,"b":0}],)"
    R"("exeCenterBottomLightList":[]}])";
// The first top colour and the left colour of kSavedBar. The red values in the record run from 1
// to 6 along the strip, so a side filled from the wrong place is recognised by its number.
constexpr ColorRgbModel kSavedBarTop{3, 0, 0};
constexpr ColorRgbModel kSavedBarLeft{5, 0, 0};

// A page as its widget drives it: mounted, shown by the navigator and by
// the mounting, then built after every step.
class MountedPage {
public:
    // The page takes its services from the current thread's context, so a bench has to exist
    // first. It must also be declared before the page: locals are destroyed in reverse order, and
    // the page is then disposed while the bench still lives.
    explicit MountedPage(ColorPageEnum mode = ColorPageEnum::ParentColoPage,
                         QVariantMap arguments = {})
        : state(mode, std::move(arguments), ThreadContext::current()) {
        // Set before the first show, so that a rebuild asked for by any later step, delayed ones
        // included, builds the page at once.
        state.setRebuildRequest([this] { state.buildPage(); });
        state.onPageShow();
        state.initBasePageState(nullptr);
        // The second of two shows for one opening. The page has to take this without doubling its
        // timer or its delayed steps, and every test using this class starts from that state.
        state.onPageShow();
        state.buildPage();
    }
    // Disposes the page even when an assertion leaves the test early.
    ~MountedPage() { state.disposeBasePageState(); }

    ColorPageState state;
};

TEST(ColorPageStateTest, TheProductsGiveTheView) {
    struct Case {
        const char* name;
        int wired;                              // wired products
        std::vector<SubDeviceSpec> subDevices;  // of one manager, when given
        bool withManager;
        bool linkage;
        View view;
    };
    // For a manager the placed sub-devices count and not the connected ones: two give the list,
    // one gives the single view, and none gives the same empty page as no product at all.
    const std::vector<Case> cases = {
        {"nothing connected", 0, {}, false, false, View::background},
        {"one wired product", 1, {}, false, false, View::oneKelto},
        {"two linked wired products", 2, {}, false, true, View::keltoProducts},
        {"wired and a manager, linked", 1, {{16, 3, 0}}, true, true, View::allProducts},
        {"a manager with two placed",
         0,
         {{16, 3, 0}, {16, 2, 4}},
         true,
         false,
         View::wirelessProducts},
        {"a manager with one placed",
         0,
         {{16, 3, 0}, {16, 2, kUnplaced}},
         true,
         false,
         View::oneWireless},
        {"a manager with only unplaced", 0, {{16, 3, kUnplaced}}, true, false, View::background},
    };
    for (const Case& c : cases) {
        ColorPageBench bench;
        // Without linkage the product added last becomes the current one. It stays null when
        // nothing is connected, and then nothing is selected.
        std::shared_ptr<ProductModel> last;
        for (int i = 0; i < c.wired; ++i) {
            last = bench.addWired();
        }
        if (c.withManager) {
            last = bench.addManager(c.subDevices);
        }
        if (c.linkage) {
            bench.enterLinkage();
        } else if (last) {
            bench.select(last);
        }
        MountedPage page;
        // Until the kinds are known the page shows its empty state.
        EXPECT_EQ(page.state.view(), View::background) << c.name;
        // The kinds are worked out by a delayed step of the show, so the real view appears only
        // after this delay.
        bench.env.scheduler().advance(ColorPageState::kAdjustDelayMs);
        EXPECT_EQ(page.state.view(), c.view) << c.name;
        const bool showsSaved = c.view != View::background;
        EXPECT_EQ(page.state.showsSavedColors(), showsSaved) << c.name;
    }
}

TEST(ColorPageStateTest, RouteNamesGiveTheirPages) {
    // An unknown route falls back to the parent page. The card editor's route gives no mode at
    // all, which sets a page of another sort apart from an unknown name.
    const std::vector<std::pair<QString, std::optional<ColorPageEnum>>> cases = {
        {QStringLiteral("/"), ColorPageEnum::ParentColoPage},
        {QStringLiteral("/coloPageParent"), ColorPageEnum::ParentColoPage},
        {QStringLiteral("/somewhereElse"), ColorPageEnum::ParentColoPage},
        {QStringLiteral("/childrenKeltoColoPage"), ColorPageEnum::ChildrenKeltoColoPage},
        {QStringLiteral("/childrenWirelessColoPage"), ColorPageEnum::ChildrenWirelessColoPage},
        {QStringLiteral("/colorCardDiyPage"), std::nullopt},
    };
    for (const auto& [name, mode] : cases) {
        EXPECT_EQ(colorPageModeForRoute(name), mode) << name.toStdString();
    }
}

TEST(ColorPageStateTest, OneRefreshTimerHoweverOftenShownAndNoneAfterClose) {
    ColorPageBench bench;
    const auto manager = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    bench.select(manager);
    MountedPage page;
    // Lets the delayed steps of the first show finish, so the next show meets a timer that is
    // already running.
    bench.env.scheduler().advance(300);
    page.state.onPageShow();
    bench.env.scheduler().advance(300);
    EXPECT_TRUE(page.state.hasWirelessRefreshTimer());
    // Only the periodic refresh is left waiting.
    EXPECT_EQ(bench.env.scheduler().pendingCount(), 1u);

    // A sub-device placed later shows at the next tick.
    manager->wirelessDeviceList[1]->areaIndex = kUnplaced;
    // With the second device's place taken away, one placed device is left, so the tick turns the
    // list into the single view. Nothing else here asks the page to look again.
    bench.env.scheduler().advance(WirelessColorComponent::kRefreshPeriodMs);
    EXPECT_EQ(page.state.view(), View::oneWireless);

    page.state.onPageClose();
    EXPECT_FALSE(page.state.hasWirelessRefreshTimer());
    // A change that a living timer would pick up. The view staying at oneWireless over three
    // periods shows that the closed page no longer refreshes.
    manager->wirelessDeviceList[1]->areaIndex = 1;
    bench.env.scheduler().advance(3 * WirelessColorComponent::kRefreshPeriodMs);
    EXPECT_EQ(page.state.view(), View::oneWireless);
    // Closing leaves nothing on the scheduler, neither the timer nor a delayed step.
    EXPECT_EQ(bench.env.scheduler().pendingCount(), 0u);
}

// Another tab chosen within the show's first 50 ms: its steps would send
// COLOUR's saved colours over that tab's and start the lamps' refresh.
TEST(ColorPageStateTest, ATabLeftBeforeTheShowsStepsRanSendsNothingAndStartsNoRefresh) {
    ColorPageBench bench;
    const auto hub = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    // A second owner, so the device outlives its removal from the list and can be put back as the
    // same object.
    const auto late = hub->wirelessDeviceList[1];
    hub->wirelessDeviceList.pop_back();
    bench.select(hub);
    MountedPage page;
    // The mounting's own show runs to its end first, so its replay cannot be taken for one of the
    // later show's.
    bench.env.scheduler().advance(1000);
    page.state.onPageClose();
    bench.clearMessages();

    page.state.onPageShow();
    // The steps are due at 50 ms, so closing at 30 catches them while they still wait.
    bench.env.scheduler().advance(30);
    page.state.onPageClose();
    // Gives a running refresh something to send: a new lamp is sent its colours at the next tick,
    // so an empty message list also rules the refresh out.
    hub->wirelessDeviceList.push_back(late);  // a lamp that reports meanwhile
    bench.env.scheduler().advance(3 * WirelessColorComponent::kRefreshPeriodMs);
    EXPECT_TRUE(bench.messages(WIRELESS).empty());
    EXPECT_FALSE(page.state.hasWirelessRefreshTimer());

    // Shown again: the replay comes as always.
    page.state.onPageShow();
    bench.env.scheduler().advance(50);
    // One message at 50 ms, so the early close cancelled its own show's steps and did not block
    // the following one.
    EXPECT_EQ(bench.messages(WIRELESS).size(), 1u);
}

TEST(ColorPageStateTest, ShowingTheParentSetsColorAndReplaysAutoSave) {
    ColorPageBench bench(kSavedBar);
    // One or two cells a side, just as in the saved entry, so the colours arrive neither stretched
    // nor filled up.
    const auto bar =
        bench.addWired({.top = 2, .leftBottom = 1, .rightBottom = 1, .left = 1, .right = 1});
    bench.select(bar);
    MountedPage page;
    // The mode is set within the show itself; the clock has not moved yet.
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::color);
    // Looks at the latest message only. The checks for an empty list and a missing area come
    // first, as back() and the arrow would be undefined without them. Two sides are compared, so a
    // strip that is right at one place but shifted elsewhere fails.
    const auto replayed = [&] {
        std::vector<DeviceLightModel> sent = bench.messages(KELTO);
        return !sent.empty() && sent.back().outPutColorAreaModel &&
               sent.back().bindProductId() == bar->getIdentityID() &&
               sent.back().outPutColorAreaModel->topLightList.front() == kSavedBarTop &&
               sent.back().outPutColorAreaModel->leftLightList.front() == kSavedBarLeft;
    };
    // Two waits in a row: 50 ms until the show replays, then the 500 ms that the first wired
    // product waits for its send.
    bench.env.scheduler().advance(50 + 500);
    EXPECT_TRUE(replayed());

    // Every later show replays again, after its own delay.
    bench.env.scheduler().advance(3000);
    bench.clearMessages();
    page.state.onPageShow();
    // One millisecond short of the due time nothing may have come; the last one then brings the
    // replay.
    bench.env.scheduler().advance(50 + 500 - 1);
    EXPECT_TRUE(bench.messages(KELTO).empty());
    bench.env.scheduler().advance(1);
    EXPECT_TRUE(replayed());
}

TEST(ColorPageStateTest, AChildHandsBackWhatItOperatesAtTheBackPress) {
    ColorPageBench bench;
    const auto bar = bench.addWired();
    bench.select(bar);
    auto given = std::make_shared<KeltoColorModel>();
    given->productModel = bar;

    {
        // Back at once: the object it was given.
        MountedPage child(ColorPageEnum::ChildrenKeltoColoPage, modelArguments(given));
        // Comparing the shared pointers checks for the very object. A copy with equal colours
        // would fail, and the parent would then not see later changes made through it.
        EXPECT_EQ(colorModelOf<KeltoColorModel>(child.state.backButtonResult()), given);
    }
    {
        // Back later, after a cell tap: the same object, now operated.
        MountedPage child(ColorPageEnum::ChildrenKeltoColoPage, modelArguments(given));
        bench.env.scheduler().advance(200);
        EXPECT_EQ(child.state.view(), View::oneKelto);
        EXPECT_EQ(child.state.shownKeltoModel(), given);
        // Being operated selects the model; nobody tapped it.
        EXPECT_TRUE(given->isSelect);
        child.state.tapCell(0);
        EXPECT_EQ(colorModelOf<KeltoColorModel>(child.state.backButtonResult()), given);
    }
    {
        // A sub-device the child does not list: nothing to operate, back gives true.
        const auto manager = bench.addManager({{16, 3, 0}});
        auto stranger = std::make_shared<WirelessColorModel>();
        // A sub-device that no manager on the bench has, so the page cannot match it with an entry
        // of its list.
        stranger->subDeviceModel = std::make_shared<SubDeviceModel>();
        stranger->subDeviceModel->mac = {9, 9, 9, 9, 9, 9};
        MountedPage child(ColorPageEnum::ChildrenWirelessColoPage, modelArguments(stranger));
        bench.env.scheduler().advance(200);
        EXPECT_EQ(child.state.shownWirelessModel(), nullptr);
        const std::optional<QVariant> result = child.state.backButtonResult();
        // Asserted before the value is read, as reading an empty optional is undefined.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, QVariant(true));
        // One it lists becomes its operated model, the very object.
        bench.select(manager);
        // Opened without arguments, just to read the list that such a page builds for the selected
        // manager.
        MountedPage known(ColorPageEnum::ChildrenWirelessColoPage);
        bench.env.scheduler().advance(200);
        // A separate object for the same sub-device. The page must recognise the device behind it
        // and then put this object in place of the one it listed itself.
        auto listed = std::make_shared<WirelessColorModel>(
            *known.state.helper().wirelessColorComponent.wirelessColorModelList.front());
        MountedPage second(ColorPageEnum::ChildrenWirelessColoPage, modelArguments(listed));
        bench.env.scheduler().advance(200);
        EXPECT_EQ(second.state.shownWirelessModel(), listed);
        EXPECT_EQ(colorModelOf<WirelessColorModel>(second.state.backButtonResult()), listed);
    }
}

// The AutoSave record's entry of a product, as a restart reads it.
std::optional<ColorOneProductModel> autoSaveEntryOf(const ColorPageState& state,
                                                    const QString& identity) {
    for (const ColorOneProductModel& entry :
         state.helper().getAutoSaveColorModel().colorOneProductModelList) {
        if (entry.name == identity) {
            return entry;
        }
    }
    return std::nullopt;
}

TEST(ColorPageStateTest, AProductChosenWithThePageOpenIsSentAndSavedAsItself) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    const auto b = bench.addWired({1, 1, 2, 1, 1, 0});
    const auto hub = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    bench.select(a);
    MountedPage page;
    bench.env.scheduler().advance(1000);
    // The reference is used again after the product has changed, so the picker's saturation and
    // brightness carry over and only the hue is set anew.
    HsvColorComponent& hsv = page.state.helper().hsvColorComponent;
    hsv.hue = 120;
    hsv.sat = 1;
    hsv.brightness = 1;
    // At full saturation and brightness a hue of 120 is pure green, the colour expected at cell 0.
    page.state.tapCell(0);
    const std::optional<ColorOneProductModel> first =
        autoSaveEntryOf(page.state, a->getIdentityID());
    ASSERT_TRUE(first.has_value()) << "A's change was not saved for A";
    EXPECT_EQ(first->getProductColorRgbList().front(), (ColorRgbModel{0, 255, 0}));

    // The home page shows the tab again for the product the user chose.
    bench.select(b);
    // The same page object goes on with another product. Whatever it remembers of the first one
    // has to be replaced here, or the next tap would be saved under that product's name.
    page.state.onPageShow();
    bench.env.scheduler().advance(1000);
    ASSERT_EQ(page.state.view(), View::oneKelto);
    // Asserted before the tap, so a failure tells a wrong product on the page from a wrong save.
    ASSERT_EQ(page.state.shownKeltoModel()->productModel, b);
    hsv.hue = 240;
    page.state.tapCell(0);
    const std::optional<ColorOneProductModel> own = autoSaveEntryOf(page.state, b->getIdentityID());
    ASSERT_TRUE(own.has_value()) << "B's change was not saved for B";
    EXPECT_EQ(own->getProductColorRgbList().front(), (ColorRgbModel{0, 0, 255}));
    // Saving one product's entry must leave the others in the record untouched.
    const std::optional<ColorOneProductModel> kept =
        autoSaveEntryOf(page.state, a->getIdentityID());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->getProductColorRgbList().front(), (ColorRgbModel{0, 255, 0}))
        << "A keeps its own save";

    // The manager chosen the same way: its lamps get their saved colours
    // with the replay, as the wired product does.
    bench.env.scheduler().advance(1000);
    bench.clearMessages();
    bench.select(hub);
    page.state.onPageShow();
    // Wireless messages have no step of their own to wait for, so they arrive at the replay delay
    // exactly.
    bench.env.scheduler().advance(ColorPageState::kReplayDelayMs - 1);
    EXPECT_TRUE(bench.messages(WIRELESS).empty());
    bench.env.scheduler().advance(1);
    const std::vector<DeviceLightModel> sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 1u) << "the lamps got nothing";
    // Without linkage the manager itself is the target.
    EXPECT_EQ(sent[0].bindProductId(), hub->getIdentityID());
    EXPECT_EQ(sent[0].exColorRgbList.size(), 5u) << "3 + 2 LEDs";
}

TEST(ColorPageStateTest, LampsThatReportAfterTheShowGetTheirSavedColoursAtTheNextRefresh) {
    ColorPageBench bench;
    const auto hub = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    const auto late = hub->wirelessDeviceList[1];
    // Leaves one lamp for the show, so the view below is the single one.
    hub->wirelessDeviceList.pop_back();  // reported later (or plugged in again)
    bench.select(hub);
    MountedPage page;
    bench.env.scheduler().advance(1000);
    ASSERT_EQ(page.state.view(), View::oneWireless);
    bench.clearMessages();

    hub->wirelessDeviceList.push_back(late);
    // Nothing shows the page again; the periodic refresh has to notice the lamp and send for it.
    bench.env.scheduler().advance(WirelessColorComponent::kRefreshPeriodMs);
    const std::vector<DeviceLightModel> sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 1u) << "the new lamp got nothing";
    // The message holds both lamps, 3 + 2 colours, although only one is new. The new lamp's part
    // starts at index 3 and has the default colour, as nothing was saved for it.
    ASSERT_EQ(sent[0].exColorRgbList.size(), 5u);
    EXPECT_EQ(sent[0].exColorRgbList[3], kDefaultColor);
    EXPECT_EQ(sent[0].exColorRgbList[4], kDefaultColor);
    // Lamps already listed are not sent again by the refresh.
    bench.env.scheduler().advance(3 * WirelessColorComponent::kRefreshPeriodMs);
    EXPECT_EQ(bench.messages(WIRELESS).size(), 1u);
}

TEST(ColorPageStateTest, ALampHandedOverBeforeItsAddressCameIsTheOneItsPageColours) {
    ColorPageBench bench;
    const auto hub = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    bench.select(hub);
    // The parent's tile was made while the lamp had no address yet.
    auto early = std::make_shared<SubDeviceModel>(*hub->wirelessDeviceList[1]);
    early->mac = {0, 0, 0, 0, 0, 0};
    auto given = std::make_shared<WirelessColorModel>();
    given->subDeviceModel = early;
    // Both LEDs are selected, so the hue below applies to all of this lamp.
    given->colorRgbList.assign(2, kDefaultColor);
    given->colorSelectList.assign(2, true);

    MountedPage child(ColorPageEnum::ChildrenWirelessColoPage, modelArguments(given));
    bench.env.scheduler().advance(200);
    ASSERT_EQ(child.state.shownWirelessModel(), given) << "the lamp was not found";
    bench.clearMessages();
    // Hue 0 is red. The message goes out within the call, with no waiting time.
    child.state.helper().hsvColorComponent.onHueTap(0);
    const std::vector<DeviceLightModel> sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].exColorRgbList.size(), 5u);
    // The lamp's two LEDs follow the first lamp's three, so they are at 3 and 4. Had the page lost
    // track of which lamp it operates, the red would be missing here or would also stand at index
    // 0.
    EXPECT_EQ(sent[0].exColorRgbList[3], (ColorRgbModel{255, 0, 0}));
    EXPECT_EQ(sent[0].exColorRgbList[4], (ColorRgbModel{255, 0, 0}));
    EXPECT_NE(sent[0].exColorRgbList[0], (ColorRgbModel{255, 0, 0})) << "only that lamp";
}

TEST(ColorPageStateTest, AHueOnALinkedProductsChildPageIsSavedWithTheNewColours) {
    ColorPageBench bench;
    const auto a = bench.addWired({1, 1, 2, 1, 1, 0});
    bench.addWired();
    bench.enterLinkage();
    MountedPage parent;
    bench.env.scheduler().advance(1000);
    ASSERT_EQ(parent.state.view(), View::keltoProducts);
    // Taken from the parent's own list, so parent and child work on one object, as they do when a
    // tile is opened.
    const auto given = parent.state.helper().keltoColorComponent.keltoSelectColorModelList.front();
    ASSERT_EQ(given->productModel, a);

    MountedPage child(ColorPageEnum::ChildrenKeltoColoPage, modelArguments(given));
    bench.env.scheduler().advance(1000);
    ASSERT_EQ(child.state.shownKeltoModel(), given);
    // A hue reaches the selected cells only, so all of them are selected first.
    child.state.tapCellSelectAll();
    HsvColorComponent& hsv = child.state.helper().hsvColorComponent;
    // Set before the hue is tapped, because the tap applies the whole colour; a later change would
    // miss it.
    hsv.sat = 1;
    hsv.brightness = 1;
    hsv.onHueTap(120);

    ASSERT_TRUE(given->outPutColorAreaModel.has_value());
    // The colours now in the model are what the save has to contain. The model must therefore be
    // updated before the record is written: in the other order the entry would hold the colours
    // from before the tap.
    const ColorRgbList shown = given->outPutColorAreaModel->getProductColorRgbList();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().g > 0 && shown.front().r == 0, true) << "the hue reached the model";
    const std::optional<ColorOneProductModel> own =
        autoSaveEntryOf(child.state, a->getIdentityID());
    ASSERT_TRUE(own.has_value());
    // The whole list is compared, so an entry with just a few new cells does not pass.
    EXPECT_EQ(own->getProductColorRgbList(), shown) << "the save read a stale copy";
}

TEST(ColorPageStateTest, SelectAllButtonsOfTheListViews) {
    struct Case {
        const char* name;
        bool wiredOn;
        bool wirelessOn;
        bool wiredAfter;
        bool wirelessAfter;
    };
    // The all-products view: both on unless both were on.
    const std::vector<Case> cases = {
        {"both off", false, false, true, true},
        {"only wired on", true, false, true, true},
        {"only wireless on", false, true, true, true},
        {"both on", true, true, false, false},
    };
    for (const Case& c : cases) {
        ColorPageBench bench;
        bench.addWired();
        bench.addManager({{16, 3, 0}, {16, 2, 1}});
        bench.enterLinkage();
        MountedPage page;
        bench.env.scheduler().advance(200);
        ASSERT_EQ(page.state.view(), View::allProducts) << c.name;
        ColorPageHelper& helper = page.state.helper();
        // Brings the page into the case's starting state through the helper, without a tap whose
        // outcome is itself being tested.
        helper.setKeltoAllSelect(c.wiredOn);
        helper.setWirelessAllSelect(c.wirelessOn);
        // In this view the colour panel needs both kinds selected; one alone does not bring it up.
        EXPECT_EQ(page.state.showsHsvPanel(), c.wiredOn && c.wirelessOn) << c.name;
        page.state.tapListSelectAll();
        EXPECT_EQ(helper.keltoColorComponent.isAllSelect, c.wiredAfter) << c.name;
        EXPECT_EQ(helper.wirelessColorComponent.isAllSelect, c.wirelessAfter) << c.name;
        // The flag of a kind and those of its entries have to move together, as the tiles show
        // their own flag.
        for (const auto& model : helper.wirelessColorComponent.wirelessColorModelList) {
            EXPECT_EQ(model->isSelect, c.wirelessAfter) << c.name;
        }
        for (const auto& model : helper.keltoColorComponent.keltoSelectColorModelList) {
            EXPECT_EQ(model->isSelect, c.wiredAfter) << c.name;
        }
        // The cells' button follows the wired products, as lamps have no cells of that outline.
        EXPECT_EQ(page.state.isCellSelectAllOn(), c.wiredAfter) << c.name;
        EXPECT_EQ(page.state.showsHsvPanel(), c.wiredAfter && c.wirelessAfter) << c.name;
    }
    // The single-kind views flip their own flag.
    for (const bool wired : {true, false}) {
        ColorPageBench bench;
        if (wired) {
            bench.addWired();
            bench.addWired();
            bench.enterLinkage();
        } else {
            bench.select(bench.addManager({{16, 3, 0}, {16, 2, 1}}));
        }
        MountedPage page;
        bench.env.scheduler().advance(200);
        ASSERT_EQ(page.state.view(), wired ? View::keltoProducts : View::wirelessProducts);
        EXPECT_FALSE(page.state.showsHsvPanel());
        page.state.tapListSelectAll();
        EXPECT_TRUE(page.state.isListSelectAllOn());
        EXPECT_TRUE(page.state.showsHsvPanel());
        page.state.tapListSelectAll();
        EXPECT_FALSE(page.state.isListSelectAllOn());
    }
}

TEST(ColorPageStateTest, TileTapsActOnlyWhileTheSentToLightIsOn) {
    ColorPageBench bench;
    bench.addWired();
    bench.addWired();
    bench.enterLinkage();
    MountedPage page;
    int tips = 0;
    std::vector<QString> opened;
    page.state.setPowerOffTip([&] { ++tips; });
    // Records the route and opens nothing, so the result callback is never used.
    page.state.setChildPageOpener([&](const QString& route, const QVariantMap&, ColorRouteResult) {
        opened.push_back(route);
    });
    bench.env.scheduler().advance(200);
    // The vector is a copy but its pointers are shared, so the checks below see what the page does
    // to its own models.
    const auto models = page.state.helper().keltoColorComponent.keltoSelectColorModelList;
    ASSERT_EQ(models.size(), 2u);

    // Under linkage the colours go to the group, so its light decides and not that of the tapped
    // bar.
    bench.setLightOpen(QString(kLinkageIdentityId), false);
    page.state.tapWiredCard(models[1]);
    EXPECT_EQ(tips, 1);
    EXPECT_TRUE(opened.empty());
    // A refused tap leaves the selection as it was, or the tile would look chosen with no page
    // open.
    EXPECT_FALSE(models[1]->isSelect);

    bench.setLightOpen(QString(kLinkageIdentityId), true);
    page.state.tapWiredCard(models[1]);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(opened, (std::vector<QString>{kChildrenKeltoColoPageRoute}));
    // An accepted tap selects the tapped tile and no other, before or while its page opens.
    EXPECT_TRUE(models[1]->isSelect);
    EXPECT_FALSE(models[0]->isSelect);
}

TEST(ColorPageStateTest, ApplyingSingleColourBringsBackEachProductsOwnSavedColours) {
    const ColorRgbModel green{0, 255, 0};  // the picker's colour
    const ColorRgbModel savedLamp{200, 0, 0};
    struct Case {
        const char* name;
        const char* kind;  // "wired", "subDevice", "manager", "linkage"
        bool lampsSaved;
        DeviceLightModelSendType type;
        std::size_t messages;
        ColorRgbModel first;  // of the last message of the type
    };
    // What is sent depends on the record: saved colours win, and the picker's green is used only
    // where a lamp has none. A manager chosen by itself gets one message per sub-device, while the
    // linked group gets one for all its lamps and another for its bars.
    const std::vector<Case> cases = {
        {"a wired product its saved cells", "wired", false, KELTO, 1, kSavedBarTop},
        {"a sub-device never saved the picker's colour", "subDevice", false, WIRELESS, 1, green},
        {"a saved sub-device its own colours", "subDevice", true, WIRELESS, 1, savedLamp},
        {"a manager one message per sub-device", "manager", true, WIRELESS, 2, savedLamp},
        {"the linked group: the lamps theirs", "linkage", true, WIRELESS, 1, savedLamp},
        {"the linked group: the bar its cells", "linkage", true, KELTO, 1, kSavedBarTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench(kSavedBar);
        const auto bar =
            bench.addWired({.top = 2, .leftBottom = 1, .rightBottom = 1, .left = 1, .right = 1});
        const auto manager = bench.addManager({{16, 3, 0}, {16, 2, 1}});
        if (c.lampsSaved) {
            auto& store = bench.env.context().service<DefaultColorConfigFileProxy>();
            std::vector<AutoSaveSubdeviceColors> lamps;
            for (const auto& lamp : manager->wirelessDeviceList) {
                // The same three colours for each lamp, although the second has two LEDs: the
                // first colour is what gets compared, so either lamp may come last.
                lamps.push_back({lamp->getMacKey(), QString(), ColorRgbList(3, savedLamp)});
            }
            // If this save failed, the cases with saved lamps would test the fallback without
            // saying so.
            ASSERT_TRUE(
                store.saveAutoSaveColorConfig(store.getAutoSaveColorModel().value(), lamps));
        }
        // As a std::string, == compares the text; two char pointers would be compared by address.
        const std::string kind = c.kind;
        if (kind == "linkage") {
            bench.enterLinkage();
        } else {
            bench.select(kind == "wired" ? std::shared_ptr<ProductModel>(bar) : manager);
        }
        ColorPageHelper helper(bench.env.context(), bench.colorModeController());
        // Hue 120 at full saturation and brightness is the green the unsaved lamp must receive.
        helper.hsvColorComponent.hue = 120;
        helper.hsvColorComponent.sat = 1;
        helper.hsvColorComponent.brightness = 1;
        helper.adjustShowAllLight(ColorPageEnum::ParentColoPage);
        helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
        helper.refreshWirelessList(helper.wirelessColorComponent);
        for (const auto& model : helper.wirelessColorComponent.wirelessColorModelList) {
            // Paints over the saved colours that the refresh has just loaded into the models. A
            // saved colour in the message can then only have been read from the record again.
            std::fill(model->colorRgbList.begin(), model->colorRgbList.end(), kDefaultColor);
        }
        // Points at an object owned by the bench or the runtime variable and is used only while
        // both live.
        BaseProductModel* product = nullptr;
        if (kind == "wired") {
            product = bar.get();
        } else if (kind == "subDevice") {
            product = manager->wirelessDeviceList[0].get();
        } else if (kind == "manager") {
            product = manager.get();
        } else {
            product = runTimeProductVariable(ThreadContext::current()).linkageProductModel();
        }
        applySingleColor(helper, *product);
        // The lamps' message is out already; one step is what the first wired send needs.
        bench.env.scheduler().advance(ColorPageHelper::kKeltoSendStepMs);
        const std::vector<DeviceLightModel> sent = bench.messages(c.type);
        ASSERT_EQ(sent.size(), c.messages);
        // Although both kinds may be shown, they must not be joined: a common message could not
        // give each product its own colours.
        EXPECT_TRUE(bench.messages(ALLSEND).empty()) << "each kind its own message";
        if (c.type == KELTO) {
            ASSERT_TRUE(sent.back().outPutColorAreaModel.has_value());
            EXPECT_EQ(sent.back().outPutColorAreaModel->topLightList.front(), c.first);
        } else {
            ASSERT_FALSE(sent.back().exColorRgbList.empty());
            EXPECT_EQ(sent.back().exColorRgbList.front(), c.first);
        }
    }
}

TEST(ColorPageStateTest, TheSwitchStoresTheModeAndTheNextPageLoadsIt) {
    ColorPageBench bench;
    const auto bar = bench.addWired();
    bench.select(bar);
    {
        MountedPage page;
        bench.env.scheduler().advance(200);
        // Compares addresses: the mode is stored for the product itself, not for a copy.
        ASSERT_EQ(page.state.switchProduct(), bar.get());
        EXPECT_FALSE(page.state.isColorCardMode());
        // The argument asks whether the single colour is wanted, so false turns the card mode on,
        // and with it the picker's panel disappears.
        page.state.switchColorMode(false);
        EXPECT_TRUE(page.state.isColorCardMode());
        EXPECT_FALSE(page.state.showsHsvPanel());
    }
    // Sets the product in memory to the opposite of what was stored. The next page can then show
    // the card mode only by loading it from the file.
    bar->isSingleColorNoColorCard = true;
    MountedPage next;
    bench.env.scheduler().advance(200);
    EXPECT_TRUE(next.state.isColorCardMode());
    const auto stored =
        bench.env.context().service<ColorCardProductConfigFileProxy>().findByProduct(
            bar->getIdentityID());
    // Two layers are checked, the lookup's answer and the entry in it, since the next line reads
    // through both.
    ASSERT_TRUE(stored && stored->has_value());
    EXPECT_FALSE((*stored)->isSingleColorNoColorCard);
}

// A choice that cannot be written says so, names the file and stays on the
// page; the file keeps what it held.
TEST(ColorPageStateTest, AChoiceThatIsNotWrittenWarnsAndStays) {
    enum class Tap { singleColour, pickCard, deleteCard };
    const QString choices = QStringLiteral("colorCardProductConfig.json");
    const QString cards = QStringLiteral("colorCardConfig.json");
    // The cards themselves and each product's choice of a card live in two files, so the warning
    // has to name the one the failed tap wanted to write.
    const struct {
        const char* name;
        Tap tap;
        QString file;
    } cases[] = {{"back to a single colour", Tap::singleColour, choices},
                 {"another card", Tap::pickCard, choices},
                 {"the card deleted", Tap::deleteCard, cards}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        // The warning's text is compared word for word, so the language is fixed.
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QStringLiteral("en"), {}, {}});
        auto& cardStore = bench.env.context().service<UserColorCardConfigFileProxy>();
        // Two cards: the first is in use when the writing starts to fail, the second is the one
        // the user then tries to pick.
        for (const int id : {60, 61}) {
            ColorCardModel card;
            card.id = id;
            card.colorRgbList = {{255, 0, 0}};
            ASSERT_TRUE(cardStore.saveColorCard(card));
        }
        const auto bar = bench.addWired();
        bench.select(bar);
        MountedPage page;
        std::vector<QString> toasts;
        page.state.setWarningToastRequest(
            [&toasts](const QString& text) { toasts.push_back(text); });
        bench.env.scheduler().advance(200);
        page.state.switchColorMode(false);
        ASSERT_NE(page.state.colorCardComponent(), nullptr);
        // A copy, so it does not depend on the component's list staying as it is.
        const ColorCardModel first = page.state.colorCardComponent()->findColorCardById(60).value();
        // Stored while writing still works, which gives the product a valid choice of card 60 to
        // fall back to.
        page.state.tapColorCard(first);
        ASSERT_TRUE(toasts.empty());
        // The raw bytes are taken after the last good save, so even a rewrite with equal content
        // but another layout would be noticed.
        const QByteArray before = bench.env.readUserFile(c.file);
        // A cancelled QSaveFile fails at commit and leaves the existing file in place, which is
        // how a full disk or a missing permission looks to the store.
        const auto cancel = [](QSaveFile& file) { file.cancelWriting(); };
        cardStore.setBeforeCommitHook(cancel);
        // Both stores get the hook, as the cases write to different files.
        bench.env.context().service<ColorCardProductConfigFileProxy>().setBeforeCommitHook(cancel);

        // The page and the product show what the file holds.
        switch (c.tap) {
            case Tap::singleColour:
                page.state.switchColorMode(true);
                // The page must not run ahead of the file: after a restart the product would be
                // back in card mode.
                EXPECT_TRUE(page.state.isColorCardMode());
                break;
            case Tap::pickCard:
                page.state.tapColorCard(
                    page.state.colorCardComponent()->findColorCardById(61).value());
                // The product keeps card 60, the last choice that reached the file, and not the
                // tapped 61.
                EXPECT_EQ(bar->colorCardId, 60);
                break;
            case Tap::deleteCard:
                page.state.tapDeleteColorCard();
                break;
        }

        // Comparing the whole list also checks that each failure is told once and not again by a
        // later step of the same tap.
        EXPECT_EQ(toasts, std::vector<QString>{
                              QStringLiteral("Not saved: %1 could not be written.").arg(c.file)});
        EXPECT_EQ(bench.env.readUserFile(c.file), before);
    }
}

}  // namespace
}  // namespace kelto
