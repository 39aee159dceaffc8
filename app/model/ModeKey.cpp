/*
 * Scans all keys for the text; "NULL" yields ModeKey::null, not an empty result.
 */
#include "model/ModeKey.h"

namespace kelto {

std::optional<ModeKey> modeKeyFromName(QStringView name) {
    for (const ModeKey key : kAllModeKeys) {
        if (name == modeKeyName(key)) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace kelto
