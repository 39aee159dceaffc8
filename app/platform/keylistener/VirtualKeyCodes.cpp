/*
 * Turns X keysyms and pointer button numbers into the codes that key combinations are made of.
 * Keysym groups that run in step with their virtual-key codes (letters, digits, keypad digits,
 * function keys) are converted by their distance from the first of the group; what falls outside
 * these ranges is looked up in a table of pairs. Neither function keeps state or changes the
 * table, so both can be called from different threads without a lock. Zero is the answer for "no
 * code", which works because no key here has that code.
 */
#include "platform/keylistener/VirtualKeyCodes.h"

#include "platform/keylistener/KeyListener.h"

#define XK_MISCELLANY
#define XK_XKB_KEYS
#define XK_LATIN1
#define XK_3270
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

#include <utility>

namespace kelto {

namespace {

// Windows virtual-key codes that have no range rule below.
enum VirtualKeyCode : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkPause = 19,
    kVkCapital = 20,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkSelect = 41,
    kVkExecute = 43,
    kVkSnapshot = 44,
    kVkInsert = 45,
    kVkDelete = 46,
    kVkHelp = 47,
    // First of ten codes in a row, 48 to 57; only the first is named, the others are reached by
    // adding the digit.
    kVkDigit0 = 48,
    // First of 26 codes in a row, 65 to 90, which end just before the left Windows key.
    kVkLetterA = 65,
    kVkLeftWin = 91,
    kVkRightWin = 92,
    kVkApps = 93,
    // First of ten keypad digits, 96 to 105, which end just before the multiply key.
    kVkNumpad0 = 96,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSeparator = 108,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkF1 = 112,
    kVkNumLock = 144,
    kVkScroll = 145,
    kVkBrowserBack = 166,
    kVkBrowserForward = 167,
    kVkBrowserRefresh = 168,
    kVkBrowserStop = 169,
    kVkBrowserSearch = 170,
    kVkBrowserFavorites = 171,
    kVkBrowserHome = 172,
    kVkVolumeMute = 173,
    kVkVolumeDown = 174,
    kVkVolumeUp = 175,
    kVkMediaNextTrack = 176,
    kVkMediaPrevTrack = 177,
    kVkMediaStop = 178,
    kVkMediaPlayPause = 179,
    kVkLaunchMail = 180,
    kVkLaunchMediaSelect = 181,
    kVkLaunchApp1 = 182,
    kVkLaunchApp2 = 183,
    // The Oem codes stand for a key and not for a character, so the table gives both characters of
    // a US key the same code: semicolon and colon are both 186, equal and plus both 187.
    kVkOem1 = 186,
    kVkOemPlus = 187,
    kVkOemComma = 188,
    kVkOemMinus = 189,
    kVkOemPeriod = 190,
    kVkOem2 = 191,
    kVkOem3 = 192,
    kVkOem4 = 219,
    kVkOem5 = 220,
    kVkOem6 = 221,
    kVkOem7 = 222,
    kVkAttn = 246,
    kVkCrSel = 247,
    kVkExSel = 248,
};

// F1 to F24 take the codes 112 to 135. X also has keysyms for F25 and up; the range check below
// must leave them out, or they would run on into codes of other keys.
constexpr int kFunctionKeyCount = 24;

using Pair = std::pair<std::uint32_t, int>;

// Looked up once per key press: a plain search is enough.
constexpr Pair kNamedKeys[] = {
    {XK_space, kVkSpace},
    {XK_quotedbl, kVkOem7},
    {XK_apostrophe, kVkOem7},
    {XK_plus, kVkOemPlus},
    {XK_comma, kVkOemComma},
    {XK_minus, kVkOemMinus},
    {XK_period, kVkOemPeriod},
    {XK_slash, kVkOem2},
    {XK_colon, kVkOem1},
    {XK_semicolon, kVkOem1},
    {XK_less, kVkOemComma},
    {XK_equal, kVkOemPlus},
    {XK_greater, kVkOemPeriod},
    {XK_question, kVkOem2},
    {XK_bracketleft, kVkOem4},
    {XK_backslash, kVkOem5},
    {XK_bracketright, kVkOem6},
    {XK_underscore, kVkOemMinus},
    {XK_grave, kVkOem3},
    {XK_braceleft, kVkOem4},
    {XK_bar, kVkOem5},
    {XK_braceright, kVkOem6},
    {XK_asciitilde, kVkOem3},
    {XK_3270_Attn, kVkAttn},
    {XK_3270_ExSelect, kVkExSel},
    {XK_3270_CursorSelect, kVkCrSel},
    {XK_ISO_Level3_Shift, kVkMenu},
    {XK_ISO_Left_Tab, kVkTab},
    {XK_BackSpace, kVkBack},
    {XK_Tab, kVkTab},
    {XK_Return, kVkReturn},
    {XK_Pause, kVkPause},
    {XK_Scroll_Lock, kVkScroll},
    {XK_Sys_Req, kVkSnapshot},
    {XK_Escape, kVkEscape},
    {XK_Home, kVkHome},
    {XK_Left, kVkLeft},
    {XK_Up, kVkUp},
    {XK_Right, kVkRight},
    {XK_Down, kVkDown},
    {XK_Prior, kVkPrior},
    {XK_Next, kVkNext},
    {XK_End, kVkEnd},
    {XK_Select, kVkSelect},
    {XK_Print, kVkSnapshot},
    {XK_Execute, kVkExecute},
    {XK_Insert, kVkInsert},
    {XK_Menu, kVkApps},
    {XK_Help, kVkHelp},
    {XK_Num_Lock, kVkNumLock},
    {XK_KP_Space, kVkSpace},
    {XK_KP_Tab, kVkTab},
    {XK_KP_Enter, kVkReturn},
    {XK_KP_Home, kVkHome},
    {XK_KP_Left, kVkLeft},
    {XK_KP_Up, kVkUp},
    {XK_KP_Right, kVkRight},
    {XK_KP_Down, kVkDown},
    {XK_KP_Prior, kVkPrior},
    {XK_KP_Next, kVkNext},
    {XK_KP_End, kVkEnd},
    {XK_KP_Insert, kVkInsert},
    {XK_KP_Delete, kVkDelete},
    {XK_KP_Multiply, kVkMultiply},
    {XK_KP_Add, kVkAdd},
    {XK_KP_Separator, kVkSeparator},
    {XK_KP_Subtract, kVkSubtract},
    {XK_KP_Decimal, kVkDecimal},
    {XK_KP_Divide, kVkDivide},
    {XK_Shift_L, kVkShift},
    {XK_Shift_R, kVkShift},
    {XK_Control_L, kVkControl},
    {XK_Control_R, kVkControl},
    {XK_Caps_Lock, kVkCapital},
    {XK_Meta_L, kVkMenu},
    {XK_Meta_R, kVkMenu},
    {XK_Alt_L, kVkMenu},
    {XK_Alt_R, kVkMenu},
    {XK_Super_L, kVkLeftWin},
    {XK_Super_R, kVkRightWin},
    {XK_Delete, kVkDelete},
    {XF86XK_AudioLowerVolume, kVkVolumeDown},
    {XF86XK_AudioMute, kVkVolumeMute},
    {XF86XK_AudioRaiseVolume, kVkVolumeUp},
    {XF86XK_AudioPlay, kVkMediaPlayPause},
    {XF86XK_AudioStop, kVkMediaStop},
    {XF86XK_AudioPrev, kVkMediaPrevTrack},
    {XF86XK_AudioNext, kVkMediaNextTrack},
    {XF86XK_HomePage, kVkBrowserHome},
    {XF86XK_Mail, kVkLaunchMail},
    {XF86XK_Search, kVkBrowserSearch},
    {XF86XK_Calculator, kVkLaunchApp2},
    {XF86XK_Back, kVkBrowserBack},
    {XF86XK_Forward, kVkBrowserForward},
    {XF86XK_Stop, kVkBrowserStop},
    {XF86XK_Refresh, kVkBrowserRefresh},
    {XF86XK_Favorites, kVkBrowserFavorites},
    {XF86XK_AudioPause, kVkMediaPlayPause},
    {XF86XK_AudioMedia, kVkLaunchMediaSelect},
    {XF86XK_MyComputer, kVkLaunchApp1},
};

}  // namespace

