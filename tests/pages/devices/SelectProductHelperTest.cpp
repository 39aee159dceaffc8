/*
 * Checks how the connected products become rows of the home page, what a tap on a row selects, and
 * which selection is made by itself some seconds after start. Products enter through the serial
 * port list controller, initProductShowList turns them into rows, and a choice comes out in the
 * selection state, in the callbacks and in the mode controllers' linkage flag. Helper and tests
 * share one selection state, so a test can preset a choice and read the result in the same place.
 * Delays run on the test scheduler, which the tests advance by hand, so they are checked to the
 * millisecond.
 */
#include "pages/devices/SelectProductHelper.h"

#include "core/AppConfig.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/i18n/AppLocalizations.h"
#include "device/SerialPortListController.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/effects/LightEffectBuilders.h"
#include "pages/devices/ProductShowPanel.h"
#include "support/CountingHomeState.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

// The identity the linkage row carries, and the one the callbacks receive when the whole group is
// chosen.
const QString kLinked = QStringLiteral("999999-linkName");

// Two products of one type differ here by their port alone. The port is part of the identity, so
// ports within one list have to be distinct.
std::shared_ptr<ProductModel> product(int typeId, const char* port) {
    auto model = createProductModel(typeId);
    model->pid = typeId;
    model->portName = QString::fromLatin1(port);
    model->productName = getProductName(typeId);
    return model;
}

// Gives each test its own context with the layout metrics, picture directory and English texts in
// place before a helper exists.
class SelectProductHelperTest : public ::testing::Test {
protected:
    SelectProductHelperTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        appConfig().setPaths(paths);
        // The linkage row's label is compared as English text, so the language is fixed here.
        AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
        registry();  // it takes the linkage flag it starts with as the last one seen
    }

    // A helper as the home page starts it.
    std::unique_ptr<SelectProductHelper> startHelper() {
        // The callbacks are set before the rows are built. They write into the fixture's vectors,
        // so a helper must not outlive the fixture; as a local of a test it goes first.
        auto made = std::make_unique<SelectProductHelper>(state(), env.context());
        made->init([this](const QString& identity) { clicked.push_back(identity); });
        made->registerHomePage(home, [this](const QString&, AreaChangeResult value) {
            notified.push_back(static_cast<int>(value));
        });
        made->initProductShowList(home);
        return made;
    }

    // Replaces the whole list: a product left out counts as unplugged. Rows are checked only after
    // a later initProductShowList or refreshProductShowList.
    void list(const ProductModelList& products) {
        serialPortListController(env.context()).onProductListChanged(products);
    }
    // Looks the identity up at each call, so the same index can name another product after a new
    // list. The index is not checked and must be below the number of products listed.
    QString id(std::size_t i) const {
        return serialPortListController(ThreadContext::current())
            .productModelList()[i]
            ->getIdentityID();
    }

    RunTimeSelectionState& state() { return runTimeSelectionState(env.context()); }
    ModeControllerRegistry& registry() { return modeControllerRegistry(env.context()); }
    ConfigReadWrite& config() { return configReadWrite(); }

    // Declared first, so it is built before the other members and destroyed after them.
    test::TestContext env;
    test::CountingHomeState home;
    // Both vectors get one entry per call. Comparing a whole vector therefore also checks how
    // often the callback ran.
    std::vector<QString> clicked;
    std::vector<int> notified;
};

