#pragma once

#include "model/ColorRgbModel.h"
#include "model/EffectSpeed.h"

#include <QLatin1StringView>
#include <QString>

namespace kelto {

// The name of a new record's templates; every template factory answers it
// with its family's fallback template.
inline constexpr QLatin1StringView kDefaultTemplateName{"DefaultTemplateName"};

// The scene categories, in the order of the colour page's and scene page's tabs.
namespace classify {
inline constexpr QLatin1StringView kTime{"scene_time"};
inline constexpr QLatin1StringView kScene{"scene_scene"};
inline constexpr QLatin1StringView kEmotion{"scene_emotion"};
inline constexpr QLatin1StringView kGame{"scene_game"};
inline constexpr QLatin1StringView kFestival{"scene_festival"};
inline constexpr QLatin1StringView kCustomize{"scene_customize"};
}  // namespace classify

// A stored scene (sceneConfig.json). Built-in scenes carry a translation key
// as their name, user scenes the user's text.
struct SceneModel {
    int id = 0;
    QString name = QStringLiteral("Scene");
    ColorRgbList colors;
    QString colorTransform = QString(kDefaultTemplateName);   // colour template
    QString effectTransform = QString(kDefaultTemplateName);  // scene template
    int speed = kDefaultEffectSpeed;                          // 1..100
    QString classify = QString(classify::kCustomize);

    friend bool operator==(const SceneModel&, const SceneModel&) = default;
};

}  // namespace kelto
