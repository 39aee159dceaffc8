#pragma once

#include "core/Json.h"
#include "model/ColorRgbModel.h"
#include "runtime/Expected.h"

#include <cstddef>

namespace kelto {

// {"r": int, "g": int, "b": int}, keys in this order.
Json colorRgbToJson(const ColorRgbModel& color);
Json colorRgbListToJson(const ColorRgbList& list);

// Each channel must be a JSON integer; it is clamped to 0..255 here, so a
// hand-edited 300 never reaches a frame. Anything else fails.
Expected<ColorRgbModel> colorRgbFromJson(const Json& object);
// One colour per element, in order; the first bad element fails the list.
Expected<ColorRgbList> colorRgbListFromJson(const Json& array);
// The same for the first limit elements only; the rest are not looked at.
Expected<ColorRgbList> colorRgbListFromJson(const Json& array, std::size_t limit);

}  // namespace kelto
