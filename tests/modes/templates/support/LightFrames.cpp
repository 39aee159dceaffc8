/*
 * Gives template tests a lit input frame, a text picture of a shaped frame, a brightness reading
 * and a template made through a factory and reset.
 */
#include "LightFrames.h"

#include <cmath>

namespace kelto::test {

ColorRgbList litFrame(int n) {
    return ColorRgbList(static_cast<std::size_t>(n), kLit);
}

std::string maskOf(const ColorRgbList& shaped, const ColorRgbList& input) {
    std::string mask;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        // Black is tested first, so an entry black in both frames gives '.', not '#'.
        if (shaped[i] == ColorRgbModel{}) {
            mask += '.';
        } else if (i < input.size() && shaped[i] == input[i]) {
            mask += '#';
        } else {
            mask += '~';
        }
    }
    return mask;
}

int valuePercent(const ColorRgbModel& color) {
    return static_cast<int>(std::lround(colorRgbToHsv(color).value * 100.0));
}

std::shared_ptr<BaseLightEffectTemplate> madeByName(LightFactory factory, const QString& product,
                                                    std::string_view name) {
    // The view need not end in a null, so its length is passed too.
    auto made =
        factory(product, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    made->reset();
    return made;
}

}  // namespace kelto::test
