#pragma once

#include <QSize>
#include <QSizeF>

namespace kelto {

// The design's window: 16:9 at this share of the screen.
inline constexpr double kWindowAspect = 16.0 / 9.0;
inline constexpr double kDefaultLayoutRatio = 0.71;
inline constexpr QSize kDesignScreenSize{1920, 1080};

struct LayoutRatios {
    double widthRatio = kDefaultLayoutRatio;
    double heightRatio = kDefaultLayoutRatio;
};

// Physical pixels of the screen and its device pixel ratio.
struct ScreenMetrics {
    double screenWidth = kDesignScreenSize.width();
    double screenHeight = kDesignScreenSize.height();
    double devicePixelRatio = 1.0;
};

// The screen to size the window by: the reported size, else the geometry
// the toolkit knows, else the design's 1920 x 1080 (a size of 0 would divide
// by zero in the ratios); a ratio of 0 or less counts as 1.
ScreenMetrics usableScreenMetrics(QSize reported, QSize toolkitGeometry, double devicePixelRatio);

// The fixed 16:9 window in logical pixels. A landscape screen gives the
// height by heightRatio and recomputes widthRatio; a portrait or square one
// gives the width by widthRatio and recomputes heightRatio.
QSizeF computeWindowSize(const ScreenMetrics& screen, LayoutRatios& ratios);

}  // namespace kelto
