#pragma once

#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <cmath>

// The design sizes of the device pages (1920 x 1080 design pixels, through
// scaleWidth / scaleHeight) and their names for colours; every colour value
// is in ui/Style.h.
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
inline constexpr QRgb kRowSelectedBand = ::kelto::style::kModeBarBand;

// Dynamic Lighting switch.
inline constexpr double kDynamicLightHeight = 50;
inline constexpr double kDynamicLightPicture = 40;
inline constexpr double kDynamicLightGap = 10;
inline constexpr double kDynamicLightSidePadding = 20;
inline constexpr QRgb kDynamicLightOnFill = ::kelto::style::kInactive;
inline constexpr QRgb kDynamicLightOffFill = ::kelto::style::kDismissButton;

// Sub-device area page.
inline constexpr double kAreaPageLeft = 150;  // the tip and the board
inline constexpr double kAreaTipTop = 150;
inline constexpr double kAreaBoardTop = 200;
inline constexpr double kAreaRightInset = 80;  // the buttons and the device list
inline constexpr double kAreaButtonsTop = 140;
inline constexpr double kAreaButtonHeight = 30;
inline constexpr double kAreaButtonGap = 10;
inline constexpr double kAreaButtonText = 15;
inline constexpr double kAreaListTop = 200;
inline constexpr double kAreaListWidth = 430;
inline constexpr double kAreaListHeight = 800;
inline constexpr double kAreaListSpacing = 5;

// A row of the area page's device list.
inline constexpr double kDeviceRowHeight = 120;
inline constexpr double kDeviceBoxWidth = 372;
inline constexpr double kDeviceBoxHeight = 100;
inline constexpr double kDeviceBoxRadius = 10;  // logical
inline constexpr double kDevicePictureTop = 18;
inline constexpr double kDevicePicture = 60;
inline constexpr double kDeviceAreaLabelGap = 2;
inline constexpr double kDeviceNameGap = 20;
inline constexpr double kDeviceNameWidth = 240;
inline constexpr int kDeviceNameLines = 2;
inline constexpr double kDeviceBattery = 52;  // scaled by height
inline constexpr double kDeviceMenuGap = 10;
inline constexpr double kDeviceMenuWidth = 23;
inline constexpr double kDeviceNameText = 21;
inline constexpr double kDeviceAreaText = 15;
inline constexpr QRgb kDeviceDraggedFill = ::kelto::style::kPanel;

// The device menu of a row and the battery indicator.
inline constexpr double kMenuIcon = 20;
inline constexpr double kMenuUnbindIcon = 23;
inline constexpr double kMenuGap = 8;
inline constexpr double kMenuGapWithoutSettings = 20;
inline constexpr double kBatteryIconWidth = 8;
inline constexpr double kBatteryIconHeight = 20;
inline constexpr double kBatteryTextGap = 3;

// The lamp switch dialog.
inline constexpr double kLampDialogWidth = 470;
inline constexpr double kLampDialogHeight = 450;
inline constexpr double kLampDialogTopGap = 85;
inline constexpr double kLampTile = 150;
inline constexpr double kLampTileRadius = 16;  // logical
inline constexpr double kLampTilePicture = 90;
inline constexpr double kLampTileGap = 40;
inline constexpr double kLampButtonsTop = 100;
inline constexpr int kLampButtonGap = 10;            // logical, not scaled
inline constexpr double kLampDialogSideMargin = 30;  // beside the button row
inline constexpr QRgb kLampTileIdle = ::kelto::style::kDismissButton;

// The tree-lamp pattern picker.
inline constexpr double kPatternDialogWidth = 600;
inline constexpr double kPatternDialogHeight = 615;
inline constexpr double kPatternDialogTopGap = 40;
inline constexpr double kPatternTile = 120;  // scaled by width
inline constexpr double kPatternTileGap = 15;
inline constexpr int kPatternColumns = 4;
inline constexpr double kPatternTitleGap = 20;
inline constexpr double kPatternGridHeight = 390;
inline constexpr double kPatternButtonsGap = 40;
inline constexpr double kPatternButtonSpacing = 100;
inline constexpr QRgb kPatternTileIdle = ::kelto::style::kControlFill;

// The special tab's column of driven special products.
inline constexpr double kSpecialBarLeft = 12;
inline constexpr double kSpecialBarWidth = 126;
inline constexpr double kSpecialBarTop = 170;
inline constexpr double kSpecialBarGap = 40;
inline constexpr double kSpecialItemPadding = 8;
inline constexpr double kSpecialItemPictureWidth = 94;
inline constexpr double kSpecialItemPictureHeight = 60;
inline constexpr double kSpecialItemGap = 10;
inline constexpr double kSpecialItemText = 15;
inline constexpr double kSpecialItemRadius = 5;
inline constexpr QRgb kSpecialItemHover = ::kelto::style::kLevelRingTrack;

// The model pages of the special tab.
inline constexpr double kModelPageTop = 170;
inline constexpr double kModelPictureWidth = 1100;
inline constexpr double kModelPictureHeight = 430;
inline constexpr double kModelPictureGap = 70;  // picture to the tip row
inline constexpr double kModelTipLineGap = 5;
inline constexpr double kModelTipText = 18;
inline constexpr double kModelTipRightGap = 20;  // tips to the swap button
inline constexpr double kModelSwapButton = 100;
inline constexpr double kModelRowRightGap = 190;
// The standing bar's page: its two mounting buttons.
inline constexpr double kMountingRowRightGap = 170;
inline constexpr double kMountingButtonGap = 65;
inline constexpr double kMountingRowGap = 45;  // buttons to the tip row
inline constexpr double kMountingPictureWidth = 520;
inline constexpr double kMountingPictureHeight = 285;
inline constexpr double kMountingBoxRadius = 10;
inline constexpr double kMountingLabelGap = 25;
inline constexpr double kMountingLabelText = 21;
// Its first-use tip.
inline constexpr double kMountingTipWidth = 470;
inline constexpr double kMountingTipHeight = 450;
inline constexpr double kMountingTipTopGap = 110;
inline constexpr double kMountingTipBottomGap = 100;
inline constexpr double kMountingTipTitleGap = 10;
inline constexpr double kMountingTipInset = 45;

}  // namespace kelto::devices::style
