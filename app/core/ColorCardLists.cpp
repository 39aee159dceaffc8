/*
 * Loads the built-in and user colour cards, and sorts cards into the colour page's tabs. The tabs
 * must be created by emptyColorCardTabs first, because grouping adds cards to existing tabs and
 * creates none.
 */
#include "core/ColorCardLists.h"

#include "core/config/ColorCardConfigStores.h"
#include "model/SceneModel.h"

namespace kelto {

Expected<void> loadColorCardLists(ColorCardLists& lists, ThreadContext& context) {
    Expected<void> result;
    Expected<std::vector<ColorCardModel>> builtIn =
        context.service<DefaultColorCardConfigFileProxy>().getColorCardList();
    if (builtIn) {
        lists.builtInCards = std::move(builtIn).value();
    } else {
        // The error is held rather than returned, so the user's cards still load when the built-in
        // file fails.
        result = builtIn.error();
    }
    Expected<std::vector<ColorCardModel>> user =
        context.service<UserColorCardConfigFileProxy>().getColorCardList();
    if (user) {
        lists.userCards = std::move(user).value();
    } else if (result) {
        // Reached when the built-in file loaded; if both fail, the built-in error is the one
        // returned.
        result = user.error();
    }
    return result;
}

ColorCardTabs emptyColorCardTabs() {
    ColorCardTabs tabs;
    // The order of this list is the tab order.
    for (QLatin1StringView key : {classify::kTime, classify::kScene, classify::kEmotion,
                                  classify::kGame, classify::kFestival, classify::kCustomize}) {
        tabs.emplace_back(QString(key), std::vector<ColorCardModel>{});
    }
    return tabs;
}

void groupColorCardsByClassify(const std::vector<ColorCardModel>& cards, ColorCardTabs& tabs) {
    for (const ColorCardModel& card : cards) {
        for (auto& [key, tabCards] : tabs) {
            if (key == card.classify) {
                tabCards.push_back(card);
                break;
            }
        }
    }
}

}  // namespace kelto
