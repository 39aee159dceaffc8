/*
 * Picks a screen size that is never zero and derives the 16:9 window from the screen's shorter
 * side.
 */
#include "shell/WindowSize.h"

namespace kelto {

ScreenMetrics usableScreenMetrics(QSize reported, QSize toolkitGeometry, double devicePixelRatio) {
    QSize size = reported;
    // One bad side rejects the whole size: a reported 0 x 1080 takes both sides from the toolkit.
    if (size.width() <= 0 || size.height() <= 0) {
        size = toolkitGeometry;
    }
    if (size.width() <= 0 || size.height() <= 0) {
        size = kDesignScreenSize;
    }
    return {static_cast<double>(size.width()), static_cast<double>(size.height()),
            devicePixelRatio > 0 ? devicePixelRatio : 1.0};
}

QSizeF computeWindowSize(const ScreenMetrics& screen, LayoutRatios& ratios) {
    // A 2560 x 1080 screen with pixel ratio 1 and heightRatio 0.71 gives 1363.2 x 766.8 and a
    // widthRatio of 0.5325.
    if (screen.screenHeight < screen.screenWidth) {
        const double height = ratios.heightRatio * screen.screenHeight / screen.devicePixelRatio;
        const double width = height * kWindowAspect;
        ratios.widthRatio = width / screen.screenWidth;
        return {width, height};
    }
    const double width = ratios.widthRatio * screen.screenWidth / screen.devicePixelRatio;
    const double height = width / kWindowAspect;
    ratios.heightRatio = height / screen.screenHeight;
    return {width, height};
}

}  // namespace kelto
