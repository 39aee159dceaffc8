#pragma once

#include "ui/base/NestedNavigatorHost.h"

namespace kelto {

class ScenePageNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("ScenePageNavigation"); }
};

// The SCENE tab: its own navigator, with the scene page first and the scene
// editor pushed above it.
class ScenePageNavigation final : public NestedNavigatorHost {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("ScenePageNavigation");

    explicit ScenePageNavigation(QWidget* parent = nullptr);

protected:
    // "/sceneDiyPage" gives the editor, "/scenePage" and every other name
    // the scene page; either is shown once more when made.
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override;
};

}  // namespace kelto
