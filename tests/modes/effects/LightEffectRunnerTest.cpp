/*
 * Runs scene, music and key effects on virtual time and checks when their frames come, how they
 * are blended and when the timers stop. The fixture's helpers build an effect for a product's
 * identity, and start() sets a timer whose ticks reach the shared listener as frames. Nothing
 * moves until env's scheduler is advanced, so frame counts and times are exact. Scenes and music
 * wait startDelayMs before their first interval; key effects do not.
 */
#include "core/RunTimeProductVariable.h"
#include "model/ProductIdentity.h"
#include "modes/effects/LightEffectBuilders.h"
#include "support/NumberedColors.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"
#include "support/WiredProducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelto {
namespace {

using test::numberedColors;

// Keeps each frame with the time it came and, for key effects, whether the
// effect had ended by then.
class RecordingFrameListener final : public EffectFrameListener {
public:
    struct Received {
        OutPutColorAreaModel frame;
        std::int64_t atMs = 0;
        bool isEnd = false;
    };

    explicit RecordingFrameListener(test::TestContext& env) : m_env(env) {}
    void onEffectFrame(OutPutColorAreaModel frame) override {
        frames.push_back(
            {std::move(frame), m_env.scheduler().nowMs(), keyEffect && keyEffect->isEnd});
    }

    std::vector<Received> frames;
    // Not owned: it must be null or point to a live effect whenever a frame arrives.
    const KeyMouseEffect* keyEffect = nullptr;

private:
    test::TestContext& m_env;
};

class LightEffectRunnerTest : public ::testing::Test {
protected:
    // A wired product with these LEDs (each area within its segment cap, so
    // a frame's areas hold the segments as drawn).
    QString addProduct(int centreLeds, int top = 4, int side = 2) {
        // The defaults give 4 top LEDs and 2 in each of the four other areas, 12 in all besides
        // the centre.
        return test::addWiredProduct(runTimeProductVariable(env.context()),
                                     {.leds = {.top = top,
                                               .leftBottom = side,
                                               .rightBottom = side,
                                               .left = side,
                                               .right = side,
                                               .exeCenterBottom = centreLeds}})
            ->getIdentityID();
    }

    std::shared_ptr<SceneLightEffect> scene(const QString& target, const QString& colorTemplate,
                                            int speed = 50) {
        SceneModel model;
        model.colors = numberedColors(3, 10);
        model.colorTransform = colorTemplate;
        model.speed = speed;
        return buildSceneLightEffect(env.context(), target, nullptr, model, listener);
    }

    std::shared_ptr<MusicLightEffect> music(const QString& target) {
        MusicModel model;
        model.colors = numberedColors(3, 10);
        model.colorTransform = QStringLiteral("AllOneDynamicColorTemplate");
        return buildMusicLightEffect(env.context(), target, nullptr, model, listener);
    }

    std::shared_ptr<KeyMouseEffect> keyEffect(const QString& target, int speed) {
        KeyMouseEffectModel model;
        model.colorRgbs = numberedColors(2, 10);
        model.speed = speed;
        auto effect = createKeyMouseEffect(env.context(), target, model, listener);
        // If the builder refuses the target, this stores null and later frames are recorded with
        // isEnd false.
        listener->keyEffect = effect.get();
        return effect;
    }

