#pragma once

#include "model/ScreenCaptureColorModeEmun.h"

#include <vector>

namespace kelto {

inline constexpr int kCaptureLayoutCount = 4;
// Per layout: 4 rightBottom, 6 right, 12 top, 6 left, 4 leftBottom.
inline constexpr int kCaptureBorderCellCount = 32;
// The border cells of the four layouts, then their four centre-bottom cells.
inline constexpr int kCaptureCellCount = kCaptureLayoutCount * (kCaptureBorderCellCount + 1);
// Four ints a cell: left, top, right, bottom.
inline constexpr int kCaptureAreaIntCount = kCaptureCellCount * 4;

// The cell grid of one layout. columns divides the content width into the
// depth of the side columns, rows the content height into the depth of the
// top and bottom rows; the margins are the black bars around the content.
struct CaptureLayoutFrame {
    int columns = 8;
    int rows = 8;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;

    friend bool operator==(const CaptureLayoutFrame&, const CaptureLayoutFrame&) = default;
};

// The capture scale rate for a screen of this size.
double captureScaleRateFor(int width, int height);

// The frame of a layout on a screen of width x height.
CaptureLayoutFrame computeLayoutFrame(ScreenCaptureColorModeEmun layout, double width,
                                      double height);

// Appends the 32 border cells of a frame in strip order.
void buildBorderCells(const CaptureLayoutFrame& frame, double width, double height,
                      std::vector<int>& cells);
// Appends the centre-bottom cell of a frame.
void buildCentreBottomCell(const CaptureLayoutFrame& frame, double width, double height,
                           std::vector<int>& cells);

// Fills areas with the 528 ints of the capture list, in screen pixels.
// Reuses the vector's memory.
void buildCaptureAreaList(int width, int height, std::vector<int>& areas);
std::vector<int> buildCaptureAreaList(int width, int height);

// Every int := trunc(int * scaleRate), in place.
void scaleCaptureAreaList(std::vector<int>& areas, double scaleRate);

}  // namespace kelto
