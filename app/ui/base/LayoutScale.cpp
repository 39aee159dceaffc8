/*
 * Turns design lengths into window pixels from the screen metrics and two window ratios. The
 * metrics are repaired and stored once, computeWindowSize then derives one ratio from the other,
 * and the scale functions use both. So computeWindowSize has to run before lengths are scaled,
 * above all before text sizes, which keep their first result.
 */
#include "ui/base/LayoutScale.h"

#include "modes/ScreenThemeColorNative.h"
#include "ui/Style.h"

#include <QGuiApplication>
#include <QScreen>

namespace kelto {
namespace {

// A screen size of 0 would divide by zero in the ratios.
ScreenMetrics sane(ScreenMetrics metrics) {
    if (metrics.devicePixelRatio <= 0) {
        metrics.devicePixelRatio = 1.0;
    }
    // One bad side is enough to replace both, so width and height come from the same source.
    if (metrics.width > 0 && metrics.height > 0) {
        return metrics;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Qt reports the geometry in device-independent pixels: 1536 x 864 at ratio 1.25 gives
        // 1920 x 1080 device pixels.
        const QSize size = screen->geometry().size() * screen->devicePixelRatio();
        if (size.width() > 0 && size.height() > 0) {
            metrics.width = size.width();
            metrics.height = size.height();
            return metrics;
        }
    }
    metrics.width = static_cast<int>(style::kDesignWidth);
    metrics.height = static_cast<int>(style::kDesignHeight);
    return metrics;
}

}  // namespace

void LayoutScaling::setScreenMetrics(const ScreenMetrics& metrics) {
    m_metrics = sane(metrics);
}

const ScreenMetrics& LayoutScaling::screenMetrics() {
    if (!m_metrics) {
        const auto& screen = m_context.service<ScreenThemeColorOutPut>();
        ScreenMetrics read{screen.screenWidth(), screen.screenHeight(), 1.0};
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            read.devicePixelRatio = primary->devicePixelRatio();
        }
        m_metrics = sane(read);
    }
    return *m_metrics;
}

QSizeF LayoutScaling::computeWindowSize() {
    const ScreenMetrics& screen = screenMetrics();
    if (screen.height < screen.width) {
        const double height = m_heightRatio * screen.height / screen.devicePixelRatio;
        const double width = height * style::kWindowAspect;
        // With a height ratio of 0.5 on 1920 x 1080 at pixel ratio 2, the height is 270, the width
        // 480 and this ratio 0.25. A repeated call gives the same result, as the height ratio is
        // left alone.
        m_widthRatio = width / screen.width;
        return {width, height};
    }
    const double width = m_widthRatio * screen.width / screen.devicePixelRatio;
    const double height = width / style::kWindowAspect;
    m_heightRatio = height / screen.height;
    return {width, height};
}

// The ratio of the side that computeWindowSize derived already holds the
// pixel ratio; the other side divides by it here.
double LayoutScaling::scaleWidth(double design) {
    const ScreenMetrics& screen = screenMetrics();
    double r = design * screen.width / style::kDesignWidth * m_widthRatio;
    // Must split the cases as computeWindowSize does, with a square screen counted as portrait, or
    // the pixel ratio would be applied twice or not at all.
    if (screen.width <= screen.height) {
        r /= screen.devicePixelRatio;
    }
    return r;
}

double LayoutScaling::scaleHeight(double design) {
    const ScreenMetrics& screen = screenMetrics();
    double r = design * screen.height / style::kDesignHeight * m_heightRatio;
    if (screen.width > screen.height) {
        r /= screen.devicePixelRatio;
    }
    return r;
}

// design counts only while the slot is empty, so each slot must go with one design size.
double TextSizes::take(std::optional<double>& slot, double design) {
    if (!slot) {
        slot = layoutScaling(m_context).scaleHeight(design);
    }
    return *slot;
}

}  // namespace kelto
