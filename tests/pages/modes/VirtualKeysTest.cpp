/*
 * Pins down the on-screen keyboard's table and the helpers that work on lists of key codes. The
 * first test walks the table row by row for totals and unique codes, then checks chosen places
 * exactly. The other two feed small case tables to the label lookup and to the functions that add
 * or remove a code in a list. No fixture or page is needed, and the cases share no state.
 */
#include "pages/modes/VirtualKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kelto {
namespace {

TEST(VirtualKeysTest, TheRowsHoldTheirPlacesWithTheKeyMapsLabelsAndCodes) {
    const auto& rows = virtualKeyboardRows();
    ASSERT_EQ(rows.size(), 5u);
    const int expectedUnits[] = {16, 16, 17, 18, 15};
    const std::size_t expectedPlaces[] = {14, 14, 13, 12, 8};
    // Kept outside the row loop so that a code repeated in a different row is caught too.
    std::set<int> codes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        int units = 0;
        for (const VirtualKey& key : rows[r]) {
            units += key.widthUnits;
            if (key.enabled) {
                EXPECT_TRUE(codes.insert(key.code).second) << "no code twice: " << key.code;
                EXPECT_FALSE(key.label.isEmpty());
            } else {
                EXPECT_EQ(key.code, -1);
                EXPECT_GE(r, 3u) << "empty places only in the last two rows";
            }
        }
        // The widths are summed over enabled and empty places alike: CapsLock 3, eleven places of
        // 1 and Enter 3 make the 17 of row 2.
        EXPECT_EQ(units, expectedUnits[r]);
        EXPECT_EQ(rows[r].size(), expectedPlaces[r]);
    }

    struct Place {
        std::size_t row, index;
        const char* label;
        int code, width;
        bool enabled;
    };
    const Place places[] = {
        {0, 0, "~", 192, 1, true},       {0, 1, "1", 49, 1, true},
        {0, 10, "0", 48, 1, true},       {0, 13, "BackSpace", 8, 3, true},
        {1, 0, "Tab", 9, 2, true},       {1, 13, "\\|", 220, 2, true},
        {2, 0, "CapsLock", 20, 3, true}, {2, 1, "A", 65, 1, true},
        {2, 12, "Enter", 13, 3, true},   {3, 0, "Shift", 16, 4, true},
        {3, 10, "/?", 191, 1, true},     {3, 11, " ", -1, 4, false},
        {4, 0, "Ctrl", 17, 1, true},     {4, 1, " ", -1, 1, false},
        {4, 2, "Alt", 18, 1, true},      {4, 3, "SpaceBar", 32, 8, true},
        {4, 7, " ", -1, 1, false},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.label);
        const VirtualKey& key = rows[p.row][p.index];
        EXPECT_EQ(key.label, QString::fromUtf8(p.label));
        EXPECT_EQ(key.code, p.code);
        EXPECT_EQ(key.widthUnits, p.width);
        EXPECT_EQ(key.enabled, p.enabled);
    }
}

TEST(VirtualKeysTest, ACombinationShowsEachCodesKeyOrButtonLabel) {
    struct Case {
        std::vector<int> codes;
        QStringList labels;
    };
    // Labels come back in the order of the codes, so 65 before 17 gives A before Ctrl. The
    // negative codes are the mouse buttons. An unknown code such as 999 still yields an entry, an
    // empty string, while an empty list yields none.
    const Case cases[] = {
        {{17, 65}, {QStringLiteral("Ctrl"), QStringLiteral("A")}},
        {{65, 17}, {QStringLiteral("A"), QStringLiteral("Ctrl")}},
        {{16, -11}, {QStringLiteral("Shift"), QStringLiteral("Right mouse button pressed")}},
        {{-10}, {QStringLiteral("Left mouse button pressed")}},
        {{999}, {QString()}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('+').toStdString());
        EXPECT_EQ(combinationLabel(c.codes), c.labels);
    }
}

TEST(VirtualKeysTest, ChoosingAButtonDropsTheOtherOneAndUnchoosingDropsEveryCopy) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int code;
        bool chosen;
        bool mouse;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"a key is appended", {17}, 65, true, false, {17, 65}},
        {"a key is removed", {17, 65}, 17, false, false, {65}},
        {"a stored code twice goes at once", {17, 17}, 17, false, false, {}},
        {"left takes the place of right", {-11}, -10, true, true, {-10}},
        {"right takes the place of left", {65, -10}, -11, true, true, {65, -11}},
        {"a button is removed", {-10, 65}, -10, false, true, {65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choose functions edit the list they are given, so each case works on a copy and its
        // before list stays as written.
        std::vector<int> list = c.before;
        (c.mouse ? chooseMouseButton : chooseKeyCode)(list, c.code, c.chosen);
        EXPECT_EQ(list, c.after);
    }
}

}  // namespace
}  // namespace kelto
