#pragma once

#include "pages/modes/SyncPageState.h"
#include "ui/base/BasePage.h"

#include <array>

namespace kelto {

class AnimatedListView;
class MySlider;
class ProductPictureView;
class ScreenCaptureNoticeView;
class SoundSyncColumn;
class SpeedChoiceTile;

// The page of the SYNC tab: the product in front of a computer, the speed
// panel at the right, the brightness slider along the bottom and the
// sound-sync switch at the bottom right; above the monitor, while the screen
// cannot be captured, the notice of why.
class SyncPage : public StatefulPage<SyncPageState> {
    Q_OBJECT

public:
    explicit SyncPage(QWidget* parent = nullptr);

    // The page's design size: the home page's mode area.
    static QSizeF designSize() { return {1600, 1080}; }
    QSize sizeHint() const override;

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    ProductPictureView* m_picture;
    QWidget* m_speedPanel;
    AnimatedListView* m_speedList;
    std::array<SpeedChoiceTile*, 3> m_speedTiles{};
    MySlider* m_brightness;
    SoundSyncColumn* m_syncColumn;
    ScreenCaptureNoticeView* m_captureNotice;
};

}  // namespace kelto
