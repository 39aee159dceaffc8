/*
 * Drives SyncPageState without widgets and compares three places a choice can land: the page's own
 * getters, the sync record of the selected product (or of the group when linked), and config.json.
 * The bench supplies the products, the user's files and a scheduler that the tests advance by
 * hand, so gates, delayed saves and blink steps are checked to the millisecond. A test selects its
 * product before it builds the page, because the build already counts as the first show and fills
 * the record from the preferences. Later shows are made by calling onPageShow() after another
 * product is selected.
 */
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/MainConfigFileProxy.h"
#include "pages/modes/SyncPageState.h"
#include "support/ScreenPageBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

// Stands in for the page widget: forwards the hooks to the state.
class ForwardingElement final : public PageElement {
public:
    explicit ForwardingElement(SyncPageState& state) : m_state(state) {}
    void onPageShow() override { m_state.onPageShow(); }
    void onPageClose() override { m_state.onPageClose(); }

private:
    // Not owned: the state has to outlive this element.
    SyncPageState& m_state;
};

// One bench and at most one page per test. The order of the members matters: element refers to
// state and state uses the bench's context, so they are destroyed in the reverse order, bench
// last.
class SyncPageStateTest : public ::testing::Test {
protected:
    // config.json as the user left it, then the page's first build.
    SyncPageState& openPage(const QByteArray& config = "{}") {
        // The file has to be there before the build, which already shows the stored values.
        bench.env.writeUserFile(QStringLiteral("config.json"), config);
        state = std::make_unique<SyncPageState>(bench.env.context());
        element = std::make_unique<ForwardingElement>(*state);
        // Set before the build, so that the first entry of the list is counted too.
        state->setSpeedListAnimation([this] { ++speedListAnimations; });
        state->initBasePageState(element.get());
        return *state;
    }
    // Parses the file from disk on each call, so it sees only what was really written. During a
    // drag it can lag behind config(), which already holds the newest value.
    Json storedFile() const {
        return Json::parse(bench.env.readUserFile(QStringLiteral("config.json")).toStdString());
    }
    ConfigReadWrite& config() { return bench.env.context().service<ConfigReadWrite>(); }
    void advance(int ms) { bench.env.scheduler().advance(ms); }

    test::ScreenPageBench bench;
    std::unique_ptr<SyncPageState> state;
    std::unique_ptr<ForwardingElement> element;
    int speedListAnimations = 0;
};

// One row: the file and product before the show, then what page, record and file must hold after
// it.
struct SeedCase {
    const char* name;
    const char* config;
    bool productSeeded;  // the product's SYNC record was filled before: 0.3, 0.95, music on
    // In percent, while the record keeps a fraction: 40 here is 0.4 there.
    double lightRate;
    double speed;
    bool music;
    Json storedRate;   // config.json's syncLightRate afterwards (null: absent)
    // A missing speed is filled in by the show, a missing rate is not: from "{}" the file ends
    // with syncSpeed 0.65 and still no syncLightRate.
    Json storedSpeed;  // ... syncSpeed
};

