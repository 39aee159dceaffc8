/*
 * Keeps two constant tables, one of keys and one of mouse buttons, and answers lookups in them by
 * name or by code with a linear scan that takes the first match. A name lookup searches one table
 * and returns a fresh label and code, while the label lookup for a stored code tries the keyboard
 * first and then the mouse. The tables are built at compile time and never change, so there is no
 * call order to keep and the spans handed out stay valid for the whole run. Labels are not unique,
 * so only names and codes can identify an entry.
 */
#include "model/KeyMouseCodeOutputMap.h"

#include <array>

namespace kelto {

namespace {

using Entry = KeyMouseCodeEntry;

// Display order matters: the on-screen keyboard and the label lookup walk it.
constexpr std::array<Entry, 120> kKeyboard = {{
    {" ", " ", -1},
    {"VK_BACK", "BackSpace", 8},
    {"VK_TAB", "Tab", 9},
    {"VK_RETURN", "Enter", 13},
    {"VK_PAUSE", "Pause", 19},
    {"VK_CAPITAL", "CapsLock", 20},
    {"VK_ESCAPE", "Esc", 27},
    {"VK_SPACE", "SpaceBar", 32},
    {"VK_PRIOR", "Page Up", 33},
    {"VK_NEXT", "Page Down", 34},
    {"VK_END", "End", 35},
    {"VK_HOME", "Home", 36},
    {"VK_SHIFT", "Shift", 16},
    {"VK_CONTROL", "Ctrl", 17},
    {"VK_MENU", "Alt", 18},
    {"VK_LEFT", "←", 37},
    {"VK_UP", "↑", 38},
    {"VK_RIGHT", "→", 39},
    {"VK_DOWN", "↓", 40},
    {"VK_SELECT", "Select", 41},
    {"VK_PRINT", "Print", 42},
    {"VK_EXECUTE", "EXECUTE", 43},
    {"VK_SNAPSHOT", "PRINT SCREEN", 44},
    {"VK_INSERT", "INS", 45},
    {"VK_DELETE", "DEL", 46},
    {"VK_HELP", "HELP", 47},
    {"VK_BROWSER_BACK", "Browser Back", 166},
    {"VK_BROWSER_FORWARD", "Browser Forward", 167},
    {"VK_BROWSER_REFRESH", "Browser Refresh", 168},
    {"VK_BROWSER_STOP", "Browser Stop", 169},
    {"VK_BROWSER_SEARCH", "Browser Search", 170},
    {"VK_BROWSER_FAVORITES", "Browser Favorites", 171},
    {"VK_BROWSER_HOME", "Browser Start and Home", 172},
    {"VK_VOLUME_MUTE", "Volume Mute", 173},
    {"VK_VOLUME_DOWN", "Volume Down", 174},
    {"VK_VOLUME_UP", "Volume Up", 175},
    {"VK_MEDIA_NEXT_TRACK", "Next Track", 176},
    {"VK_MEDIA_PREV_TRACK", "Previous Track", 177},
    {"VK_MEDIA_STOP", "Stop Media ", 178},
    {"VK_MEDIA_PLAY_PAUSE", "Play/Pause Media", 179},
    {"VK_LAUNCH_MAIL", "Start Mail", 180},
    {"VK_LAUNCH_MEDIA_SELECT", "Select Media", 181},
    {"VK_LAUNCH_APP1", "Start Application 1", 182},
    {"VK_LAUNCH_APP2", "Start Application 2", 183},
    {"VK_OEM_PLUS", "+", 187},
    {"VK_OEM_COMMA", ",", 188},
    {"VK_OEM_MINUS", "-", 189},
    {"VK_OEM_PERIOD", ".", 190},
    {"VK_OEM_1", ";:", 186},
    {"VK_OEM_2", "/?", 191},
    {"VK_OEM_3", "~", 192},
    {"VK_OEM_4", "[{", 219},
    {"VK_OEM_5", "\\|", 220},
    {"VK_OEM_6", "]}", 221},
    {"VK_OEM_7", "'", 222},
    {"VK_OEM_8", "", 223},
    {"VK_PROCESSKEY", "IME PROCESS", 229},
    {"VK_PACKET", "PACKET", 231},
    {"VK_ATTN", "Attn", 246},
    {"VK_CRSEL", "CrSel", 247},
    {"VK_EXSEL", "ExSel", 248},
    {"VK_MULTIPLY", "*", 106},
    {"VK_ADD", "+", 107},
    {"VK_SEPARATOR", "/", 108},
    {"VK_SUBTRACT", "-", 109},
    {"VK_DECIMAL", ".", 110},
    {"VK_DIVIDE", "", 111},
    {"VK_F1", "F1", 112},
    {"VK_F2", "F2", 113},
    {"VK_F3", "F3", 114},
    {"VK_F4", "F4", 115},
    {"VK_F5", "F5", 116},
    {"VK_F6", "F6", 117},
    {"VK_F7", "F7", 118},
    {"VK_F8", "F8", 119},
    {"VK_F9", "F9", 120},
    {"VK_F10", "F10", 121},
    {"VK_F11", "F11", 122},
    {"VK_F12", "F12", 123},
    {"VK_F13", "F13", 124},
    {"VK_F14", "F14", 125},
    {"VK_F15", "F15", 126},
    {"VK_F16", "F16", 127},
    {"VK_F17", "F17", 128},
    {"0", "0", 48},
    {"1", "1", 49},
    {"2", "2", 50},
    {"3", "3", 51},
    {"4", "4", 52},
    {"5", "5", 53},
    {"6", "6", 54},
    {"7", "7", 55},
    {"8", "8", 56},
    {"9", "9", 57},
    {"A", "A", 65},
    {"B", "B", 66},
    {"C", "C", 67},
    {"D", "D", 68},
    {"E", "E", 69},
    {"F", "F", 70},
    {"G", "G", 71},
    {"H", "H", 72},
    {"I", "I", 73},
    {"J", "J", 74},
    {"K", "K", 75},
    {"L", "L", 76},
    {"M", "M", 77},
    {"N", "N", 78},
    {"O", "O", 79},
    {"P", "P", 80},
    {"Q", "Q", 81},
    {"R", "R", 82},
    {"S", "S", 83},
    {"T", "T", 84},
    {"U", "U", 85},
    {"V", "V", 86},
    {"W", "W", 87},
    {"X", "X", 88},
    {"Y", "Y", 89},
    {"Z", "Z", 90},
}};

// The codes run from -10 to -13, clear of the keyboard's -1 and positive codes, so one int can
// hold either kind. The array size must match the rows: with fewer rows the rest would be entries
// with an empty name and code 0.
constexpr std::array<Entry, 4> kMouse = {{
    {"LBUTTONDOWN", "Left mouse button pressed", -10},
    {"RBUTTONDOWN", "Right mouse button pressed", -11},
    {"LBUTTONUP", "Left mouse button released", -12},
    {"RBUTTONUP", "Right mouse button released", -13},
}};

// Labels such as the arrows are multi-byte UTF-8, so a Latin-1 conversion would garble them. The
// size is passed because a string_view need not end in a null.
QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Names are compared exactly, so "VK_BACK" gives {"BackSpace", 8} and "vk_back" gives nothing. An
// entry with an empty label is still a hit.
std::optional<KeyMouseCodeModel> byName(std::span<const Entry> map, std::string_view name) {
    for (const Entry& entry : map) {
        if (entry.name == name) {
            return KeyMouseCodeModel{toQString(entry.label), entry.value};
        }
    }
    return std::nullopt;
}

// The pointer leads into a constant table, so it stays valid and the caller must not free it. Null
// means no entry has the code.
const Entry* byCode(std::span<const Entry> map, int code) {
    for (const Entry& entry : map) {
        if (entry.value == code) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const KeyMouseCodeEntry> KeyMouseCodeOutputMap::keyboardMap() {
    return kKeyboard;
}

std::span<const KeyMouseCodeEntry> KeyMouseCodeOutputMap::mouseCodeMap() {
    return kMouse;
}

std::optional<KeyMouseCodeModel> KeyMouseCodeOutputMap::keyboardEntry(std::string_view name) {
    return byName(kKeyboard, name);
}

std::optional<KeyMouseCodeModel> KeyMouseCodeOutputMap::mouseEntry(std::string_view name) {
    return byName(kMouse, name);
}

QString KeyMouseCodeOutputMap::labelForCode(int code) {
    // VK_DIVIDE (111) has an empty label, so it falls through to the mouse table, finds nothing
    // there and ends as an empty string.
    if (const Entry* key = byCode(kKeyboard, code); key != nullptr && !key->label.empty()) {
        return toQString(key->label);
    }
    if (const Entry* button = byCode(kMouse, code)) {
        return toQString(button->label);
    }
    // Also reached by a code in neither table, such as 0.
    return {};
}

}  // namespace kelto
