/*
 * Runs the music editor's state on the bench's simulated clock, edits a music through its slider,
 * chip and picker methods, and compares the edited model with what the product is running. Timing
 * decides most results: the route arguments are taken over at the first advance(0), the start
 * preview follows 50 ms later, and previews asked for too close together are dropped. Tests about
 * later previews therefore open the editor and advance 200 ms before they act. Edits stay in the
 * model until saveAndClose() writes them to the store.
 */
#include "core/config/EffectConfigStores.h"
#include "modes/TemplateNameCatalog.h"
#include "modes/effects/LightEffectBuilders.h"
#include "pages/modes/EffectEditorControls.h"
#include "runtime/TimeGate.h"
#include "support/MusicBench.h"
#include "support/MusicPages.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::benchMusic;
using test::MusicBench;
using test::OpenedMusicEditor;

// Changes nothing but the colours. Calling it twice with one count gives equal musics, so tests
// call it again to name the colours they expect.
MusicModel musicWith(int colourCount) {
    MusicModel music = benchMusic(7);
    music.colors = test::numberedColors(colourCount, 10);
    return music;
}

// Returns an editor that has taken over its arguments but not previewed them yet. The advance(0)
// runs the deferred start; before it the state still holds the default music.
std::unique_ptr<OpenedMusicEditor> openEditor(MusicBench& bench, const MusicModel& music,
                                              bool isEdit = true) {
    auto editor =
        std::make_unique<OpenedMusicEditor>(MusicDiyPageState::routeArguments(music, isEdit, 5));
    bench.advance(0);
    return editor;
}

TEST(MusicDiyPageStateTest, OpensOnTheGivenMusicAndPreviewsItFiftyMsAfterTheStart) {
    MusicBench bench(2, 0);
    const MusicModel given = musicWith(3);
    // Built directly and not through openEditor(), which would already have run the start and
    // hidden the first frame.
    OpenedMusicEditor editor(MusicDiyPageState::routeArguments(given, false, 2));
    EXPECT_TRUE(editor.state.isFirstBuild()) << "the first frame shows the default music";
    EXPECT_EQ(editor.state.model().colors.size(), 1u);
    EXPECT_TRUE(editor.state.isShowBack());
    bench.advance(0);
    EXPECT_FALSE(editor.state.isFirstBuild());
    EXPECT_EQ(editor.state.model(), given);
    EXPECT_EQ(editor.state.name(), given.name);
    // 49 ms is the last moment without a preview. One more switches the product to music, and a
    // further 10 ms give the effect time to run before its colours are read.
    bench.advance(49);
    EXPECT_TRUE(bench.runningColours().empty());
    bench.advance(1);
    EXPECT_EQ(bench.productMode(), ModeKey::music);
    bench.advance(10);
    EXPECT_EQ(bench.runningColours(), given.colors);
}

TEST(MusicDiyPageStateTest, MistypedArgumentsKeepTheDefaultMusic) {
    MusicBench bench(2, 0);
    QVariantMap arguments = MusicDiyPageState::routeArguments(musicWith(3), true, 2);
    // One argument of the wrong type, a string where a number belongs, makes the editor refuse
    // them all: the valid music beside it is not taken over either, and an error is logged.
    arguments["index"] = QStringLiteral("2");
    OpenedMusicEditor editor(arguments);
    const MusicModel before = editor.state.model();
    bench.advance(0);
    EXPECT_FALSE(editor.state.isFirstBuild());
    EXPECT_EQ(editor.state.model(), before);
    EXPECT_FALSE(bench.screen.env.errorLog().isEmpty());
}

