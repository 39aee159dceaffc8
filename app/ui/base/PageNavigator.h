#pragma once

#include <QVariant>

#include <optional>

class QWidget;

namespace kelto {

// A navigator that pages are pushed on. A page completes its route through
// the nearest one above it in the widget tree.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;

    // Pops the top route; result is what its pusher receives (none: no value).
    virtual void popRoute(const std::optional<QVariant>& result) = 0;

    // The first widget from `from` upwards (itself included) that is a
    // navigator; nullptr when there is none.
    static PageNavigator* nearest(QWidget* from);
};

}  // namespace kelto