    // env comes first among the members, since the sender is installed in its context and the
    // listener reads its clock.
    test::TestContext env;
    test::RecordingDeviceThreadSender& sender =
        test::RecordingDeviceThreadSender::install(env.context());
    std::shared_ptr<RecordingFrameListener> listener =
        std::make_shared<RecordingFrameListener>(env);
};

// Speed 1 is the slowest at 237 ms and speed 100 the fastest at 20 ms, so one step of speed is
// worth about 217 / 99 = 2.2 ms. The scene at the end gets speed 300 to show that the builder's
// path clamps too, not just a direct call.
TEST_F(LightEffectRunnerTest, SpeedsMapToIntervalsWithinTheScale) {
    const std::pair<int, int> cases[] = {
        {1, 237},
        {2, 235},
        {50, 129},
        {99, 22},
        {100, 20},
        // Out of range: clamped to 1..100 first.
        {0, 237},
        {-7, 237},
        {101, 20},
        {250, 20},
        {std::numeric_limits<int>::max(), 20},
    };
    for (const auto& [speed, intervalMs] : cases) {
        SCOPED_TRACE(speed);
        EXPECT_EQ(speedToIntervalTime(speed), intervalMs);
    }
    const QString product = addProduct(0);
    EXPECT_EQ(scene(product, QString(), 300)->intervalTime, 20) << "a stored speed is clamped";
}

// An empty identity and kNoProductIdentityId both count as no target, and the builders answer
// null. An existing effect handed in is not made ready either: its start() returns -1, where a
// good start returns 0, and sets no timer.
TEST_F(LightEffectRunnerTest, BuildersMakeNothingWithoutATarget) {
    EXPECT_EQ(keyEffect(QString(kNoProductIdentityId), 50), nullptr);
    EXPECT_EQ(scene(QString(), QString()), nullptr);
    auto existing = std::make_shared<MusicLightEffect>(env.context());
    EXPECT_EQ(buildMusicLightEffect(env.context(), QString(kNoProductIdentityId), existing,
                                    MusicModel{}, listener),
              nullptr);
    EXPECT_FALSE(existing->isReady);
    EXPECT_EQ(existing->start(), -1);
    EXPECT_FALSE(existing->hasTimer());

    SCOPED_TRACE("names the factories do not know give each family's default");
    const auto built = scene(addProduct(0), QStringLiteral("NoSuchTemplate"));
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->isReady);
    EXPECT_EQ(built->colorTemplate->templateName(), "SymmetryColorTemplate");
    EXPECT_EQ(built->lightEffectTemplate->templateName(), "EmptySceneTemplate");
}

// A key effect ends at the first tick strictly past its length. A length of exactly 10 intervals
// would give 11 ticks: the tenth falls on the length and is not yet the end. The last tick still
// delivers its frame, with isEnd already set when the listener is called.
TEST_F(LightEffectRunnerTest, KeyEffectLastsByItsSpeedAndDeliversItsLastTick) {
    const QString product = addProduct(1);
    struct Case {
        int speed;
        int durationMs;
    };
    for (const Case c : {Case{100, 400}, Case{50, 796}, Case{1, 1189}}) {
        SCOPED_TRACE(c.speed);
        listener->frames.clear();
        const auto effect = keyEffect(product, c.speed);
        const std::int64_t startMs = env.scheduler().nowMs();
        ASSERT_EQ(effect->start(), 0);
        EXPECT_EQ(effect->durationTime, c.durationMs);
        // The last tick comes at most one interval past the length, so the second interval leaves
        // room for one tick too many to show itself.
        env.scheduler().advance(c.durationMs + 2 * effect->intervalTime);

        const int interval = effect->intervalTime;
        const int ticks = c.durationMs / interval + 1;  // the first tick past the length included
        ASSERT_EQ(static_cast<int>(listener->frames.size()), ticks);
        EXPECT_EQ(listener->frames.front().atMs, startMs + interval) << "starts without delay";
        EXPECT_FALSE(listener->frames[listener->frames.size() - 2].isEnd);
        EXPECT_TRUE(listener->frames.back().isEnd) << "the last frame is still handed on";
        EXPECT_GT(listener->frames.back().atMs - startMs, c.durationMs);
        EXPECT_FALSE(effect->hasTimer());
        EXPECT_FALSE(effect->isAction);
        EXPECT_DOUBLE_EQ(listener->frames.front().frame.colorTransitionRate, 0.0)
            << "the first frame is not blended into the one before";
        EXPECT_DOUBLE_EQ(listener->frames[1].frame.colorTransitionRate, 0.65);
        EXPECT_DOUBLE_EQ(listener->frames.back().frame.colorTransitionRate, 0.65);
    }
}