// Walks one list through none, one, two and again one product. The linkage row exists only from
// two products on, and its index equals the number of products: 2 behind rows 0 and 1.
TEST_F(SelectProductHelperTest, RowsFollowTheListWithTheLinkageRowLastFromTwoProducts) {
    auto helper = startHelper();
    EXPECT_TRUE(helper->productShowList().empty());

    list({product(0, "ttyA")});
    helper->initProductShowList(home);
    ASSERT_EQ(helper->productShowList().size(), 1u);
    EXPECT_FALSE(helper->isCanLinkage());
    const ProductShowItem& only = helper->productShowList()[0];
    EXPECT_EQ(only.identity, id(0));
    EXPECT_EQ(only.typeId, 0);
    EXPECT_EQ(only.label, getProductName(0));
    EXPECT_EQ(only.picture, getProductPicture(0));
    EXPECT_EQ(helper->selectedIdentity(), "") << "nothing chosen: no row selected";

    list({product(0, "ttyA"), product(13, "ttyB")});
    // The choice is written straight into the shared state; the rebuild has to pick it up from
    // there without a tap.
    state().currentProductIdentityID = id(1);
    helper->initProductShowList(home);
    const auto& rows = helper->productShowList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(helper->isCanLinkage());
    EXPECT_EQ(rows[1].identity, id(1));
    EXPECT_EQ(rows[1].index, 1);
    EXPECT_EQ(rows[2].identity, kLinked);
    // The linkage row stands for no single product, so it has -1 where the others have a type, and
    // type 0 stays usable for a real product.
    EXPECT_EQ(rows[2].typeId, -1);
    EXPECT_EQ(rows[2].index, 2);
    EXPECT_EQ(rows[2].label, "Linkage Products");
    EXPECT_EQ(rows[2].picture.path, "assets/images/link_icon.png");
    EXPECT_EQ(helper->selectedIdentity(), id(1));
    EXPECT_EQ(helper->lookOf(rows[1]), ProductRowLook::selected);
    EXPECT_EQ(helper->lookOf(rows[0]), ProductRowLook::plain);

    // The current product is still the second one. The linkage flag has to win over it when the
    // selected row is worked out.
    state().isLinkage = true;
    helper->initProductShowList(home);
    EXPECT_EQ(helper->selectedIdentity(), kLinked) << "linkage on: the linkage row is selected";

    list({product(13, "ttyB")});
    state().isLinkage = false;
    helper->initProductShowList(home);
    EXPECT_EQ(helper->productShowList().size(), 1u) << "one product left: the linkage row goes";
    EXPECT_FALSE(helper->isCanLinkage());
}

// Two managers of one type: the second row carries its number, while its
// identity and the product's own name stay as they are.
TEST_F(SelectProductHelperTest, ProductsOfOneTypeAreNumberedInTheirRowsOnly) {
    auto helper = startHelper();
    list({product(10, "ttyA"), product(0, "ttyB"), product(10, "ttyC")});
    helper->initProductShowList(home);
    const auto& rows = helper->productShowList();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, QStringLiteral("USB-BLE"));
    EXPECT_EQ(rows[1].label, getProductName(0));
    EXPECT_EQ(rows[2].label, QStringLiteral("USB-BLE (2)"));
    EXPECT_EQ(rows[2].identity, id(2));
    EXPECT_TRUE(id(2).endsWith(QStringLiteral("-USB-BLE"))) << id(2).toStdString();
    EXPECT_EQ(serialPortListController(env.context()).productModelList()[2]->productName,
              QStringLiteral("USB-BLE"));

    // The second one plugged again, then the first: each keeps its label.
    list({product(10, "ttyA"), product(0, "ttyB")});
    // The port that came back is the one numbered (2), and it has to get that number again.
    list({product(10, "ttyA"), product(0, "ttyB"), product(10, "ttyC")});
    // Now the unnumbered one leaves and returns at the end, so the order becomes ttyB, ttyC, ttyA.
    // Numbering by position would give ttyC the plain name and ttyA the (2); the labels have to
    // stay with the ports instead.
    list({product(0, "ttyB"), product(10, "ttyC")});
    list({product(0, "ttyB"), product(10, "ttyC"), product(10, "ttyA")});
    helper->initProductShowList(home);
    const auto& again = helper->productShowList();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[1].label, QStringLiteral("USB-BLE (2)"));
    EXPECT_EQ(again[1].identity, id(1));
    EXPECT_TRUE(id(1).contains(QStringLiteral("ttyC"))) << id(1).toStdString();
    EXPECT_EQ(again[2].label, QStringLiteral("USB-BLE"));
    EXPECT_TRUE(id(2).contains(QStringLiteral("ttyA"))) << id(2).toStdString();
}

