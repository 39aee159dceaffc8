#pragma once

#include "ui/base/NestedNavigatorHost.h"

namespace kelto {

class MusicPageNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("MusicPageNavigation"); }
};

// The MUSIC tab: its own navigator, with the music page first and the music
// editor pushed above it.
class MusicPageNavigation final : public NestedNavigatorHost {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("MusicPageNavigation");

    explicit MusicPageNavigation(QWidget* parent = nullptr);

protected:
    // "/musicDiyPage" gives the editor, every other name the music page;
    // either is shown once more when made.
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override;
};

}  // namespace kelto