TEST(MusicDiyPageStateTest, TwoDragEndsWithinAHundredMsPreviewOnlyTheFirst) {
    MusicBench bench(2, 0);
    auto editor = openEditor(bench, musicWith(2));
    bench.advance(200);  // past the start preview
    MusicDiyPageState& state = editor->state;
    state.hueChanged(100);
    bench.advance(10);
    EXPECT_EQ(bench.runningColours(), musicWith(2).colors) << "a drag does not preview";
    EXPECT_EQ(state.model().colors[0], colorRgbFromHsv(100, 1, 1)) << "but recolours";

    // Counted from this release, the saturation ends at 60 ms and is held back by the 100 ms gate,
    // so at 70 ms the product still runs saturation 1. The brightness ends at 110 ms, when the
    // gate is open again.
    state.hueChangeEnd(120);
    bench.advance(60);
    state.saturationChangeEnd(0.5);
    bench.advance(10);
    const ColorRgbList first{colorRgbFromHsv(120, 1, 1), musicWith(2).colors[1]};
    EXPECT_EQ(bench.runningColours(), first);
    EXPECT_EQ(state.model().colors[0], colorRgbFromHsv(120, 0.5, 1));

    bench.advance(40);
    state.brightnessChangeEnd(0.5);
    bench.advance(10);
    // The saturation that was not previewed is not lost. It went into the model at once, and this
    // preview sends the whole model, hence 0.5 for both.
    EXPECT_EQ(bench.runningColours()[0], colorRgbFromHsv(120, 0.5, 0.5));
}

TEST(MusicDiyPageStateTest, SlidersStartAtZeroOneOneAndTheFirstMoveRecoloursTheFirstColour) {
    MusicBench bench(2, 0);
    MusicModel music = musicWith(3);
    // This colour has hue 144, saturation about 0.83 and value about 0.24, so sliders that had
    // taken it over could not read 0, 1 and 1. For the same reason hue 240 gives the full blue (0,
    // 0, 255) below and not the dark (10, 10, 60).
    music.colors[0] = ColorRgbModel(10, 60, 30);
    auto editor = openEditor(bench, music);
    MusicDiyPageState& state = editor->state;
    EXPECT_EQ(state.colorIndex(), 0);
    EXPECT_DOUBLE_EQ(state.hue(), 0);
    EXPECT_DOUBLE_EQ(state.saturation(), 1);
    EXPECT_DOUBLE_EQ(state.brightness(), 1);
    state.hueChanged(240);
    EXPECT_EQ(state.model().colors[0], ColorRgbModel(0, 0, 255));
    EXPECT_EQ(state.model().colors[1], music.colors[1]);
}

TEST(MusicDiyPageStateTest, TheChipRowOffersAddBelowEightAndRemoveAboveOne) {
    MusicBench bench(2, 0);
    struct Case {
        int colours;
        bool add;
        bool remove;
    };
    // A music holds one to eight colours: the cases are the two ends, where one button is missing,
    // and a count between them.
    for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{8, false, true}}) {
        SCOPED_TRACE(c.colours);
        auto editor = openEditor(bench, musicWith(c.colours));
        MusicDiyPageState& state = editor->state;
        EXPECT_EQ(state.canAddColour(), c.add);
        EXPECT_EQ(state.canRemoveColour(), c.remove);
        // Called even when the button is not offered, because the state itself has to refuse a
        // ninth colour.
        state.addColour();
        if (!c.add) {
            EXPECT_EQ(state.colours().size(), 8u);
            continue;
        }
        ASSERT_EQ(state.colours().size(), static_cast<std::size_t>(c.colours + 1));
        EXPECT_EQ(state.colorIndex(), c.colours) << "the added colour is selected";
        // The sliders must describe the added colour, or the next drag would mix its new value
        // with the two left over from the colour selected before.
        const HsvColor added = colorRgbToHsv(state.colours().back());
        EXPECT_DOUBLE_EQ(state.hue(), added.hue);
        EXPECT_DOUBLE_EQ(state.saturation(), added.saturation);
        EXPECT_DOUBLE_EQ(state.brightness(), added.value);
    }
    auto single = openEditor(bench, musicWith(1));
    single->state.removeColour();
    EXPECT_EQ(single->state.colours().size(), 1u) << "the last colour stays";
}

