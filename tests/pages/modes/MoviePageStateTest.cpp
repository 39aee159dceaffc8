/*
 * Drives the movie page's state and compares what a choice leaves behind in its highlighted index,
 * the product's movie record and the stored "movieScreenIndex". The fixture adds a bar and a lamp
 * and selects the bar before the page starts, because starting the page is already a first show
 * that seeds the current product. The tests share the product objects with the bench, so they read
 * what the page wrote without fetching them again. Closing, selecting another product and showing
 * again, in that order, is how a test moves from one product to the next.
 */
#include "core/config/ConfigReadWrite.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/modes/MoviePageState.h"
#include "support/ScreenPageBench.h"
#include "support/StartedPageState.h"
#include "support/StoredConfig.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using Layout = ScreenCaptureColorModeEmun;

class MoviePageStateTest : public ::testing::Test {
protected:
    MoviePageStateTest() {
        bar = bench.addProduct(0);
        lamp = bench.addProduct(29);
        bench.select(bar);
    }

    static const MovieModeAttribute& movieOf(const std::shared_ptr<ProductModel>& product) {
        return product->modeAttribute.movieAttribute;
    }
    // Reads the saved configuration instead of asking the page, so a choice that only reached
    // memory fails here. An empty result means no number was found, which keeps a missing key
    // apart from a stored 0, the 16:9 button.
    std::optional<int> storedIndex() const {
        const Json stored = test::storedConfig(bench.env);
        const auto index = json::intValue(stored, "movieScreenIndex");
        return index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
    }

    test::ScreenPageBench bench;
    std::shared_ptr<ProductModel> bar;
    std::shared_ptr<ProductModel> lamp;
};

TEST_F(MoviePageStateTest, FirstShowSeedsTheProductWithTheStoredChoice) {
    test::StartedPageState<MoviePageState> page;
    EXPECT_EQ(page.state.selectedScreenIndex(), 1) << "no stored choice: 21:9";
    EXPECT_TRUE(page.state.isSelected(1));
    // A product starts with useConfigDefaults true, and the show that seeds it turns the flag off.
    // The lamp's flag below is therefore proof that it was never touched.
    EXPECT_FALSE(movieOf(bar).useConfigDefaults);
    EXPECT_EQ(movieOf(bar).movieScreenIndex, 1);
    EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::movie_21_9);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::movie);
    EXPECT_EQ(storedIndex(), 1);
    EXPECT_TRUE(movieOf(lamp).useConfigDefaults) << "only the current product is met";
    EXPECT_EQ(lamp->modeAttribute.modeKey, ModeKey::null);
}

TEST_F(MoviePageStateTest, ATapMovesTheHighlightAndTheLayout) {
    test::StartedPageState<MoviePageState> page;
    struct Case {
        int index;
        Layout layout;
    };
    // The page opens on 1, so the taps go 1 to 2, 2 to 0 and 0 to 1: each one is a real change,
    // and a tap that did nothing could not pass.
    for (const Case& c :
         {Case{2, Layout::movie_4_3}, Case{0, Layout::movie_16_9}, Case{1, Layout::movie_21_9}}) {
        SCOPED_TRACE(c.index);
        page.state.tapScreen(c.index);
        EXPECT_EQ(page.state.selectedScreenIndex(), c.index);
        EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, c.layout);
        EXPECT_EQ(movieOf(bar).movieScreenIndex, c.index);
        EXPECT_EQ(storedIndex(), c.index);
    }
    EXPECT_EQ(bar->modeAttribute.syncAttribute.screenCaptureColorModeEmun, Layout::multiGrid)
        << "only the MOVIE record changes";
}

TEST_F(MoviePageStateTest, AnIndexOutsideTheButtonsChangesNothing) {
    test::StartedPageState<MoviePageState> page;
    // Leaves the default 1 behind first, so an index that fell back to the default would be
    // noticed as well as one that was stored.
    page.state.tapScreen(2);
    for (int index : {-1, 3, 7}) {
        SCOPED_TRACE(index);
        page.state.selectScreen(index);
        EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::movie_4_3);
        EXPECT_EQ(movieOf(bar).movieScreenIndex, 2);
        EXPECT_EQ(storedIndex(), 2);
    }
}

