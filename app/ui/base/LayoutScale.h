#pragma once

#include "runtime/ThreadContext.h"
#include "ui/Style.h"

#include <QSizeF>

#include <cmath>
#include <optional>

namespace kelto {

// The screen the layout is scaled for: its size in device pixels and the
// application view's device pixel ratio.
struct ScreenMetrics {
    int width = 1920;
    int height = 1080;
    double devicePixelRatio = 1.0;
};

// The values that turn 1920 x 1080 design lengths into window pixels (main
// thread). The screen metrics are read at first use and kept for the run, so
// a later change of screen or pixel ratio takes effect at the next start.
class LayoutScaling {
public:
    explicit LayoutScaling(ThreadContext& context) : m_context(context) {}

    // Fixes the metrics before their first use (start-up, tests, the gallery).
    // A size of 0 falls back to the screen Qt reports, else to 1920 x 1080.
    void setScreenMetrics(const ScreenMetrics& metrics);
    const ScreenMetrics& screenMetrics();

    double widthRatio() const { return m_widthRatio; }
    double heightRatio() const { return m_heightRatio; }

    // The 16:9 window for the screen; replaces heightRatio on a portrait or
    // square screen and widthRatio on a landscape one.
    QSizeF computeWindowSize();

    double scaleWidth(double design);
    double scaleHeight(double design);

private:
    ThreadContext& m_context;
    std::optional<ScreenMetrics> m_metrics;
    double m_widthRatio = style::kDefaultWindowRatio;
    double m_heightRatio = style::kDefaultWindowRatio;
};

inline LayoutScaling& layoutScaling(ThreadContext& context) {
    return context.service<LayoutScaling>();
}

// A horizontal design length in window pixels.
inline double scaleWidth(double design) {
    return layoutScaling(ThreadContext::current()).scaleWidth(design);
}
// A vertical design length (and text sizes, and most square sizes).
inline double scaleHeight(double design) {
    return layoutScaling(ThreadContext::current()).scaleHeight(design);
}

// A window length rounded to whole pixels, for a widget's geometry.
inline int px(double window) {
    return static_cast<int>(std::lround(window));
}

// The six text sizes, each scaled at its first use and kept: a size first
// taken before the window size was computed keeps that scaling.
class TextSizes {
public:
    explicit TextSizes(ThreadContext& context) : m_context(context) {}

    double size12() { return take(m_size12, 12); }
    double size15() { return take(m_size15, 15); }
    double size18() { return take(m_size18, 18); }
    double size21() { return take(m_size21, 21); }
    double size23() { return take(m_size23, 23); }  // the usual body text
    double size27() { return take(m_size27, 27); }

private:
    double take(std::optional<double>& slot, double design);

    ThreadContext& m_context;
    std::optional<double> m_size12, m_size15, m_size18, m_size21, m_size23, m_size27;
};

inline TextSizes& textSizes(ThreadContext& context) {
    return context.service<TextSizes>();
}

}  // namespace kelto
