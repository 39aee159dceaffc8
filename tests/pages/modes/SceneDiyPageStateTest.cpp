/*
 * Drives the scene editor's page state on a bench that holds stored scenes, a product and a clock
 * moved by hand. Each test makes the bench, packs a scene into route arguments, opens an editor
 * with them and advances the clock, then reads the state's model, the colours running on the
 * product or the stored scenes. The arguments are taken in after opening, so advance(0) or a
 * longer step has to come before the model shows them.
 */
#include "modes/TemplateNameCatalog.h"
#include "modes/effects/SceneLightEffect.h"
#include "runtime/TimeGate.h"
#include "support/NumberedColors.h"
#include "support/SceneBench.h"
#include "support/ScenePages.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::benchScene;
using test::OpenedSceneEditor;
using test::SceneBench;

TEST(SceneDiyPageStateTest, OpensOnTheGivenSceneAndPreviewsItInSceneFiftyMsAfterTheStart) {
    SceneBench bench(2, 1);
    // A user scene n of the bench has the id 1000 + n, here 1002. Its colours are replaced by
    // three numbered ones so that the preview can be matched colour by colour.
    SceneModel given = benchScene(2, false);
    given.colors = test::numberedColors(3, 10);
    OpenedSceneEditor editor(SceneDiyPageState::routeArguments(given, true, given.id));
    EXPECT_TRUE(editor.state.isFirstBuild()) << "the first frame shows the default scene";
    EXPECT_EQ(editor.state.model().name, QStringLiteral("Scene"));
    EXPECT_TRUE(editor.state.isShowBack());
    bench.advance(0);
    EXPECT_EQ(editor.state.model(), given);
    EXPECT_TRUE(editor.state.isEdit());
    // One millisecond short of the delay, so a preview that starts early fails here; the next step
    // ends at 55 ms.
    bench.advance(49);
    EXPECT_TRUE(bench.runningColours().empty());
    // Applied at 50 ms, taken over by the product 5 ms later.
    bench.advance(6);
    EXPECT_EQ(bench.productMode(), ModeKey::scene);
    EXPECT_EQ(bench.runningColours(), given.colors);
}

TEST(SceneDiyPageStateTest, MistypedArgumentsKeepTheDefaultScene) {
    SceneBench bench(2, 0);
    QVariantMap arguments = SceneDiyPageState::routeArguments(benchScene(4, false), false, 2);
    // One missing argument drops the whole set: the scene passed beside it is well formed, yet the
    // default model stays. The first build still ends, and the error log tells of the rejection.
    arguments.remove("id");
    OpenedSceneEditor editor(arguments);
    const SceneModel before = editor.state.model();
    bench.advance(0);
    EXPECT_FALSE(editor.state.isFirstBuild());
    EXPECT_EQ(editor.state.model(), before);
    EXPECT_FALSE(bench.screen.env.errorLog().isEmpty());
}

TEST(SceneDiyPageStateTest, TheSecondPickerOffersTheSceneTemplatesAndAPickPreviews) {
    SceneBench bench(2, 0);
    struct Case {
        const char* effect;
        int index;
    };
    // The last name belongs to a music template, which the scene picker does not offer, so its
    // index falls back to 0, the same as for the default name.
    for (const Case c : {Case{"DefaultTemplateName", 0}, Case{"SparkleSceneTemplate", 5},
                         Case{"BreatheMusicTemplate", 0}}) {
        SCOPED_TRACE(c.effect);
        SceneModel scene = benchScene(3, false);
        scene.effectTransform = QString::fromLatin1(c.effect);
        OpenedSceneEditor editor(SceneDiyPageState::routeArguments(scene, true, scene.id));
        bench.advance(0);
        EXPECT_EQ(editor.state.effectTemplateIndex(), c.index);
        EXPECT_EQ(editor.state.colourTemplateIndex(), 1) << "AllOneStaticColorTemplate";
    }
    OpenedSceneEditor editor(SceneDiyPageState::routeArguments(benchScene(3, false), true, 1003));
    // Passes the start preview at 50 ms and the 100 ms gate it takes, which could otherwise hold
    // back the pick's own preview.
    bench.advance(200);
    editor.state.pickEffectTemplate(3);
    EXPECT_EQ(editor.state.model().effectTransform, QStringLiteral("NorthStarSceneTemplate"));
    bench.advance(10);
    // The cast gives null for an effect of another type, and the assertion below stops the test
    // before the template is dereferenced.
    const auto effect =
        std::dynamic_pointer_cast<SceneLightEffect>(bench.product->modeAttribute.sceneEffect);
    ASSERT_TRUE(effect && effect->lightEffectTemplate);
    EXPECT_EQ(effect->lightEffectTemplate->templateName(), "NorthStarSceneTemplate");
}

TEST(SceneDiyPageStateTest, SavedScenesKeepTheirClassifyAndReplaceTheirRecord) {
    SceneModel other = benchScene(2, false);
    other.classify = QStringLiteral("scene_time");  // a user scene of another tab
    SceneBench bench({benchScene(0, true), benchScene(1, true)}, {other, benchScene(3, false)});
    OpenedSceneEditor editor(SceneDiyPageState::routeArguments(other, true, other.id));
    bench.advance(0);
    editor.state.setName(QStringLiteral("Mine"));
    editor.state.addColour();
    // The slider reports a fraction while the record holds a whole number: 80.4 is stored as 80.
    editor.state.speedChangeEnd(80.4);
    editor.state.saveAndClose();
    ASSERT_TRUE(editor.popped.has_value());
    // The outer optional tells whether the editor was popped at all, the inner one whether it
    // handed back a result.
    EXPECT_EQ(*editor.popped, std::optional<QVariant>(true));
    const std::vector<SceneModel> stored = bench.storedUserScenes();
    ASSERT_EQ(stored.size(), 2u) << "replaced, not added";
    EXPECT_EQ(stored[0].id, other.id);
    EXPECT_EQ(stored[0].classify, QStringLiteral("scene_time"));
    EXPECT_EQ(stored[0].name, QStringLiteral("Mine"));
    EXPECT_EQ(stored[0].colors.size(), 2u);
    EXPECT_EQ(stored[0].speed, 80);
    EXPECT_EQ(stored[1], benchScene(3, false));
}

TEST(SceneDiyPageStateTest, TheSceneEditorsGateKeyIsItsOwn) {
    SceneBench bench(2, 0);
    OpenedSceneEditor editor(SceneDiyPageState::routeArguments(benchScene(3, false), true, 1003));
    bench.advance(200);
    // Takes the gate under the music editor's key just before the hue change. With a shared key
    // the preview would be refused for 100 ms, and hue 30 would not be running 10 ms later.
    ASSERT_TRUE(checkTimeGate(QStringLiteral("MusicDiyPageState"), 100));
    editor.state.hueChangeEnd(30);
    bench.advance(10);
    ASSERT_FALSE(bench.runningColours().empty());
    EXPECT_EQ(bench.runningColours()[0], colorRgbFromHsv(30, 1, 1));
    EXPECT_FALSE(checkTimeGate(QStringLiteral("SceneDiyPageState"), 100))
        << "the preview took the gate under its literal key";
}

}  // namespace
}  // namespace kelto
