/*
 * Checks the tables that translate between key names, numeric codes and display labels for
 * keyboard and mouse. Lookup by name goes to one table at a time, while lookup by code tries the
 * keyboard first and the mouse second. Codes must therefore be unique within the keyboard table
 * and distinct from the two mouse codes tested here.
 */
#include "model/KeyMouseCodeOutputMap.h"

#include <gtest/gtest.h>

#include <set>

namespace kelto {
namespace {

TEST(KeyMouseCodeOutputMapTest, KeyboardMapHoldsEveryKeyOnceInDisplayOrder) {
    const auto keyboard = KeyMouseCodeOutputMap::keyboardMap();
    ASSERT_EQ(keyboard.size(), 120u);
    std::set<int> codes;
    for (const KeyMouseCodeEntry& entry : keyboard) {
        // Inserting into the set reports false for a code already present, so a duplicate is
        // caught and named.
        EXPECT_TRUE(codes.insert(entry.value).second) << entry.name;
    }
    EXPECT_EQ(keyboard.front().name, " ");
    EXPECT_EQ(keyboard[1].name, "VK_BACK");
    // The order is named keys at 0 to 83, ten digits from 84 and twenty-six letters from 94, which
    // ends at 119 and makes up the 120 entries.
    EXPECT_EQ(keyboard[83].name, "VK_F17");
    EXPECT_EQ(keyboard[84].name, "0");
    EXPECT_EQ(keyboard[94].name, "A");
    EXPECT_EQ(keyboard.back().name, "Z");
}

TEST(KeyMouseCodeOutputMapTest, EntriesByNameCarryTheVirtualKeyCodes) {
    struct Case {
        const char* name;
        int value;
        const char* label;
    };
    const Case cases[] = {
        {" ", -1, " "},
        {"VK_BACK", 8, "BackSpace"},
        {"VK_RETURN", 13, "Enter"},
        {"VK_SHIFT", 16, "Shift"},
        {"VK_SPACE", 32, "SpaceBar"},
        {"VK_LEFT", 37, "←"},
        {"VK_BROWSER_BACK", 166, "Browser Back"},
        {"VK_MEDIA_STOP", 178, "Stop Media "},
        {"VK_LAUNCH_APP2", 183, "Start Application 2"},
        {"VK_OEM_1", 186, ";:"},
        {"VK_OEM_PLUS", 187, "+"},
        {"VK_OEM_5", 220, "\\|"},
        {"VK_OEM_8", 223, ""},
        {"VK_PROCESSKEY", 229, "IME PROCESS"},
        {"VK_EXSEL", 248, "ExSel"},
        {"VK_MULTIPLY", 106, "*"},
        {"VK_DIVIDE", 111, ""},
        {"VK_F1", 112, "F1"},
        {"VK_F17", 128, "F17"},
        {"0", 48, "0"},
        {"9", 57, "9"},
        {"A", 65, "A"},
        {"Z", 90, "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = KeyMouseCodeOutputMap::keyboardEntry(c.name);
        // Must hold before the entry is dereferenced below.
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->value, c.value);
        // Labels such as the arrows are not Latin-1, so the expected text is read as UTF-8.
        EXPECT_EQ(entry->label, QString::fromUtf8(c.label));
    }
    // Each name lookup stays within its own table: a mouse name is not a key, and a letter is not
    // a mouse button.
    EXPECT_FALSE(KeyMouseCodeOutputMap::keyboardEntry("LBUTTONDOWN"));
    EXPECT_EQ(KeyMouseCodeOutputMap::mouseEntry("RBUTTONDOWN")->value, -11);
    EXPECT_FALSE(KeyMouseCodeOutputMap::mouseEntry("A"));
}

TEST(KeyMouseCodeOutputMapTest, LabelByCodeFallsBackToTheMouseMapThenToNothing) {
    struct Case {
        int code;
        const char* label;
    };
    // A negative code does not by itself mean the mouse: -1 is found in the keyboard table, while
    // -10 and -11 come from the fallback. Unknown codes give an empty label, the same result as a
    // key whose label is empty.
    const Case cases[] = {
        {111, ""},   // empty keyboard label, no mouse entry
        {108, "/"},  // VK_SEPARATOR
        {-1, " "},   // the empty key cap
        {-10, "Left mouse button pressed"},
        {-11, "Right mouse button pressed"},
        {65, "A"},
        {40, "↓"},
        {223, ""},  // VK_OEM_8: empty label
        {0, ""},
        {999, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyMouseCodeOutputMap::labelForCode(c.code), QString::fromUtf8(c.label));
    }
    // A keyboard entry with one of these codes would be found first and hide the mouse label.
    for (const KeyMouseCodeEntry& entry : KeyMouseCodeOutputMap::keyboardMap()) {
        EXPECT_NE(entry.value, -10);
        EXPECT_NE(entry.value, -11);
    }
}

}  // namespace
}  // namespace kelto
