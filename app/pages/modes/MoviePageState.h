#pragma once

#include "model/ScreenCaptureColorModeEmun.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/LightPageState.h"

#include <QString>

#include <array>
#include <optional>

namespace kelto {

class SyncMovieGameModeController;

// One letter-box button of the movie page.
struct MovieScreenOption {
    ScreenCaptureColorModeEmun layout;
    double width;   // design units
    double height;  // design units
};

// The movie page's rules: showing it puts the current product (or the linked
// group) into MOVIE with the layout it chose last; a product met for the
// first time takes the last layout chosen on any product.
class MoviePageState : public LightPageState {
public:
    static inline const QString kKey = QStringLiteral("MoviePage");
    static constexpr int kScreenCount = 3;
    // 16:9, 21:9 and 4:3, left to right.
    static constexpr std::array<MovieScreenOption, kScreenCount> kScreens = {{
        {ScreenCaptureColorModeEmun::movie_16_9, 425, 255},
        {ScreenCaptureColorModeEmun::movie_21_9, 520, 255},
        {ScreenCaptureColorModeEmun::movie_4_3, 290, 255},
    }};

    explicit MoviePageState(ThreadContext& context);

    void onPageShow() override;
    // Leaving the tab stops the screen modes of the current product or group.
    void onPageClose() override;

    // A button's tap: highlights it and applies its layout.
    void tapScreen(int index);
    // Applies index's layout to the target's MOVIE record and keeps index as
    // the last choice; an index outside 0..2 sets no layout.
    void selectScreen(int index);

    int selectedScreenIndex() const { return m_selectedScreenIndex; }
    bool isSelected(int index) const { return index == m_selectedScreenIndex; }
    // "assets/images/movie_select_<i>.png" or "..._unselect_<i>.png".
    static QString screenPicture(int index, bool selected);
    // The layout of a button, none outside 0..2.
    static std::optional<ScreenCaptureColorModeEmun> layoutOf(int index);
    // Why the screen cannot be followed now, none while capture works.
    std::optional<ScreenCaptureNotice> captureNotice() const {
        return currentScreenCaptureNotice(context());
    }

private:
    void refreshScreenIndex();

    SyncMovieGameModeController* m_controller;
    int m_selectedScreenIndex = 0;
};

}  // namespace kelto
