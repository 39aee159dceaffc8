#pragma once

#include "ui/base/BasePageState.h"

#include <QMetaObject>

#include <functional>
#include <memory>

class QWidget;

namespace kelto {

// Ties a page state to the widget that owns it: starts and ends the state
// with the widget, and turns every rebuild request (a state change, an
// AppState notification) into one zero-delay call of rebuild, bound to the
// widget so that a destroyed page never gets it.
class PageStateHost {
public:
    PageStateHost(QWidget& widget, std::unique_ptr<BasePageState> state,
                  std::function<void()> rebuild);
    PageStateHost(const PageStateHost&) = delete;
    PageStateHost& operator=(const PageStateHost&) = delete;
    ~PageStateHost();

    // initBasePageState (hooks through element, when there is one), then the
    // first build at once. Runs once.
    void mount(PageElement* element);
    // disposeBasePageState; the widget's destructor runs it.
    void dispose();
    bool isMounted() const { return m_state->isMounted(); }

    void refresh();
    bool isRefreshPending() const { return m_refreshPending; }

    BasePageState& state() const { return *m_state; }

private:
    void rebuildNow();

    QWidget& m_widget;
    ThreadContext& m_context;
    std::unique_ptr<BasePageState> m_state;
    std::function<void()> m_rebuild;
    QMetaObject::Connection m_appStateListener;
    bool m_everMounted = false;
    bool m_refreshPending = false;
};

}  // namespace kelto
