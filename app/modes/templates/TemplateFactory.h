#pragma once

#include "modes/templates/BaseColorTemplate.h"
#include "modes/templates/BaseLightEffectTemplate.h"

#include <QString>

#include <memory>

namespace kelto {

// Templates made by the name a stored effect record carries. Names compare
// exactly; an unknown or empty name (such as "DefaultTemplateName", or a name
// of another family) gives the family's default, never an error. The
// template draws for bindProductId. Shared: the copies of a linked group's
// effect draw with the same templates.
std::shared_ptr<BaseColorTemplate> createColorTemplate(const QString& bindProductId,
                                                       const QString& name);
std::shared_ptr<BaseLightEffectTemplate> createMusicTemplate(const QString& bindProductId,
                                                             const QString& name);
std::shared_ptr<BaseLightEffectTemplate> createSceneTemplate(const QString& bindProductId,
                                                             const QString& name);
std::shared_ptr<BaseLightEffectTemplate> createGameKeyTemplate(const QString& bindProductId,
                                                               const QString& name);

}  // namespace kelto
