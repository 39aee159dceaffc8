/*
 * Runs the game-key editor and its item editors on a stepped clock and compares the mode object
 * from the route arguments, the mode last applied to the lights and the user's stored file.
 * Opening applies the arguments at 0 ms and previews 50 ms after the start; a gate then holds back
 * further previews for 100 ms, so tests advance the clock before they expect another. Edits go
 * straight into the given mode object. Item editors find their item by key, not position, and so
 * keep to it when the list shifts. On a fault save() reports it and neither writes nor pops.
 */
#include "core/RandomIds.h"
#include "pages/modes/GameKeyDiyPageState.h"
#include "pages/modes/GameKeyItemEditorState.h"
#include "runtime/RandomSource.h"
#include "runtime/TimeGate.h"
#include "support/GameKeyBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace kelto {
namespace {

using test::benchGameMode;
using test::benchKey;
using test::GameKeyBench;

// The editor's state started on route arguments, as its page starts it; its
// pop (Save, back) and its error dialog are recorded.
class OpenedGameKeyEditor final : public PageElement {
public:
    explicit OpenedGameKeyEditor(QVariantMap arguments)
        : state(std::move(arguments), ThreadContext::current()) {
        // Both callbacks are set before the state starts, so a pop or an error during the start
        // would be recorded too.
        state.setPopRequest([this] { popped = state.backButtonResult(); });
        state.setErrorPresenter([this](const QString& key) { errors.push_back(key); });
        state.initBasePageState(this);
    }
    // Disposing in the destructor's body comes before any member is destroyed. popped and errors
    // are declared after state and so go before it, and the callbacks write to them.
    ~OpenedGameKeyEditor() override { state.disposeBasePageState(); }
    // The callbacks hold this object's address, so a copy would leave them recording into the
    // original.
    OpenedGameKeyEditor(const OpenedGameKeyEditor&) = delete;
    OpenedGameKeyEditor& operator=(const OpenedGameKeyEditor&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }
    // Asks for the result directly, without the pop request. Save's pop reads the same method, so
    // the state itself must tell the two apart: true after a save, nothing after back.
    void back() { popped = state.backButtonResult(); }

    GameKeyDiyPageState state;
    std::optional<std::optional<QVariant>> popped;  // outer: popped at all
    std::vector<QString> errors;
};

// A key item editor of the page's item at position, started as its widget
// starts it.
class OpenedKeyItem final : public PageElement {
public:
    // The lookup and the callbacks are bound to the key that the item at position has now. Whether
    // it is expanded and where it stands are values of this moment; after a change made through
    // another item, setPlacement has to renew them.
    OpenedKeyItem(GameKeyDiyPageState& page, int position)
        : state(page.itemLookup(page.itemKeyAt(position)), page.selectedIndex() == position,
                position, page.itemCallbacks(page.itemKeyAt(position)), ThreadContext::current()) {
        state.initBasePageState(this);
    }
    ~OpenedKeyItem() override { state.disposeBasePageState(); }
    OpenedKeyItem(const OpenedKeyItem&) = delete;
    OpenedKeyItem& operator=(const OpenedKeyItem&) = delete;

    void onPageShow() override {}
    void onPageClose() override {}

