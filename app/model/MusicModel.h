#pragma once

#include "model/SceneModel.h"

namespace kelto {

// A stored music effect (musicConfig.json): a scene without a category whose
// second template is a music template.
struct MusicModel {
    int id = 0;
    QString name = QStringLiteral("Music");
    ColorRgbList colors;
    QString colorTransform = QString(kDefaultTemplateName);
    QString effectTransform = QString(kDefaultTemplateName);
    int speed = kDefaultEffectSpeed;

    friend bool operator==(const MusicModel&, const MusicModel&) = default;
};

}  // namespace kelto
