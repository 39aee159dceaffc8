#pragma once

#include "support/TestContext.h"

#include <QString>
#include <QWidget>

namespace kelto::test {

// A window of the mode area's size for pages drawn offscreen, with the
// virtual scheduler of env run together with the event loop.
class OffscreenPageWindow {
public:
    explicit OffscreenPageWindow(TestContext& env);

    // The posted events and the due timers, a few rounds (one may post the other).
    void settle();
    void advance(int ms);

    // The first widget of this name that is visible in the window.
    template <class T = QWidget>
    T* shown(const QString& name) const {
        for (T* widget : window.findChildren<T*>(name)) {
            if (widget->isVisibleTo(&window)) {
                return widget;
            }
        }
        return nullptr;
    }
    // A click in the middle of the shown widget of this name (a test failure
    // when there is none).
    void click(const QString& name);

    QWidget window;

private:
    TestContext& m_env;
};

}  // namespace kelto::test
