#pragma once

#include <cstdint>

namespace kelto {

// The Windows virtual-key code of an X keysym, as the stored combinations
// count keys: letters and digits by their capital character, both Shift keys
// as Shift, and so on; 0 when the keysym has none. A key's code does not
// depend on Shift or the keyboard level.
int virtualKeyForKeysym(std::uint32_t keysym);

// The mouse code of a pressed pointer button (logical number, after the
// pointer mapping): left and right only; 0 for the others.
int mouseCodeForButton(int button);

}  // namespace kelto
