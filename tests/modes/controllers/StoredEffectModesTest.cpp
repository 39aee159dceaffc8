/*
 * Applies scenes and music through their mode controllers and follows the resulting effects on the
 * current product, on the linked group and from the stored lists. applyScene and applyMusic stop a
 * running effect of the other kind at once, but the new effect is built or reconfigured 5 ms
 * later, so the tests advance the scheduler before they look at the result. Frames land in
 * bench.sender under the identity their effect is bound to. Tests clear that list before they
 * measure, so that earlier frames do not count.
 */
#include "core/RunTimeProductVariable.h"
#include "core/config/EffectConfigStores.h"
#include "modes/EffectModeControllers.h"
#include "modes/GameController.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/effects/KeyMouseEffect.h"
#include "modes/effects/LightEffectBuilders.h"
#include "support/ModeTestBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// Colour count and speed are what tests vary to see which settings an effect holds: the count
// comes back as the size of colorRgbs, and a higher speed gives a shorter intervalTime.
SceneModel sceneOf(int colourCount, int speed) {
    SceneModel scene;
    scene.colors = test::numberedColors(colourCount, 1);
    scene.speed = speed;
    return scene;
}

MusicModel musicOf(int colourCount, int speed) {
    MusicModel music;
    music.effectTransform = QStringLiteral("CenterToTwoSidesAudioTemplate");
    music.colors = test::numberedColors(colourCount, 1);
    music.speed = speed;
    return music;
}

// Counts the LEDs whose colour differs from a default ColorRgbModel; a frame without a colour area
// counts as none lit.
std::size_t litLeds(const DeviceLightModel& model) {
    if (!model.outPutColorAreaModel) {
        return 0;
    }
    const ColorRgbList strip = model.outPutColorAreaModel->getProductColorRgbList();
    return static_cast<std::size_t>(std::count_if(
        strip.begin(), strip.end(), [](const auto& c) { return c != ColorRgbModel{}; }));
}

class StoredEffectModesTest : public ::testing::Test {
protected:
    // Makes the registry while linkage is off, so switching it on later is seen as a change.
    StoredEffectModesTest() { modeControllerRegistry(ThreadContext::current()); }

    SceneModeController& scenes() {
        return modeControllerRegistry(ThreadContext::current()).sceneModeController();
    }
    MusicModeController& musics() {
        return modeControllerRegistry(ThreadContext::current()).musicModeController();
    }
    void advance(int ms) { bench.env.scheduler().advance(ms); }
    std::size_t framesFor(const QString& identity) const {
        return bench.sender.modelsFor(identity).size();
    }
    // Null when there is no effect or one of another type, so one check of the pointer covers
    // both.
    static std::shared_ptr<MusicLightEffect> musicEffectOf(const ModeAttribute& attribute) {
        return std::dynamic_pointer_cast<MusicLightEffect>(attribute.musicEffect);
    }
    static std::shared_ptr<SceneLightEffect> sceneEffectOf(const ModeAttribute& attribute) {
        return std::dynamic_pointer_cast<SceneLightEffect>(attribute.sceneEffect);
    }

    test::TwoProductBench bench;
};

