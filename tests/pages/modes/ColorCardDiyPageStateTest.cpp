/*
 * Runs the colour card editor's page state on a bench with a stepped clock and checks what it
 * shows, what its chip and slider calls change, and what ends up among the stored cards. A test
 * makes the bench first, opens an editor on route arguments and then advances by 0 ms, because
 * until then the state holds a black placeholder card with id -1. The selected index ties chips to
 * sliders: removing a chip reloads the sliders from the chip now selected, and moving a slider
 * recolours that chip. Edits stay in the editor until onSave, which stores the card by its id.
 */
#include "support/NumberedColors.h"
#include "support/SceneBench.h"
#include "support/ScenePages.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::OpenedColorCardEditor;
using test::SceneBench;

ColorCardModel userCard(int id, int colours) {
    ColorCardModel card;
    card.id = id;
    card.name = QStringLiteral("card %1").arg(id);
    card.colorRgbList = test::numberedColors(colours, 20);
    return card;
}

// The card's editor opened on route arguments, its arguments applied.
std::unique_ptr<OpenedColorCardEditor> openCardEditor(SceneBench& bench, const ColorCardModel& card,
                                                      bool isEdit) {
    auto editor = std::make_unique<OpenedColorCardEditor>(
        ColorCardDiyPageState::routeArguments(card, isEdit));
    // The route arguments are applied on the first turn of the clock, so this step of no length is
    // what lets callers read the card's own colours straight away.
    bench.advance(0);
    return editor;
}

// Seeds the user's card file before an editor opens, so that a save finds earlier cards to replace
// or to add to.
void storeCards(SceneBench& bench, const std::vector<ColorCardModel>& cards) {
    bench.screen.env.writeUserFile(QStringLiteral("colorCardConfig.json"),
                                   test::colorCardFile(cards));
}

TEST(ColorCardDiyPageStateTest, ANewCardShowsItsTwoColoursAndItsDefaultNameAfterThePlaceholder) {
    SceneBench bench(1, 0);
    // Name and classify are not set here, so the "ColorCard" and "scene_customize" expected below
    // do not come from this test's input.
    ColorCardModel fresh;
    fresh.id = 4321;
    fresh.colorRgbList = {ColorRgbModel(200, 10, 10), ColorRgbModel(10, 10, 200)};
    OpenedColorCardEditor editor(ColorCardDiyPageState::routeArguments(fresh, false));
    EXPECT_TRUE(editor.state.isShowBack());
    EXPECT_EQ(editor.state.card().id, -1) << "the placeholder first";
    EXPECT_EQ(editor.state.colours(),
              (ColorRgbList{ColorRgbModel(0, 0, 0), ColorRgbModel(0, 0, 0)}));
    bench.advance(0);
    EXPECT_FALSE(editor.state.isFirstBuild());
    EXPECT_FALSE(editor.state.isEdit());
    EXPECT_EQ(editor.state.card(), fresh);
    EXPECT_EQ(editor.state.name(), QStringLiteral("ColorCard"));
    EXPECT_EQ(editor.state.card().classify, QStringLiteral("scene_customize"));
    // The sliders start on the first chip's colour.
    const HsvColor first = colorRgbToHsv(fresh.colorRgbList[0]);
    EXPECT_DOUBLE_EQ(editor.state.hue(), first.hue);
    EXPECT_DOUBLE_EQ(editor.state.saturation(), first.saturation);
    EXPECT_DOUBLE_EQ(editor.state.brightness(), first.value);
}

TEST(ColorCardDiyPageStateTest, TheChipRowKeepsTwoToEightColours) {
    SceneBench bench(1, 0);
    struct Case {
        int colours;
        bool add;
        bool remove;
    };
    // Two is the least, where a removal is refused, eight the most, where an add is refused, and
    // three allows both.
    for (const Case c : {Case{2, true, false}, Case{3, true, true}, Case{8, false, true}}) {
        SCOPED_TRACE(c.colours);
        auto editor = openCardEditor(bench, userCard(60, c.colours), true);
        ColorCardDiyPageState& state = editor->state;
        EXPECT_EQ(state.canAddColour(), c.add);
        EXPECT_EQ(state.canRemoveColour(), c.remove);
        state.onRemoveChip();
        EXPECT_EQ(state.colours().size(), static_cast<std::size_t>(c.remove ? c.colours - 1 : 2));
        state.onAddChip();
        // From 8 colours the removal leaves 7, so the first add fills the row and the second must
        // not make it 9. The other cases add from 2 and stay below the limit.
        state.onAddChip();
        EXPECT_LE(state.colours().size(), 8u);
    }
}

