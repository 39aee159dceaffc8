/*
 * Keeps which settings tab is chosen and which is hovered, and passes the screen's show and close
 * hooks on to the tab pages. Clicks and the delayed show look pages up through pageAt, which turns
 * an index outside m_pages into null, so they do nothing before setPages has run.
 */
#include "shell/settings/SettingHomePageState.h"

namespace kelto {

SettingHomePageState::SettingHomePageState(ThreadContext& context) : BasePageState(context) {}

const QStringList& SettingHomePageState::tabKeys() {
    static const QStringList keys = {QStringLiteral("general"), QStringLiteral("gamePreference"),
                                     QStringLiteral("versionUpdate"), QStringLiteral("aboutKelto")};
    return keys;
}

PageElement* SettingHomePageState::pageAt(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size())
               ? m_pages[static_cast<std::size_t>(index)]
               : nullptr;
}

void SettingHomePageState::onPageShow() {
    // The index is read when the timer runs, so a tab chosen within the 100 ms is the one shown.
    after(kTabPageShowDelayMs, [this] {
        if (PageElement* page = pageAt(m_currentIndex)) {
            page->onPageShow();
        }
    });
}

void SettingHomePageState::onPageClose() {
    // Every page is closed, not just the chosen one, so a page's onPageClose must bear running
    // without a show before it.
    for (PageElement* page : m_pages) {
        if (page != nullptr) {
            page->onPageClose();
        }
    }
}

void SettingHomePageState::onClickTabView(int index) {
    if (index == m_currentIndex || pageAt(index) == nullptr) {
        return;
    }
    if (PageElement* current = pageAt(m_currentIndex)) {
        current->onPageClose();
    }
    pageAt(index)->onPageShow();
    setState([&] { m_currentIndex = index; });
}

void SettingHomePageState::onTabHover(int index, bool entered) {
    if (entered) {
        if (m_hoverIndex != index) {
            setState([&] { m_hoverIndex = index; });
        }
    } else if (m_hoverIndex == index) {
        setState([&] { m_hoverIndex = kNoHover; });
    }
}

}  // namespace kelto
