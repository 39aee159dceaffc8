#pragma once

#include "runtime/ThreadContext.h"

#include <QObject>

namespace kelto {

// The root change notifier of the user interface: every page refreshes when
// it notifies (a language change, the light switched on or off). Main thread.
class AppState : public QObject {
    Q_OBJECT

public:
    // Takes the languageKey preference (-1, follow the system, when absent).
    explicit AppState(ThreadContext& context);

    // -1 follows the system; 0 French, 1 English, 2 Simplified Chinese.
    int languageKey() const { return m_languageKey; }
    void setLanguageKey(int languageKey);

    // Tells every listener that something they show may have changed.
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    int m_languageKey;
};

inline AppState& appState(ThreadContext& context) {
    return context.service<AppState>();
}

}  // namespace kelto
