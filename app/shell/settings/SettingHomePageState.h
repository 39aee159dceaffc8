#pragma once

#include "ui/base/BasePageState.h"

#include <QStringList>

#include <vector>

namespace kelto {

// The settings screen: a column of four tabs and the page of the chosen one.
// The tab pages' hooks follow the screen's own and the tab changes.
class SettingHomePageState final : public BasePageState {
public:
    // The chosen tab's page is shown this long after the screen.
    static constexpr int kTabPageShowDelayMs = 100;
    static constexpr int kNoHover = -1;

    explicit SettingHomePageState(ThreadContext& context);

    QString typeName() const override { return QStringLiteral("SettingHomePageState"); }

    // Translation keys of the tab titles, in tab order.
    static const QStringList& tabKeys();

    // The tab pages in tab order; set once, before the state starts.
    void setPages(std::vector<PageElement*> pages) { m_pages = std::move(pages); }

    int currentIndex() const { return m_currentIndex; }
    int hoverIndex() const { return m_hoverIndex; }

    void onPageShow() override;
    void onPageClose() override;

    // The chosen tab's page is closed, the new one shown, then the view
    // changes; the chosen tab again does nothing.
    void onClickTabView(int index);
    // The pointer entered or left tab index; leaving clears the hover only
    // when no other tab took it meanwhile.
    void onTabHover(int index, bool entered);

private:
    PageElement* pageAt(int index) const;

    std::vector<PageElement*> m_pages;
    int m_currentIndex = 0;
    int m_hoverIndex = kNoHover;
};

}  // namespace kelto