    GameKeyItemEditorState state;
};

// Builds a mode with id 1 and one item per key list, with results counted up from 100: {{17, 65},
// {-10}} gives results 100 and 101. The fixed id means that saving two modes made here touches the
// same stored entry.
std::shared_ptr<GameModeModel> modeOf(std::vector<std::vector<int>> keyLists) {
    std::vector<GameKeyModel> keys;
    int result = 100;
    for (std::vector<int>& list : keyLists) {
        keys.push_back(benchKey(std::move(list), result++));
    }
    return std::make_shared<GameModeModel>(benchGameMode(1, std::move(keys)));
}

// Opened on mode and past the start preview.
std::unique_ptr<OpenedGameKeyEditor> openKeyEditor(GameKeyBench& bench,
                                                   const std::shared_ptr<GameModeModel>& mode) {
    auto editor = std::make_unique<OpenedGameKeyEditor>(GameKeyBench::arguments(mode));
    // The start preview comes at 50 ms, so 150 ms have passed since then. That is longer than the
    // 100 ms gate, and a test's first change can preview at once.
    bench.advance(200);
    return editor;
}

TEST(GameKeyDiyPageStateTest, OpensOnTheGivenModeAndPreviewsItFiftyMsAfterTheStart) {
    GameKeyBench bench;
    const auto given = modeOf({{17, 65}, {-10}});
    OpenedGameKeyEditor editor(GameKeyBench::arguments(given, false, 4));
    EXPECT_TRUE(editor.state.isShowBack());
    EXPECT_TRUE(editor.state.isFirstBuild()) << "the first frame shows the default mode";
    // The given mode has two items, so a count of one shows that the default mode is still in
    // place.
    ASSERT_EQ(editor.state.itemCount(), 1);
    EXPECT_EQ(editor.state.model().gameKeyModelList[0].keys, std::vector<int>{65});
    EXPECT_EQ(editor.state.name(), QStringLiteral("Game"));

    bench.advance(0);
    EXPECT_FALSE(editor.state.isFirstBuild());
    // Addresses are compared, because an equal copy would pass a comparison by value and yet lose
    // the caller's edits.
    EXPECT_EQ(&editor.state.model(), given.get()) << "the given mode itself, edited in place";
    EXPECT_EQ(editor.state.coverPicture(), QStringLiteral("assets/images/game_4.png"));
    EXPECT_EQ(editor.state.selectedIndex(), -1);
    // Stopping at 49 ms and then adding 1 pins the delay to exactly 50 ms.
    bench.advance(49);
    EXPECT_EQ(bench.appliedMode(), nullptr);
    EXPECT_EQ(bench.registrations(), 0);
    bench.advance(1);
    ASSERT_NE(bench.appliedMode(), nullptr);
    EXPECT_EQ(*bench.appliedMode(), *given);
    EXPECT_EQ(bench.registrations(), 1);
    // One registration carries both combinations in list order. Results are counted from 100, so
    // the second has 101.
    const std::vector<KeyCombination> registered = bench.keyListener->combinations();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].keys, (std::vector<std::int32_t>{17, 65}));
    EXPECT_EQ(registered[1].result, 101);
}

