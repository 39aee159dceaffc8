/*
 * Holds the language choice in memory; setLanguageKey notifies even when the value is unchanged
 * and saves nothing.
 */
#include "ui/AppState.h"

#include "core/config/ConfigReadWrite.h"

namespace kelto {

AppState::AppState(ThreadContext& context)
    : m_languageKey(context.service<ConfigReadWrite>().getLanguageKey()) {}

void AppState::setLanguageKey(int languageKey) {
    m_languageKey = languageKey;
    notifyListeners();
}

}  // namespace kelto