TEST(ColorCardDiyPageStateTest, RemovingTheFirstChipKeepsIndexZeroAndTheSlidersTakeTheNewFirst) {
    SceneBench bench(1, 0);
    const ColorCardModel card = userCard(61, 4);
    auto editor = openCardEditor(bench, card, true);
    ColorCardDiyPageState& state = editor->state;
    // Going by way of chip 2 makes index 0 a chosen selection, not one left over from opening.
    state.onSelectChip(2);
    state.onSelectChip(0);
    state.onRemoveChip();
    EXPECT_EQ(state.colorIndex(), 0);
    ColorRgbList expected(card.colorRgbList.begin() + 1, card.colorRgbList.end());
    EXPECT_EQ(state.colours(), expected);
    const HsvColor first = colorRgbToHsv(expected[0]);
    EXPECT_DOUBLE_EQ(state.hue(), first.hue);
    EXPECT_DOUBLE_EQ(state.brightness(), first.value);

    // The sliders recolour the selected chip only.
    state.hueChanged(240);
    // Hue 240 at full saturation and brightness is pure blue whatever the chip's colour was
    // before, so the expected value needs no conversion.
    state.saturationChangeEnd(1);
    state.brightnessChangeEnd(1);
    EXPECT_EQ(state.colours()[0], ColorRgbModel(0, 0, 255));
    EXPECT_EQ(state.colours()[1], expected[1]);
}

TEST(ColorCardDiyPageStateTest, BackFromAnEditLeavesTheStoredCardAndSaveReplacesItById) {
    SceneBench bench(1, 0);
    const ColorCardModel stored = userCard(62, 3);
    const ColorCardModel other = userCard(63, 2);
    storeCards(bench, {stored, other});
    {
        auto editor = openCardEditor(bench, stored, true);
        editor->state.setName(QStringLiteral("Changed"));
        editor->state.hueChangeEnd(90);
        editor->back();
        ASSERT_TRUE(editor->popped.has_value());
        // The result has two levels: the outer one says the editor closed, the inner one is empty
        // because back hands over no value.
        EXPECT_FALSE(editor->popped->has_value());
    }
    EXPECT_EQ(bench.storedUserCards(), (std::vector<ColorCardModel>{stored, other}));

    auto editor = openCardEditor(bench, stored, true);
    editor->state.setName(QStringLiteral("Mine"));
    editor->state.onAddChip();
    editor->state.onSave();
    ASSERT_TRUE(editor->popped.has_value());
    EXPECT_EQ(*editor->popped, std::optional<QVariant>(true));
    const std::vector<ColorCardModel> cards = bench.storedUserCards();
    ASSERT_EQ(cards.size(), 2u);
    // The edited card keeps its place at the front; a save that removed it and appended it again
    // would fail here.
    EXPECT_EQ(cards[0].id, stored.id);
    EXPECT_EQ(cards[0].name, QStringLiteral("Mine"));
    EXPECT_EQ(cards[0].colorRgbList.size(), 4u);
    EXPECT_EQ(cards[1], other);
}

TEST(ColorCardDiyPageStateTest, SavingANewCardAddsItUnderTheGivenId) {
    SceneBench bench(1, 0);
    storeCards(bench, {userCard(62, 2)});
    ColorCardModel fresh = userCard(9000, 2);
    fresh.name = QStringLiteral("ColorCard");
    auto editor = openCardEditor(bench, fresh, false);
    editor->state.setName(QStringLiteral("Dusk"));
    editor->state.onSave();
    const std::vector<ColorCardModel> cards = bench.storedUserCards();
    ASSERT_EQ(cards.size(), 2u);
    // The card comes after the stored one and keeps the id from its arguments; no new id is drawn
    // on saving.
    EXPECT_EQ(cards[1].id, 9000);
    EXPECT_EQ(cards[1].name, QStringLiteral("Dusk"));
}

}  // namespace
}  // namespace kelto
