/*
 * Converts colours and colour lists to and from JSON. Single colours go through channel, which
 * separates a missing or non-integer value from one that is merely out of range: the first fails
 * the colour, the second is clamped.
 */
#include "core/ColorJson.h"

#include <algorithm>

namespace kelto {

namespace {

std::optional<int> channel(const Json& object, std::string_view name) {
    const std::optional<std::int64_t> value = json::intValue(object, name);
    if (!value) {
        return std::nullopt;
    }
    // Clamped while still 64 bits wide, then narrowed: 300 gives 255, -5 gives 0, and 4294967296
    // gives 255 where narrowing first could wrap to 0.
    return static_cast<int>(std::clamp<std::int64_t>(*value, 0, 255));
}

}  // namespace

Json colorRgbToJson(const ColorRgbModel& color) {
    Json object = Json::object();
    object["r"] = color.r;
    object["g"] = color.g;
    object["b"] = color.b;
    return object;
}

Json colorRgbListToJson(const ColorRgbList& list) {
    Json array = Json::array();
    for (const ColorRgbModel& color : list) {
        array.push_back(colorRgbToJson(color));
    }
    return array;
}

Expected<ColorRgbModel> colorRgbFromJson(const Json& object) {
    const std::optional<int> r = channel(object, "r");
    const std::optional<int> g = channel(object, "g");
    const std::optional<int> b = channel(object, "b");
    // Tests presence, not value, so a channel of 0 is accepted.
    if (!r || !g || !b) {
        return Error{QStringLiteral("FormatException: a colour needs integer \"r\", \"g\" and "
                                    "\"b\": %1")
                         .arg(QString::fromUtf8(json::dump(object)))};
    }
    return ColorRgbModel(*r, *g, *b);
}

Expected<ColorRgbList> colorRgbListFromJson(const Json& array) {
    // The array's own size as the limit means nothing is cut.
    return colorRgbListFromJson(array, array.size());
}

Expected<ColorRgbList> colorRgbListFromJson(const Json& array, std::size_t limit) {
    if (!array.is_array()) {
        return Error{QStringLiteral("FormatException: a colour list is not a list")};
    }
    ColorRgbList list;
    list.reserve(std::min(limit, array.size()));
    for (const Json& element : array) {
        // Checked before parsing: with a limit of 2, a bad third element does not fail the list,
        // and a limit of 0 gives an empty one.
        if (list.size() == limit) {
            break;
        }
        Expected<ColorRgbModel> color = colorRgbFromJson(element);
        if (!color) {
            return color.error();
        }
        list.push_back(*color);
    }
    return list;
}

}  // namespace kelto
