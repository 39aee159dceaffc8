/*
 * Runs a page state's life for a widget and merges its rebuild requests. mount connects the
 * triggers, starts the state and builds once; refresh then queues at most one rebuild at a time,
 * and dispose ends the state.
 */
#include "ui/base/PageStateHost.h"

#include "core/ErrorLogHandler.h"
#include "ui/AppState.h"

#include <QWidget>

namespace kelto {

PageStateHost::PageStateHost(QWidget& widget, std::unique_ptr<BasePageState> state,
                             std::function<void()> rebuild)
    : m_widget(widget),
      m_context(state->context()),
      m_state(std::move(state)),
      m_rebuild(std::move(rebuild)) {}

PageStateHost::~PageStateHost() {
    dispose();
}

void PageStateHost::mount(PageElement* element) {
    if (m_everMounted) {
        return;
    }
    m_everMounted = true;
    m_state->setRebuildRequest([this] { refresh(); });
    m_appStateListener = QObject::connect(&appState(m_context), &AppState::changed, &m_widget,
                                          [this] { refresh(); });
    m_state->initBasePageState(element);
    rebuildNow();
}

void PageStateHost::dispose() {
    if (!m_state->isMounted()) {
        return;
    }
    QObject::disconnect(m_appStateListener);
    m_state->disposeBasePageState();
}

void PageStateHost::refresh() {
    if (m_refreshPending || !m_state->isMounted()) {
        return;
    }
    m_refreshPending = true;
    m_context.scheduler().after(0, &m_widget, [this] { rebuildNow(); });
}

void PageStateHost::rebuildNow() {
    // Cleared before the callback, so that a refresh requested during the rebuild queues another
    // one instead of being dropped.
    m_refreshPending = false;
    if (m_state->isMounted() && m_rebuild) {
        callReportingErrors(m_rebuild);
    }
}

}  // namespace kelto
