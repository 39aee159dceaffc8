/*
 * Checks how the registry hands out the mode controllers and how modes and effects follow the
 * linkage flag. With linkage off, the controllers act on the current product, bench.small; with it
 * on, they act on the linked group, and some calls on its members too. onLinkageChanged compares
 * the flag with lastLinkage and acts only after a real change, so the flag at the moment the
 * registry is made decides what counts as one. That is why it matters where a test first calls
 * registry().
 */
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "modes/effects/LightEffectBuilders.h"
#include "support/ModeTestBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

class ModeControllerRegistryTest : public ::testing::Test {
protected:
    ModeControllerRegistry& registry() { return modeControllerRegistry(ThreadContext::current()); }
    RunTimeSelectionState& state() { return runTimeSelectionState(ThreadContext::current()); }

    // A built music effect for product, held by its attribute.
    std::shared_ptr<MusicLightEffect> giveMusic(const std::shared_ptr<ProductModel>& product) {
        // Built but not started: tests that need it running call start() themselves, which gives 0
        // on success.
        MusicModel model;
        model.colors = test::numberedColors(2, 1);
        auto effect =
            buildMusicLightEffect(bench.env.context(), product->getIdentityID(), nullptr, model,
                                  musicController(ThreadContext::current()).musicListener);
        product->modeAttribute.modeKey = ModeKey::music;
        product->modeAttribute.musicEffect = effect;
        return effect;
    }
    // The scene counterpart of giveMusic, also not started. It sets only its own effect and the
    // key, so a music effect held by the product would stay.
    std::shared_ptr<SceneLightEffect> giveScene(const std::shared_ptr<ProductModel>& product) {
        SceneModel model;
        model.colors = test::numberedColors(2, 1);
        auto effect =
            buildSceneLightEffect(bench.env.context(), product->getIdentityID(), nullptr, model,
                                  sceneController(ThreadContext::current()).lightListener);
        product->modeAttribute.modeKey = ModeKey::scene;
        product->modeAttribute.sceneEffect = effect;
        return effect;
    }

    test::TwoProductBench bench;
};

TEST_F(ModeControllerRegistryTest, ControllersByName) {
    const QString names[] = {
        QStringLiteral("SyncMovieGameModeController"), QStringLiteral("MusicModeController"),
        QStringLiteral("SceneModeController"), QStringLiteral("ColorModeController")};
    for (const QString& name : names) {
        EXPECT_NE(registry().getController(name), nullptr) << name.toStdString();
    }
    EXPECT_EQ(registry().getController(QStringLiteral("WhiteModeController")), nullptr);
    // Names are matched with their case.
    EXPECT_EQ(registry().getController(QStringLiteral("syncMovieGameModeController")), nullptr);

    SCOPED_TRACE("an audio level reaches the screen modes before the music effects");
    const auto& listeners = musicController(ThreadContext::current()).modeListeners();
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].first, QStringLiteral("SyncMovieGameModeController"));
    EXPECT_EQ(listeners[1].first, QStringLiteral("MusicModeController"));
}

TEST_F(ModeControllerRegistryTest, AudioLevelsReachEveryProductsMusicEffect) {
    // Called for its side effect: the controllers must be among the music controller's listeners
    // before a level comes, or nothing would pass it on. The effects need not be started to
    // receive it.
    registry();
    const auto small = giveMusic(bench.small);
    const auto large = giveMusic(bench.large);
    musicController(ThreadContext::current()).onFftLevel(MessageValue(1234));
    EXPECT_DOUBLE_EQ(small->fftLevel, 1234.0);
    EXPECT_DOUBLE_EQ(large->fftLevel, 1234.0);
}

TEST_F(ModeControllerRegistryTest, SwitchingLinkageOnStopsEveryEffect) {
    registry();
    const auto music = giveMusic(bench.small);
    const auto scene = giveScene(bench.large);
    ASSERT_EQ(music->start(), 0);
    ASSERT_EQ(scene->start(), 0);

    // The flag is still off, as when the registry was made, so this call must leave both effects
    // running.
    registry().onLinkageChanged();  // unchanged flag
    EXPECT_TRUE(music->isAction);
    EXPECT_TRUE(scene->isAction);

    bench.enterLinkage();
    registry().onLinkageChanged();
    EXPECT_FALSE(music->isAction);
    EXPECT_FALSE(scene->isAction);
    // A stopped effect must also give up its timer, or it would still be woken.
    EXPECT_FALSE(music->hasTimer());
    EXPECT_TRUE(registry().lastLinkage);
}

TEST_F(ModeControllerRegistryTest, SwitchingLinkageOffRestartsEveryProductsEffectTheCurrentToo) {
    bench.enterLinkage();
    // Made after enterLinkage, so lastLinkage starts as true. Made earlier it would start as
    // false, and switching off below would look like no change.
    registry();  // made with linkage on
    LinkageProductModel& group =
        *runTimeProductVariable(ThreadContext::current()).linkageProductModel();
    SceneModel model;
    model.colors = test::numberedColors(2, 1);
    const auto groupEffect =
        buildSceneLightEffect(bench.env.context(), QString(kLinkageIdentityId), nullptr, model,
                              sceneController(ThreadContext::current()).lightListener);
    group.modeAttribute.modeKey = ModeKey::scene;
    group.modeAttribute.sceneEffect = groupEffect;
    ASSERT_EQ(groupEffect->start(), 0);
    // Neither product's effect is started here; both run afterwards only because onLinkageChanged
    // starts them.
    const auto current = giveMusic(bench.small);  // the current product
    const auto other = giveScene(bench.large);

    state().isLinkage = false;
    registry().onLinkageChanged();
    EXPECT_FALSE(groupEffect->isAction);
    EXPECT_TRUE(current->isAction) << "the current product keeps its effect";
    EXPECT_TRUE(other->isAction);
    bench.env.scheduler().advance(500);
    EXPECT_FALSE(bench.sender.modelsFor(bench.small->getIdentityID()).empty());
    EXPECT_FALSE(bench.sender.modelsFor(bench.large->getIdentityID()).empty());
    // The group's effect was started, but the scheduler did not move before it was stopped, so not
    // one frame of it may show up.
    EXPECT_TRUE(bench.sender.modelsFor(QString(kLinkageIdentityId)).empty());
}

