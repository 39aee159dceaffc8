/*
 * Sends key result codes and a watched program to the GAME controller on a bench of two products
 * and checks which effects start, stop or stay. A code given to onKeyResult is looked up in a
 * product's game mode; a match puts a KeyMouseEffect into the product's game attribute, and its
 * frames reach bench.sender as the scheduler is advanced. The fixture installs a fake key listener
 * before it makes the registry, and tests read back from it the combinations a mode has
 * registered.
 */
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "modes/GameController.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "modes/effects/KeyMouseEffect.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "support/ModeTestBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The colour count tells which combination an effect was built from: two here, and a test can give
// one of them another count. result is the code that onKeyResult is matched against.
GameKeyModel combination(std::vector<int> keys, int result) {
    GameKeyModel key;
    key.keys = std::move(keys);
    key.result = result;
    key.KeyMouseEffect.colorRgbs = test::numberedColors(2, 1);
    return key;
}

GameModeModel modeOf(int id, std::vector<GameKeyModel> keys) {
    GameModeModel mode;
    mode.id = id;
    mode.gameKeyModelList = std::move(keys);
    return mode;
}

class GameModeTest : public ::testing::Test {
protected:
    GameModeTest() {
        bench.env.context().setService<KeyMouseListenerNative>(
            std::make_unique<KeyMouseListenerNative>(keyListener));
        modeControllerRegistry(ThreadContext::current());
    }

    GameController& game() { return gameController(ThreadContext::current()); }
    // Writes the attribute directly, bypassing the controller, so no keys are registered and no
    // effect exists yet. Each product gets its own copy of mode, and a change to one copy does not
    // show in the other.
    void enterGame(const std::shared_ptr<ProductModel>& product, const GameModeModel& mode) {
        product->modeAttribute.modeKey = ModeKey::game;
        product->modeAttribute.gameAttribute.gameModeModel = std::make_shared<GameModeModel>(mode);
    }
    // Returns an owning pointer, which keeps a replaced effect alive. Its isAction can then still
    // be read, and a new effect cannot land at the same address and pass for the old one.
    static std::shared_ptr<RunningEffect> keyEffectOf(
        const std::shared_ptr<ProductModel>& product) {
        return product->modeAttribute.gameAttribute.keyMouseEffect;
    }
    static bool isRunning(const std::shared_ptr<RunningEffect>& effect) {
        const auto* key = dynamic_cast<const KeyMouseEffect*>(effect.get());
        return key != nullptr && key->isAction;
    }

    test::TwoProductBench bench;
    std::shared_ptr<FakeKeyListener> keyListener = std::make_shared<FakeKeyListener>();
};

// Both products run the same mode, so a repeat counter moved once per product would give the
// second one a different answer: on report 1 it would already see a repeat of 5.
TEST_F(GameModeTest, RepeatRuleIsDecidedOncePerReportForEveryProduct) {
    const GameModeModel mode = modeOf(1, {combination({0x41}, 5), combination({0x42}, 7)});
    enterGame(bench.small, mode);
    enterGame(bench.large, mode);

    // Report number (1-based) of code 5 -> whether a new effect starts.
    struct Step {
        int code;
        bool starts;
    };
    // Reports 1 to 13 carry code 5: 1 starts, 2 is skipped, 3 to 11 start, 12 is skipped, 13
    // starts. Reports 14 to 16 are 7, 7, 5: the second 7 is skipped again, and going back to 5
    // counts as a new code.
    std::vector<Step> steps = {{5, true}, {5, false}};
    for (int report = 3; report <= 11; ++report) {
        steps.push_back({5, true});
    }
    steps.push_back({5, false});  // 12th
    steps.push_back({5, true});   // 13th
    steps.push_back({7, true});   // a new code always starts
    steps.push_back({7, false});  // and counts afresh
    steps.push_back({5, true});
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        SCOPED_TRACE(testing::Message() << "report " << number << " of code " << step.code);
        const auto smallBefore = keyEffectOf(bench.small);
        const auto largeBefore = keyEffectOf(bench.large);
        game().onKeyResult(MessageValue(step.code));
        for (const auto& [product, before] :
             {std::pair{bench.small, smallBefore}, std::pair{bench.large, largeBefore}}) {
            const auto now = keyEffectOf(product);
            EXPECT_EQ(now != before, step.starts);
            EXPECT_TRUE(isRunning(now));
            if (step.starts && before != nullptr) {
                EXPECT_FALSE(isRunning(before)) << "the old effect stops";
            }
        }
        bench.env.scheduler().advance(40);
    }
}

TEST_F(GameModeTest, KeyReportsThatMatchNothingChangeNothing) {
    // Three combinations share code 9; only the middle one has three colours, so the colour count
    // below shows which was taken.
    GameKeyModel silent = combination({}, 9);  // no keys: never starts
    GameKeyModel first = combination({0x43}, 9);
    first.KeyMouseEffect.colorRgbs = test::numberedColors(3, 1);
    enterGame(bench.small, modeOf(1, {silent, first, combination({0x44}, 9)}));
    // gameModeModel stays null here, so the lookup has to cope with a product in GAME that has no
    // mode.
    bench.large->modeAttribute.modeKey = ModeKey::game;  // without a game mode

    game().onKeyResult(MessageValue(QStringLiteral("5")));
    game().onKeyResult(MessageValue(3));
    EXPECT_EQ(game().beforeResult, -1) << "no combination: not even the repeat state changes";
    EXPECT_EQ(keyEffectOf(bench.small), nullptr);

    game().onKeyResult(MessageValue(9));
    EXPECT_EQ(game().beforeResult, 9);
    const auto effect = keyEffectOf(bench.small);
    ASSERT_TRUE(isRunning(effect));
    EXPECT_EQ(dynamic_cast<const KeyMouseEffect&>(*effect).colorRgbs->size(), 3u)
        << "the first combination with keys";
    EXPECT_EQ(keyEffectOf(bench.large), nullptr);

    bench.small->modeAttribute.modeKey = ModeKey::sync;
    bench.env.scheduler().advance(40);
    game().onKeyResult(MessageValue(9));
    EXPECT_EQ(keyEffectOf(bench.small), effect) << "out of GAME keys do nothing";
}

