/*
 * Makes the pages behind the home page's tabs and the settings' home page, so that callers need
 * only BasePage and none of the page classes. A switch leads from the tab index to the page's
 * class, and BasePage::create makes the page under the given parent. The home page's default
 * factory gives no parent, as its model keeps the pages in unique_ptrs.
 */
#include "shell/home/ModeTabPages.h"

#include "pages/colour/ColorPageNavigation.h"
#include "pages/devices/SpecialProductHomePage.h"
#include "pages/modes/EffectTabNavigation.h"
#include "pages/modes/GamePageNavigation.h"
#include "pages/modes/MoviePage.h"
#include "pages/modes/SyncPage.h"
#include "pages/modes/WhitePage.h"
#include "shell/settings/SettingHomePage.h"
#include "ui/ModeTabs.h"
#include "ui/base/EmptyPage.h"

namespace kelto {

// One case per tab.
BasePage* createModeTabPage(int tabIndex, QWidget* parent) {
    switch (tabIndex) {
        case modetab::kSync:
            return BasePage::create<SyncPage>(parent);
        case modetab::kMovie:
            return BasePage::create<MoviePage>(parent);
        case modetab::kGame:
            return BasePage::create<GamePageNavigation>(parent);
        case modetab::kWhite:
            return BasePage::create<WhitePage>(parent);
        case modetab::kColor:
            return BasePage::create<ColorPageNavigation>(parent);
        case modetab::kScene:
            return BasePage::create<ScenePageNavigation>(parent);
        case modetab::kMusic:
            return BasePage::create<MusicPageNavigation>(parent);
        case modetab::kSpecial:
            return BasePage::create<SpecialProductHomePage>(parent);
        default:
            // An index such as -1 ends here too, so callers need no case of their own for it.
            return BasePage::create<EmptyPage>(QStringLiteral("emptyPageItem"), parent);
    }
}

// Not a case of the switch above, as no tab index leads to the settings.
BasePage* createSettingHomePage(QWidget* parent) {
    return BasePage::create<SettingHomePage>(parent);
}

}  // namespace kelto
