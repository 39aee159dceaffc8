#pragma once

#include "ui/base/NestedNavigatorHost.h"

namespace kelto {

class GamePageNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
};

// The GAME tab: a navigator whose first page is the game page, with the
// game-key editor pushed above it.
class GamePageNavigation final : public NestedNavigatorHost {
    Q_OBJECT
public:
    static inline const QString kNavigatorKey = QStringLiteral("gamePageNavigator");

    explicit GamePageNavigation(QWidget* parent = nullptr);

protected:
    // "/gameKeyDiyPage": the editor; any other name: a new game page.
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override;
};

}  // namespace kelto
