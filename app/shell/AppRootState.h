#pragma once

#include "platform/plugins/NativeHost.h"
#include "runtime/ThreadContext.h"

#include <QString>
#include <QVariant>

namespace kelto {

inline constexpr auto kNativeWindowsAppChannel = "nativeWindowsApp";
inline constexpr auto kAppWillTerminateMethod = "appWillTerminate";

// The root's link to the runner: a listener of the main window's events for
// as long as it lives, and the handler of the runner's one message.
// The lights are never switched off from a window event: only the exit
// sequence does that.
class AppRootState final : public WindowListener {
public:
    AppRootState(ThreadContext& context, NativeHost& host);
    ~AppRootState() override;
    AppRootState(const AppRootState&) = delete;
    AppRootState& operator=(const AppRootState&) = delete;

    // "appWillTerminate": the forced exit; any other method does nothing.
    // Nothing is answered.
    static void onAppWillTerminate(ThreadContext& context, const QString& method);
    void onWindowEvent(const QString& eventName) override;

private:
    void registerAppChannels();

    ThreadContext& m_context;
    NativeHost& m_host;
};

}  // namespace kelto
