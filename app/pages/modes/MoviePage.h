#pragma once

#include "pages/modes/MoviePageState.h"
#include "ui/base/BasePage.h"

#include <array>

namespace kelto {

class QvImageView;
class ScreenCaptureNoticeView;

// The MOVIE tab: a row of three letter-box buttons (16:9, 21:9, 4:3) and,
// while the screen cannot be captured, the notice of why under them.
class MoviePage : public StatefulPage<MoviePageState> {
public:
    explicit MoviePage(QWidget* parent = nullptr);

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCaptureNotice();

    std::array<QvImageView*, MoviePageState::kScreenCount> m_buttons{};
    ScreenCaptureNoticeView* m_captureNotice;
};

}  // namespace kelto
