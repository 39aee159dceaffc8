#pragma once

#include "platform/plugins/NativeHost.h"
#include "runtime/ThreadContext.h"
#include "shell/AppRootState.h"

#include <QWidget>

namespace kelto {

class MainFrame;

// The root of the user interface inside the runner's window: the shell's
// theme and language around the main frame, rebuilt whenever AppState
// notifies. Until the main page exists the frame holds an empty page.
class AppRoot final : public QWidget {
    Q_OBJECT
public:
    // The main page's entries, in tab order.
    static const QStringList& entryNames();

    AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent = nullptr);

    MainFrame* mainFrame() const { return m_mainFrame; }
    int selectedIndex() const { return m_selectedIndex; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    ThreadContext& m_context;
    AppRootState m_state;
    MainFrame* m_mainFrame;
    int m_selectedIndex = 0;
    bool m_built = false;
};

}  // namespace kelto
