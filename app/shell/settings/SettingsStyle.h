/*
 * Gives the settings pages their row fill, sizes and gaps as compile-time constants. Values are
 * design pixels that a page passes through scaleWidth or scaleHeight when it applies them; those
 * marked logical are used unscaled. Many sizes nest, so enlarging one can overflow the card or row
 * around it.
 */
#pragma once

#include "ui/Style.h"

#include <QRgb>

// Colours and design sizes of the settings pages (design pixels of the
// 1920 x 1080 layout, through scaleWidth / scaleHeight).
namespace kelto::style {

inline constexpr QRgb kGameRowFill = kColorCardEditorBackground;

// The tab column and its items.
inline constexpr int kSettingsTabColumnParts = 1;
// As shares of the 1920 design width, 1 to 5 gives the column 320, room for the marker of 10 and
// the band of 290 side by side.
inline constexpr int kSettingsPageViewParts = 5;
inline constexpr double kSettingsTabTopGap = 150;
inline constexpr double kSettingsTabBottomGap = 120;
inline constexpr double kSettingsTabHeight = 90;
inline constexpr double kSettingsTabBandHeight = 55;
inline constexpr double kSettingsTabMarkerWidth = 10;
inline constexpr double kSettingsTabBandWidth = 290;
inline constexpr double kSettingsTabTitleGap = 30;

// Cards.
inline constexpr double kSettingsCardWidth = 1260;
// Taken on both sides, so a card of 1260 leaves 1160 for its content. The version tab holds its
// own copies of the width, this padding and the radius; change both places to keep the cards
// alike.
inline constexpr double kSettingsCardSidePadding = 50;
inline constexpr double kSettingsCardTopPadding = 20;
inline constexpr double kSettingsCardRadius = 10;  // logical

// Switches and pill buttons.
inline constexpr double kSettingsSwitchWidth = 90;
inline constexpr double kSettingsSwitchHeight = 40;
// Must stay below the switch height: 35 in 40 leaves 5 to spare.
inline constexpr double kSettingsSwitchKnob = 35;
inline constexpr double kSettingsPillHeight = 50;

// General preferences.
inline constexpr double kGeneralTopGap = 115;
inline constexpr double kGeneralListHeight = 870;
// Room for the list's scroll bar beside the cards, on both sides so that
// they stay centred (logical).
inline constexpr int kGeneralScrollGutter = 10;
inline constexpr double kGeneralResetGap = 10;
inline constexpr double kGeneralSectionGap = 10;
// The three sections take 135 + 530 + 290 = 955 before any gap, more than the list's 870, so they
// need scrolling.
inline constexpr double kLanguageSectionHeight = 135;
inline constexpr double kBehaviourSectionHeight = 530;
inline constexpr double kBackgroundSectionHeight = 290;
inline constexpr double kLanguageTitleGap = 10;
inline constexpr double kLanguageFieldWidth = 380;
inline constexpr double kLanguageFieldHeight = 50;
inline constexpr double kSwitchRowTextWidth = 920;
inline constexpr double kSwitchRowTextHeight = 80;
inline constexpr double kSwitchRowGap = 30;
inline constexpr double kBehaviourRowGap = 15;
inline constexpr double kBackgroundTextGap = 15;
inline constexpr double kBackgroundRowGap = 10;
inline constexpr double kBackgroundRowHeight = 55;
inline constexpr double kBackgroundPictureWidth = 50;
inline constexpr double kBackgroundPictureHeight = 35;
inline constexpr double kBackgroundPictureGap = 25;
inline constexpr double kResetButtonWidth = 520;

// Game preferences.
inline constexpr double kGameTopGap = 135;
inline constexpr double kGameCardHeight = 800;
inline constexpr double kGameTitleGap = 10;
inline constexpr double kGameTextGap = 35;
inline constexpr double kGameAddButtonWidth = 330;
inline constexpr double kGameAddGap = 50;
// Two rows of 240 with 30 between them take 510 and fit; a third would need 780.
inline constexpr double kGameListHeight = 550;
inline constexpr double kGameRowSpacing = 30;
inline constexpr double kGameRowWidth = 1180;
inline constexpr double kGameRowHeight = 240;
inline constexpr double kGameRowSidePadding = 30;
inline constexpr double kGameRowTopPadding = 20;
// Fits inside the row's padding: 1180 - 2 x 30 = 1120 across, and 240 - 20 = 220 down for the
// block's 210.
inline constexpr double kGameRowBlockWidth = 1060;
inline constexpr double kGameRowBlockHeight = 210;
inline constexpr double kGameDeleteSize = 25;
inline constexpr double kGameIconSize = 35;
inline constexpr double kGameIconGap = 20;
inline constexpr double kGameLineGap = 20;
inline constexpr double kGameAutoTextWidth = 900;
inline constexpr double kGameAutoTextHeight = 52;
inline constexpr double kGameSwitchGap = 20;
inline constexpr double kGameModeFieldWidth = 340;
inline constexpr double kGameModeFieldHeight = 50;
inline constexpr double kGameAudioTextWidth = 90;
inline constexpr double kGameAudioTextHeight = 30;
inline constexpr double kGameAudioGap = 10;

// About.
inline constexpr double kAboutTopGap = 190;
// One scale for both sides keeps the icon's 100 to 110 proportion when the window is not 16:9.
inline constexpr double kAboutIconWidth = 100;  // through scaleHeight, as its height
inline constexpr double kAboutIconHeight = 110;
inline constexpr double kAboutIconShift = 10;
inline constexpr double kAboutIconGap = 10;
inline constexpr double kAboutCardGap = 80;
inline constexpr double kAboutCardHeight = 230;
inline constexpr double kAboutCardTopPadding = 45;
inline constexpr double kAboutTextGap = 35;

}  // namespace kelto::style
