#pragma once

#include "core/i18n/AppLocalizations.h"
#include "platform/plugins/NativeHost.h"
#include "runtime/ThreadContext.h"
#include "shell/AppRootState.h"

#include <QWidget>

#include <optional>

namespace kelto {

class MainPage;

// The root of the user interface inside the runner's window: the shell's
// theme and language around the main page; the language follows AppState.
class AppRoot final : public QWidget {
    Q_OBJECT
public:
    AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent = nullptr);

    MainPage* mainPage() const { return m_mainPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // With the focus on the window itself, Tab goes into the main page's walk.
    bool focusNextPrevChild(bool next) override;

private:
    void installLanguage();

    ThreadContext& m_context;
    AppRootState m_state;
    std::optional<AppLocale> m_locale;  // the one installed last
    MainPage* m_mainPage;
};

}  // namespace kelto