TEST_F(MoviePageStateTest, AStoredIndexOutsideTheButtonsHighlightsNoneAndSetsNoLayout) {
    // Has to be set before the page starts, since the first show reads it.
    configReadWrite().setMovieScreenIndex(5);
    test::StartedPageState<MoviePageState> page;
    for (int i = 0; i < MoviePageState::kScreenCount; ++i) {
        EXPECT_FALSE(page.state.isSelected(i)) << i;
    }
    // multiGrid is what the layout field holds before any seeding, so index 5 was mapped to no
    // layout at all.
    EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::multiGrid);
    EXPECT_EQ(storedIndex(), 5) << "kept until a button is tapped";
    page.state.tapScreen(0);
    EXPECT_EQ(storedIndex(), 0);
    EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::movie_16_9);
}

TEST_F(MoviePageStateTest, ANewProductTakesTheLastChoiceAndASeededOneKeepsItsOwn) {
    test::StartedPageState<MoviePageState> page;
    page.state.tapScreen(2);
    // Closing comes before the switch, so it acts while the bar is still the current product.
    page.state.onPageClose();

    bench.select(lamp);
    page.state.onPageShow();
    EXPECT_EQ(page.state.selectedScreenIndex(), 2) << "the last choice on any product";
    EXPECT_EQ(movieOf(lamp).screenCaptureColorModeEmun, Layout::movie_4_3);
    page.state.tapScreen(0);
    page.state.onPageClose();

    bench.select(bar);
    page.state.onPageShow();
    EXPECT_EQ(page.state.selectedScreenIndex(), 2) << "the bar keeps its own";
    EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::movie_4_3);
    // The preference went from 2 to 0 with the lamp's tap. Showing the bar, which was seeded with
    // 2, writes 2 again although nobody tapped.
    EXPECT_EQ(storedIndex(), 2) << "every show writes the shown choice";
}

TEST_F(MoviePageStateTest, LinkedGroupHoldsTheChoiceAndEveryMemberTakesTheModeKey) {
    // Linkage is entered before the page starts, so that the first show already meets the group
    // and not the bar alone.
    bench.enterLinkage();
    test::StartedPageState<MoviePageState> page;
    page.state.tapScreen(2);
    const ModeAttribute& group =
        runTimeProductVariable(ThreadContext::current()).linkageProductModel()->modeAttribute;
    EXPECT_EQ(group.movieAttribute.screenCaptureColorModeEmun, Layout::movie_4_3);
    EXPECT_EQ(group.movieAttribute.movieScreenIndex, 2);
    EXPECT_EQ(group.modeKey, ModeKey::movie);
    for (const auto& member : {bar, lamp}) {
        EXPECT_EQ(member->modeAttribute.modeKey, ModeKey::movie);
        // The members' own movie records stay unseeded: only the mode key is passed on to them,
        // while index and layout live in the group's record.
        EXPECT_EQ(movieOf(member).screenCaptureColorModeEmun, Layout::multiGrid);
        EXPECT_TRUE(movieOf(member).useConfigDefaults);
    }
}

TEST_F(MoviePageStateTest, LeavingStopsTheScreenModes) {
    test::StartedPageState<MoviePageState> page;
    page.state.onPageClose();
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null);
    EXPECT_EQ(movieOf(bar).screenCaptureColorModeEmun, Layout::movie_21_9)
        << "the layout stays for the next show";
}

TEST_F(MoviePageStateTest, WithoutAProductOnlyTheHighlightAndThePreferenceChange) {
    // Replaced before the page starts, so even the first show finds no product to seed. The bar
    // still exists on the bench, and its untouched record is checked at the end.
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        QString(kNoProductIdentityId);
    test::StartedPageState<MoviePageState> page;
    page.state.tapScreen(0);
    EXPECT_EQ(page.state.selectedScreenIndex(), 0);
    EXPECT_EQ(storedIndex(), 0);
    EXPECT_TRUE(movieOf(bar).useConfigDefaults);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null);
}

}  // namespace
}  // namespace kelto
