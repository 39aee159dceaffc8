/*
 * Keeps the letter-box choice the same in the page, the target's MOVIE record and the stored
 * preference. A show switches the controller to MOVIE, then refreshScreenIndex picks the index.
 * Shows and taps both end in selectScreen, the one place that hands a layout to the controller.
 */
#include "pages/modes/MoviePageState.h"

#include "core/config/ConfigReadWrite.h"
#include "model/ModeAttribute.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "pages/modes/ScreenSyncPageOps.h"

namespace kelto {

MoviePageState::MoviePageState(ThreadContext& context)
    : LightPageState(context),
      m_controller(&modeControllerRegistry(context).syncMovieGameModeController()) {}

std::optional<ScreenCaptureColorModeEmun> MoviePageState::layoutOf(int index) {
    // The index can come from a record or the preference file, so it is checked before it is used
    // on the array.
    if (index < 0 || index >= kScreenCount) {
        return std::nullopt;
    }
    return kScreens[static_cast<std::size_t>(index)].layout;
}

QString MoviePageState::screenPicture(int index, bool selected) {
    return (selected ? QStringLiteral("assets/images/movie_select_")
                     : QStringLiteral("assets/images/movie_unselect_")) +
           QString::number(index) + QStringLiteral(".png");
}

void MoviePageState::onPageShow() {
    // Hosts may call before the state started; the start shows it anyway.
    if (!isMounted()) {
        return;
    }
    if (m_controller) {
        m_controller->setModeKey(ModeKey::movie);
        m_controller->updateModeThreads();
    }
    refreshScreenIndex();
}

void MoviePageState::onPageClose() {
    if (m_controller) {
        m_controller->stopAllModes();
    }
}

void MoviePageState::refreshScreenIndex() {
    ModeAttribute* attribute = targetModeAttribute(context());
    setState([&] {
        if (attribute && !attribute->movieAttribute.useConfigDefaults) {
            m_selectedScreenIndex = attribute->movieAttribute.movieScreenIndex;
        } else {
            m_selectedScreenIndex = configReadWrite().getMovieScreenIndex();
            if (attribute) {
                // Clearing the mark makes the record keep its own choice from now on. Seeded with
                // 2, it still holds 2 after button 0 is tapped for another product.
                attribute->movieAttribute.useConfigDefaults = false;
                attribute->movieAttribute.movieScreenIndex = m_selectedScreenIndex;
            }
        }
        selectScreen(m_selectedScreenIndex);
    });
}

void MoviePageState::tapScreen(int index) {
    setState([&] {
        m_selectedScreenIndex = index;
        selectScreen(index);
    });
}

// An index that names no button would only spread a bad value to the
// product and the preference.
void MoviePageState::selectScreen(int index) {
    const auto layout = layoutOf(index);
    // Returning here, for index 3 as an example, leaves the controller, the record and the
    // preference untouched by this call.
    if (!layout) {
        return;
    }
    if (m_controller) {
        m_controller->setCaptureMode(ModeKey::movie, *layout);
    }
    if (ModeAttribute* attribute = targetModeAttribute(context())) {
        attribute->movieAttribute.movieScreenIndex = index;
    }
    configReadWrite().setMovieScreenIndex(index);
}

}  // namespace kelto
