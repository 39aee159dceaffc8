/*
 * Works out which rectangles of the screen are sampled for the light colours, and at what scale.
 * For each layout computeLayoutFrame finds the black bars and the cell depths, the two build
 * functions turn that frame into rectangles, and buildCaptureAreaList joins them into one flat
 * list. Positions are computed as reals and truncated once per edge. Readers of the list depend on
 * its order, so cells must not be moved or left out.
 */
#include "modes/ScreenCaptureLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelto {

namespace {

struct ExactScaleRate {
    int width;
    int height;
    double rate;
};

// Matched on both sides exactly, and only for widths that passed the limit check. The entries are
// all landscape: 1366 x 768 gives 0.6, but 768 x 1366 is not found and falls through to 0.5.
constexpr std::array<ExactScaleRate, 9> kExactScaleRates{{
    {1856, 1392, 0.5},
    {1680, 1050, 0.3},
    {1400, 1050, 0.5},
    {1360, 768, 0.25},
    {1440, 900, 0.3},
    {800, 600, 0.3},
    {1760, 990, 0.4},
    {1600, 900, 0.2},
    {1366, 768, 0.6},
}};

constexpr int kGridDivisions = 8;
constexpr int kTopCells = 12;
constexpr int kSideCells = 6;
constexpr double kCentreBottomFifths = 5.0;

int toInt(double value) {
    return static_cast<int>(std::trunc(value));
}

// Depth divisions from the bar ratio, kept to 1..8 before the cast.
int divisionsFrom(double k) {
    // Very thin bars make the ratio huge or even infinite, and casting such a double to int is
    // undefined. They end at 8, the depth used without bars.
    return static_cast<int>(std::clamp(k == 0.0 ? 1.0 : k, 1.0, double{kGridDivisions}));
}

// The content area of a frame, as reals.
struct Content {
    double left;
    double top;
    double cw;
    double ch;
};

Content contentOf(const CaptureLayoutFrame& frame, double width, double height) {
    return {static_cast<double>(frame.leftMargin), static_cast<double>(frame.topMargin),
            width - frame.leftMargin - frame.rightMargin,
            height - frame.topMargin - frame.bottomMargin};
}

}  // namespace

double captureScaleRateFor(int width, int height) {
    // The limit depends on the orientation: 1920 for landscape, 1080 for portrait and square
    // screens. A width equal to the limit is not over it, so 1920 x 1080 goes on to the table and
    // ends at 0.1.
    const int referenceWidth = width > height ? 1920 : 1080;
    if (width > referenceWidth) {
        return width % 10 == 0 ? 0.1 : 0.25;
    }
    for (const ExactScaleRate& exact : kExactScaleRates) {
        if (exact.width == width && exact.height == height) {
            return exact.rate;
        }
    }
    // The last digit counts the other way round from a large screen: here a multiple of ten gets
    // the smaller of the two rates by far, so 1280 x 720 gives 0.1 and 1536 x 864 gives 0.5.
    return width % 10 != 0 ? 0.5 : 0.1;
}

CaptureLayoutFrame computeLayoutFrame(ScreenCaptureColorModeEmun layout, double width,
                                      double height) {
    CaptureLayoutFrame frame;
    double a = 0.0;
    double b = 0.0;
    switch (layout) {
        case ScreenCaptureColorModeEmun::multiGrid:
            return frame;
        case ScreenCaptureColorModeEmun::movie_16_9:
            a = 16.0;
            b = 9.0;
            break;
        case ScreenCaptureColorModeEmun::movie_21_9:
            a = 21.0;
            b = 9.0;
            break;
        case ScreenCaptureColorModeEmun::movie_4_3:
            a = 4.0;
            b = 3.0;
            break;
    }
    // The size of one ratio unit across and down. The smaller one fits the picture on the screen;
    // the other direction has room left over for bars. Equal units, as for 16:9 on 1920 x 1080,
    // keep the default frame.
    const double u = width / a;
    const double v = height / b;
    if (u > v) {
        const double s = (width - v * a) / 2.0;
        // Bars at the sides. 4:3 on 1920 x 1080 has v = 360, so s = (1920 - 1440) / 2 = 240 and
        // columns = 8 - 2 = 6: the 1440 wide content gets side cells 240 deep, as wide as the bar.
        frame.columns = divisionsFrom(std::trunc(width / s) - 2.0);
        frame.leftMargin = frame.rightMargin = toInt(s);
    } else if (u < v) {
        const double h = (height - u * b) / 2.0;
        // Bars above and below, with the ratio rounded where the side bars truncate it. 21:9 on
        // 1920 x 1080 gives h = 128.57, so 1080 / h = 8.4 becomes 8, rows is 6 and the margins are
        // 128.
        frame.rows = divisionsFrom(std::round(height / h) - 2.0);
        frame.topMargin = frame.bottomMargin = toInt(h);
    }
    return frame;
}

