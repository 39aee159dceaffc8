/*
 * Turns a fixed table of key map names into the rows of keys for the on-screen keyboard, and
 * applies the choice of a key or mouse button to the caller's list of codes. The names are looked
 * up in KeyMouseCodeOutputMap on first use and the finished rows are kept for the rest of the run.
 * The choose functions hold no state: they edit the list they are given, whose order is the order
 * of choosing.
 */
#include "pages/modes/VirtualKeys.h"

#include "model/KeyMouseCodeOutputMap.h"
#include "ui/AppText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace kelto {

namespace {

// A place of the layout: a key map name and its width; "" is an empty place.
struct Place {
    std::string_view name;
    // Units count within one row only: the first row has 13 places of 1 and one of 3, so 16, while
    // the last has 1 + 1 + 1 + 8 + 4 = 15.
    int widthUnits = 1;
};

constexpr std::string_view kEmpty = "";

const std::vector<std::vector<Place>>& layoutNames() {
    static const std::vector<std::vector<Place>> rows = {
        {{"VK_OEM_3"},
         {"1"},
         {"2"},
         {"3"},
         {"4"},
         {"5"},
         {"6"},
         {"7"},
         {"8"},
         {"9"},
         {"0"},
         {"VK_OEM_MINUS"},
         {"VK_OEM_PLUS"},
         {"VK_BACK", 3}},
        {{"VK_TAB", 2},
         {"Q"},
         {"W"},
         {"E"},
         {"R"},
         {"T"},
         {"Y"},
         {"U"},
         {"I"},
         {"O"},
         {"P"},
         {"VK_OEM_4"},
         {"VK_OEM_6"},
         {"VK_OEM_5", 2}},
        {{"VK_CAPITAL", 3},
         {"A"},
         {"S"},
         {"D"},
         {"F"},
         {"G"},
         {"H"},
         {"J"},
         {"K"},
         {"L"},
         {"VK_OEM_1"},
         {"VK_OEM_7"},
         {"VK_RETURN", 3}},
        {{"VK_SHIFT", 4},
         {"Z"},
         {"X"},
         {"C"},
         {"V"},
         {"B"},
         {"N"},
         {"M"},
         {"VK_OEM_COMMA"},
         {"VK_OEM_PERIOD"},
         {"VK_OEM_2"},
         {kEmpty, 4}},
        {{"VK_CONTROL"},
         {kEmpty},
         {"VK_MENU"},
         {"VK_SPACE", 8},
         {kEmpty},
         {kEmpty},
         {kEmpty},
         {kEmpty}},
    };
    return rows;
}

// A name the map lacks gives a disabled key with code -1 that still takes its width, so its
// neighbours keep their places.
VirtualKey keyOf(const Place& place) {
    // The key map's own empty place: label " ", code -1.
    const std::string_view name = place.name.empty() ? std::string_view(" ") : place.name;
    const std::optional<KeyMouseCodeModel> entry = KeyMouseCodeOutputMap::keyboardEntry(name);
    VirtualKey key;
    key.label = entry ? entry->label : QString();
    key.code = entry ? entry->value : -1;
    key.widthUnits = place.widthUnits;
    // The place's own name is tested, since the lookup of " " can succeed and would make an empty
    // place a key.
    key.enabled = !place.name.empty() && entry.has_value();
    return key;
}

// Drops each copy and keeps the order of the rest: {5, 7, 5} without 5 becomes {7}.
void removeCode(std::vector<int>& list, int code) {
    list.erase(std::remove(list.begin(), list.end(), code), list.end());
}

// A name the map lacks throws here, so no placeholder code can reach a list.
int mouseCode(std::string_view name) {
    return KeyMouseCodeOutputMap::mouseEntry(name).value().value;
}

}  // namespace

int leftMouseButtonCode() {
    static const int code = mouseCode("LBUTTONDOWN");
    return code;
}

int rightMouseButtonCode() {
    static const int code = mouseCode("RBUTTONDOWN");
    return code;
}

const std::vector<std::vector<VirtualKey>>& virtualKeyboardRows() {
    static const std::vector<std::vector<VirtualKey>> rows = [] {
        std::vector<std::vector<VirtualKey>> made;
        for (const std::vector<Place>& names : layoutNames()) {
            std::vector<VirtualKey>& row = made.emplace_back();
            for (const Place& place : names) {
                row.push_back(keyOf(place));
            }
        }
        return made;
    }();
    return rows;
}

QStringList combinationLabel(std::span<const int> codes) {
    QStringList labels;
    for (const int code : codes) {
        labels.push_back(KeyMouseCodeOutputMap::labelForCode(code));
    }
    return labels;
}

void chooseKeyCode(std::vector<int>& pressList, int code, bool chosen) {
    if (chosen) {
        // Neither the limit nor an earlier copy of the code is checked here.
        pressList.push_back(code);
    } else {
        // A stored list may hold a code twice; an unchosen cap leaves none.
        removeCode(pressList, code);
    }
}

void chooseMouseButton(std::vector<int>& pressList, int code, bool chosen) {
    if (!chosen) {
        removeCode(pressList, code);
        return;
    }
    pressList.push_back(code);
    // Choosing right in {left, 65} gives {65, right}. A code that is not the left button's is
    // taken as the right one's.
    removeCode(pressList,
               code == leftMouseButtonCode() ? rightMouseButtonCode() : leftMouseButtonCode());
}

QString keyLimitText(int maxKeyCount) {
    return appText(QStringLiteral("key_max_text")) + QString::number(maxKeyCount);
}

}  // namespace kelto
