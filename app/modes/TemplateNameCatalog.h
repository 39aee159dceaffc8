/*
 * Fixed lists of template names, one for each family: colour, music, scene and game key. They are
 * compile-time constants, so no object is needed to read them and the views stay valid for the
 * whole run.
 */
#pragma once

#include <array>
#include <string_view>

namespace kelto {

// The template names the effect editors offer, in their order. Each is also
// a translation key. BreatheColorTemplate is made for a stored record that
// names it but is not offered.
struct TemplateNameCatalog {
    // The length is part of the type: a sixteenth name without a new count does not compile, while
    // a removed one leaves an empty view at the end.
    static constexpr std::array<std::string_view, 15> colorTemplateNames = {
        "SymmetryColorTemplate",
        "AllOneStaticColorTemplate",
        "AllOneDynamicColorTemplate",
        "AllOneStaticColorFlowTemplate",
        "TwoSideDynamicColorTemplate",
        "GradientTransitionColorTemplate",
        "RandomDynamicIndexColorTemplate",
        "RollingBallColorTemplate",
        "AllOneDynamicColorFlowTemplate",
        "RollingFloatColorTemplate",
        "ReboundColorTemplate",
        "OpenCloseColorTemplate",
        "OpenCloseCenterColorTemplate",
        "FlashColorTemplate",
        "ShuttleColorTemplate",
    };
    // Begins with an Empty entry, as the scene and game key lists do; the colour list has none.
    static constexpr std::array<std::string_view, 7> musicTemplateNames = {
        "EmptyMusicTemplate",
        "TwoSidesUpAudioTemplate",
        "CenterToTwoSidesAudioTemplate",
        "EnterTheCornerMusicTemplate",
        "BreatheMusicTemplate",
        "SilentLightOffMusicTemplate",
        "SilentFirstColorMusicTemplate",
    };
    // TwoSidesUpTemplate lacks the Scene part that the other names here carry, so a name alone
    // does not tell its family.
    static constexpr std::array<std::string_view, 7> sceneTemplateNames = {
        "EmptySceneTemplate",      "MarqueeSceneTemplate", "BreatheLightSceneTemplate",
        "NorthStarSceneTemplate",  "TwoSidesUpTemplate",   "SparkleSceneTemplate",
        "FlickeringSceneTemplate",
    };
    static constexpr std::array<std::string_view, 7> gameKeyTemplateNames = {
        "EmptyGameTemplate",
        "BreatheLightKeyTemplate",
        "TwoSideCenterExtendKeyTemplate",
        "OneLoopLightKeyTemplate",
        "TwoLoopLightKeyTemplate",
        "StartFlashKeyMouseTemplate",
        "AscendSegmentKeyMouseTemplate",
    };
};

}  // namespace kelto