TEST_F(StoredEffectModesTest, SceneStopsRunningMusicAndKeyEffectsAndTakesOverAfterFiveMs) {
    ModeAttribute& attribute = bench.small->modeAttribute;
    musics().applyMusic(musicOf(3, 50));
    advance(10);
    const auto music = musicEffectOf(attribute);
    ASSERT_TRUE(music && music->isAction);
    KeyMouseEffectModel keyModel;
    keyModel.colorRgbs = test::numberedColors(2, 1);
    auto key = createKeyMouseEffect(bench.env.context(), bench.small->getIdentityID(), keyModel,
                                    gameController(ThreadContext::current()).newKeyListener());
    ASSERT_EQ(key->start(), 0);
    // Put there by hand, without a key report; applyScene must find and stop it through the
    // product's attribute.
    attribute.gameAttribute.keyMouseEffect = key;

    // Stopping happens inside the call, the take-over 5 ms later. In between, neither old effect
    // runs, the key is still music and sceneEffect is null.
    scenes().applyScene(sceneOf(2, 100));
    EXPECT_FALSE(music->isAction);
    EXPECT_FALSE(music->hasTimer());
    EXPECT_FALSE(key->isAction);
    EXPECT_EQ(attribute.modeKey, ModeKey::music) << "a scene takes over only later";
    EXPECT_EQ(attribute.sceneEffect, nullptr);

    advance(5);
    EXPECT_EQ(attribute.modeKey, ModeKey::scene);
    const auto scene = sceneEffectOf(attribute);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->isAction);
    EXPECT_EQ(scene->bindProductId, bench.small->getIdentityID());

    bench.sender.lightModels.clear();
    advance(1000);
    EXPECT_GT(framesFor(bench.small->getIdentityID()), 10u);
    EXPECT_EQ(framesFor(bench.large->getIdentityID()), 0u) << "only the current product";
    EXPECT_FALSE(music->isAction) << "the stopped music stays stopped";
}

TEST_F(StoredEffectModesTest, SecondSceneReconfiguresTheSameEffect) {
    scenes().applyScene(sceneOf(2, 1));
    advance(5);
    const auto first = sceneEffectOf(bench.small->modeAttribute);
    ASSERT_TRUE(first);
    const int slowInterval = first->intervalTime;

    scenes().applyScene(sceneOf(5, 100));
    advance(5);
    // The same object is kept and only its settings change, so a pointer taken earlier still
    // refers to the running effect.
    EXPECT_EQ(sceneEffectOf(bench.small->modeAttribute), first);
    EXPECT_LT(first->intervalTime, slowInterval);
    EXPECT_EQ(first->colorRgbs->size(), 5u);
    EXPECT_TRUE(first->isAction);
}

// Both modes share the linked hand-over: the group's effect runs, every
// member holds its own copy, not started, for when linkage is switched off.
TEST_F(StoredEffectModesTest, WithLinkageOnlyTheGroupRunsAndEveryMemberHoldsAStoppedCopy) {
    struct Case {
        const char* name;
        ModeKey key;
        std::function<void()> apply;
        std::function<std::shared_ptr<BaseEffect>(const ModeAttribute&)> effectOf;
    };
    // Music comes second and is applied over the scene still running on the group, so this also
    // covers the change of mode under linkage.
    const Case cases[] = {
        {"scene", ModeKey::scene, [this] { scenes().applyScene(sceneOf(3, 80)); },
         [](const ModeAttribute& a) { return sceneEffectOf(a); }},
        {"music", ModeKey::music, [this] { musics().applyMusic(musicOf(3, 80)); },
         [](const ModeAttribute& a) { return musicEffectOf(a); }},
    };
    bench.enterLinkage();
    runTimeSelectionState(ThreadContext::current()).isLinkage = true;
    // Tells the registry that linkage is on. Without this lastLinkage would still be false, and
    // the switch-off at the end would not be seen as a change.
    modeControllerRegistry(ThreadContext::current()).onLinkageChanged();
    const LinkageProductModel& group =
        *runTimeProductVariable(ThreadContext::current()).linkageProductModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        advance(5);
        const auto groupEffect = c.effectOf(group.modeAttribute);
        ASSERT_TRUE(groupEffect);
        EXPECT_EQ(group.modeAttribute.modeKey, c.key);
        EXPECT_TRUE(groupEffect->isAction);
        EXPECT_EQ(groupEffect->bindProductId, QString(kLinkageIdentityId));
        for (const auto& product : {bench.small, bench.large}) {
            const auto copy = c.effectOf(product->modeAttribute);
            ASSERT_TRUE(copy);
            EXPECT_NE(copy, groupEffect);
            EXPECT_EQ(product->modeAttribute.modeKey, c.key);
            EXPECT_FALSE(copy->isAction);
            EXPECT_EQ(copy->bindProductId, product->getIdentityID());
            EXPECT_EQ(copy->colorRgbs, groupEffect->colorRgbs) << "shared, not copied";
        }
        bench.sender.lightModels.clear();
        advance(600);
        EXPECT_GT(framesFor(QString(kLinkageIdentityId)), 0u);
        EXPECT_EQ(framesFor(bench.small->getIdentityID()), 0u);
        EXPECT_EQ(framesFor(bench.large->getIdentityID()), 0u);
    }

    SCOPED_TRACE("linkage off: the members' copies run");
    // Music was applied last, so the copies started here are the music ones, and the group must
    // fall silent.
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    modeControllerRegistry(ThreadContext::current()).onLinkageChanged();
    bench.sender.lightModels.clear();
    advance(600);
    EXPECT_GT(framesFor(bench.small->getIdentityID()), 0u);
    EXPECT_GT(framesFor(bench.large->getIdentityID()), 0u);
    EXPECT_EQ(framesFor(QString(kLinkageIdentityId)), 0u);
}

