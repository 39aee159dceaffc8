#pragma once

#include "model/ColorCardModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <utility>
#include <vector>

namespace kelto {

// The cards the colour page offers: built-in first, then the user's.
struct ColorCardLists {
    std::vector<ColorCardModel> builtInCards;
    std::vector<ColorCardModel> userCards;
};

// Fills both lists from the installed and the user card files. A file that
// does not parse leaves its list as it was; the first failure is given.
Expected<void> loadColorCardLists(ColorCardLists& lists, ThreadContext& context);

// The colour page's category tabs, in display order, each with its cards.
using ColorCardTabs = std::vector<std::pair<QString, std::vector<ColorCardModel>>>;

// The six tabs, empty: "scene_time" ... "scene_customize".
ColorCardTabs emptyColorCardTabs();

// Appends each card, in list order, to the tab named by its classify; a card
// whose classify names no tab is left out.
void groupColorCardsByClassify(const std::vector<ColorCardModel>& cards, ColorCardTabs& tabs);

}  // namespace kelto
