/*
 * Checks the tab that shows one page per special product: which page a product type gets, when the
 * tab opens it, and what stays after the tab is left. A show lists the special products at once
 * and opens a page 500 ms later, the remembered product's if it is still there. Closing the tab
 * drops the pages but keeps the remembered identity, which lives in the run-time variables and not
 * in the page. The tests compare the name the navigation holds with the widget really on top,
 * because the two can differ.
 */
#include "pages/devices/SpecialProductHomePage.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/SpecialProductPageNavigation.h"
#include "support/AreaPageBench.h"
#include "ui/base/RouteStack.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using State = SpecialProductHomePageState;

// Only the type is set. That is enough for the navigation, which picks the page by type; identity
// and name keep their defaults.
SpecialViewModel modelOfType(int typeId) {
    SpecialViewModel model;
    model.productType = typeId;
    return model;
}

// Several types can share one page: 12 and 23 have the same kind, while 29 has a kind of its own
// that still leads to the same key. Ordinary types such as 0 and 1 give the empty kind with an
// empty key.
TEST(SpecialProductRoutesTest, PagesAreChosenByTypeId) {
    struct Case {
        int typeId;
        SpecialPageKind kind;
        const char* key;
    };
    const Case cases[] = {
        {10, SpecialPageKind::subDeviceArea, "SubDeviceAreaPage"},
        {9, SpecialPageKind::nolvaVantu, "NolvaVantuPage"},
        {12, SpecialPageKind::nolvaVantu2, "NolvaVantu2Page"},
        {23, SpecialPageKind::nolvaVantu2, "NolvaVantu2Page"},
        {18, SpecialPageKind::nolvaVantu3, "NolvaVantu3_27_Page"},
        {21, SpecialPageKind::nolvaVantu5, "NolvaVantu5Page"},
        {24, SpecialPageKind::nolvaVantu5, "NolvaVantu5Page"},
        {20, SpecialPageKind::nolvaVantu4, "NolvaVantu4_24_Page"},
        {29, SpecialPageKind::nolvaTesk2Usb, "NolvaVantu2Page"},
        {28, SpecialPageKind::plim310, "Plim310Page"},
        {1, SpecialPageKind::empty, ""},
        {0, SpecialPageKind::empty, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(specialPageKindOf(c.typeId), c.kind) << c.typeId;
        EXPECT_EQ(specialPageKey(c.kind), QString::fromLatin1(c.key)) << c.typeId;
        // Every type with a page is a special type, and only those.
        EXPECT_EQ(isSpecialPageType(c.typeId), c.kind != SpecialPageKind::empty) << c.typeId;
    }
}

// Builds the tab as a child of the bench's window, with navigation and state reached through the
// page.
class SpecialProductHomePageTest : public ::testing::Test {
protected:
    SpecialProductHomePageTest() {
        page = BasePage::create<SpecialProductHomePage>(&bench.window);
        page->setGeometry(bench.window.rect());
        bench.window.show();  // the bar's layout places its items
    }
    // Runs before the bench member is destroyed, so the page is gone before its parent window.
    // Deleting a child takes it off its parent, so the window does not delete it again.
    ~SpecialProductHomePageTest() override { delete page; }

    SpecialProductPageNavigation& navigation() const { return *page->navigation(); }
    // The key of the widget on top, or an empty string when there is none. It is not the page
    // name, which goToPage takes from its caller.
    QString shownPageKey() const {
        QWidget* shown = navigation().navigator()->currentPage();
        return shown != nullptr ? shown->objectName() : QString();
    }
    // Returns a reference into the run-time variables, so a test can also assign a remembered
    // product through it.
    QString& remembered() const {
        return runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID;
    }

    test::AreaPageBench bench;
    SpecialProductHomePage* page = nullptr;
};

// Three products are linked, but type 1 has no special page, so two view models remain. The
// manager comes first in the list and is opened although the bar was the current product.
TEST_F(SpecialProductHomePageTest, LinkedProductsOpenTheFirstSpecialPageHalfASecondAfterTheShow) {
    const auto dongle = bench.addManager({});
    const auto bar = bench.addProduct(9);
    bench.addProduct(1);
    bench.select(bar);
    bench.enterLinkage();
    ASSERT_EQ(remembered(), QString(kNoProductIdentityId));

    page->onPageShow();
    const auto& models = page->state().specialViewModelList();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].productType, 10);
    EXPECT_EQ(models[0].productIdentityID, dongle->getIdentityID());
    EXPECT_EQ(models[1].productType, 9);
    EXPECT_EQ(models[1].productName, getProductName(9));
    // While linked, the show marks the group's mode and not that of a single product.
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current())
                  .linkageProductModel()
                  ->modeAttribute.modeKey,
              ModeKey::specialDeviceScene);

    bench.advance(499);
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));
    EXPECT_EQ(shownPageKey(), QStringLiteral("EmptyPage"));
    bench.advance(1);
    EXPECT_EQ(navigation().currentPageName(), getProductName(10));
    EXPECT_EQ(shownPageKey(), QStringLiteral("SubDeviceAreaPage"));
    EXPECT_EQ(remembered(), dongle->getIdentityID());
    EXPECT_EQ(page->state().selectedIdentityID(), dongle->getIdentityID());

    // Two products: their items stand at the left; a tap on the bar's opens its page.
    bench.env.scheduler().runDue();
    QCoreApplication::processEvents();
    ASSERT_EQ(page->barItems().size(), 2u);
    EXPECT_TRUE(page->barItems()[1]->isVisibleTo(page));
    EXPECT_EQ(page->barItems()[0]->fill(), devices::style::kAccent);
    EXPECT_EQ(page->barItems()[1]->fill(), devices::style::kPanel);
    // A tap switches at once, without the half second that the show waits.
    QTest::mouseClick(page->barItems()[1], Qt::LeftButton);
    EXPECT_EQ(navigation().currentPageName(), getProductName(9));
    EXPECT_EQ(remembered(), bar->getIdentityID());
    EXPECT_EQ(page->barItems()[1]->fill(), devices::style::kAccent);
}