int virtualKeyForKeysym(std::uint32_t keysym) {
    // Small and capital letters are two separate keysym ranges but one key: XK_c and XK_C both
    // give 65 + 2 = 67.
    if (keysym >= XK_a && keysym <= XK_z) {
        return kVkLetterA + static_cast<int>(keysym - XK_a);
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return kVkLetterA + static_cast<int>(keysym - XK_A);
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return kVkDigit0 + static_cast<int>(keysym - XK_0);
    }
    // These keysyms come from the keypad while Num Lock is on. With it off, the same key sends a
    // navigation keysym, which the table handles: XK_KP_7 gives 96 + 7 = 103, but XK_KP_Home gives
    // 36, the same as the Home key of the main block.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return kVkNumpad0 + static_cast<int>(keysym - XK_KP_0);
    }
    // The upper bound is exclusive: XK_F1 + 23 is F24 and gives 135, while F25 goes on to the
    // table and finds nothing.
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeyCount) {
        return kVkF1 + static_cast<int>(keysym - XK_F1);
    }
    // Several keysyms may share a code, as both Shift keys do, so the table can't be read
    // backwards to find one keysym for a code.
    for (const Pair& pair : kNamedKeys) {
        if (pair.first == keysym) {
            return pair.second;
        }
    }
    // Keysyms of letters outside a to z, such as XK_eacute, end here as well.
    return 0;
}

// X counts the wheel as buttons too, 4 and 5 for vertical steps, so unlisted numbers must give 0
// or scrolling would look like a click. Button 2 is the middle one.
int mouseCodeForButton(int button) {
    switch (button) {
        case 1:
            return kLeftButtonDown;
        case 3:
            return kRightButtonDown;
        default:
            return 0;
    }
}

}  // namespace kelto