// useConfigDefaults marks a record that was not filled yet. The first show copies the preferences
// into it and clears the mark; from then on the record wins. With a stored rate of 5 the page
// shows 10 and the record gets 0.1, while the file still says 5.
TEST_F(SyncPageStateTest, ShowingSeedsAProductOnceAndOtherwiseShowsItsOwnValues) {
    const SeedCase cases[] = {
        {"first opening", "{}", false, 100, 0.65, false, nullptr, 0.65},
        {"low rate raised", R"({"syncLightRate": 5})", false, 10, 0.65, false, 5, 0.65},
        {"stored choices", R"({"syncLightRate": 40, "syncSpeed": 0.1, "isSyncMusic": true})", false,
         40, 0.1, true, 40, 0.1},
        // The page shows the snapped choice; the file keeps the user's value.
        {"odd speed snapped", R"({"syncSpeed": 0.3})", false, 100, 0.65, false, nullptr, 0.3},
        {"seeded product keeps its own", R"({"syncLightRate": 80, "syncSpeed": 0.1})", true, 30,
         0.95, true, 80, 0.1},
        // The product shows its own speed.
        {"seeded product, odd stored speed", R"({"syncSpeed": 0.3})", true, 30, 0.95, true, nullptr,
         0.3},
    };
    // Each row gets its own bench, so no record or preference of one row reaches the next.
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScreenPageBench local;
        auto product = local.addProduct(0);
        local.select(product);
        SyncModeAttribute& record = product->modeAttribute.syncAttribute;
        // Starts from another layout than the expected multiGrid, otherwise the reset below could
        // not be noticed.
        record.screenCaptureColorModeEmun = ScreenCaptureColorModeEmun::movie_4_3;
        if (c.productSeeded) {
            record.useConfigDefaults = false;
            record.brignessPercent = 0.3;
            record.speed = 0.95;
            record.isMusicSyn = true;
        }
        local.env.writeUserFile(QStringLiteral("config.json"), c.config);
        SyncPageState page(local.env.context());
        ForwardingElement forward(page);
        // No onPageShow() follows: everything checked below comes from the build alone.
        page.initBasePageState(&forward);

        EXPECT_DOUBLE_EQ(page.lightRate(), c.lightRate);
        EXPECT_DOUBLE_EQ(page.speed(), c.speed);
        EXPECT_EQ(page.isSyncMusic(), c.music);
        EXPECT_FALSE(record.useConfigDefaults);
        EXPECT_DOUBLE_EQ(record.brignessPercent, c.lightRate / 100);
        EXPECT_DOUBLE_EQ(record.speed, c.speed);
        EXPECT_EQ(record.isMusicSyn, c.music);
        EXPECT_EQ(product->modeAttribute.modeKey, ModeKey::sync);
        EXPECT_EQ(record.screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::multiGrid)
            << "every show resets the layout";
        const Json stored =
            Json::parse(local.env.readUserFile(QStringLiteral("config.json")).toStdString());
        // An absent key yields a null Json, which equals the nullptr in the table.
        EXPECT_EQ(stored.value("syncLightRate", Json()), c.storedRate);
        EXPECT_EQ(stored.value("syncSpeed", Json()), c.storedSpeed);
        for (int i = 0; i < 3; ++i) {
            // Comparing doubles exactly works because the shown speed is itself one of the
            // options, even after 0.3 was snapped to 0.65.
            EXPECT_EQ(page.isSpeedSelected(i), speedOptions()[i].speed == c.speed) << i;
        }
        page.disposeBasePageState();
    }
}

TEST_F(SyncPageStateTest, AProductMetLaterTakesThePreferencesAsTheyStandThen) {
    auto first = bench.addProduct(0);
    auto second = bench.addProduct(9);
    bench.select(first);
    SyncPageState& page = openPage();
    page.onBrightnessChangeEnd(40);
    page.onSpeedSelected(2);
    page.onSyncMusicChanged(true);

    bench.select(second);
    page.onPageShow();
    EXPECT_DOUBLE_EQ(second->modeAttribute.syncAttribute.brignessPercent, 0.4);
    EXPECT_DOUBLE_EQ(second->modeAttribute.syncAttribute.speed, 0.1);
    EXPECT_TRUE(second->modeAttribute.syncAttribute.isMusicSyn);
    page.onBrightnessChangeEnd(70);
    page.onSpeedSelected(0);

    bench.select(first);
    // Showing a filled product reads its record and must not write it back: the preferences stay
    // at 70 and 0.95.
    page.onPageShow();
    EXPECT_DOUBLE_EQ(page.lightRate(), 40) << "the first product's own values";
    EXPECT_DOUBLE_EQ(page.speed(), 0.1);
    EXPECT_EQ(config().getSyncLightRate(), 70) << "the preferences keep the last choice";
    EXPECT_EQ(config().getSyncSpeed(), 0.95);
}

