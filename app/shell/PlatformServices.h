#pragma once

#include "modes/AppThreadLineUp.h"
#include "platform/serialports/SerialPortLister.h"

namespace kelto {

class ThreadContext;

// The program's Linux services, one installer per kind of thread: the only
// place that names the platform's Linux classes. A thread's start-up runs its
// installer (the main thread's from the library's entry, a worker's as its
// ServiceInstaller), which says how each service is made; the service is
// made on its first use in the thread (ThreadContext::require), and one that
// nobody installed is an error that names it. Tests put their fakes in the
// same places: setService on their context, setServiceInstaller on a worker.

// Elevation, autostart, the installer's start, the Dynamic Lighting probe,
// program icons, the key listener's combinations and the screen's size.
void installMainThreadServices(ThreadContext& context);

// The ports (the system's and KELTO_SERIAL_PORTS unless listing says other),
// their permissions and the Dynamic Lighting probe.
void installDeviceWorkerServices(ThreadContext& context, SerialPortListing listing = {});
// Which programs run.
void installProgramWatchServices(ThreadContext& context);
// The screen's capture: X11's root window, or the desktop's ScreenCast portal
// on a Wayland session (chosen once per process, the choice logged once).
void installScreenCaptureServices(ThreadContext& context);
// The process's key listener.
void installKeyListenerServices(ThreadContext& context);
// The system audio's level.
void installSoundCaptureServices(ThreadContext& context);

// Each worker of appThreadLineUp with its installer above.
WorkerServices linuxWorkerServices();

}  // namespace kelto