// start() on a running effect swaps the timer but keeps startTime and the templates' progress.
// Only a start after stop() takes a new startTime and finds the colour count back at 0.
TEST_F(LightEffectRunnerTest, RestartedMusicKeepsItsStartTimeAndOnlyReplacesTheTimer) {
    const QString product = addProduct(0);
    const auto effect = music(product);
    effect->fftLevel = MusicLightEffect::fullLevel;  // the colour cycle moves on every frame
    const std::int64_t firstStart = env.scheduler().nowMs();
    ASSERT_EQ(effect->start(), 0);
    env.scheduler().advance(MusicLightEffect::startDelayMs + 3 * effect->intervalTime);
    ASSERT_EQ(listener->frames.size(), 3u);
    const int countBefore = effect->colorTemplate->count;
    ASSERT_GT(countBefore, 0);

    // The old timer would next fire interval - 10 ms after the restart, inside the window checked
    // below. The new one needs startDelayMs plus a whole interval, so that window is closed 1 ms
    // short of it.
    env.scheduler().advance(10);
    ASSERT_EQ(effect->start(), 0);
    EXPECT_EQ(effect->startTime, firstStart);
    EXPECT_EQ(effect->colorTemplate->count, countBefore) << "the templates are not reset";
    env.scheduler().advance(MusicLightEffect::startDelayMs + effect->intervalTime - 1);
    EXPECT_EQ(listener->frames.size(), 3u) << "the old timer is gone, the new one not yet due";
    env.scheduler().advance(1);
    EXPECT_EQ(listener->frames.size(), 4u);

    SCOPED_TRACE("a start after a stop begins anew");
    effect->stop();
    env.scheduler().advance(500);
    EXPECT_EQ(listener->frames.size(), 4u);
    const std::int64_t restartMs = env.scheduler().nowMs();
    ASSERT_EQ(effect->start(), 0);
    EXPECT_EQ(effect->startTime, restartMs);
    EXPECT_EQ(effect->colorTemplate->count, 0);

    // This covers the very first frame too: music has no unblended start, while scenes and key
    // effects give their first frame a rate of 0.
    for (const auto& received : listener->frames) {
        EXPECT_EQ(received.frame.modeKey, ModeKey::music);
        EXPECT_DOUBLE_EQ(received.frame.colorTransitionRate, 0.65) << "music keeps the default";
    }
}

// 1250 / 5000 = 0.25, whose root is 0.5. Levels above 5000 are held at 1.0, and a negative level
// or one that is not a number gives 0.0.
TEST_F(LightEffectRunnerTest, MusicPercentIsTheRootOfTheLevelShare) {
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {-40.0, 0.0}, {1250.0, 0.5}, {5000.0, 1.0}, {80000.0, 1.0}, {std::nan(""), 0.0},
    };
    for (const auto& [level, percent] : cases) {
        SCOPED_TRACE(level);
        EXPECT_DOUBLE_EQ(MusicLightEffect::levelPercent(level), percent);
    }
}

// A scene's first frame has rate 0; later ones carry the colour template's own rate, 0.85 for
// AllOneDynamicColorTemplate, or the frame default of 0.65. Having drawn a first frame is
// remembered across stop() and start(), so a restarted scene blends at once.
TEST_F(LightEffectRunnerTest, FirstSceneFrameIsUnblendedAndARestartsIsNot) {
    const QString product = addProduct(0);
    struct Case {
        const char* colorTemplate;
        double laterRate;  // the colour template's own rate, or the frame default
    };
    for (const Case c :
         {Case{"AllOneDynamicColorTemplate", 0.85}, Case{"SymmetryColorTemplate", 0.65}}) {
        SCOPED_TRACE(c.colorTemplate);
        listener->frames.clear();
        const auto effect = scene(product, QString::fromLatin1(c.colorTemplate));
        const std::int64_t startMs = env.scheduler().nowMs();
        ASSERT_EQ(effect->start(), 0);
        env.scheduler().advance(SceneLightEffect::startDelayMs + 2 * effect->intervalTime);
        ASSERT_EQ(listener->frames.size(), 2u);
        EXPECT_EQ(listener->frames[0].atMs,
                  startMs + SceneLightEffect::startDelayMs + effect->intervalTime);
        EXPECT_DOUBLE_EQ(listener->frames[0].frame.colorTransitionRate, 0.0);
        EXPECT_DOUBLE_EQ(listener->frames[1].frame.colorTransitionRate, c.laterRate);
        EXPECT_EQ(listener->frames[0].frame.modeKey, ModeKey::scene);

        effect->stop();
        ASSERT_EQ(effect->start(), 0);
        env.scheduler().advance(SceneLightEffect::startDelayMs + effect->intervalTime);
        ASSERT_EQ(listener->frames.size(), 3u);
        EXPECT_DOUBLE_EQ(listener->frames[2].frame.colorTransitionRate, c.laterRate)
            << "a restart blends";
        effect->stop();
    }
}

