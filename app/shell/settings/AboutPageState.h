#pragma once

#include "ui/base/BasePageState.h"

namespace kelto {

// The fourth settings tab: the program's picture, name and version and a
// short text about it. It has no controls and its hooks do nothing.
class AboutPageState final : public BasePageState {
public:
    explicit AboutPageState(ThreadContext& context) : BasePageState(context) {}

    QString typeName() const override { return QStringLiteral("AboutPageState"); }

    // The update manager knows the version from when it is made (at
    // start-up); a page made before it makes it.
    void onPageStart() override;

    // "Version " and the version of this build, in the current language;
    // empty while the version is not known.
    QString versionLine() const;
};

}  // namespace kelto
