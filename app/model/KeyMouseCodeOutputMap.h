#pragma once

#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace kelto {

// A key or mouse button as game-key combinations store it.
struct KeyMouseCodeModel {
    QString label;  // shown to the user; may be empty
    int value = 0;  // Windows virtual-key code; mouse buttons are negative
};

// One entry of the constant tables: name, UTF-8 label, code.
struct KeyMouseCodeEntry {
    std::string_view name;
    std::string_view label;
    int value;
};

// The fixed vocabulary of keys and mouse buttons. The codes are the Windows
// virtual-key codes, whatever the platform: stored combinations and the key
// listener both speak them.
class KeyMouseCodeOutputMap {
public:
    // 120 entries in display order: the empty key cap " " (-1), the named
    // keys, then "0".."9" and "A".."Z". No two share a code.
    static std::span<const KeyMouseCodeEntry> keyboardMap();
    // LBUTTONDOWN -10, RBUTTONDOWN -11, LBUTTONUP -12, RBUTTONUP -13.
    static std::span<const KeyMouseCodeEntry> mouseCodeMap();

    static std::optional<KeyMouseCodeModel> keyboardEntry(std::string_view name);
    static std::optional<KeyMouseCodeModel> mouseEntry(std::string_view name);

    // What a page shows for a stored code: the first keyboard entry with the
    // code, unless its label is empty; then the mouse entry; else "".
    static QString labelForCode(int code);
};

}  // namespace kelto
