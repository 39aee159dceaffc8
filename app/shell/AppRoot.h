#pragma once

#include "platform/plugins/NativeHost.h"
#include "runtime/ThreadContext.h"
#include "shell/AppRootState.h"

#include <QWidget>

namespace kelto {

// The root of the user interface inside the runner's window.
class AppRoot final : public QWidget {
    Q_OBJECT
public:
    AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent = nullptr);

private:
    ThreadContext& m_context;
    AppRootState m_state;
};

}  // namespace kelto
