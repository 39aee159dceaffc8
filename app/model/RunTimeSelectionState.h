#pragma once

#include "model/ProductIdentity.h"

#include <QMap>
#include <QString>

namespace kelto {

// What the user has selected, as one thread sees it. Each thread that uses it
// has its own (core's runTimeSelectionState() makes it, probing Dynamic
// Lighting once); every device message carries a copy, which is cheap: the
// light map is shared until one side changes it.
class RunTimeSelectionState {
public:
    explicit RunTimeSelectionState(bool dynamicLightingAvailable)
        : isWin11DynamicLightVersion(dynamicLightingAvailable) {}

    // A missing entry means on.
    bool isLightOpenFor(const QString& identity) const {
        return lightOpenMap.value(identity, true);
    }

    // 0 product selector, 1 home page, -2 any other page; the settings page keeps the value.
    int pageCode = -1;
    bool isWin11DynamicLightVersion = false;
    bool isLinkage = false;
    QMap<QString, bool> lightOpenMap;  // light switch per send target
    QString currentProductIdentityID = QString(kNoProductIdentityId);
    bool isCloseAllLight = false;     // set at exit: every product gets black
    bool isStartLightPending = true;  // the start-up switch-on has not run yet
};

}  // namespace kelto
