/*
 * Gives the route's arguments to a MusicDiyPageState on the current thread's context; that state
 * holds the editing rules.
 */
#include "pages/modes/MusicDiyPage.h"

namespace kelto {

MusicDiyPage::MusicDiyPage(QVariantMap arguments, QWidget* parent)
    : EffectEditorPage(std::make_unique<MusicDiyPageState>(std::move(arguments), ThreadContext::current()),
                       {QStringLiteral("musicName"), QStringLiteral("musicChange")}, parent) {
    setObjectName(QStringLiteral("MusicDiyPage"));
}

}  // namespace kelto