TEST(GameKeyDiyPageStateTest, MistypedArgumentsKeepTheDefaultMode) {
    struct Case {
        const char* name;
        const char* key;
        // Qt could convert the string "true" to a bool and 1.5 to an int, so these cases need the
        // stored type itself to be checked.
        QVariant value;
    };
    const Case cases[] = {
        {"isEdit not a bool", "isEdit", QVariant(QStringLiteral("true"))},
        {"no model", "model", QVariant()},
        {"index not an int", "index", QVariant(1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameKeyBench bench;
        QVariantMap arguments = GameKeyBench::arguments(modeOf({{66}}));
        // One argument is spoiled and the others stay valid, so a refusal can be put down to that
        // argument.
        arguments[QString::fromLatin1(c.key)] = c.value;
        OpenedGameKeyEditor editor(arguments);
        // This has to be a copy: a reference to the state's model would be compared with itself
        // after the step.
        const GameModeModel before = editor.state.model();
        bench.advance(0);
        // Refused arguments still end the first build, so the page goes on with the default mode
        // and the fault goes to the error log.
        EXPECT_FALSE(editor.state.isFirstBuild());
        EXPECT_EQ(editor.state.model(), before);
        EXPECT_FALSE(bench.screen.env.errorLog().isEmpty());
    }
}

TEST(GameKeyDiyPageStateTest, ValidationReportsTheFirstFaultInListOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> keys;
        // With two faults in a list the item that comes first decides: {} ahead of a repeated {17,
        // 65} is reported as empty. Two items without keys are equal as well, yet they count as
        // empty and not as the same.
        const char* fault;  // nullptr: valid
    };
    // Combinations are the same when they hold the same codes in any order. Checking in one
    // direction that each code of the first occurs in the second is not enough: it would match
    // {17, 17} with {17, 65} and {17} with {17, 65}, which are both valid here.
    const Case cases[] = {
        {"no items", {}, "game_model_error_list_empty"},
        {"the first without keys before two the same",
         {{}, {17, 65}, {17, 65}},
         "game_model_error_key_empty"},
        {"two without keys", {{65}, {}, {}}, "game_model_error_key_empty"},
        {"the same keys in another order", {{17, 65}, {66}, {65, 17}}, "game_model_error_key_same"},
        {"a key within a combination", {{17}, {17, 65}}, nullptr},
        {"a code twice is not another code", {{17, 17}, {17, 65}}, nullptr},
        {"twice the same code twice", {{17, 17}, {17, 17}}, "game_model_error_key_same"},
        {"a mouse button with a key", {{16, -11}, {16}, {-11}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameKeyBench bench;
        auto editor = openKeyEditor(bench, modeOf(c.keys));
        const std::optional<QString> fault = editor->state.validateGameMode();
        // A null fault needs its own branch: turned into a QString it would be an empty string,
        // which does not equal an optional without a value.
        if (c.fault == nullptr) {
            EXPECT_EQ(fault, std::nullopt);
        } else {
            EXPECT_EQ(fault, QString::fromLatin1(c.fault));
        }
    }
}

TEST(GameKeyDiyPageStateTest, SaveShowsTheFaultAndStaysOrStoresTheModeAndPopsWithTrue) {
    GameKeyBench bench;
    // The raw bytes are kept so that the refused save can be shown to leave the file exactly as it
    // was.
    const QByteArray before = bench.screen.env.readUserFile(QStringLiteral("gameKeyConfig.json"));
    auto invalid = openKeyEditor(bench, modeOf({{65}, {65}}));
    invalid->state.save();
    EXPECT_EQ(invalid->errors, std::vector<QString>{QStringLiteral("game_model_error_key_same")});
    EXPECT_FALSE(invalid->popped.has_value());
    // The refused save must leave no true result behind, or a later back would tell the caller
    // that something was stored.
    EXPECT_FALSE(invalid->state.popWithResult());
    EXPECT_EQ(bench.screen.env.readUserFile(QStringLiteral("gameKeyConfig.json")), before);

    // A stored mode is replaced by its edited version, a new one is appended.
    const auto stored = modeOf({{65}});
    auto first = openKeyEditor(bench, stored);
    first->state.save();
    ASSERT_TRUE(first->popped.has_value());
    EXPECT_EQ(*first->popped, std::optional<QVariant>(QVariant(true)));
    first->state.setName(QString());  // stored as typed, even empty
    // This second save of id 1 has to replace the entry written by the first. With the mode of id
    // 2 added below, the file ends with two modes; an append here would make three.
    first->state.saveAndClose();
    auto added = std::make_shared<GameModeModel>(benchGameMode(2, {benchKey({66}, 7)}));
    auto second = openKeyEditor(bench, added);
    second->state.save();
    const std::vector<GameModeModel> modes = bench.storedUserModes();
    ASSERT_EQ(modes.size(), 2u);
    // The editor worked on this very object, so it already carries the emptied name that the file
    // should hold.
    EXPECT_EQ(modes[0], *stored);
    EXPECT_TRUE(modes[0].name.isEmpty());
    EXPECT_EQ(modes[1], *added);
    EXPECT_TRUE(first->errors.empty());
    EXPECT_TRUE(second->errors.empty());
}

TEST(GameKeyDiyPageStateTest, BackAfterRenamingPopsWithNothingAndWritesNothing) {
    GameKeyBench bench;
    const QByteArray before = bench.screen.env.readUserFile(QStringLiteral("gameKeyConfig.json"));
    const auto mode = modeOf({{65}});
    auto editor = openKeyEditor(bench, mode);
    editor->state.setName(QStringLiteral("Renamed"));
    EXPECT_EQ(mode->name, QStringLiteral("Renamed")) << "the given object changes in place";
    editor->back();
    ASSERT_TRUE(editor->popped.has_value());
    EXPECT_EQ(*editor->popped, std::nullopt);
    // Comparing bytes also catches a rewrite that stores equal modes.
    EXPECT_EQ(bench.screen.env.readUserFile(QStringLiteral("gameKeyConfig.json")), before);
}

TEST(GameKeyDiyPageStateTest, TwoAddsWithinAHundredMsPreviewOnceAndBothItemsExist) {
    GameKeyBench bench;
    const auto mode = modeOf({{66}});
    auto editor = openKeyEditor(bench, mode);
    const int previews = bench.registrations();
    const int seed = 7;
    // A second source with the same seed tells in advance which number the add will draw first.
    // Giving that number to the existing item forces a collision, so the add has to draw again.
    bench.screen.env.context().service<RandomSource>().seed(seed);
    const int firstDraw = RandomSource(seed).below(kRandomIdBound);
    mode->gameKeyModelList[0].result = firstDraw;  // the add's first draw is taken

    editor->state.addItem();
    EXPECT_EQ(bench.registrations(), previews + 1);
    EXPECT_EQ(bench.appliedMode()->gameKeyModelList.size(), 2u);
    // The first add's preview has just passed the gate, so the next add at 60 ms falls within its
    // 100 ms.
    bench.advance(60);
    editor->state.addItem();
    EXPECT_EQ(bench.registrations(), previews + 1) << "the second add inside 100 ms: no preview";
    ASSERT_EQ(editor->state.itemCount(), 3);
    EXPECT_EQ(editor->state.selectedIndex(), 2) << "the new item opens expanded";
    const std::vector<GameKeyModel>& items = editor->state.model().gameKeyModelList;
    // Position 0 is the item the mode came with; 1 and 2 are the added ones, which carry the
    // defaults.
    for (int p : {1, 2}) {
        SCOPED_TRACE(p);
        const GameKeyModel& added = items[static_cast<std::size_t>(p)];
        EXPECT_EQ(added.keys, std::vector<int>{65});
        EXPECT_NE(added.result, firstDraw) << "a result in use is drawn again";
        EXPECT_TRUE(added.isKeyboard);
        EXPECT_EQ(added.KeyMouseEffect.colorRgbs.size(), 2u);
        EXPECT_EQ(added.KeyMouseEffect.colorTemplate, QStringLiteral("DefaultTemplateName"));
        EXPECT_EQ(added.KeyMouseEffect.effectTransform, QStringLiteral("DefaultTemplateName"));
        EXPECT_EQ(added.KeyMouseEffect.speed, 50);
    }
    EXPECT_NE(items[1].result, items[2].result);
    // The second add is in the model but was not previewed. After another 100 ms the gate is open,
    // and a preview asked for now takes all three items to the lights.
    bench.advance(100);
    editor->state.previewGameMode();
    EXPECT_EQ(bench.appliedMode()->gameKeyModelList.size(), 3u);
}

// The preview gate is the editor's own, under the key "GameKeyDiyPageState":
// another editor's gate does not hold it back, a pass of its own key does
// for 100 ms.
TEST(GameKeyDiyPageStateTest, ThePreviewGateIsKeyedByTheEditorsOwnName) {
    GameKeyBench bench;
    const auto mode = modeOf({{66}});
    auto editor = openKeyEditor(bench, mode);
    TimeGate& gate = bench.screen.env.context().service<TimeGate>();
    int previews = bench.registrations();

    // A successful check also starts the interval for its key, so this call closes the gate for
    // the other name alone.
    ASSERT_TRUE(gate.checkTimeGate(QStringLiteral("MusicDiyPageState"), 100));
    editor->state.previewGameMode();
    // The increment moves the expected count along with the preview, so the checks below start
    // from the new number.
    EXPECT_EQ(bench.registrations(), ++previews) << "another editor's gate";

    // The preview just made closed the editor's own gate. Without this wait the check on the next
    // line would be refused.
    bench.advance(100);
    ASSERT_TRUE(gate.checkTimeGate(QStringLiteral("GameKeyDiyPageState"), 100));
    editor->state.previewGameMode();
    EXPECT_EQ(bench.registrations(), previews) << "its own key passed just now";
    // Refused attempts at 0 and 99 ms must not restart the interval; if they did, the attempt at
    // 100 ms would be refused as well.
    bench.advance(99);
    editor->state.previewGameMode();
    EXPECT_EQ(bench.registrations(), previews) << "99 ms later";
    bench.advance(1);
    editor->state.previewGameMode();
    EXPECT_EQ(bench.registrations(), previews + 1) << "100 ms later";
}

TEST(GameKeyDiyPageStateTest, DeletingTheExpandedItemKeepsTheSelectionWhereItWas) {
    struct Case {
        int selected;
        int expandedAfter;  // the position shown expanded after the delete, -1 for none
    };
    // The selected index is not adjusted by a delete. With 1 selected, the third item moves up to
    // position 1 and is shown expanded; with 2 selected, the index equals the new count of 2 and
    // points past the end. Code that uses the index must compare it with the count first.
    for (const Case c : {Case{1, 1}, Case{2, -1}}) {
        SCOPED_TRACE(c.selected);
        GameKeyBench bench;
        auto editor = openKeyEditor(bench, modeOf({{65}, {66}, {67}}));
        GameKeyDiyPageState& state = editor->state;
        // The keys are copied before the delete, since erasing shifts the list's elements. They
        // matter in the case where 1 is deleted and this item takes its place.
        const std::vector<int> movedUp = state.model().gameKeyModelList[2].keys;
        const int previews = bench.registrations();
        state.selectItem(c.selected);
        state.deleteItem(state.itemKeyAt(c.selected));
        EXPECT_EQ(state.itemCount(), 2);
        EXPECT_EQ(state.selectedIndex(), c.selected);
        const bool anyExpanded = state.selectedIndex() < state.itemCount();
        EXPECT_EQ(anyExpanded, c.expandedAfter >= 0);
        if (c.expandedAfter >= 0) {
            EXPECT_EQ(
                state.model().gameKeyModelList[static_cast<std::size_t>(c.expandedAfter)].keys,
                movedUp);
        }
        EXPECT_EQ(bench.registrations(), previews) << "a delete previews nothing";
    }
}

TEST(GameKeyDiyPageStateTest, AnItemEditorKeepsToItsOwnCombinationWhenAnItemAboveGoes) {
    GameKeyBench bench;
    auto editor = openKeyEditor(bench, modeOf({{65}, {66}, {67}}));
    GameKeyDiyPageState& page = editor->state;
    OpenedKeyItem top(page, 0);
    OpenedKeyItem middle(page, 1);
    OpenedKeyItem bottom(page, 2);
    // An item editor fills its list of chosen codes 50 ms after it opens, so the check of those
    // codes has to wait.
    bench.advance(50);
    EXPECT_EQ(middle.state.currentKeyBoardCodes(), std::vector<int>{66});

    // No setPlacement follows the removal, so middle was last told position 1 while its item now
    // stands at 0. Working by position, its edits would land on {67}.
    top.state.tapRemove();
    ASSERT_EQ(page.itemCount(), 2);
    // An editor can outlive its item for a while; its lookup then gives null, and users of item()
    // must expect that.
    EXPECT_EQ(top.state.item(), nullptr);
    // This list belongs to the editor, so the new code reaches the item through keysChanged and
    // not through the push_back.
    middle.state.currentKeyBoardCodes().push_back(17);
    middle.state.keysChanged(middle.state.currentKeyBoardCodes());
    middle.state.selectColour(1);
    middle.state.hueChanged(120);
    const std::vector<GameKeyModel>& items = page.model().gameKeyModelList;
    EXPECT_EQ(items[0].keys, (std::vector<int>{66, 17}));
    // The hue slider gives the hue alone; saturation and brightness come from what the editor
    // holds for the selected chip.
    EXPECT_EQ(items[0].KeyMouseEffect.colorRgbs[1],
              colorRgbFromHsv(120, middle.state.saturation(), middle.state.brightness()));
    EXPECT_EQ(items[1].keys, std::vector<int>{67}) << "the item that moved up is untouched";
    EXPECT_EQ(items[1].KeyMouseEffect.colorRgbs, benchKey({67}, 0).KeyMouseEffect.colorRgbs);
    EXPECT_EQ(bottom.state.item(), &items[1]);

    // The keys change is shown on the lights.
    bench.advance(100);
    // The 100 ms before this call reopen the gate in case one of middle's changes passed it, so
    // this change can preview.
    bottom.state.keysChanged({67, 16});
    EXPECT_EQ(bench.appliedMode()->gameKeyModelList[1].keys, (std::vector<int>{67, 16}));
}

// Gives each test an open editor on a mode whose one item has key 65, with the start preview done
// and the gate open again.
class GameKeyItemEditorTest : public ::testing::Test {
protected:
    GameKeyItemEditorTest() : editor(openKeyEditor(bench, modeOf({{65}}))) {}

    // The bench must stay declared ahead of the editor: members are built in this order, the
    // editor is opened on the bench, and it is destroyed before it.
    GameKeyBench bench;
    std::unique_ptr<OpenedGameKeyEditor> editor;
};

TEST_F(GameKeyItemEditorTest, ANewItemShowsItsKeyFiftyMsAfterItOpens) {
    editor->state.addItem();
    // Adding selects the new item, so opening position 1 finds it expanded.
    OpenedKeyItem item(editor->state, 1);
    EXPECT_TRUE(item.state.isExpanded());
    EXPECT_TRUE(item.state.currentKeyBoardCodes().empty()) << "nothing chosen before";
    // The labels come from the item's own keys and show A at once, while the list of chosen codes
    // is still empty.
    EXPECT_EQ(item.state.combinationLabels(), QStringList{QStringLiteral("A")});
    bench.advance(49);
    EXPECT_TRUE(item.state.currentKeyBoardCodes().empty());
    bench.advance(1);
    EXPECT_EQ(item.state.currentKeyBoardCodes(), std::vector<int>{65});
    // With a shared list, changing the chosen codes would alter the item before keysChanged is
    // called.
    EXPECT_NE(&item.state.currentKeyBoardCodes(), &item.state.item()->keys) << "distinct lists";
}

TEST_F(GameKeyItemEditorTest, TheHeaderExpandsAndCollapsesThroughThePage) {
    editor->state.addItem();  // item 1 expanded
    OpenedKeyItem first(editor->state, 0);
    OpenedKeyItem second(editor->state, 1);
    EXPECT_FALSE(first.state.isExpanded());
    first.state.tapHeader();
    EXPECT_EQ(editor->state.selectedIndex(), 0);
    EXPECT_TRUE(first.state.isExpanded());
    // The second editor does not notice that the first took the selection. It learns of it when
    // the page passes its placement again.
    second.state.setPlacement(editor->state.selectedIndex() == 1, 1);  // the page's build
    EXPECT_FALSE(second.state.isExpanded());
    // Tapping the header of the expanded item clears the selection to -1, so no item is expanded.
    first.state.tapHeader();
    EXPECT_EQ(editor->state.selectedIndex(), -1);
    EXPECT_FALSE(first.state.isExpanded());
}

TEST_F(GameKeyItemEditorTest, RemovingAColourSelectsTheOneBeforeAndAsksNoPreview) {
    struct Case {
        int selected;
        int after;
    };
    // The selection moves down by one but not below 0: removing chip 2 selects 1, removing chip 0
    // selects the new first chip.
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.selected);
        GameKeyModel& key = *editor->state.item(editor->state.itemKeyAt(0));
        // The colours are written straight into the item before its editor opens, so each case
        // starts from the same four.
        key.KeyMouseEffect.colorRgbs = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        OpenedKeyItem item(editor->state, 0);
        // After 200 ms the gate is open, so an unchanged count below means that no preview was
        // asked for, not that one was held back.
        bench.advance(200);
        const int previews = bench.registrations();
        item.state.selectColour(c.selected);
        item.state.removeColour();
        ColorRgbList expected = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        expected.erase(expected.begin() + c.selected);
        EXPECT_EQ(item.state.colours(), expected);
        EXPECT_EQ(item.state.colorIndex(), c.after);
        const HsvColor hsv = colorRgbToHsv(expected[static_cast<std::size_t>(c.after)]);
        EXPECT_DOUBLE_EQ(item.state.hue(), hsv.hue);
        EXPECT_DOUBLE_EQ(item.state.saturation(), hsv.saturation);
        EXPECT_DOUBLE_EQ(item.state.brightness(), hsv.value);
        item.state.addColour();
        // Three chips were left after the removal, so the added one stands at index 3 and becomes
        // the selection.
        EXPECT_EQ(item.state.colorIndex(), 3);
        EXPECT_EQ(bench.registrations(), previews) << "chip changes preview nothing";
    }
}

TEST_F(GameKeyItemEditorTest, SlidersAndPickersChangeTheItemAndAskForAPreview) {
    // This reference points into the mode's item list. It stays valid through the test because no
    // step adds or removes an item.
    GameKeyModel& key = *editor->state.item(editor->state.itemKeyAt(0));
    key.KeyMouseEffect.colorTemplate = QStringLiteral("DefaultTemplateName");
    key.KeyMouseEffect.effectTransform = QStringLiteral("DefaultTemplateName");
    OpenedKeyItem item(editor->state, 0);
    EXPECT_EQ(item.state.colourTemplateIndex(), 0);
    EXPECT_EQ(item.state.effectTemplateIndex(), 0);
    // The item's first colour is pure red, and the hue step below relies on its full saturation
    // and brightness.
    EXPECT_DOUBLE_EQ(item.state.hue(), 0);
    EXPECT_DOUBLE_EQ(item.state.saturation(), 1);
    EXPECT_DOUBLE_EQ(item.state.brightness(), 1);

    // Each step, a gap past the preview gate, then what the applied mode holds.
    struct Step {
        const char* name;
        std::function<void()> run;
        std::function<bool(const GameKeyModel&)> applied;
    };
    // The steps build on each other and must keep their order. Hue 240 gives (0, 0, 255) because
    // saturation and brightness are still 1, and the brightness step expects the hue of 240 set
    // just before it. A speed of 37.9 is cut to 37, not rounded to 38.
    const Step steps[] = {
        {"speed released at 37.9", [&] { item.state.speedChangeEnd(37.9); },
         [](const GameKeyModel& k) { return k.KeyMouseEffect.speed == 37; }},
        {"a colour template", [&] { item.state.pickColourTemplate(4); },
         [](const GameKeyModel& k) {
             return k.KeyMouseEffect.colorTemplate == QStringLiteral("TwoSideDynamicColorTemplate");
         }},
        {"a game-key template", [&] { item.state.pickEffectTemplate(6); },
         [](const GameKeyModel& k) {
             return k.KeyMouseEffect.effectTransform ==
                    QStringLiteral("AscendSegmentKeyMouseTemplate");
         }},
        {"the hue moved", [&] { item.state.hueChanged(240); },
         [](const GameKeyModel& k) {
             return k.KeyMouseEffect.colorRgbs[0] == ColorRgbModel(0, 0, 255);
         }},
        {"the brightness released", [&] { item.state.brightnessChangeEnd(0.5); },
         [](const GameKeyModel& k) {
             return k.KeyMouseEffect.colorRgbs[0] == colorRgbFromHsv(240, 1, 0.5);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A wait longer than the 100 ms gate lets every step preview by itself, so the count has
        // to rise by exactly one.
        bench.advance(150);
        const int previews = bench.registrations();
        step.run();
        // The same condition is tested on the page's item and then on the applied mode, which
        // shows that the change was made before the preview was taken.
        EXPECT_TRUE(step.applied(key));
        EXPECT_EQ(bench.registrations(), previews + 1);
        EXPECT_TRUE(step.applied(bench.appliedMode()->gameKeyModelList[0]));
    }
    EXPECT_EQ(item.state.speed(), 37);
}

}  // namespace
}  // namespace kelto
