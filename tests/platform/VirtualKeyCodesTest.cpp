/*
 * Checks the translation of X keysyms and mouse buttons into the codes used by the key table.
 * Fixed pairs pin down single keys, then a sweep over whole keysym ranges is compared with
 * KeyMouseCodeOutputMap, so that translation and table can't drift apart unnoticed. A result of 0
 * means that the input has no code.
 */
#include "platform/keylistener/VirtualKeyCodes.h"

#include "model/KeyMouseCodeOutputMap.h"
#include "platform/keylistener/KeyListener.h"

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace kelto {
namespace {

TEST(VirtualKeyCodesTest, KeysymsGiveTheCodesOfTheirKeysWhateverTheLevel) {
    struct Case {
        std::uint32_t keysym;
        int code;
    };
    // Both keysyms of a key give one code, as semicolon and colon give 186, and left and right
    // Shift are both 16. The keypad is different: XK_KP_Home gives 36 but XK_KP_7 gives 103, so
    // the code there follows Num Lock.
    const Case cases[] = {
        {XK_a, 65},
        {XK_A, 65},
        {XK_z, 90},
        {XK_0, 48},
        {XK_9, 57},
        {XK_F1, 112},
        {XK_F12, 123},
        {XK_F17, 128},
        {XK_BackSpace, 8},
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_space, 32},
        {XK_Shift_L, 16},
        {XK_Shift_R, 16},
        {XK_Control_R, 17},
        {XK_Alt_L, 18},
        {XK_ISO_Level3_Shift, 18},
        {XK_ISO_Left_Tab, 9},
        {XK_Print, 44},
        {XK_KP_Home, 36},
        {XK_Left, 37},
        {XK_KP_Down, 40},
        {XK_semicolon, 186},
        {XK_colon, 186},
        {XK_equal, 187},
        {XK_plus, 187},
        {XK_backslash, 220},
        {XK_bar, 220},
        {XK_apostrophe, 222},
        {XK_grave, 192},
        {XK_KP_Multiply, 106},
        {XK_KP_Separator, 108},
        {XK_KP_Divide, 111},
        {XK_KP_7, 103},
        {XF86XK_AudioMute, 173},
        {XF86XK_AudioPause, 179},
        {XF86XK_MyComputer, 182},
        {XF86XK_Refresh, 168},
        // no virtual key
        {0, 0},
        {XK_dead_acute, 0},
        {XK_eacute, 0},
        {XF86XK_Sleep, 0},
    };
    for (const Case& c : cases) {
        // Puts the keysym into the failure message, which would otherwise show only the two codes.
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(virtualKeyForKeysym(c.keysym), c.code);
    }
}

// Every key a combination can hold is one the listener can hear, but for the
// few that no X keyboard has.
TEST(VirtualKeyCodesTest, EveryKeyOfTheKeyTableCanBeHeard) {
    std::set<int> heard;
    // Both ends belong to the range. Codes reached from several keysyms collapse in the set, as
    // only being reachable matters.
    const auto scan = [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t keysym = first; keysym <= last; ++keysym) {
            heard.insert(virtualKeyForKeysym(keysym));
        }
    };
    scan(0x20, 0xff);              // Latin-1
    scan(0xfd00, 0xffff);          // 3270, XKB and the function keys
    scan(0x1008ff00, 0x1008ffff);  // XF86 media and browser keys
    // VK_PRINT (the old Print key, not Print Screen), VK_OEM_8, VK_PROCESSKEY
    // and VK_PACKET come from no X keysym.
    const std::set<int> unheard = {42, 223, 229, 231};
    for (const KeyMouseCodeEntry& entry : KeyMouseCodeOutputMap::keyboardMap()) {
        if (entry.value == -1) {
            continue;  // the empty key cap
        }
        SCOPED_TRACE(std::string(entry.name));
        // Holds in both directions: a key outside the exceptions must be heard, and an exception
        // must not be. A keysym that starts giving one of those four codes therefore fails here
        // until the list is shortened.
        EXPECT_EQ(heard.count(entry.value) == 1, unheard.count(entry.value) == 0);
    }
}

TEST(VirtualKeyCodesTest, LeftAndRightButtonsGiveTheMouseCodesOfTheKeyTable) {
    // X numbers the left button 1 and the right one 3. The function gives the codes for a press;
    // those for a release are constants.
    EXPECT_EQ(mouseCodeForButton(1), KeyMouseCodeOutputMap::mouseEntry("LBUTTONDOWN")->value);
    EXPECT_EQ(mouseCodeForButton(3), KeyMouseCodeOutputMap::mouseEntry("RBUTTONDOWN")->value);
    EXPECT_EQ(kLeftButtonUp, KeyMouseCodeOutputMap::mouseEntry("LBUTTONUP")->value);
    EXPECT_EQ(kRightButtonUp, KeyMouseCodeOutputMap::mouseEntry("RBUTTONUP")->value);
    // The middle button, the wheel's 4 and 5, and a side button give 0, like a number that is no
    // button.
    for (const int other : {0, 2, 4, 5, 8}) {
        EXPECT_EQ(mouseCodeForButton(other), 0) << other;
    }
}

}  // namespace
}  // namespace kelto
