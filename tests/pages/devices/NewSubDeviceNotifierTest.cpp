/*
 * Checks which notice a product list leads to, and what the notifier does with it. The first test
 * calls the decision function directly with a table of lists, pages and mode tabs. The others
 * drive the notifier itself: its callbacks to the main page write into fixture fields, while the
 * mode index, the current manager and the linkage are read from the shared state it changes. A
 * notice becomes a dialog after DialogManager's delay, so time must be moved on before dialogs are
 * counted or searched for.
 */
#include "pages/devices/NewSubDeviceNotifier.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/devices/SubDeviceAreaPageState.h"
#include "support/AreaPageBench.h"
#include "ui/ModeTabs.h"
#include "ui/base/DialogManager.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// A manager as a product list brings it: its flag and the areas of what its
// last scan found.
std::shared_ptr<ProductModel> manager(bool isNeedFindNotify, std::vector<int> foundAreas) {
    // Type 10 has to come from the factory as a wireless manager and type 4, below, as a
    // sub-device, since the cast results are used unchecked.
    auto model = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    model->pid = 10;
    model->isNeedFindNotify = isNeedFindNotify;
    int index = 0;
    for (int area : foundAreas) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(4));
        device->pid = 4;
        device->deviceIndex = index++;
        // In these tests 255 marks a device that hasn't been placed in an area, and another
        // number, such as 3, one that has.
        device->areaIndex = area;
        model->findWirelessDeviceList.push_back(device);
    }
    return model;
}

// A product that isn't a manager, for the rows where the search has to pass over it or finds no
// manager at all.
std::shared_ptr<ProductModel> lightBar() {
    auto model = createProductModel(0);
    model->pid = 0;
    return model;
}

// Without a flagged manager there is no notice. With one, the settings page tells of unplaced
// devices whatever the rest, while the home page speaks up just in the special tab and just when
// nothing new was found. Thus {255} gives findSubDevices on settings but none at home, and an
// empty scan gives unFindSubDevices at home in the special tab but none on settings.
TEST(NewSubDeviceNotifierTest, TheNoticeFollowsTheScanThePageAndTheStoredMode) {
    constexpr bool kHome = true;
    constexpr bool kSettings = false;
    struct Case {
        const char* name;
        ProductModelList list;
        bool isHome;
        int modeIndex;
        SubDeviceNotice expected;
    };
    const Case cases[] = {
        {"settings, two new",
         {lightBar(), manager(true, {255, 255})},
         kSettings,
         modetab::kColor,
         SubDeviceNotice::findSubDevices},
        {"home in COLOUR, new ones",
         {manager(true, {255})},
         kHome,
         modetab::kColor,
         SubDeviceNotice::none},
        {"home in the special tab, nothing new",
         {manager(true, {})},
         kHome,
         modetab::kSpecial,
         SubDeviceNotice::unFindSubDevices},
        {"home in the special tab, new ones",
         {manager(true, {255})},
         kHome,
         modetab::kSpecial,
         SubDeviceNotice::none},
        {"no manager flagged",
         {manager(false, {255}), manager(false, {})},
         kHome,
         modetab::kSpecial,
         SubDeviceNotice::none},
        {"no manager flagged, settings",
         {manager(false, {255})},
         kSettings,
         modetab::kColor,
         SubDeviceNotice::none},
        {"no manager at all", {lightBar()}, kHome, modetab::kSpecial, SubDeviceNotice::none},
        {"settings, nothing new",
         {manager(true, {})},
         kSettings,
         modetab::kSpecial,
         SubDeviceNotice::none},
        {"found but placed since",
         {manager(true, {3})},
         kSettings,
         modetab::kColor,
         SubDeviceNotice::none},
        {"the second manager found them",
         {manager(false, {}), manager(true, {255})},
         kSettings,
         modetab::kColor,
         SubDeviceNotice::findSubDevices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideSubDeviceNotice(c.list, c.isHome, c.modeIndex), c.expected);
    }
}

