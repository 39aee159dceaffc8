#pragma once

#include "ui/Style.h"

// The colours and design sizes of the device pages (1920 x 1080 design
// pixels, through scaleWidth / scaleHeight). Colours the shell names are
// taken from ui/Style.h.
namespace kelto::devices::style {

using namespace kelto::style;

// Product panel.
inline constexpr double kPanelHeight = 1080;
inline constexpr double kPanelTopGap = 150;
inline constexpr double kPanelTitleLeft = 20;
inline constexpr double kPanelTitleGap = 40;
inline constexpr double kPanelListWidth = 325;
inline constexpr double kPanelListHeight = 780;
inline constexpr double kPanelRowSpacing = 12;

// A row of the panel.
inline constexpr double kRowHeight = 75;
inline constexpr double kRowBarWidth = 10;
inline constexpr double kRowBandWidth = 290;
inline constexpr double kRowBandRadius = 90;  // wider than the band is high: a round end
inline constexpr double kRowLeftGap = 20;
inline constexpr double kRowPictureSize = 75;
inline constexpr double kRowPictureGap = 10;
inline constexpr double kRowLabelWidth = 190;
inline constexpr int kRowLabelLines = 2;
inline constexpr QRgb kRowSelectedBand = 0x32000000;

// Dynamic Lighting switch.
inline constexpr double kDynamicLightHeight = 50;
inline constexpr double kDynamicLightPicture = 40;
inline constexpr double kDynamicLightGap = 10;
inline constexpr double kDynamicLightSidePadding = 20;
inline constexpr QRgb kDynamicLightOnFill = 0xFF414858;
inline constexpr QRgb kDynamicLightOffFill = 0x32000000;

}  // namespace kelto::devices::style