TEST_F(SyncPageStateTest, DraggingIsGatedButTheEndsAndTheDragEndAlwaysArrive) {
    auto product = bench.addProduct(0);
    bench.select(product);
    SyncPageState& page = openPage(R"({"syncLightRate": 40})");
    // A reference into the record, so each check reads the value as it is at that moment.
    const double& sent = product->modeAttribute.syncAttribute.brignessPercent;
    // Longer than the 50 ms gate, so the first drag event is sent whatever the build did.
    advance(100);

    struct Step {
        int afterMs;
        double value;
        double sentAfter;
    };
    // 20 ms between drag events: the gate lets one through per 50 ms.
    const Step drag[] = {{0, 41, 0.41},  {20, 44, 0.41}, {20, 47, 0.41}, {20, 50, 0.50},
                         {20, 53, 0.50}, {20, 56, 0.50}, {20, 59, 0.59}, {20, 60, 0.59}};
    for (const Step& step : drag) {
        SCOPED_TRACE(step.value);
        advance(step.afterMs);
        page.onBrightnessChanged(step.value);
        EXPECT_DOUBLE_EQ(page.lightRate(), step.value) << "the slider follows every event";
        EXPECT_EQ(config().getSyncLightRate(), static_cast<int>(step.value))
            << "every change is kept";
        EXPECT_DOUBLE_EQ(sent, step.sentAfter);
    }
    page.onBrightnessChangeEnd(60);
    EXPECT_DOUBLE_EQ(sent, 0.60) << "the drag end passes the gate";
    EXPECT_EQ(storedFile()["syncLightRate"], 60) << "and is written at once";

    // No time has passed since the drag end, so this shows that the end restarts the gate. The two
    // slider ends below pass although the clock still stands.
    page.onBrightnessChanged(55);
    EXPECT_DOUBLE_EQ(sent, 0.60) << "gated right after the end";
    page.onBrightnessChanged(100);
    EXPECT_DOUBLE_EQ(sent, 1.0) << "the top end passes";
    page.onBrightnessChanged(10);
    EXPECT_DOUBLE_EQ(sent, 0.1) << "the bottom end passes";
    // 5 percent would be 0.05; the record is held at the floor of 0.1.
    page.onBrightnessChangeEnd(5);
    EXPECT_DOUBLE_EQ(sent, 0.1) << "never below 0.1";
}

TEST_F(SyncPageStateTest, DragSavesReachTheFileAtMostEvery200MsAndWithTheLastValue) {
    bench.select(bench.addProduct(0));
    SyncPageState& page = openPage(R"({"syncLightRate": 40})");
    MainConfigFileProxy& store = bench.env.context().service<MainConfigFileProxy>();
    int writes = 0;
    // Runs before each commit, so it counts real file writes, not requests to save.
    store.setBeforeCommitHook([&](QSaveFile&) { ++writes; });
    // Leaves any earlier save well behind, so the first change is written at once.
    advance(1000);
    // The loop ends at 390 ms, just before a third write could come at 400 ms. The file therefore
    // still holds a value from about the middle of the drag.
    for (int value = 41; value <= 79; ++value) {
        page.onBrightnessChanged(value);
        advance(10);
    }
    EXPECT_EQ(writes, 2) << "39 changes in 390 ms: written at 0 and 200 ms";
    EXPECT_LT(storedFile()["syncLightRate"].get<int>(), 79);
    page.onBrightnessChanged(80);
    // 80 arrives only 190 ms after the last write and is still waiting; closing writes it without
    // waiting for the rest.
    page.onPageClose();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(storedFile()["syncLightRate"], 80) << "leaving the page writes the last value";
}