// Each case gives the tap an index that may no longer fit the list. With two products, index 2 is
// the linkage row; with one product, index 1 would be a linkage row that no longer exists, so
// nothing may happen.
TEST_F(SelectProductHelperTest, ATapDecidesOnTheListAsItIsAtTheTap) {
    constexpr int kNothing = -2;  // the tap does nothing
    constexpr int kGroup = -1;    // the callback gets the linked group
    // One tap: the first fields set up the situation, the later ones say what must hold
    // afterwards. The After fields are not read when clicked is kNothing, since that branch
    // compares with the state before the tap.
    struct Case {
        const char* name;
        int products;  // listed at the tap
        bool linkedBefore;
        int index;
        bool isMustLinkage;
        int clicked;  // the product index the callback gets, kGroup or kNothing
        bool linkedAfter;
        int currentAfter;      // the product index that is current afterwards
        bool registryLinkage;  // what the mode controllers last saw
    };
    // The last two cases use isMustLinkage with index 0: one product alone is selected as itself,
    // while three products become the group although the index names the first.
    const Case cases[] = {
        {"a product", 2, false, 1, false, 1, false, 1, false},
        {"the linkage row keeps the current product", 2, false, 2, false, kGroup, true, 0, true},
        {"a product while linked leaves linkage", 2, true, 0, false, 0, false, 0, false},
        {"the linkage row again", 2, true, 2, false, kGroup, true, 0, true},
        {"nothing listed", 0, false, 0, false, kNothing, false, 0, false},
        {"a stale linkage row over one product", 1, false, 1, false, kNothing, false, 0, false},
        {"a stale product row past the end", 1, false, 3, false, kNothing, false, 0, false},
        {"start-up with one product", 1, false, 0, true, 0, false, 0, false},
        {"start-up links three products", 3, false, 0, true, kGroup, true, 0, true},
    };
    const char* ports[] = {"tty0", "tty1", "tty2"};
    const int types[] = {0, 13, 22};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context per case keeps the linkage and the choice of one case out of the next.
        test::TestContext caseEnv;
        test::CountingHomeState caseHome;
        // Created before any linkage, because the registry takes the flag it starts with as the
        // last one seen. Created later in a linked case, it would see no change in
        // onLinkageChanged.
        modeControllerRegistry(caseEnv.context());
        ProductModelList products;
        for (int i = 0; i < c.products; ++i) {
            products.push_back(product(types[i], ports[i]));
        }
        serialPortListController(caseEnv.context()).onProductListChanged(products);
        auto identity = [&](int i) {
            return serialPortListController(caseEnv.context())
                .productModelList()[static_cast<std::size_t>(i)]
                ->getIdentityID();
        };
        // Product 0 was chosen before; linkage as the case says.
        if (c.products > 0) {
            // Only with a product listed, as the lookup in identity is unchecked and would run
            // past an empty list.
            runTimeSelectionState(caseEnv.context()).currentProductIdentityID = identity(0);
        }
        if (c.linkedBefore) {
            // Linkage is entered here without the helper, so the mode controllers have to be told
            // separately, as the next call does.
            runTimeProductVariable(caseEnv.context())
                .enterLinkage(
                    runTimeProductVariable(caseEnv.context()).sharedAllProductModelList());
            modeControllerRegistry(caseEnv.context()).onLinkageChanged();
        }
        const QString before = runTimeSelectionState(caseEnv.context()).currentProductIdentityID;

        SelectProductHelper helper(runTimeSelectionState(caseEnv.context()), caseEnv.context());
        std::vector<QString> calls;
        // This callback and the one passed to the click below fill the same vector. The size check
        // of 1 therefore fails if both of them run for one tap.
        helper.init([&](const QString& chosen) { calls.push_back(chosen); });
        helper.registerHomePage(caseHome, {});
        helper.initProductShowList(caseHome);
        helper.onClickProductItem(c.index, c.isMustLinkage,
                                  [&](const QString& chosen) { calls.push_back(chosen); });

        // A tap that does nothing must leave both the linkage flag and the current product alone,
        // not just stay silent.
        if (c.clicked == kNothing) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(runTimeSelectionState(caseEnv.context()).isLinkage, c.linkedBefore);
            EXPECT_EQ(runTimeSelectionState(caseEnv.context()).currentProductIdentityID, before);
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.clicked == kGroup ? kLinked : identity(c.clicked));
        EXPECT_EQ(runTimeSelectionState(caseEnv.context()).isLinkage, c.linkedAfter);
        EXPECT_EQ(runTimeSelectionState(caseEnv.context()).currentProductIdentityID,
                  identity(c.currentAfter));
        EXPECT_EQ(modeControllerRegistry(caseEnv.context()).lastLinkage, c.registryLinkage);
        if (c.linkedAfter) {
            const LinkageProductModel* group =
                runTimeProductVariable(caseEnv.context()).linkageProductModel();
            ASSERT_NE(group, nullptr);
            // Compares the pointers, not the contents: a copy holding equal products would fail.
            EXPECT_EQ(group->productModelList.get(),
                      runTimeProductVariable(caseEnv.context()).sharedAllProductModelList().get())
                << "the group is every connected product";
        }
    }
}

