/*
 * Supplies the names that set the music and the scene editor apart; each list is positional and
 * must follow the member order of EffectDiyNames, since two swapped strings would still compile.
 */
#include "pages/modes/EffectDiyPageState.h"

#include "modes/TemplateNameCatalog.h"

namespace kelto {

EffectDiyNames musicEditorNames() {
    return {QStringLiteral("MusicDiyPageState"), QStringLiteral("index"),
            QStringLiteral("MusicDiyPage"),      QStringLiteral("musicName"),
            QStringLiteral("musicChange"),       TemplateNameCatalog::musicTemplateNames};
}

EffectDiyNames sceneEditorNames() {
    return {QStringLiteral("SceneDiyPageState"), QStringLiteral("id"),
            QStringLiteral("SceneDiyPage"),      QStringLiteral("sceneName"),
            QStringLiteral("sceneChange"),       TemplateNameCatalog::sceneTemplateNames};
}

}  // namespace kelto