// The first key frame is sent unblended, the later ones at the GAME speed.
TEST_F(GameModeTest, KeyFramesReplaceTheScreenFramesWhileTheEffectLasts) {
    enterGame(bench.small, modeOf(1, {combination({0x41}, 5)}));
    bench.small->modeAttribute.gameAttribute.speed = 0.95;
    game().onKeyResult(MessageValue(5));
    bench.env.scheduler().advance(500);
    const auto frames = bench.sender.modelsFor(bench.small->getIdentityID());
    ASSERT_GE(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[0].colorTransitionRate, 0.0);
    EXPECT_DOUBLE_EQ(frames[1].colorTransitionRate, 0.95);
    EXPECT_TRUE(bench.sender.modelsFor(bench.large->getIdentityID()).empty());
}

TEST_F(GameModeTest, ApplyingAModeTakesOverOneResultCodeAndRegistersItsKeys) {
    // Combinations match whatever the order of their keys. Going through the new mode: 0x42 meets
    // -1 and keeps 2, {0x10, 0x41} meets {0x41, 0x10} and takes 21, and that ends the take-over,
    // so 0x43 keeps 3 though the old mode has 23.
    enterGame(bench.small, modeOf(1, {combination({0x41, 0x10}, 21), combination({0x42}, -1),
                                      combination({0x43}, 23)}));
    const GameModeModel next =
        modeOf(2, {combination({0x42}, 2), combination({0x10, 0x41}, 1), combination({0x43}, 3)});
    game().gameModes = {modeOf(3, {}), next};

    // gameModes has two entries, so index 2 is refused and the old mode stays. 1.7 is cut to 1,
    // the entry with id 2; rounding would give 2 and fail.
    EXPECT_FALSE(game().selectGameMode(2.0));
    EXPECT_EQ(bench.small->modeAttribute.gameAttribute.gameModeModel->id, 1);
    ASSERT_TRUE(game().selectGameMode(1.7));

    const auto& applied = *bench.small->modeAttribute.gameAttribute.gameModeModel;
    EXPECT_EQ(applied.id, 2);
    ASSERT_EQ(applied.gameKeyModelList.size(), 3u);
    EXPECT_EQ(applied.gameKeyModelList[0].result, 2) << "a negative code is not taken over";
    EXPECT_EQ(applied.gameKeyModelList[1].result, 21) << "same keys in another order";
    EXPECT_EQ(applied.gameKeyModelList[2].result, 3) << "only the first pair is taken over";
    EXPECT_EQ(bench.large->modeAttribute.gameAttribute.gameModeModel, nullptr);

    // The listener must hold the codes after the take-over, 21 and not 1, or its reports would not
    // match the applied mode. The key order is the new mode's.
    const std::vector<KeyCombination> registered = keyListener->combinations();
    ASSERT_EQ(registered.size(), 3u);
    EXPECT_EQ(registered[1].result, 21);
    EXPECT_EQ(registered[1].keys, (std::vector<std::int32_t>{0x10, 0x41}));
}

TEST_F(GameModeTest, WatchedProgramSeenRunningEntersGameWithItsMode) {
    GameController& controller = game();
    // Mode 8 is at index 1, so finding it shows that gameModeId is matched with id and not used as
    // an index.
    controller.gameModes = {modeOf(4, {combination({0x41}, 5)}),
                            modeOf(8, {combination({0x51}, 6)})};
    GamePreferenceModel program;
    program.exeName = QStringLiteral("racer");
    program.exeImgPath = QStringLiteral("racer.png");
    program.gameModeId = 8;
    program.isMusicSync = true;

    controller.onRunningGame(program);
    // One millisecond short of the whole wait of 3500, then the last one: the mode must change on
    // that tick and not earlier.
    bench.env.scheduler().advance(3000 + 500 - 1);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::null) << "not yet";
    bench.env.scheduler().advance(1);

    const ModeAttribute& attribute = bench.small->modeAttribute;
    EXPECT_EQ(attribute.modeKey, ModeKey::game);
    ASSERT_NE(attribute.gameAttribute.gameModeModel, nullptr);
    EXPECT_EQ(attribute.gameAttribute.gameModeModel->id, 8);
    EXPECT_TRUE(attribute.gameAttribute.isMusicSyn);
    EXPECT_EQ(bench.large->modeAttribute.modeKey, ModeKey::null);
    ConfigReadWrite& config = bench.env.context().service<ConfigReadWrite>();
    EXPECT_EQ(config.getModelIndex(), 2);
    EXPECT_EQ(config.getGameId(), 8);
    EXPECT_TRUE(config.getIsGameSyncMusic());
    ASSERT_EQ(keyListener->combinations().size(), 1u);
    EXPECT_EQ(keyListener->combinations()[0].result, 6);

    SCOPED_TRACE("no product listed when the wait ends: nothing");
    bench.small->modeAttribute.modeKey = ModeKey::null;
    controller.onRunningGame(program);
    // The list is emptied after the program was reported but before the wait ends, so the products
    // are looked up at the end. bench.small still owns its product, whose key can be read.
    runTimeProductVariable(ThreadContext::current()).updateAllProductModelList({});
    bench.env.scheduler().advance(5000);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::null);
}

}  // namespace
}  // namespace kelto