TEST_F(SelectProductHelperTest, TappingARowRunsInARebuildOfTheHomePage) {
    list({product(0, "ttyA"), product(13, "ttyB")});
    auto helper = startHelper();
    // Taken after the helper has started, so that rebuilds during the start do not count as the
    // tap's.
    const int before = home.rebuilds;
    helper->onRowTapped(1);
    EXPECT_EQ(clicked, std::vector<QString>{id(1)});
    EXPECT_EQ(state().currentProductIdentityID, id(1));
    EXPECT_GT(home.rebuilds, before);
}

// Moving from row 0 to row 1 can deliver the entry of 1 before the exit of 0. An exit may clear
// the hover only if its own row still holds it.
TEST_F(SelectProductHelperTest, LeavingARowKeepsTheHoverOfARowEnteredSince) {
    list({product(0, "ttyA"), product(13, "ttyB")});
    auto helper = startHelper();
    EXPECT_EQ(helper->hoverIndex(), -1);
    helper->onRowEntered(0);
    EXPECT_EQ(helper->hoverIndex(), 0);
    helper->onRowEntered(1);
    helper->onRowLeft(0);  // the exit of the old row comes after the entry of the new one
    EXPECT_EQ(helper->hoverIndex(), 1);
    helper->onRowLeft(1);
    // No row is hovered at -10, just as at the initial -1, so code must not test for one of the
    // two values alone.
    EXPECT_EQ(helper->hoverIndex(), -10);

    helper->onRowEntered(0);
    // The hover is kept by index and has to survive a rebuild of the rows.
    helper->initProductShowList(home);
    const auto& rows = helper->productShowList();
    EXPECT_EQ(helper->lookOf(rows[0]), ProductRowLook::hovered);
    EXPECT_EQ(helper->lookOf(rows[1]), ProductRowLook::plain);
    state().currentProductIdentityID = id(0);
    helper->initProductShowList(home);
    EXPECT_EQ(helper->lookOf(rows[0]), ProductRowLook::selected) << "selected wins over hovered";
}

// Turns the start light preference on before a helper is started. The base constructor has run by
// then, so the context is already there.
class StartUpSelectionTest : public SelectProductHelperTest {
protected:
    StartUpSelectionTest() { config().setIsStartAppLight(true); }
};

// Steps to 4999 ms and then one more, which pins the moment of the selection exactly. The stored
// index starts at 5 so that the change to 0 is visible.
TEST_F(StartUpSelectionTest, OneWiredProductIsSelectedAt5000MsWithTheSyncTabWhenAsked) {
    config().setIsStartAppSync(true);
    config().setModelIndex(5);
    list({product(0, "ttyA")});
    auto helper = startHelper();
    EXPECT_FALSE(helper->canAutoOpen()) << "armed";

    env.scheduler().advance(4999);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(config().getModelIndex(), 5);
    env.scheduler().advance(1);
    EXPECT_EQ(clicked, std::vector<QString>{id(0)});
    EXPECT_EQ(state().currentProductIdentityID, id(0));
    EXPECT_FALSE(state().isLinkage);
    EXPECT_EQ(config().getModelIndex(), 0) << "the SYNC tab";
    EXPECT_FALSE(state().isStartLightPending);

    SCOPED_TRACE("once per process: a later home page does not try again");
    // An existing choice would by itself hold back the automatic selection. It is removed so that
    // only the cleared pending flag can be the reason why nothing happens.
    state().currentProductIdentityID = QStringLiteral("---");
    clicked.clear();
    auto later = startHelper();
    // True here, where this helper has no selection under way; it was false while the first one
    // was armed.
    EXPECT_TRUE(later->canAutoOpen());
    env.scheduler().advance(10000);
    EXPECT_TRUE(clicked.empty());
}