// The centre list holds one colour or none: a product with 3 centre LEDs still gets a single
// entry. A target that is not registered still runs and delivers a frame bearing its identity,
// with its areas empty.
TEST_F(LightEffectRunnerTest, CentreBottomColourOnlyForProductsWithCentreLeds) {
    const QString withCentre = addProduct(3);
    const QString without = addProduct(0);
    const QString unknown = QStringLiteral("0-ttyGone-Kelto 3");
    std::vector<std::shared_ptr<SceneLightEffect>> effects;
    for (const QString& target : {withCentre, without, unknown}) {
        effects.push_back(scene(target, QStringLiteral("GradientTransitionColorTemplate")));
        ASSERT_EQ(effects.back()->start(), 0);
    }
    // Speed 50 ticks every 129 ms, so all three effects have just fallen due once, and their
    // frames are read below in the order of the starts.
    env.scheduler().advance(SceneLightEffect::startDelayMs + speedToIntervalTime(50));
    ASSERT_EQ(listener->frames.size(), 3u);

    const OutPutColorAreaModel& centre = listener->frames[0].frame;
    EXPECT_EQ(centre.bindProductId, withCentre);
    ASSERT_EQ(centre.leftBottomLightList.size(), 2u);
    EXPECT_EQ(centre.exeCenterBottomLightList, ColorRgbList{centre.leftBottomLightList.back()})
        << "one copy of the strip's last colour, however many centre LEDs";
    EXPECT_EQ(centre.topLightList.size(), 4u);

    const OutPutColorAreaModel& plain = listener->frames[1].frame;
    EXPECT_EQ(plain.topLightList.size(), 4u);
    EXPECT_TRUE(plain.exeCenterBottomLightList.empty());

    const OutPutColorAreaModel& none = listener->frames[2].frame;
    EXPECT_EQ(none.bindProductId, unknown);
    EXPECT_TRUE(none.getProductColorRgbList().empty()) << "an unknown product gets empty areas";

    SCOPED_TRACE("the linked group has one centre spot");
    // Stopped first, so that only the linked effect adds frames after the clear.
    for (const auto& effect : effects) {
        effect->stop();
    }
    runTimeProductVariable(env.context())
        .enterLinkage(runTimeProductVariable(env.context()).sharedAllProductModelList());
    listener->frames.clear();
    const auto linkedEffect =
        scene(QString(kLinkageIdentityId), QStringLiteral("SymmetryColorTemplate"));
    ASSERT_EQ(linkedEffect->start(), 0);
    env.scheduler().advance(SceneLightEffect::startDelayMs + speedToIntervalTime(50));
    ASSERT_FALSE(listener->frames.empty());
    const OutPutColorAreaModel& linked = listener->frames.back().frame;
    // The linked group has a layout of its own: 12 top segments, not the 4 of one product or the 8
    // of both together.
    EXPECT_EQ(linked.topLightList.size(), 12u);
    EXPECT_EQ(linked.exeCenterBottomLightList, ColorRgbList{linked.leftBottomLightList.back()});
}

// A start during the delay replaces the pending one. The second start comes 60 ms after the first,
// and the window then fits four ticks of one timer; had both lived on, there would be eight
// frames. A stop during the delay must cancel as well, or frames would come in the 2000 ms that
// follow.
TEST_F(LightEffectRunnerTest, PendingStartsAreReplacedAndCancelledByAStop) {
    const QString product = addProduct(0);
    const auto effect = scene(product, QString());
    const int interval = effect->intervalTime;

    ASSERT_EQ(effect->start(), 0);
    env.scheduler().advance(60);
    ASSERT_EQ(effect->start(), 0);  // within the first start's delay
    const std::int64_t secondStartMs = env.scheduler().nowMs();
    env.scheduler().advance(SceneLightEffect::startDelayMs + 4 * interval);
    ASSERT_EQ(listener->frames.size(), 4u) << "one timer, from the second start";
    EXPECT_EQ(listener->frames[0].atMs, secondStartMs + SceneLightEffect::startDelayMs + interval);

    effect->stop();
    ASSERT_EQ(effect->start(), 0);
    env.scheduler().advance(SceneLightEffect::startDelayMs / 2);
    effect->stop();
    EXPECT_FALSE(effect->hasTimer());
    env.scheduler().advance(2000);
    EXPECT_EQ(listener->frames.size(), 4u) << "a stop cancels the pending start";
}

