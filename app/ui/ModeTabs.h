#pragma once

#include <QLatin1StringView>

#include <array>

namespace kelto {

// The home page's tabs. The indexes are the stored modeIndex of config.json.
namespace modetab {
inline constexpr int kSync = 0;
inline constexpr int kMovie = 1;
inline constexpr int kGame = 2;
inline constexpr int kWhite = 3;
inline constexpr int kColor = 4;
inline constexpr int kScene = 5;
inline constexpr int kMusic = 6;
inline constexpr int kSpecial = 7;
inline constexpr int kEmpty = 99;  // the page before a tab is chosen; never an item
inline constexpr int kModeTabCount = 7;
}  // namespace modetab

struct ModeTabInfo {
    int index;
    QLatin1StringView name;        // the item's translation key and picture name
    QLatin1StringView elementKey;  // the page's objectName
};

inline constexpr std::array<ModeTabInfo, 9> kModeTabInfos = {{
    {modetab::kSync, QLatin1StringView("syncMode"), QLatin1StringView("SyncPage")},
    {modetab::kMovie, QLatin1StringView("movieMode"), QLatin1StringView("MoviePage")},
    {modetab::kGame, QLatin1StringView("gameMode"), QLatin1StringView("GamePageNavigation")},
    {modetab::kWhite, QLatin1StringView("whiteMode"), QLatin1StringView("WhitePage")},
    {modetab::kColor, QLatin1StringView("colorMode"), QLatin1StringView("ColorPageNavigation")},
    {modetab::kScene, QLatin1StringView("sceneMode"), QLatin1StringView("ScenePageNavigation")},
    {modetab::kMusic, QLatin1StringView("musicMode"), QLatin1StringView("MusicPageNavigation")},
    {modetab::kSpecial, QLatin1StringView("special"), QLatin1StringView("SpecialProductHomePage")},
    {modetab::kEmpty, QLatin1StringView("emptyPageItem"), QLatin1StringView("emptyPageItem")},
}};

// None for an index that is no tab.
inline const ModeTabInfo* modeTabInfo(int index) {
    for (const ModeTabInfo& info : kModeTabInfos) {
        if (info.index == index) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace kelto