// The linkage made by itself at start is the mode controllers' too: the
// products' own effects give way to the group's, and a later choice of one
// product ends the group's effects and brings the products' own back.
TEST_F(StartUpSelectionTest, ThreeProductsAreLinkedAsATapOnTheLinkageRowLinksThem) {
    list({product(0, "ttyA"), product(13, "ttyB"), product(22, "ttyC")});
    // Builds a scene effect with two colours for the given identity and starts it, so isAction
    // later shows whether something ended it.
    const auto sceneOf = [this](const QString& identity) {
        SceneModel model;
        model.colors = test::numberedColors(2, 1);
        auto effect = buildSceneLightEffect(env.context(), identity, nullptr, model, nullptr);
        EXPECT_EQ(effect->start(), 0);
        return effect;
    };
    ProductModel& other = *serialPortListController(env.context()).productModelList()[2];
    // The mode key and the effect go together: the key names the mode, and sceneEffect holds what
    // runs in it.
    other.modeAttribute.modeKey = ModeKey::scene;
    const auto ownScene = sceneOf(id(2));
    other.modeAttribute.sceneEffect = ownScene;
    auto helper = startHelper();
    env.scheduler().advance(5000);
    EXPECT_EQ(clicked, std::vector<QString>{kLinked});
    EXPECT_TRUE(state().isLinkage);
    EXPECT_TRUE(registry().lastLinkage);
    EXPECT_FALSE(ownScene->isAction) << "the group took the lamps";
    EXPECT_EQ(config().getModelIndex(), 0) << "without isStartAppSyncKey the index is not stored";

    // Read only after the automatic linkage.
    LinkageProductModel* group = runTimeProductVariable(env.context()).linkageProductModel();
    ASSERT_NE(group, nullptr);
    group->modeAttribute.modeKey = ModeKey::scene;
    const auto groupScene = sceneOf(QString(kLinkageIdentityId));
    group->modeAttribute.sceneEffect = groupScene;
    // Row 1 is tapped while the scene belongs to product 2, so products that were not chosen also
    // have to get their own effect back.
    helper->onRowTapped(1);
    EXPECT_FALSE(state().isLinkage);
    EXPECT_FALSE(registry().lastLinkage);
    EXPECT_FALSE(groupScene->isAction) << "the group's scene ends";
    EXPECT_TRUE(ownScene->isAction) << "the other product's scene is back";
}

// With only a type 10 manager listed the selection comes at 5000 + 2000 = 7000 ms, so 6999 must
// still show nothing.
TEST_F(StartUpSelectionTest, OnlyWirelessManagersWaitTwoSecondsMore) {
    list({product(10, "ttyM")});
    auto helper = startHelper();
    env.scheduler().advance(6999);
    EXPECT_TRUE(clicked.empty());
    env.scheduler().advance(1);
    EXPECT_EQ(clicked, std::vector<QString>{id(0)});

    SCOPED_TRACE("a wired product beside the manager: at 5000 ms");
    // The fixture's start-up selection is used up by now, so the mixed list gets a context, state
    // and home page of its own.
    test::TestContext other;
    test::CountingHomeState otherHome;
    configReadWrite().setIsStartAppLight(true);
    serialPortListController(other.context())
        .onProductListChanged({product(10, "ttyM"), product(0, "ttyA")});
    std::vector<QString> calls;
    SelectProductHelper mixed(runTimeSelectionState(other.context()), other.context());
    mixed.init([&](const QString& chosen) { calls.push_back(chosen); });
    // No rows are built here: the automatic selection works from the product list alone. Two
    // products are listed, so it links them.
    mixed.registerHomePage(otherHome, {});
    other.scheduler().advance(5000);
    EXPECT_EQ(calls, std::vector<QString>{kLinked});
}