TEST_F(StoredEffectModesTest, NoTargetBuildsNothing) {
    // Two ways of having no target: linkage on without a group, then linkage off with a current
    // identity that no product has.
    runTimeSelectionState(ThreadContext::current()).isLinkage = true;  // and no linked group
    scenes().applyScene(sceneOf(2, 50));
    musics().applyMusic(musicOf(2, 50));
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        QStringLiteral("nobody");
    scenes().applyScene(sceneOf(2, 50));
    musics().applyMusic(musicOf(2, 50));
    // Far longer than the 5 ms hand-over, so a late build or frame would show.
    advance(1000);
    EXPECT_TRUE(bench.sender.lightModels.empty());
    for (const auto& product : {bench.small, bench.large}) {
        EXPECT_EQ(product->modeAttribute.modeKey, ModeKey::null);
        EXPECT_EQ(product->modeAttribute.sceneEffect, nullptr);
        EXPECT_EQ(product->modeAttribute.musicEffect, nullptr);
    }
}

TEST_F(StoredEffectModesTest, MusicMarksAtOnceAndASecondMusicReusesTheEffect) {
    ModeAttribute& attribute = bench.small->modeAttribute;
    scenes().applyScene(sceneOf(2, 50));
    advance(5);
    const auto scene = sceneEffectOf(attribute);
    ASSERT_TRUE(scene && scene->isAction);

    // Unlike a scene, music sets the mode key inside the call; its effect is looked for only after
    // the 5 ms.
    musics().applyMusic(musicOf(2, 1));
    EXPECT_EQ(attribute.modeKey, ModeKey::music);
    EXPECT_FALSE(scene->isAction) << "the scene stops first";
    advance(5);
    const auto music = musicEffectOf(attribute);
    ASSERT_TRUE(music && music->isAction);
    const int slowInterval = music->intervalTime;

    musics().applyMusic(musicOf(4, 100));
    advance(5);
    EXPECT_EQ(musicEffectOf(attribute), music);
    EXPECT_LT(music->intervalTime, slowInterval);
    EXPECT_EQ(music->colorRgbs->size(), 4u);
    EXPECT_TRUE(music->isAction);
}

