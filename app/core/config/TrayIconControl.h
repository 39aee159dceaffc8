#pragma once

class QObject;

namespace kelto {

// The tray icon as the preferences see it; the shell's tray controller
// implements it and installs it in the main thread's context.
class TrayIconControl {
public:
    virtual ~TrayIconControl() = default;
    // Shows (true) or removes (false) the icon; context: the page that asks.
    virtual void setupTray(bool show, QObject* context) = 0;
};

}  // namespace kelto
