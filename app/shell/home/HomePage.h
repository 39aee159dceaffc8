#pragma once

#include "shell/home/HomePageState.h"
#include "ui/base/BasePage.h"

class QLabel;

namespace kelto {

class ModeNavigationBar;
class ProductShowPanel;
class Win11DynamicLightButton;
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
    ProductShowPanel* productPanel() const { return m_productPanel; }
    QvImageView* background() const { return m_background; }
    Win11DynamicLightButton* dynamicLightButton() const { return m_dynamicLightButton; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void updateDynamicLightingButton();

    QWidget* m_right;
    QvImageView* m_background;
    // Over the background: why no product is shown.
    QWidget* m_noDeviceNote;
    QLabel* m_noDeviceTitle;
    QLabel* m_noDeviceTip;
    ModeNavigationBar* m_modeBar;
    ProductShowPanel* m_productPanel = nullptr;
    MyKeepAlivePageView* m_pageView = nullptr;
    Win11DynamicLightButton* m_dynamicLightButton = nullptr;
};

}  // namespace kelto