TEST_F(SpecialProductHomePageTest, LeavingTheTabResetsItAndTheNextShowOpensTheRememberedPage) {
    const auto first = bench.addManager({});
    const auto second = bench.addManager({});
    bench.select(first);
    bench.enterLinkage();
    page->onPageShow();
    bench.advance(500);
    QWidget* firstPage = navigation().navigator()->currentPage();

    // Two products of one type: each reaches its own page.
    const SpecialViewModel secondModel = page->state().specialViewModelList()[1];
    // The second argument is force. Without it a selection still changes to another product's
    // page, even one of the same type.
    page->state().selectSpecialViewModel(secondModel, false);
    QWidget* secondPage = navigation().navigator()->currentPage();
    EXPECT_NE(secondPage, firstPage);
    EXPECT_EQ(remembered(), second->getIdentityID());
    // Choosing the shown product again without force keeps its page.
    page->state().selectSpecialViewModel(secondModel, false);
    EXPECT_EQ(navigation().navigator()->currentPage(), secondPage);
    // Their bar tells them apart; the view models keep the type's name.
    bench.env.scheduler().runDue();
    QCoreApplication::processEvents();
    ASSERT_EQ(page->barItems().size(), 2u);
    EXPECT_EQ(page->barItems()[0]->shownName(), getProductName(10));
    EXPECT_EQ(page->barItems()[1]->shownName(), getProductName(10) + QStringLiteral(" (2)"));
    EXPECT_EQ(secondModel.productName, getProductName(10));

    page->onPageClose();
    // The one route left is the empty page at the bottom of the stack.
    EXPECT_EQ(navigation().navigator()->routeCount(), 1);
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));

    page->onPageShow();
    bench.advance(499);
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));
    bench.advance(1);
    EXPECT_EQ(shownPageKey(), QStringLiteral("SubDeviceAreaPage"));
    // The second product was the last one chosen before the close, so it is opened here instead of
    // the first in the list.
    EXPECT_EQ(page->state().selectedIdentityID(), second->getIdentityID());

    // A forced selection pushes the page anew even when it is shown.
    QWidget* shown = navigation().navigator()->currentPage();
    // The view model is a copy taken before the tab was closed, so it stays valid although the
    // second show may have rebuilt the list.
    page->state().selectSpecialViewModel(secondModel, true);
    EXPECT_NE(navigation().navigator()->currentPage(), shown);
}

