#pragma once

#include <QSize>

namespace kelto {

// The primary screen as the runner sees it.
class ScreenInfoPlugin {
public:
    virtual ~ScreenInfoPlugin() = default;
    // Physical pixels; empty when no screen is known.
    virtual QSize screenSize() const = 0;
    virtual double devicePixelRatio() const = 0;
};

}  // namespace kelto