TEST(MusicDiyPageStateTest, RemovingSelectsTheColourBeforeAndTheSlidersTakeIt) {
    MusicBench bench(2, 0);
    struct Case {
        int selected;
        int after;
    };
    // Removing index 0 keeps the selection at 0, now on the former second colour, since there is
    // none before it. Removing index 2 of four moves it to 1.
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.selected);
        const MusicModel music = musicWith(4);
        auto editor = openEditor(bench, music);
        bench.advance(200);
        // Taken after the start preview has run, as the colours the product must still show at the
        // end.
        const ColorRgbList running = bench.runningColours();
        MusicDiyPageState& state = editor->state;
        state.selectColour(c.selected);
        state.removeColour();
        ColorRgbList expected = music.colors;
        expected.erase(expected.begin() + c.selected);
        EXPECT_EQ(state.colours(), expected);
        EXPECT_EQ(state.colorIndex(), c.after);
        const HsvColor hsv = colorRgbToHsv(expected[static_cast<std::size_t>(c.after)]);
        EXPECT_DOUBLE_EQ(state.hue(), hsv.hue);
        EXPECT_DOUBLE_EQ(state.saturation(), hsv.saturation);
        EXPECT_DOUBLE_EQ(state.brightness(), hsv.value);
        // Longer than the preview gate, so a preview that was merely late would be seen too.
        bench.advance(200);
        EXPECT_EQ(bench.runningColours(), running) << "chip changes do not preview";
    }
}

TEST(MusicDiyPageStateTest, SpeedSliderShowsTheStoredSpeedAndAReleaseStoresItsWholePart) {
    // A speed has to survive the way to a slider value and back. Speed 50 sits at 50.5, midway
    // between two whole numbers, so a small floating-point error cannot change the whole part that
    // is read back.
    for (int speed = 1; speed <= 100; ++speed) {
        const double value = EffectEditorBase::speedSliderValue(speed);
        ASSERT_EQ(EffectEditorBase::speedOfSliderValue(value), speed);
        ASSERT_EQ(percentageLabel(value, 1, 100, 0.01), QString::number(speed) + '%');
    }
    MusicBench bench(2, 0);
    MySlider* slider = buildSpeedSlider(UiContext(bench.screen.env.context()), 50, [](double) {});
    EXPECT_DOUBLE_EQ(slider->value(), 50.5);
    EXPECT_EQ(slider->shownLabel(), QStringLiteral("50%"));
    EXPECT_EQ(slider->options().iconPath, QStringLiteral("assets/images/speed.png"));
    // Built on its own and not as part of an editor, so the test has to free it.
    delete slider;

    auto editor = openEditor(bench, musicWith(2));
    bench.advance(200);
    // 37.9 is cut to 37, not rounded to 38, in line with the label, which shows 50.5 as 50%.
    editor->state.speedChangeEnd(37.9);
    EXPECT_EQ(editor->state.model().speed, 37);
    EXPECT_EQ(editor->state.speed(), 37);
    bench.advance(10);
    const auto effect =
        std::dynamic_pointer_cast<BaseEffect>(bench.product->modeAttribute.musicEffect);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->intervalTime, speedToIntervalTime(37)) << "the release previews";
}

