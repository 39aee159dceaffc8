#pragma once

#include "model/ColorRgbModel.h"
#include "modes/templates/BaseLightEffectTemplate.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace kelto::test {

// The colour frame the light-effect template tests shape: every entry lit.
inline constexpr ColorRgbModel kLit{240, 120, 0};
ColorRgbList litFrame(int n);

// One character per entry of a shaped frame: '#' as it came in, '.' black,
// '~' at some other brightness.
std::string maskOf(const ColorRgbList& shaped, const ColorRgbList& input);

// The entry's HSV value, in hundredths.
int valuePercent(const ColorRgbModel& color);

using LightFactory = std::shared_ptr<BaseLightEffectTemplate> (*)(const QString&, const QString&);

// A template made by its stored name for the product, reset as the runner
// does when it builds the effect.
std::shared_ptr<BaseLightEffectTemplate> madeByName(LightFactory factory, const QString& product,
                                                    std::string_view name);

}  // namespace kelto::test