TEST_F(ModeControllerRegistryTest, ModeKeysFollowTheLinkage) {
    ModeController& color = *registry().getController(QStringLiteral("ColorModeController"));
    color.setProductModeKey(ModeKey::color);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::color);
    EXPECT_EQ(bench.large->modeAttribute.modeKey, ModeKey::null);

    // With the flag on, the current product is not used as a fallback when the group is absent.
    state().isLinkage = true;  // no linked group yet
    color.setProductModeKey(ModeKey::white);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::color) << "nothing changes";

    bench.enterLinkage();
    SyncMovieGameModeController& sync = registry().syncMovieGameModeController();
    // setModeKey marks the group and its members, while setProductModeKey marks just one target:
    // the group with linkage on, the current product with it off.
    sync.setModeKey(ModeKey::movie);
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current())
                  .linkageProductModel()
                  ->modeAttribute.modeKey,
              ModeKey::movie);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::movie);
    EXPECT_EQ(bench.large->modeAttribute.modeKey, ModeKey::movie);
    color.setProductModeKey(ModeKey::white);
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::movie)
        << "linkage on: only the group's key";
}

TEST_F(ModeControllerRegistryTest, StopAllModesLeavesTheCurrentProductOrEveryProduct) {
    SyncMovieGameModeController& sync = registry().syncMovieGameModeController();
    bench.small->modeAttribute.modeKey = ModeKey::sync;
    const auto other = giveScene(bench.large);
    ASSERT_EQ(other->start(), 0);
    KeyMouseEffectModel keyModel;
    keyModel.colorRgbs = test::numberedColors(1, 1);
    const auto key =
        createKeyMouseEffect(bench.env.context(), bench.small->getIdentityID(), keyModel,
                             gameController(ThreadContext::current()).newKeyListener());
    // stopAllModes finds the key effect through the product, so it has to be stored there before
    // the call.
    bench.small->modeAttribute.gameAttribute.keyMouseEffect = key;
    ASSERT_EQ(key->start(), 0);

    sync.stopAllModes();
    EXPECT_EQ(bench.small->modeAttribute.modeKey, ModeKey::null);
    EXPECT_FALSE(key->isAction);
    EXPECT_EQ(bench.large->modeAttribute.modeKey, ModeKey::scene);
    EXPECT_TRUE(other->isAction) << "other products keep their modes";

    // With linkage on the same call clears the group and both products, so large loses the scene
    // key it kept above.
    bench.enterLinkage();
    sync.stopAllModes();
    EXPECT_EQ(bench.large->modeAttribute.modeKey, ModeKey::null);
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current())
                  .linkageProductModel()
                  ->modeAttribute.modeKey,
              ModeKey::null);
}

TEST_F(ModeControllerRegistryTest, StopLinkedAndBoundEffectsStopsTheGroupsAndTheCurrentOnly) {
    bench.enterLinkage();
    // The group stays in place with the flag off. large is then neither the group nor the current
    // product, so its scene must go on.
    state().isLinkage = false;
    ModeController& color = *registry().getController(QStringLiteral("ColorModeController"));
    const auto current = giveScene(bench.small);
    const auto other = giveScene(bench.large);
    ASSERT_EQ(current->start(), 0);
    ASSERT_EQ(other->start(), 0);
    color.stopLinkedAndBoundEffects();
    EXPECT_FALSE(current->isAction);
    EXPECT_TRUE(other->isAction);
}

TEST(MusicAttributeTest, MusicOrAScreenModeWithTheMusicFlag) {
    struct Case {
        ModeKey key;
        bool syncFlag;
        bool movieFlag;
        bool gameFlag;
        bool expected;
    };
    // The second sync row and the scene and null rows set flags that belong to other modes: only
    // the flag of the mode named by key counts, and scene and null have none.
    const Case cases[] = {
        {ModeKey::music, false, false, false, true}, {ModeKey::sync, true, false, false, true},
        {ModeKey::sync, false, true, true, false},   {ModeKey::movie, false, true, false, true},
        {ModeKey::game, false, false, true, true},   {ModeKey::scene, true, true, true, false},
        {ModeKey::null, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeKeyName(c.key).data());
        ModeAttribute attribute;
        attribute.modeKey = c.key;
        attribute.syncAttribute.isMusicSyn = c.syncFlag;
        attribute.movieAttribute.isMusicSyn = c.movieFlag;
        attribute.gameAttribute.isMusicSyn = c.gameFlag;
        EXPECT_EQ(MusicController::isMusicAttribute(attribute), c.expected);
    }
}

}  // namespace
}  // namespace kelto