TEST_F(StoredEffectModesTest, OneLevelReachesEveryProductsMusicEffectAndChangesItsFrames) {
    musics().applyMusic(musicOf(3, 100));
    // The current product changes while small's music is still waiting for its 5 ms. Both products
    // must get an effect, so the target is fixed when applyMusic is called, not when the wait
    // ends.
    bench.selectCurrent(bench.large);
    musics().applyMusic(musicOf(3, 100));
    advance(5);
    const auto small = musicEffectOf(bench.small->modeAttribute);
    const auto large = musicEffectOf(bench.large->modeAttribute);
    ASSERT_TRUE(small && large);
    ASSERT_NE(small, large);

    // Text is not taken as a level: the effect stays at 0.
    musicController(ThreadContext::current()).onFftLevel(MessageValue(QStringLiteral("loud")));
    EXPECT_DOUBLE_EQ(small->fftLevel, 0.0) << "not a level";
    musicController(ThreadContext::current()).onFftLevel(MessageValue(5000));
    EXPECT_DOUBLE_EQ(small->fftLevel, 5000.0);
    EXPECT_DOUBLE_EQ(large->fftLevel, 5000.0);
    EXPECT_EQ(musicController(ThreadContext::current()).fftLevel, 5000);
    advance(500);
    // Taken before the sender is cleared, because these frames are compared with the quiet ones
    // afterwards.
    const auto loud = bench.sender.modelsFor(bench.small->getIdentityID());
    ASSERT_FALSE(loud.empty());

    musicController(ThreadContext::current()).onFftLevel(MessageValue(0));
    EXPECT_DOUBLE_EQ(large->fftLevel, 0.0);
    bench.sender.lightModels.clear();
    // Gives the effect time to move away from the loud picture; only the last frame of each run is
    // compared.
    advance(500);
    const auto quiet = bench.sender.modelsFor(bench.small->getIdentityID());
    ASSERT_FALSE(quiet.empty());
    // Integer arithmetic, multiplied first: with 30 LEDs the bound is 90 / 4 = 22, so at least 23
    // must be lit. If 25 are lit, the quiet frame may have at most 11, since 25 / 2 is 12.
    EXPECT_GT(litLeds(loud.back()), static_cast<std::size_t>(bench.small->allLightNum) * 3 / 4)
        << "a full level lights nearly all";
    EXPECT_LT(litLeds(quiet.back()), litLeds(loud.back()) / 2) << "silence calms it";
}

TEST_F(StoredEffectModesTest, ApplyByIndexAndReloadedLists) {
    SceneModel own = sceneOf(2, 40);
    own.name = QStringLiteral("My evening");
    // Stored before the lists are loaded, since loadScenes and loadMusics are what bring in the
    // user's own entries.
    ASSERT_TRUE(bench.env.context().service<UserSceneConfigFileProxy>().saveScene(own));
    MusicModel ownMusic = musicOf(2, 40);
    ownMusic.name = QStringLiteral("My beat");
    ASSERT_TRUE(bench.env.context().service<UserMusicConfigFileProxy>().saveMusic(ownMusic));

    SceneController& sceneList = sceneController(ThreadContext::current());
    scenes().loadScenes();
    const auto firstScenes = sceneList.scenes;
    // A second load must replace the list; appending would leave the user's scene in it twice. The
    // user's entries follow the built-in ones.
    scenes().loadScenes();
    EXPECT_EQ(sceneList.scenes, firstScenes);
    ASSERT_EQ(sceneList.scenes.size(), static_cast<std::size_t>(sceneList.builtInSceneCount) + 1);
    EXPECT_EQ(sceneList.scenes.back().name, own.name);

    MusicController& musicList = musicController(ThreadContext::current());
    musics().loadMusics();
    musics().loadMusics();
    ASSERT_EQ(musicList.musics.size(), static_cast<std::size_t>(musicList.builtInMusicCount) + 1);
    EXPECT_EQ(musicList.musics.back().name, ownMusic.name);

    // size() is the first index past the end, size() - 1 the user's own music, whose colours are
    // compared by value below.
    musics().applyMusicIndex(static_cast<int>(musicList.musics.size()));
    advance(5);
    EXPECT_EQ(bench.small->modeAttribute.musicEffect, nullptr) << "past the end: nothing";
    musics().applyMusicIndex(static_cast<int>(musicList.musics.size()) - 1);
    advance(5);
    const auto music = musicEffectOf(bench.small->modeAttribute);
    ASSERT_TRUE(music);
    EXPECT_EQ(*music->colorRgbs, ownMusic.colors);
}

}  // namespace
}  // namespace kelto