// The attempt at 5000 ms finds an empty list and is spent for this helper. The pending flag stays
// set, which is what lets the next helper try, 5000 ms after its own start.
TEST_F(StartUpSelectionTest, NothingListedAt5000MsIsNotTriedAgainByTheSameHelper) {
    auto helper = startHelper();
    env.scheduler().advance(5000);
    list({product(0, "ttyA")});
    env.scheduler().advance(20000);
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(state().isStartLightPending);

    SCOPED_TRACE("a new home page state tries again");
    auto next = startHelper();
    env.scheduler().advance(5000);
    EXPECT_EQ(clicked, std::vector<QString>{id(0)});
}

// Without the tap at 3000 ms these two products would be linked at 5000 ms, adding a second entry
// to the clicks. The skipped attempt leaves the pending flag set.
TEST_F(StartUpSelectionTest, AUsersChoiceBefore5000MsIsKept) {
    list({product(0, "ttyA"), product(13, "ttyB")});
    auto helper = startHelper();
    env.scheduler().advance(3000);
    helper->onRowTapped(1);
    env.scheduler().advance(2000);
    EXPECT_EQ(clicked, std::vector<QString>{id(1)}) << "only the user's tap";
    EXPECT_FALSE(state().isLinkage);
    EXPECT_TRUE(state().isStartLightPending);
}

TEST_F(StartUpSelectionTest, OffWithoutTheStartLightPreference) {
    // Undoes what the fixture's constructor set, and has to come before the helper starts.
    config().setIsStartAppLight(false);
    list({product(0, "ttyA")});
    auto helper = startHelper();
    EXPECT_TRUE(helper->canAutoOpen());
    env.scheduler().advance(10000);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(helper->autoOpenLamp());
}

// The list reaches the home page through the helper. After dispose the count stays at one entry,
// although the list changes again.
TEST_F(SelectProductHelperTest, TheHomePageHearsTheProductListUntilDisposed) {
    auto helper = startHelper();
    list({product(0, "ttyA")});
    EXPECT_EQ(notified, std::vector<int>{0});
    helper->dispose();
    list({product(13, "ttyB")});
    EXPECT_EQ(notified, std::vector<int>{0});

    SCOPED_TRACE("a helper that is gone is no longer called");
    auto second = startHelper();
    // Destroyed without dispose, so the destructor itself has to end the subscription; otherwise
    // the next list would call into a dead helper.
    second.reset();
    list({product(0, "ttyA")});
    EXPECT_EQ(notified, std::vector<int>{0});
}

TEST_F(SelectProductHelperTest, ThePanelShowsTheRowsAndForwardsClicks) {
    list({product(0, "ttyA"), product(13, "ttyB")});
    auto helper = startHelper();
    // Declared after the helper and therefore destroyed before it, so the widgets go while the
    // helper still exists.
    QWidget column;
    ProductShowPanel* panel = helper->buildProductShowNavigationBar(&column);
    EXPECT_EQ(helper->buildProductShowNavigationBar(&column), panel) << "one panel per helper";
    panel->updatePanel();
    column.resize(panel->sizeHint());
    column.show();
    // A copy of the row pointers, kept to tell later whether updatePanel reused the widgets or
    // made new ones.
    auto rows = panel->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->objectName(), id(0));
    EXPECT_EQ(rows[2]->objectName(), kLinked);
    EXPECT_EQ(rows[0]->size(), QSize(qRound(scaleWidth(325)), qRound(scaleHeight(75))));

    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<QString>{kLinked});
    EXPECT_TRUE(state().isLinkage);
    helper->initProductShowList(home);
    panel->updatePanel();
    EXPECT_EQ(panel->rows()[2], rows[2]) << "the same products: rows updated in place";
    EXPECT_EQ(rows[2]->look(), ProductRowLook::selected);

    list({product(0, "ttyA")});
    // Unlike initProductShowList above, this needs no updatePanel afterwards: the panel already
    // shows the single row.
    helper->refreshProductShowList(home);
    // Fetched again, since the pointers copied earlier may belong to rows that went with the
    // second product.
    rows = panel->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(panel->listView()->shownCount(), 1);
}

}  // namespace
}  // namespace kelto
