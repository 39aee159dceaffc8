#pragma once

namespace kelto {

// The capture layouts, in the order in which the capture list holds their cells.
enum class ScreenCaptureColorModeEmun {
    multiGrid,
    movie_16_9,
    movie_21_9,
    movie_4_3,
};

}  // namespace kelto