TEST(MusicDiyPageStateTest, PickersHighlightTheTemplateOrTheFirstEntryAndAPickPreviews) {
    MusicBench bench(2, 0);
    struct Case {
        const char* colour;
        const char* music;
        int colourIndex;
        int musicIndex;
    };
    // The second row expects places well away from 0, so it cannot pass by falling back to the
    // first entry, as the third row does.
    const Case cases[] = {
        {"DefaultTemplateName", "DefaultTemplateName", 0, 0},
        {"ReboundColorTemplate", "BreatheMusicTemplate", 10, 4},
        {"BreatheColorTemplate", "MarqueeSceneTemplate", 0, 0},  // not offered here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        MusicModel music = musicWith(2);
        music.colorTransform = QString::fromLatin1(c.colour);
        music.effectTransform = QString::fromLatin1(c.music);
        auto editor = openEditor(bench, music);
        EXPECT_EQ(editor->state.colourTemplateIndex(), c.colourIndex);
        EXPECT_EQ(editor->state.effectTemplateIndex(), c.musicIndex);
    }
    auto editor = openEditor(bench, musicWith(2));
    bench.advance(200);
    editor->state.pickEffectTemplate(6);
    EXPECT_EQ(editor->state.model().effectTransform,
              QStringLiteral("SilentFirstColorMusicTemplate"));
    // Lets the gate open again after the first pick, so the second one previews. That preview
    // carries both templates, which is why the effect is checked only once, at the end.
    bench.advance(200);
    editor->state.pickColourTemplate(14);
    EXPECT_EQ(editor->state.model().colorTransform, QStringLiteral("ShuttleColorTemplate"));
    bench.advance(10);
    const auto effect =
        std::dynamic_pointer_cast<BaseEffect>(bench.product->modeAttribute.musicEffect);
    ASSERT_TRUE(effect && effect->colorTemplate && effect->lightEffectTemplate);
    EXPECT_EQ(effect->colorTemplate->templateName(), "ShuttleColorTemplate");
    EXPECT_EQ(effect->lightEffectTemplate->templateName(), "SilentFirstColorMusicTemplate");
    // 14 was accepted and 15 lies outside the offered templates, so the pick leaves the model as
    // it was.
    editor->state.pickColourTemplate(15);
    EXPECT_EQ(editor->state.model().colorTransform, QStringLiteral("ShuttleColorTemplate"));
}

TEST(MusicDiyPageStateTest, SaveUpsertsByIdAndPopsWithTrueAndBackSavesNothing) {
    MusicBench bench(2, 1);
    // Equal to the one music the bench has stored, so saving meets an entry with the same id.
    const MusicModel stored = benchMusic(2);
    {
        auto editor = openEditor(bench, stored);
        editor->state.setName(QStringLiteral("Mine"));
        editor->back();
        ASSERT_TRUE(editor->popped.has_value());
        // Two optionals are nested here: the outer one says that the editor was popped, the inner
        // one whether it handed back a result. Back fills only the outer, saving puts true in the
        // inner.
        EXPECT_FALSE(editor->popped->has_value()) << "back pops with no result";
        EXPECT_EQ(bench.storedUserMusics(), std::vector<MusicModel>{stored});
    }
    auto editor = openEditor(bench, stored);
    editor->state.setName(QStringLiteral("Mine"));
    editor->state.saveAndClose();
    ASSERT_TRUE(editor->popped.has_value());
    EXPECT_EQ(*editor->popped, std::optional<QVariant>(true));
    MusicModel renamed = stored;
    renamed.name = QStringLiteral("Mine");
    // Compares the whole list: an entry added beside the old one would make it two long.
    EXPECT_EQ(bench.storedUserMusics(), std::vector<MusicModel>{renamed}) << "replaced, not added";
}

TEST(MusicDiyPageStateTest, EditorsPreviewUnderTheirOwnGateKeys) {
    MusicBench bench(2, 0);
    auto editor = openEditor(bench, musicWith(2));
    bench.advance(200);
    // Closes the gate for 100 ms under another editor's key, and the true result shows that it was
    // open until now. With a shared key the release right after it would not preview.
    ASSERT_TRUE(checkTimeGate(QStringLiteral("SceneDiyPageState"), 100));
    editor->state.hueChangeEnd(30);
    bench.advance(10);
    EXPECT_EQ(bench.runningColours()[0], colorRgbFromHsv(30, 1, 1));
}

}  // namespace
}  // namespace kelto