void buildBorderCells(const CaptureLayoutFrame& frame, double width, double height,
                      std::vector<int>& cells) {
    const Content content = contentOf(frame, width, height);
    const double left = content.left;
    const double top = content.top;
    const double cw = content.cw;
    const double ch = content.ch;
    const double g = ch / kSideCells;
    const auto add = [&cells](int l, int t, int r, int b) {
        cells.insert(cells.end(), {l, t, r, b});
    };

    const int bottomRowTop = toInt(top + ch - ch / frame.rows);
    const int bottomRowBottom = toInt(top + ch);
    const auto bottomCell = [&](int i) {
        // A cell's right edge uses the same formula as the left edge of the next, so truncation
        // leaves neither gap nor overlap. On a full 1920 x 1080 frame cell 4 is 960, 945, 1200,
        // 1080.
        add(toInt(cw / kGridDivisions * i + left), bottomRowTop,
            toInt(cw / kGridDivisions * (i + 1) + left), bottomRowBottom);
    };
    // The cells run counter-clockwise from the middle of the bottom edge: right, up, leftwards
    // along the top, down, and back to the middle. The descending loops below keep that direction.
    for (int i = 4; i < 8; ++i) {  // rightBottom
        bottomCell(i);
    }

    const int rightLeft = toInt(cw - cw / frame.columns + left);
    const int rightRight = toInt(cw) + frame.leftMargin;
    for (int n = kSideCells - 1; n >= 0; --n) {
        add(rightLeft, toInt(g * n + top), rightRight, toInt(g * (n + 1) + top));
    }

    const int topRowBottom = toInt(ch / frame.rows) + frame.topMargin;
    for (int n = kTopCells - 1; n >= 0; --n) {
        add(toInt(cw / kTopCells * n) + frame.leftMargin, frame.topMargin,
            toInt(cw / kTopCells * (n + 1)) + frame.leftMargin, topRowBottom);
    }

    const int leftRight = toInt(cw / frame.columns) + frame.leftMargin;
    for (int i = 0; i < kSideCells; ++i) {
        add(frame.leftMargin, toInt(g * i) + frame.topMargin, leftRight,
            toInt(g * (i + 1)) + frame.topMargin);
    }

    for (int i = 0; i < 4; ++i) {  // leftBottom
        bottomCell(i);
    }
}

void buildCentreBottomCell(const CaptureLayoutFrame& frame, double width, double height,
                           std::vector<int>& cells) {
    const auto [left, top, cw, ch] = contentOf(frame, width, height);
    // The middle fifth of the bottom row, overlapping border cells on both sides of the centre:
    // 768 to 1152 on a full 1920 wide frame.
    cells.insert(cells.end(),
                 {toInt(cw / kCentreBottomFifths * 2 + left), toInt(top + ch - ch / frame.rows),
                  toInt(cw / kCentreBottomFifths * 3 + left), toInt(ch + top)});
}

void buildCaptureAreaList(int width, int height, std::vector<int>& areas) {
    constexpr std::array<ScreenCaptureColorModeEmun, kCaptureLayoutCount> layouts{
        ScreenCaptureColorModeEmun::multiGrid, ScreenCaptureColorModeEmun::movie_16_9,
        ScreenCaptureColorModeEmun::movie_21_9, ScreenCaptureColorModeEmun::movie_4_3};
    const double w = width;
    const double h = height;
    std::array<CaptureLayoutFrame, kCaptureLayoutCount> frames;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        frames[i] = computeLayoutFrame(layouts[i], w, h);
    }
    areas.clear();
    areas.reserve(kCaptureAreaIntCount);
    for (const CaptureLayoutFrame& frame : frames) {
        buildBorderCells(frame, w, h, areas);
    }
    // A second pass, so that the centre cells follow all 128 border cells: layout k has its border
    // from int 128 * k and its centre cell at int 512 + 4 * k.
    for (const CaptureLayoutFrame& frame : frames) {
        buildCentreBottomCell(frame, w, h, areas);
    }
}

std::vector<int> buildCaptureAreaList(int width, int height) {
    std::vector<int> areas;
    buildCaptureAreaList(width, height, areas);
    return areas;
}

void scaleCaptureAreaList(std::vector<int>& areas, double scaleRate) {
    for (int& value : areas) {
        // The unscaled value is lost, so a second call would scale the scaled list; a new rate
        // needs a rebuilt list. At 0.1 an edge of 945 becomes 94.
        value = toInt(value * scaleRate);
    }
}

}  // namespace kelto
