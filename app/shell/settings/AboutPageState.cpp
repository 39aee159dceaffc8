/*
 * Builds the version line from the configured package information, and at page start asks the
 * context for the update manager so that it exists.
 */
#include "shell/settings/AboutPageState.h"

#include "core/AppConfig.h"
#include "shell/update/UpdateManager.h"
#include "ui/AppText.h"

namespace kelto {

void AboutPageState::onPageStart() {
    context().service<UpdateManager>();
}

QString AboutPageState::versionLine() const {
    const QString version = context().service<AppConfig>().packageInfo().version;
    return version.isEmpty() ? QString() : appText(QStringLiteral("version")) + version;
}

}  // namespace kelto