// The notifier with a main page that records what it was asked; linking,
// as the main page's goToAutoPage does, comes before the manager is looked up.
class NotifierTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture and run later, when the notifier calls them, so they see
    // the fields' values of that moment. A test can flip isHomeShowing between two reports.
    NotifierTest()
        : notifier({[this] { return isHomeShowing; },
                    [this](bool isAutoGame, bool isLinkage, const QString& identity) {
                        autoPages.push_back({isAutoGame, isLinkage, identity});
                        runTimeSelectionState(ThreadContext::current()).isLinkage = isLinkage;
                        bench.enterLinkage();
                    },
                    [this] { ++homeOpenings; }},
                   bench.env.context()) {}

    ConfigReadWrite& config() { return bench.env.context().service<ConfigReadWrite>(); }
    // Waits out the dialog delay and then carries out pending deleteLater calls. Without the
    // second step a closed dialog's widgets would still be found by name.
    void advance() {
        bench.advance(DialogManager::kShowDelayMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct AutoPage {
        bool isAutoGame;
        bool isLinkage;
        QString identity;
    };
    test::AreaPageBench bench;
    bool isHomeShowing = false;
    std::vector<AutoPage> autoPages;
    int homeOpenings = 0;
    // Declared last: it is built after the fields its callbacks use and destroyed before them.
    NewSubDeviceNotifier notifier;
};

TEST_F(NotifierTest, GoToSettingOpensTheManagerAloneWhenItIsTheCurrentProduct) {
    const auto bar = bench.addProduct(0);
    // Two managers, so that the later check on the identity shows the first one is taken rather
    // than whichever was added last.
    const auto first = bench.addManager({});
    bench.addManager({});
    bench.select(first);
    // The controllers still run the linked group's effects: the notifier tells them.
    modeControllerRegistry(ThreadContext::current()).lastLinkage = true;
    // The current product is itself a manager, so its page opens alone: the home callback runs and
    // no linked page is asked for.
    notifier.goToSubDeviceSetting();
    EXPECT_EQ(homeOpenings, 1);
    EXPECT_TRUE(autoPages.empty());
    EXPECT_FALSE(modeControllerRegistry(ThreadContext::current()).lastLinkage)
        << "the linkage change reached them";
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID,
              first->getIdentityID());
    EXPECT_EQ(config().getModelIndex(), modetab::kSpecial);

    // Any other product current: everything is linked.
    config().setModelIndex(modetab::kColor);
    runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID = QString();
    bench.select(bar);
    notifier.goToSubDeviceSetting();
    // Still 1: this time the way leads through the linked page, not through the home callback.
    EXPECT_EQ(homeOpenings, 1);
    ASSERT_EQ(autoPages.size(), 1u);
    EXPECT_FALSE(autoPages[0].isAutoGame);
    EXPECT_TRUE(autoPages[0].isLinkage);
    // No single product is named, as the whole group is meant; the manager to show is passed on
    // through currentWirelessManagerIdentityID.
    EXPECT_TRUE(autoPages[0].identity.isEmpty());
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID,
              first->getIdentityID())
        << "the first manager's page opens";
    EXPECT_EQ(config().getModelIndex(), modetab::kSpecial);
}

TEST_F(NotifierTest, AReportShowsTheNoticeOnceThereIsAPageAndGoToSettingRunsItsAction) {
    const auto found = bench.addManager({{4, 0, 255, {1, 2, 3, 4, 5, 6}, false}});
    found->isNeedFindNotify = true;
    bench.select(found);
    const ProductModelList list =
        runTimeProductVariable(ThreadContext::current()).allProductModelList();
    // Without a build context there is nowhere to show a dialog, so this report has to pass
    // without one.
    notifier.onProductList(list);
    advance();
    EXPECT_EQ(bench.openDialogs(), 0u) << "no page built yet";

    notifier.setBuildContext(&bench.window);
    // The accessor returns a reference. Set by hand as if the user had started a scan, so that the
    // notice can be seen to clear it.
    isScanClicked(ThreadContext::current()) = true;
    notifier.onProductList(list);
    // Time for the first notice to open fully, so the second report meets a dialog already on the
    // screen.
    bench.advance(1000);
    notifier.onProductList(list);  // the flag spans two reports
    advance();
    EXPECT_EQ(bench.openDialogs(), 1u) << "the second notice replaces the first";
    EXPECT_FALSE(isScanClicked(ThreadContext::current()))
        << "the area page's scan wait learns of it";
    auto* go = bench.window.findChild<QWidget*>(QStringLiteral("goToSetting"));
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
    // The flagged manager is also the current product, so the button takes the direct way to the
    // home page.
    EXPECT_EQ(homeOpenings, 1);
    EXPECT_EQ(config().getModelIndex(), modetab::kSpecial);
    advance();
    EXPECT_EQ(bench.openDialogs(), 0u);

    // Nothing new while the special tab shows: the other notice, with Cancel only.
    found->findWirelessDeviceList.clear();
    // This notice also needs the special tab as the stored mode, which the tap on goToSetting
    // above left behind. With the found list now empty, the conditions for unFindSubDevices are
    // complete.
    isHomeShowing = true;
    notifier.onProductList(list);
    advance();
    ASSERT_NE(bench.window.findChild<QWidget*>(QStringLiteral("unFindSubDevicesDialog")), nullptr);
    // Holds because advance() has already deleted the first dialog, whose button had this name.
    EXPECT_EQ(bench.window.findChild<QWidget*>(QStringLiteral("goToSetting")), nullptr);
    auto* cancel = bench.window.findChild<QWidget*>(QStringLiteral("unFindSubDevicesCancel"));
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    advance();
    EXPECT_EQ(bench.openDialogs(), 0u);
}

}  // namespace
}  // namespace kelto
