#pragma once

#include "pages/colour/ColorPageHelper.h"
#include "ui/base/NestedNavigatorHost.h"

#include <optional>

namespace kelto {

inline const QString kColoPageParentRoute = QStringLiteral("/coloPageParent");
inline const QString kColorCardDiyPageRoute = QStringLiteral("/colorCardDiyPage");

// The colour page a route name gives: "/" and every name the tab does not
// know give the parent page; none for the colour-card editor's route.
std::optional<ColorPageEnum> colorPageModeForRoute(const QString& name);

class ColorPageNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("ColorPageNavigation"); }
};

// The COLOUR tab: its own navigator, with the parent colour page first and
// the child pages (one wired product, one sub-device) pushed above it.
class ColorPageNavigation final : public NestedNavigatorHost {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("ColorPageNavigation");

    explicit ColorPageNavigation(QWidget* parent = nullptr);

protected:
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override;
};

}  // namespace kelto
