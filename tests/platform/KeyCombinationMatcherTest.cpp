/*
 * Feeds press and release sequences to a KeyCombinationMatcher and compares the results it hands
 * back with an expected list. A table drives the basic rules, with a fresh matcher for each row.
 * Three further tests cover what outlives one sequence: a replaced list, a reset and a full queue
 * of unread results. All steps of a sequence go in before the first result is read, so the tests
 * also rely on the matcher queueing results in the order in which they arose.
 */
#include "platform/keylistener/KeyCombinationMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelto {
namespace {

constexpr int kA = 65;
constexpr int kB = 66;
constexpr int kQ = 81;
constexpr int kW = 87;
constexpr int kShift = 16;
constexpr int kCtrl = 17;

// One transition of a key or button.
struct Step {
    bool down;
    int code;
};
Step down(int code) {
    return {true, code};
}
Step up(int code) {
    return {false, code};
}

// The matcher comes in by reference and is not reset here, so keys left down at the end of one
// call are still held in the next. The tests below use this to split a sequence around a change of
// the list.
std::vector<int> run(KeyCombinationMatcher& matcher, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.down) {
            matcher.press(step.code);
        } else {
            matcher.release(step.code);
        }
    }
    std::vector<int> results;
    // The condition tests whether the optional holds a value, not the value itself, so a result of
    // 0 would not end the loop early.
    while (const std::optional<int> result = matcher.takeResult()) {
        results.push_back(*result);
    }
    return results;
}

struct Case {
    std::string name;
    std::vector<KeyCombination> combinations;
    std::vector<Step> steps;
    std::vector<int> expected;
};

TEST(KeyCombinationMatcherTest, RecognisesACombinationWhenItsLastKeyGoesDown) {
    const std::vector<KeyCombination> ctrlA = {{{kCtrl, kA}, 2}};
    const std::vector<KeyCombination> aAndCtrlA = {{{kA}, 1}, {{kCtrl, kA}, 2}};
    const std::vector<Case> cases = {
        {"a single key", {{{kA}, 1}}, {down(kA), up(kA)}, {1}},
        {"a key that is not registered", {{{kA}, 1}}, {down(kB), up(kB)}, {}},
        {"modifier first", ctrlA, {down(kCtrl), down(kA)}, {2}},
        {"modifier last", ctrlA, {down(kA), down(kCtrl)}, {2}},
        {"part of a combination", ctrlA, {down(kA), up(kA)}, {}},
        {"keys one after the other are no combination",
         ctrlA,
         {down(kCtrl), up(kCtrl), down(kA)},
         {}},
        {"the combination with more keys wins", aAndCtrlA, {down(kCtrl), down(kA)}, {2}},
        {"the single key alone", aAndCtrlA, {down(kA)}, {1}},
        {"a held movement key does not hide a one-key combination",
         {{{kQ}, 3}},
         {down(kW), down(kQ), up(kQ), down(kQ)},
         {3, 3}},
        {"holding a key reports it once", {{{kA}, 1}}, {down(kA), down(kA), up(kA)}, {1}},
        {"both Shift keys: the second one presses nothing new",
         {{{kShift}, 4}},
         {down(kShift), down(kShift), up(kShift), down(kShift)},
         {4}},
        {"keys given twice count once", {{{kA, kA}, 7}}, {down(kA)}, {7}},
        {"of two with the same keys the first registered", {{{kA}, 8}, {{kA}, 9}}, {down(kA)}, {8}},
        {"an empty combination never matches", {{{}, 5}}, {down(kA), down(kB)}, {}},
        {"a negative result is not reported", {{{kA}, -5}}, {down(kA)}, {}},
        {"left button down", {{{kLeftButtonDown}, 10}}, {down(kLeftButtonDown)}, {10}},
        {"left button up, on the release",
         {{{kLeftButtonUp}, 12}},
         {down(kLeftButtonDown), up(kLeftButtonDown)},
         {12}},
        {"right button down and up",
         {{{kRightButtonDown}, 11}, {{kRightButtonUp}, 13}},
         {down(kRightButtonDown), up(kRightButtonDown)},
         {11, 13}},
        {"Ctrl and a click",
         {{{kCtrl, kLeftButtonDown}, 14}},
         {down(kLeftButtonDown), up(kLeftButtonDown), down(kCtrl), down(kLeftButtonDown)},
         {14}},
        {"a release of a key pressed before the start is ignored",
         {{{kA}, 1}},
         {up(kA), down(kA)},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCombinationMatcher matcher;
        // Each row gets its own matcher, since a key left down by one row, such as Ctrl in
        // "modifier first", would otherwise count as held in the next.
        matcher.setCombinations(c.combinations);
        EXPECT_EQ(run(matcher, c.steps), c.expected);
    }
}

TEST(KeyCombinationMatcherTest, ANewListReplacesTheOldOneAndHeldKeysStayHeld) {
    KeyCombinationMatcher matcher;
    matcher.setCombinations({{{kA}, 1}});
    EXPECT_EQ(run(matcher, {down(kCtrl)}), std::vector<int>{});
    matcher.setCombinations({{{kCtrl, kB}, 2}});
    EXPECT_EQ(matcher.combinationCount(), 1U);
    // A has lost its combination with the old list and gives nothing. B completes Ctrl+B only
    // because Ctrl went down in the run before the list changed.
    EXPECT_EQ(run(matcher, {down(kA), up(kA), down(kB)}), std::vector<int>{2});
    matcher.setCombinations({});
    // Ctrl is still held, so pressing B again would give 2 if the empty list had left the previous
    // one in place.
    EXPECT_EQ(run(matcher, {up(kB), down(kB)}), std::vector<int>{});
}

TEST(KeyCombinationMatcherTest, AResetForgetsHeldKeysAndUnreadResults) {
    KeyCombinationMatcher matcher;
    matcher.setCombinations({{{kA}, 1}, {{kCtrl, kA}, 2}});
    matcher.press(kA);  // unread: 1
    matcher.press(kCtrl);
    // Two results are waiting here: 1 from A alone and 2 once Ctrl joined it. The reset has to
    // drop both.
    matcher.resetInput();
    EXPECT_EQ(matcher.takeResult(), std::nullopt);
    // Ctrl is no longer held: A alone.
    EXPECT_EQ(run(matcher, {up(kA), down(kA)}), std::vector<int>{1});
}

TEST(KeyCombinationMatcherTest, UnreadResultsKeepTheNewestWhenTooManyWait) {
    KeyCombinationMatcher matcher;
    std::vector<KeyCombination> combinations;
    std::vector<Step> steps;
    // Two more results than the queue holds, so exactly the two oldest, 0 and 1, must give way.
    // The front is then 2 and the back count - 1.
    const int count = static_cast<int>(KeyCombinationMatcher::kMaxPendingResults) + 2;
    for (int i = 0; i < count; ++i) {
        combinations.push_back({{kA + i}, i});
        steps.push_back(down(kA + i));
        // Each key goes up before the next goes down, so one combination matches per pair of
        // steps.
        steps.push_back(up(kA + i));
    }
    matcher.setCombinations(combinations);
    const std::vector<int> results = run(matcher, steps);
    ASSERT_EQ(results.size(), KeyCombinationMatcher::kMaxPendingResults);
    EXPECT_EQ(results.front(), 2);
    EXPECT_EQ(results.back(), count - 1);
}

}  // namespace
}  // namespace kelto