TEST_F(SyncPageStateTest, SoundSyncBlinksThePictureForTwoSeconds) {
    const struct {
        double lightRate;
        // In both rows the last step lands on the light rate as a fraction: 1 for 100 percent, 0.3
        // for 30.
        std::vector<double> opacities;  // at 0, 500, 1000, 1500 ms
    } cases[] = {{100, {0, 1, 0, 1}}, {30, {1, 0, 1, 0.3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lightRate);
        test::ScreenPageBench local;
        auto product = local.addProduct(0);
        local.select(product);
        SyncPageState page(local.env.context());
        ForwardingElement forward(page);
        page.initBasePageState(&forward);
        page.onBrightnessChangeEnd(c.lightRate);

        page.onSyncMusicChanged(true);
        EXPECT_TRUE(product->modeAttribute.syncAttribute.isMusicSyn);
        EXPECT_TRUE(page.isBlinking());
        // As long as one blink step, so each fade fills its step; after the blink it drops to 50
        // ms.
        EXPECT_EQ(page.fadeDuration(), 500);
        for (std::size_t k = 0; k < c.opacities.size(); ++k) {
            // The first round advances by 0 ms, which only runs what is due already.
            local.env.scheduler().advance(k == 0 ? 0 : 500);
            EXPECT_DOUBLE_EQ(page.pictureOpacity(), c.opacities[k]) << k * 500 << " ms";
            EXPECT_TRUE(page.isBlinking());
        }
        // The loop stopped at 1500 ms, so these two advances check 1999 and 2000 ms, the exact end
        // of the blink.
        local.env.scheduler().advance(499);
        EXPECT_TRUE(page.isBlinking());
        local.env.scheduler().advance(1);
        EXPECT_FALSE(page.isBlinking());
        EXPECT_DOUBLE_EQ(page.pictureOpacity(), 1.0) << "shown fully from 2000 ms";
        EXPECT_EQ(page.fadeDuration(), 50);
        page.disposeBasePageState();
    }
}

// While linked, the three settings are written to the group's record only. The members get just
// the mode key: their sync records keep the default speed 0.65 and stay unfilled.
TEST_F(SyncPageStateTest, LinkedSettingsGoToTheGroupAndTheModeKeyToEveryone) {
    auto first = bench.addProduct(0);
    auto second = bench.addManager({33});
    bench.select(first);
    bench.enterLinkage();
    SyncPageState& page = openPage();
    ModeAttribute& group = bench.groupAttribute();
    page.onSpeedSelected(0);
    page.onBrightnessChangeEnd(50);
    page.onSyncMusicChanged(true);

    EXPECT_TRUE(page.isMixedPicture());
    EXPECT_TRUE(page.productPictures().overlays.empty());
    EXPECT_DOUBLE_EQ(group.syncAttribute.speed, 0.95);
    EXPECT_DOUBLE_EQ(group.syncAttribute.brignessPercent, 0.5);
    EXPECT_TRUE(group.syncAttribute.isMusicSyn);
    for (const std::shared_ptr<ProductModel>& member :
         {first, std::shared_ptr<ProductModel>(second)}) {
        EXPECT_EQ(member->modeAttribute.modeKey, ModeKey::sync);
        EXPECT_TRUE(member->modeAttribute.syncAttribute.useConfigDefaults) << "never seeded";
        EXPECT_DOUBLE_EQ(member->modeAttribute.syncAttribute.speed, 0.65);
    }
    EXPECT_EQ(group.modeKey, ModeKey::sync);

    // Closing takes the mode key back from the group and its member.
    page.onPageClose();
    EXPECT_EQ(group.modeKey, ModeKey::null);
    EXPECT_EQ(first->modeAttribute.modeKey, ModeKey::null);
}

TEST_F(SyncPageStateTest, WithoutAProductOnlyThePreferencesChange) {
    // Present but not selected, so that the test can show its record stays untouched.
    bench.addProduct(0);
    bench.selectNone();
    SyncPageState& page = openPage();
    page.onSpeedSelected(2);
    page.onBrightnessChangeEnd(20);
    page.onSyncMusicChanged(true);
    EXPECT_EQ(storedFile()["syncSpeed"], 0.1);
    EXPECT_EQ(storedFile()["syncLightRate"], 20);
    EXPECT_EQ(storedFile()["isSyncMusic"], true);
    const ModeAttribute& other =
        runTimeProductVariable(ThreadContext::current()).allProductModelList()[0]->modeAttribute;
    EXPECT_TRUE(other.syncAttribute.useConfigDefaults);
    EXPECT_EQ(other.modeKey, ModeKey::null);
    EXPECT_FALSE(page.isMixedPicture());
}

TEST_F(SyncPageStateTest, TheSpeedListReplaysItsEntryOnEveryShowAfterTheFirst) {
    bench.select(bench.addProduct(0));
    SyncPageState& page = openPage();
    // The first entry waits 5 ms after the build; the later show replays it at once.
    EXPECT_EQ(speedListAnimations, 0);
    advance(5);
    EXPECT_EQ(speedListAnimations, 1) << "5 ms after the start";
    page.onPageShow();
    EXPECT_EQ(speedListAnimations, 2);

    page.setHoverSpeedIndex(1);
    // Clearing takes effect only for the index that is hovered, so a late leave from tile 2 cannot
    // wipe the hover of tile 1. -1 means no tile.
    page.clearHoverSpeedIndex(2);
    EXPECT_EQ(page.hoverSpeedIndex(), 1) << "leaving another tile changes nothing";
    page.clearHoverSpeedIndex(1);
    EXPECT_EQ(page.hoverSpeedIndex(), -1);

    page.onSyncMusicChanged(true);
    page.disposeBasePageState();
    // A running blink would have ended at 2000 ms, so still blinking after 3000 ms proves that its
    // steps were cancelled.
    advance(3000);
    EXPECT_TRUE(page.isBlinking()) << "no blink step after the page is gone";
}

}  // namespace
}  // namespace kelto
