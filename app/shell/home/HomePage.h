#pragma once

#include "shell/base/BasePage.h"
#include "shell/home/HomePageState.h"

namespace kelto {

class ModeNavigationBar;
class MyKeepAlivePageView;
class QvImageView;

// The home page: the left column (product list or mode bar) and the kept-
// alive view of the mode tabs' pages beside it.
class HomePage final : public StatefulPage<HomePageState> {
    Q_OBJECT
public:
    explicit HomePage(HomePageState::TabPageFactory makePage = {}, QWidget* parent = nullptr);

    ModeNavigationBar* modeBar() const { return m_modeBar; }
    MyKeepAlivePageView* pageView() const { return m_pageView; }
    QWidget* productPanel() const { return m_productPanel; }
    QvImageView* background() const { return m_background; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* m_right;
    QvImageView* m_background;
    ModeNavigationBar* m_modeBar;
    QWidget* m_productPanel = nullptr;
    MyKeepAlivePageView* m_pageView = nullptr;
};

}  // namespace kelto