// Leaving the tab before its selection is due opens no page in the hidden
// tab, where it would take over the product's lights.
TEST_F(SpecialProductHomePageTest, LeavingTheTabWithinHalfASecondOpensNothingThere) {
    const auto bar = bench.addProduct(12);
    bench.select(bar);
    page->onPageShow();
    bench.advance(499);
    page->onPageClose();
    // Well past the 500 ms, so a selection still pending after the close would show up here.
    bench.advance(5000);
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));
    EXPECT_EQ(shownPageKey(), QStringLiteral("EmptyPage"));
    EXPECT_TRUE(page->state().selectedIdentityID().isEmpty());

    // The next show still opens the bar's page, once, half a second later.
    page->onPageShow();
    bench.advance(499);
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));
    bench.advance(1);
    EXPECT_EQ(shownPageKey(), QStringLiteral("NolvaVantu2Page"));
    QWidget* opened = navigation().navigator()->currentPage();
    // Waits on to see that the cancelled selection of the first show does not come late and
    // replace the page.
    bench.advance(5000);
    EXPECT_EQ(navigation().navigator()->currentPage(), opened);
}

TEST_F(SpecialProductHomePageTest, NoSpecialProductOpensNoPageAndAForgottenOneGivesTheFirst) {
    const auto wired = bench.addProduct(1);
    bench.select(wired);
    page->onPageShow();
    bench.advance(500);
    EXPECT_TRUE(page->state().specialViewModelList().empty());
    EXPECT_EQ(navigation().currentPageName(), QStringLiteral("EmptyPage"));
    // The mode changes even though there is no page to open for this product.
    EXPECT_EQ(wired->modeAttribute.modeKey, ModeKey::specialDeviceScene);

    // The remembered product is gone: the current one's page opens.
    const auto bar = bench.addProduct(12);
    bench.select(bar);
    // Written before the tab is shown again, since that show reads it. The identity matches no
    // listed product, so the selection has to fall back, and the fallback is then remembered in
    // its place.
    remembered() = QStringLiteral("1-ttyGone-Product");
    page->onPageClose();
    page->onPageShow();
    bench.advance(500);
    EXPECT_EQ(navigation().currentPageName(), getProductName(12));
    EXPECT_EQ(remembered(), bar->getIdentityID());
    // The item is still created for a single product; it is only hidden.
    EXPECT_FALSE(page->barItems().front()->isVisibleTo(page)) << "one product needs no bar";
}

TEST_F(SpecialProductHomePageTest, AnUnknownTypeGetsTheEmptyPageWhateverTheName) {
    page->onPageShow();
    // Name and type disagree on purpose: the name belongs to type 10, the model says 1. The type
    // decides the page, while the name is stored as given.
    navigation().goToPage(getProductName(10), modelOfType(1), false);
    EXPECT_EQ(shownPageKey(), QStringLiteral("EmptyPage"));
    EXPECT_EQ(navigation().currentPageName(), getProductName(10));
    // The opposite case: an unknown name does not keep type 10 from its page.
    navigation().goToPage(QStringLiteral("renamed"), modelOfType(10), false);
    EXPECT_EQ(shownPageKey(), QStringLiteral("SubDeviceAreaPage"));
}

}  // namespace
}  // namespace kelto
