/*
 * Builds a template object from its name, with one constant table for each of the four families. A
 * table row pairs a class's kName with a function that constructs it, and each public function
 * only chooses the table that createByName searches. The tables never change at run time, and each
 * call constructs a new object, so sharing starts with the caller that copies the returned
 * pointer. A new template needs a row in its family's table; without one, its name silently yields
 * the default.
 */
#include "modes/templates/TemplateFactory.h"

#include "modes/templates/EmptyLightEffectTemplates.h"
#include "modes/templates/GameKeyLightTemplates.h"
#include "modes/templates/LayoutColorTemplates.h"
#include "modes/templates/MovingColorTemplates.h"
#include "modes/templates/MusicLightTemplates.h"
#include "modes/templates/SceneLightTemplates.h"

#include <array>

namespace kelto {

namespace {

// One table row. A plain function pointer, unlike std::function, lets the whole table be a
// compile-time constant.
template <class Base>
struct TemplateMaker {
    std::string_view name;
    std::shared_ptr<Base> (*make)(const QString& bindProductId);
};

// Taking the name from Template::kName keeps the row in step with the class. The lambda captures
// nothing, so it converts to the function pointer, and its explicit return type is needed because
// make_shared gives a pointer to Template, not to Base.
template <class Base, class Template>
constexpr TemplateMaker<Base> maker() {
    return {Template::kName, [](const QString& bindProductId) -> std::shared_ptr<Base> {
                return std::make_shared<Template>(bindProductId);
            }};
}

// The first row is the family's default.
template <class Base, std::size_t Size>
std::shared_ptr<Base> createByName(const std::array<TemplateMaker<Base>, Size>& table,
                                   const QString& bindProductId, const QString& name) {
    for (const TemplateMaker<Base>& row : table) {
        // The length is passed explicitly because a string_view does not promise a terminating
        // zero. The comparison is case-sensitive, so "marqueescenetemplate" does not find
        // MarqueeSceneTemplate.
        if (name == QLatin1StringView(row.name.data(), static_cast<qsizetype>(row.name.size()))) {
            return row.make(bindProductId);
        }
    }
    // The fallback relies on the table having at least one row, and its object is bound to the
    // product just like a named one.
    return table.front().make(bindProductId);
}

using ColorMaker = TemplateMaker<BaseColorTemplate>;
using LightMaker = TemplateMaker<BaseLightEffectTemplate>;

// SymmetryColorTemplate must stay first to remain the default. The order of the other rows does
// not affect the result as long as the names differ.
constexpr std::array kColorTemplates = {
    maker<BaseColorTemplate, SymmetryColorTemplate>(),
    maker<BaseColorTemplate, AllOneStaticColorTemplate>(),
    maker<BaseColorTemplate, AllOneDynamicColorTemplate>(),
    maker<BaseColorTemplate, AllOneStaticColorFlowTemplate>(),
    maker<BaseColorTemplate, TwoSideDynamicColorTemplate>(),
    maker<BaseColorTemplate, GradientTransitionColorTemplate>(),
    maker<BaseColorTemplate, RandomDynamicIndexColorTemplate>(),
    maker<BaseColorTemplate, RollingBallColorTemplate>(),
    maker<BaseColorTemplate, AllOneDynamicColorFlowTemplate>(),
    maker<BaseColorTemplate, RollingFloatColorTemplate>(),
    maker<BaseColorTemplate, ReboundColorTemplate>(),
    maker<BaseColorTemplate, OpenCloseColorTemplate>(),
    maker<BaseColorTemplate, OpenCloseCenterColorTemplate>(),
    maker<BaseColorTemplate, FlashColorTemplate>(),
    maker<BaseColorTemplate, BreatheColorTemplate>(),
    maker<BaseColorTemplate, ShuttleColorTemplate>(),
};

// SilentMusicTemplate has no row because it is abstract: showSilence is left to its two
// subclasses, which are listed instead.
constexpr std::array kMusicTemplates = {
    maker<BaseLightEffectTemplate, EmptyMusicTemplate>(),
    maker<BaseLightEffectTemplate, TwoSidesUpAudioTemplate>(),
    maker<BaseLightEffectTemplate, CenterToTwoSidesAudioTemplate>(),
    maker<BaseLightEffectTemplate, EnterTheCornerMusicTemplate>(),
    maker<BaseLightEffectTemplate, BreatheMusicTemplate>(),
    maker<BaseLightEffectTemplate, SilentLightOffMusicTemplate>(),
    maker<BaseLightEffectTemplate, SilentFirstColorMusicTemplate>(),
};

// SwingingSceneTemplate is only a shared base without a kName, so just its subclasses appear here.
constexpr std::array kSceneTemplates = {
    maker<BaseLightEffectTemplate, EmptySceneTemplate>(),
    maker<BaseLightEffectTemplate, MarqueeSceneTemplate>(),
    maker<BaseLightEffectTemplate, BreatheLightSceneTemplate>(),
    maker<BaseLightEffectTemplate, NorthStarSceneTemplate>(),
    maker<BaseLightEffectTemplate, TwoSidesUpTemplate>(),
    maker<BaseLightEffectTemplate, SparkleSceneTemplate>(),
    maker<BaseLightEffectTemplate, FlickeringSceneTemplate>(),
};

// Music, scene and game key rows have the same type, so the compiler will not notice a row placed
// in the wrong table.
constexpr std::array kGameKeyTemplates = {
    maker<BaseLightEffectTemplate, EmptyGameTemplate>(),
    maker<BaseLightEffectTemplate, BreatheLightKeyTemplate>(),
    maker<BaseLightEffectTemplate, TwoSideCenterExtendKeyTemplate>(),
    maker<BaseLightEffectTemplate, OneLoopLightKeyTemplate>(),
    maker<BaseLightEffectTemplate, TwoLoopLightKeyTemplate>(),
    maker<BaseLightEffectTemplate, StartFlashKeyMouseTemplate>(),
    maker<BaseLightEffectTemplate, AscendSegmentKeyMouseTemplate>(),
};

}  // namespace

// Colour templates have their own base class, so this result cannot be mixed up with a
// light-effect template.
std::shared_ptr<BaseColorTemplate> createColorTemplate(const QString& bindProductId,
                                                       const QString& name) {
    return createByName(kColorTemplates, bindProductId, name);
}

std::shared_ptr<BaseLightEffectTemplate> createMusicTemplate(const QString& bindProductId,
                                                             const QString& name) {
    return createByName(kMusicTemplates, bindProductId, name);
}

// Only the scene table is searched: "BreatheMusicTemplate" gives an EmptySceneTemplate here,
// although the music table knows that name.
std::shared_ptr<BaseLightEffectTemplate> createSceneTemplate(const QString& bindProductId,
                                                             const QString& name) {
    return createByName(kSceneTemplates, bindProductId, name);
}

std::shared_ptr<BaseLightEffectTemplate> createGameKeyTemplate(const QString& bindProductId,
                                                               const QString& name) {
    return createByName(kGameKeyTemplates, bindProductId, name);
}

}  // namespace kelto
