/*
 * Provides one pass-through template class for three families, told apart only by the name given
 * as template argument.
 */
#pragma once

#include "modes/templates/BaseLightEffectTemplate.h"

namespace kelto {

// The light-effect templates that shape nothing: each family's default. The
// frame passes through as a copy.
template <const char* Name>
class EmptyLightEffectTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = Name;
    using BaseLightEffectTemplate::BaseLightEffectTemplate;

    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override {
        // The copy lives in the template's own list, so later changes to it leave the colour
        // template's kept frame alone.
        return &composeFrom(colors);
    }
};

// A string literal cannot be a template argument, so the names are arrays. Being inline, each has
// one address in the whole program, and the aliases below name the same type everywhere.
inline constexpr char kEmptyMusicTemplateName[] = "EmptyMusicTemplate";
inline constexpr char kEmptySceneTemplateName[] = "EmptySceneTemplate";
inline constexpr char kEmptyGameTemplateName[] = "EmptyGameTemplate";

using EmptyMusicTemplate = EmptyLightEffectTemplate<kEmptyMusicTemplateName>;
using EmptySceneTemplate = EmptyLightEffectTemplate<kEmptySceneTemplateName>;
using EmptyGameTemplate = EmptyLightEffectTemplate<kEmptyGameTemplateName>;

}  // namespace kelto
