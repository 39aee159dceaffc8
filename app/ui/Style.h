#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

// Every colour and design size of the shell's widgets, in one place. Sizes are
// design pixels of the 1920 x 1080 layout: pass them through scaleWidth /
// scaleHeight. Sizes marked "logical" are drawn as they stand.
namespace kelto::style {

// Colours (0xAARRGGBB).
inline constexpr QRgb kAccent = 0xFF475DD5;         // active, selected, confirming
inline constexpr QRgb kInactive = 0xFF414858;       // inactive, unselected, hovered
inline constexpr QRgb kDismissButton = 0x32000000;  // cancel and close buttons
inline constexpr QRgb kSecondaryText = 0xFF787878;
inline constexpr QRgb kDarkPageNote = 0xFFB0B8C8;  // a note's line on the dark pages
inline constexpr QRgb kPageBlocker = 0xC8000000;   // layers that block a page
inline constexpr QRgb kPanel = 0xFF192231;         // dark page background
inline constexpr QRgb kColorCardEditorBackground = 0xFF020B1F;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kScrollThumb = 0x967F7F7F;
inline constexpr QRgb kDialogBarrier = 0x8C000000;
inline constexpr QRgb kStripBorderColor = 0x96FFFFFF;
inline constexpr QRgb kLevelRingTrack = 0x64FFFFFF;
inline constexpr QRgb kToastInfo = 0xFF4E5CB9;
inline constexpr QRgb kToastError = 0xFFE43837;
inline constexpr QRgb kToastStoredFill = 0xFFFFFFFF;
inline constexpr QRgb kToastStoredShadow = 0x7E9E9E9E;
inline constexpr QRgb kToastFill = 0xFFF8F9FD;    // the light theme colour the card is drawn in
inline constexpr QRgb kToastShadow = 0x1F1B2233;  // a theme colour at 12 %
inline constexpr int kToastIconDiscAlpha = 20;

inline constexpr QRgb kLightCardText = 0xFF1B2233;     // text on the light cards
inline constexpr QRgb kLightCardRule = 0xFFD5D9E3;     // a rule between a light card's parts
inline constexpr QRgb kWindowBackground = 0x00000000;  // the frameless window: none of its own

inline QColor color(QRgb argb) {
    return QColor::fromRgba(argb);
}

// A label's text in one colour on no background of its own.
inline QString labelStyleSheet(QRgb text) {
    return QStringLiteral("color: %1; background: transparent;").arg(color(text).name());
}

// The theme's thin scroll bars: a rounded thumb on no track, no arrows.
inline QString scrollBarStyleSheet() {
    const QColor thumb = color(kScrollThumb);
    const QString rgba = QStringLiteral("rgba(%1, %2, %3, %4)")
                             .arg(thumb.red())
                             .arg(thumb.green())
                             .arg(thumb.blue())
                             .arg(thumb.alpha());
    return QStringLiteral(
               "QScrollBar:vertical { width: 6px; background: transparent; margin: 4px 2px; }"
               "QScrollBar:horizontal { height: 6px; background: transparent; margin: 2px 4px; }"
               "QScrollBar::handle { background: %1; border-radius: 3px; min-height: 24px; "
               "min-width: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(rgba);
}

// The design the sizes are written for, and the window's share of the screen.
inline constexpr double kDesignWidth = 1920.0;
inline constexpr double kDesignHeight = 1080.0;
inline constexpr double kWindowAspect = 16.0 / 9.0;
inline constexpr double kDefaultWindowRatio = 0.71;

// Page base.
inline constexpr double kOverlayCardWidth = 450;
inline constexpr double kOverlayCardHeight = 410;
inline constexpr double kOverlayCardRadius = 10;  // logical
inline constexpr double kOverlayPictureGap = 50;
inline constexpr double kDynamicLightingPictureSize = 60;
inline constexpr double kPowerOffPictureWidth = 105;
inline constexpr double kPowerOffPictureHeight = 170;
inline constexpr double kOverlayTextSideMargin = 30;
inline constexpr double kBackButtonSize = 25;
inline constexpr double kBackButtonLeft = 35;
inline constexpr double kBackButtonTop = 150;
inline constexpr int kBackgroundDelayMs = 1000;
inline constexpr int kBackgroundFadeEndMs = 1500;
inline constexpr double kBackgroundDarkestOpacity = 0.9;

// Dialogs.
inline constexpr double kDialogWidth = 600;
inline constexpr double kDialogRadius = 10;  // logical
inline constexpr double kTextDialogHeight = 250;
// A card grows to its body up to this height (design); a taller body scrolls.
inline constexpr double kDialogMaxHeight = 900;
inline constexpr double kTextDialogTopGap = 55;
inline constexpr double kTextDialogBottomGap = 35;
inline constexpr double kDialogTitleGap = 25;  // logical
inline constexpr double kDialogTextSideMargin = 40;
inline constexpr int kDialogShowDelayMs = 100;
inline constexpr double kLoadingBoxSize = 100;
inline constexpr double kLoadingStroke = 10;
inline constexpr double kScrollRowBottomMargin = 10;

// Toasts (logical sizes).
inline constexpr double kToastInset = 30;
inline constexpr double kToastRadius = 20;
inline constexpr double kToastPadding = 8;
inline constexpr double kToastMessageMargin = 10;
inline constexpr double kToastIconDisc = 40;
inline constexpr double kToastIconSize = 20;
inline constexpr double kToastGlyphFrom = 14;
inline constexpr double kToastGlyphTo = 19;
inline constexpr int kToastGlyphPulseMs = 1200;
inline constexpr int kToastSlideMs = 500;
inline constexpr int kToastDisplayMs = 3000;
inline constexpr double kToastMessageText = 18;  // design, through scaleHeight

// Buttons and indicators.
inline constexpr double kDialogButtonPadding = 50;
inline constexpr double kDialogButtonHeight = 56;
inline constexpr double kDialogButtonFocusInset = 5;  // the focus ring inside the pill
inline constexpr double kStripRadius = 90;            // logical: wider than any strip is high
inline constexpr double kStripBorderWidth = 5;
inline constexpr double kStripPadding = 16;
inline constexpr double kStripBottomSpace = 10;  // logical
inline constexpr double kProgressSize = 100;
inline constexpr double kProgressStroke = 10;
inline constexpr int kProgressPollMs = 100;
inline constexpr double kLevelRingStroke = 3;

// Shared controls: colours.
inline constexpr QRgb kControlFill = 0x64000000;  // key caps, dropdown fields
inline constexpr QRgb kTransparent = 0x00FFFFFF;
inline constexpr QRgb kDefaultThumb = 0xFF2196F3;
inline constexpr QRgb kChipRing = 0x64646464;
inline constexpr QRgb kTabTextInactive = 0xFF404756;
inline constexpr QRgb kInputFillDark = 0x643C3C3C;
inline constexpr QRgb kInputTextLight = 0xDD000000;
inline constexpr QRgb kInputHintDark = 0x80FFFFFF;
inline constexpr QRgb kInputHintLight = 0x80000000;
inline constexpr QRgb kMenuFill = 0xF01E2533;  // the opened list of a dropdown field
inline constexpr QRgb kMenuHover = 0xFF414858;
inline constexpr QRgb kFocusRing = 0xB4FFFFFF;
inline constexpr QRgb kThumbShadow = 0x50000000;
// A control under the pointer: a faint white wash over it or round it.
inline constexpr QRgb kHoverTint = 0x24FFFFFF;
inline constexpr QRgb kAccentHover = 0x64475DD5;        // the accent at alpha 0x64: a hovered tile
inline constexpr QRgb kLightListRowHover = 0x14000000;  // a hovered row of a list on white
inline constexpr QRgb kLabelShadow = 0xB4000000;        // under white text on a coloured shape
// The ring round a tile or a hue button: the selected one, the hovered one, any other.
inline constexpr QRgb kSelectedRing = 0xFFFFFFFF;
inline constexpr QRgb kHoveredRing = 0x64FFFFFF;  // white at alpha 100
inline constexpr QRgb kNoRing = 0x00000000;
inline constexpr QRgb kHueStops[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
                                     0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};

// Key cap (corner radii and padding are logical defaults of the cap).
inline constexpr double kKeyCapRadius = 5;
inline constexpr double kKeyCapPadding = 1;
inline constexpr double kKeyCapMargin = 2;
inline constexpr double kKeyCapBorder = 2;

// Dropdown field.
inline constexpr double kDropdownRadius = 180;  // logical: fully rounded ends
inline constexpr double kDropdownPadding = 22;
inline constexpr double kDropdownArrow = 15;
inline constexpr double kDropdownArrowGap = 10;
inline constexpr double kMenuItemHeight = 50;
inline constexpr double kMenuRadius = 10;     // logical
inline constexpr double kMenuPadding = 6;     // logical
inline constexpr double kMenuItemRadius = 6;  // logical

// Main page and home page.
inline constexpr int kSplashMs = 1500;
inline constexpr QRgb kModeBarBand = 0x32000000;  // the selected item's band
inline constexpr double kModeBarTopGap = 170;     // under the title bar
inline constexpr double kModeBarItemHeight = 50;
inline constexpr double kModeBarItemGap = 30;
inline constexpr double kModeBarLeadingGap = 50;
inline constexpr double kModeBarIconSize = 30;
inline constexpr double kModeBarIconTextGap = 20;
inline constexpr double kModeBarStripWidth = 10;
inline constexpr double kModeBarBandWidth = 290;
inline constexpr double kPowerButtonSize = 107;
inline constexpr double kPowerButtonBottomGap = 60;
inline constexpr double kWirelessTipHeight = 470;
inline constexpr double kWirelessTipWidth = 420;
inline constexpr double kWirelessTipTopGap = 55;
inline constexpr double kWirelessTipBottomGap = 90;
inline constexpr double kWirelessTipPicture = 150;
inline constexpr double kWirelessTipPictureGap = 25;
inline constexpr double kWirelessTipTextWidth = 330;

// The screen pages' notice of a screen that cannot be captured.
inline constexpr QRgb kCaptureNoticeFill = 0xEB192231;    // kPanel, nearly opaque
inline constexpr QRgb kCaptureNoticeBorder = 0x1FFFFFFF;  // a faint edge on the dark page
inline constexpr int kCaptureNoticeIconDiscAlpha = 40;    // the sign's disc: its colour, faint
inline constexpr double kCaptureNoticeWidth = 1000;
inline constexpr double kCaptureNoticeRadius = 16;
inline constexpr double kCaptureNoticePaddingX = 28;
inline constexpr double kCaptureNoticePaddingY = 18;
inline constexpr double kCaptureNoticeIconDisc = 48;
inline constexpr double kCaptureNoticeIconSize = 24;
inline constexpr double kCaptureNoticeIconGap = 22;
inline constexpr double kCaptureNoticeLineGap = 6;

// Switch and tab bars.
inline constexpr int kSwitchAnimationMs = 200;
inline constexpr int kSegmentSlideMs = 250;
inline constexpr double kTabIconSize = 30;
inline constexpr double kTabSpacing = 30;
inline constexpr double kTabIndicatorWeight = 5;
inline constexpr double kTabIndicatorOverhang = 20;
inline constexpr double kTabSideGap = 20;
inline constexpr double kTabIconTextGap = 8;
inline constexpr double kTabTextMinWidth = 60;
inline constexpr double kTabPageGap = 90;
inline constexpr int kTabSlideMs = 300;
inline constexpr double kLargeScreenHeight = 1440;  // device pixels

// Sliders.
inline constexpr double kSliderIconSize = 35;
inline constexpr double kSliderIconGap = 8;
inline constexpr double kSliderTrackHeight = 10;
inline constexpr double kSliderThumbRadius = 15;
inline constexpr double kSliderValueGap = 10;
inline constexpr double kSliderValueWidth = 100;
inline constexpr double kGradientThumbRing = 2;  // logical
inline constexpr int kSliderDragMinGapMs = 2;    // a drag event passes when more have gone by
inline constexpr double kSliderKeyStep = 0.01;   // of the range, per arrow key
inline constexpr double kSliderPageStep = 0.1;
inline constexpr double kSatBrightnessWidth = 320;
inline constexpr double kSatBrightnessHeight = 20;
inline constexpr double kSatBrightnessGap = 40;

// Colour chips (logical: the chips are not scaled).
inline constexpr double kChipSize = 20;
inline constexpr double kChipMargin = 5;
inline constexpr double kChipRingWidth = 2;
inline constexpr double kChipTitleGap = 40;
inline constexpr int kMaxChipColors = 8;

// Text input.
inline constexpr double kInputLabelGap = 25;
inline constexpr double kInputWidth = 550;
inline constexpr double kInputHeight = 50;
inline constexpr double kInputRadius = 10;     // logical
inline constexpr double kFocusRingRadius = 6;  // logical: the ring round a picture control
inline constexpr double kInputSideMargin = 20;
inline constexpr double kInputBottomMargin = 5;
inline constexpr int kInputMaxLength = 20;

// Colour-card tiles.
inline constexpr double kCardUserBorder = 5;
inline constexpr double kCardRingGrow = 8;
inline constexpr double kCardRingInset = 4;
inline constexpr double kCardNameGap = 3;
inline constexpr double kCardTapRadius = 20;  // logical
inline constexpr double kGradientTilePicture = 150;

// Product tile, round text button and input card.
inline constexpr QRgb kProductCardFill = 0x32FFFFFF;
inline constexpr double kProductCardRadius = 20;  // logical
inline constexpr double kProductCardBorder = 2;   // logical
inline constexpr double kProductCardNameGap = 10;
inline constexpr double kProductCardSidePadding = 8;  // logical: keeps the name off the edge
inline constexpr double kRoundButtonRadius = 90;      // logical: a round end at any height
inline constexpr double kRoundButtonPaddingX = 1.2;   // of the text size
inline constexpr double kRoundButtonPaddingY = 0.45;  // of the text size
inline constexpr QRgb kInputCardText = 0xFF020B1F;
inline constexpr double kInputCardHeight = 350;
inline constexpr double kInputCardTopGap = 55;
inline constexpr double kInputCardBottomGap = 35;
inline constexpr double kInputCardUnderline = 1;  // logical
inline constexpr double kInputCardFieldHeight = 60;

// Animated list.
inline constexpr int kListEntryMs = 350;
inline constexpr int kListRemoveMs = 80;
inline constexpr int kListReloadMs = 300;
inline constexpr double kListEntryStartOffset = 0.5;  // of an item's width
inline constexpr double kListEntryOffsetStep = 0.3;

// Device pages (their sizes are in pages/devices/DevicePagesStyle.h).
inline constexpr QRgb kDeviceAreaLabel = 0xC8FFFFFF;  // the area under a device's picture
inline constexpr QRgb kDeviceRowLine = 0x32FFFFFF;    // the line under a device's box
inline constexpr QRgb kModelTipColour = 0xFFA4ABB6;   // a model page's tips
inline constexpr QRgb kMountingFill = 0xFF2A3241;     // a mounting button not chosen

}  // namespace kelto::style