// copyFrom() shares the template objects rather than cloning them, so what the first effect has
// drawn counts for the copy as well. isAction comes along too, but the timer does not, so the copy
// has to be started itself.
TEST_F(LightEffectRunnerTest, CopiesShareTemplatesAndColoursButNotTheTimer) {
    const QString group = addProduct(0);
    const QString member = addProduct(1);
    const auto effect = scene(group, QStringLiteral("AllOneDynamicColorTemplate"));
    ASSERT_EQ(effect->start(), 0);
    env.scheduler().advance(SceneLightEffect::startDelayMs + effect->intervalTime);

    SceneLightEffect copy(env.context());
    copy.copyFrom(*effect);
    // Set after copyFrom(), so the copy draws for the member whichever target came over.
    copy.bindProductId = member;
    EXPECT_EQ(copy.colorTemplate, effect->colorTemplate);
    EXPECT_EQ(copy.lightEffectTemplate, effect->lightEffectTemplate);
    EXPECT_EQ(copy.colorRgbs, effect->colorRgbs);
    EXPECT_EQ(copy.startTime, effect->startTime);
    EXPECT_TRUE(copy.isAction);
    EXPECT_FALSE(copy.hasTimer()) << "a copy runs only once started";

    // With the first effect stopped, the one new frame counted below can only be the copy's. The
    // copy was never handed a listener, so copyFrom() must bring that over as well.
    effect->stop();
    ASSERT_EQ(copy.start(), 0);
    const std::size_t before = listener->frames.size();
    env.scheduler().advance(SceneLightEffect::startDelayMs + copy.intervalTime);
    ASSERT_EQ(listener->frames.size(), before + 1);
    EXPECT_EQ(listener->frames.back().frame.bindProductId, member);
    // Only the member has a centre LED, so one entry here shows that the frame was shaped for it
    // and not for the first product.
    EXPECT_EQ(listener->frames.back().frame.exeCenterBottomLightList.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->frames.back().frame.colorTransitionRate, 0.85)
        << "the shared colour template has drawn its first frame already";
}

// An empty colour list does not stop the build or the start: start() returns 0, and the ticks pass
// without reaching the listener.
TEST_F(LightEffectRunnerTest, EffectWithoutColoursSendsNothing) {
    const QString product = addProduct(1);
    SceneModel model;  // no colours
    const auto effect = buildSceneLightEffect(env.context(), product, nullptr, model, listener);
    ASSERT_EQ(effect->start(), 0);
    env.scheduler().advance(1000);
    EXPECT_TRUE(listener->frames.empty());
    EXPECT_TRUE(effect->hasTimer()) << "the timer goes on";
}

TEST_F(LightEffectRunnerTest, DeviceListenerPostsEachFrameToItsTarget) {
    const QString first = addProduct(1);
    const QString second = addProduct(0);
    auto device = std::make_shared<DeviceEffectFrameListener>(env.context());
    SceneModel model;
    model.colors = numberedColors(3, 10);
    model.colorTransform = QStringLiteral("AllOneDynamicColorTemplate");
    const auto firstEffect = buildSceneLightEffect(env.context(), first, nullptr, model, device);
    // The first effect keeps its slower speed, as the builder has already read the model.
    model.speed = 100;
    const auto secondEffect = buildSceneLightEffect(env.context(), second, nullptr, model, device);
    ASSERT_EQ(firstEffect->start(), 0);
    ASSERT_EQ(secondEffect->start(), 0);
    // The first effect ticks once in these 129 ms; the second, at 20 ms, ticks at 20, 40 and so on
    // to 120, which makes six.
    env.scheduler().advance(SceneLightEffect::startDelayMs + 129);

    const std::vector<DeviceLightModel> toFirst = sender.modelsFor(first);
    const std::vector<DeviceLightModel> toSecond = sender.modelsFor(second);
    ASSERT_EQ(toFirst.size(), 1u);
    ASSERT_EQ(toSecond.size(), 129u / 20u);
    EXPECT_EQ(sender.lightModels.size(), toFirst.size() + toSecond.size());
    // Index 1 for the second target picks a frame after its first, so both an unblended and a
    // blended rate are checked.
    for (const DeviceLightModel& sent : {toFirst[0], toSecond[1]}) {
        ASSERT_TRUE(sent.outPutColorAreaModel.has_value());
        EXPECT_EQ(sent.deviceLightModelSendType, DeviceLightModelSendType::COMMON);
        EXPECT_FALSE(sent.isMustSend);
        EXPECT_EQ(sent.outPutColorAreaModel->modeKey, ModeKey::scene);
        EXPECT_DOUBLE_EQ(sent.colorTransitionRate, sent.outPutColorAreaModel->colorTransitionRate);
    }
    EXPECT_DOUBLE_EQ(toFirst[0].colorTransitionRate, 0.0) << "first frame";
    EXPECT_DOUBLE_EQ(toSecond[1].colorTransitionRate, 0.85);
    EXPECT_EQ(toFirst[0].outPutColorAreaModel->exeCenterBottomLightList.size(), 1u);
}

}  // namespace
}  // namespace kelto
