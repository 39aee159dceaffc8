#pragma once

#include "shell/settings/SettingHomePageState.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/ControlPainting.h"

#include <functional>
#include <vector>

namespace kelto {

class AboutPage;
class GamePreferencesPage;
class GeneralPreferencesPage;
class MyKeepAlivePageView;
class PageController;
class VersionUpdatePage;

// One tab of the settings' column: the accent marker and band when chosen,
// the grey band when hovered, the title over it.
class SettingTabItem final : public ControlWidget {
    Q_OBJECT

public:
    SettingTabItem(const UiContext& ui, std::function<void()> onTap,
                   std::function<void(bool)> onHover, QWidget* parent = nullptr);

    void setLook(const QString& title, bool selected, bool hovered);
    const QString& title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    bool isHoverShown() const { return m_hoverShown; }

protected:
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    std::function<void()> m_onTap;
    std::function<void(bool)> m_onHover;
    QString m_title;
    bool m_selected = false;
    bool m_hoverShown = false;
};

// The settings screen of the main window: the tab column at the left, the
// chosen tab's page at the right. Its four pages are made once with it.
class SettingHomePage final : public StatefulPage<SettingHomePageState> {
public:
    explicit SettingHomePage(QWidget* parent = nullptr);

    GeneralPreferencesPage* generalPage() const { return m_general; }
    GamePreferencesPage* gamePage() const { return m_game; }
    VersionUpdatePage* versionPage() const { return m_version; }
    AboutPage* aboutPage() const { return m_about; }
    MyKeepAlivePageView* pageView() const { return m_pageView; }
    SettingTabItem* tab(int index) const;

protected:
    void updatePage() override;

private:
    GeneralPreferencesPage* m_general;
    GamePreferencesPage* m_game;
    VersionUpdatePage* m_version;
    AboutPage* m_about;
    QWidget* m_tabColumn;
    std::vector<SettingTabItem*> m_tabs;
    PageController* m_pageController;
    MyKeepAlivePageView* m_pageView;
};

}  // namespace kelto
