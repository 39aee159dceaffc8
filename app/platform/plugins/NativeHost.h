#pragma once

#include "platform/plugins/ScreenInfoPlugin.h"
#include "platform/plugins/TrayPlugin.h"
#include "platform/plugins/WindowManagerPlugin.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace kelto {

// What the runner hands the application library: the three native plug-ins,
// the place of the root view inside the main window, the method channels on
// which the runner sends to the application, and the program's arguments.
class NativeHost {
public:
    using MethodCallHandler = std::function<void(const QString& method, const QVariant& arguments)>;

    virtual ~NativeHost() = default;

    virtual WindowManagerPlugin& windowManager() = 0;
    virtual TrayPlugin& tray() = 0;
    virtual ScreenInfoPlugin& screenInfo() = 0;
    // The main window takes the view, which fills it from then on.
    virtual void setRootView(QWidget* view) = 0;
    // Replaces the channel's handler; calls that nobody handles are dropped.
    virtual void setMethodCallHandler(const QString& channel, MethodCallHandler handler) = 0;
    // The command-line arguments after the program name.
    virtual QStringList arguments() const = 0;
};

// The library's entry point, looked up by the runner under this name.
inline constexpr auto kAppEntryPointName = "keltoAppMain";
using AppEntryPoint = int (*)(NativeHost* host);

}  // namespace kelto
