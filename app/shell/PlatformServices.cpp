/*
 * Binds the platform service interfaces to their Linux classes on whichever ThreadContext is
 * handed in. Most installers only register a factory, so a service costs nothing until its thread
 * asks for it, but the installer has to run before that. The main thread reuses three of the
 * worker installers, and linuxWorkerServices hands the whole set to the workers as functions.
 * Screen capture is the one factory that decides something: it takes the process-wide choice
 * between portal and X11, and gives the portal two callbacks that keep the desktop's consent in a
 * user file.
 */
#include "shell/PlatformServices.h"

#include "core/AppConfig.h"
#include "core/AtomicFile.h"
#include "core/ErrorLogHandler.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ScreenThemeColorNative.h"
#include "platform/audiolevel/LinuxSoundCapture.h"
#include "platform/autostart/LinuxAutostartService.h"
#include "platform/dynamiclighting/LinuxDynamicLightingProbe.h"
#include "platform/elevation/LinuxElevationService.h"
#include "platform/installer/LinuxInstallerStarter.h"
#include "platform/keylistener/KeyListener.h"
#include "platform/processwatch/LinuxProcessLookup.h"
#include "platform/screencapture/LinuxScreenCapture.h"
#include "platform/screencapture/PortalScreenCapture.h"
#include "platform/screencapture/ScreenCaptureChoice.h"
#include "platform/serialports/LinuxSerialPortLister.h"
#include "platform/serialports/SerialDeviceAccess.h"
#include "runtime/ThreadContext.h"
#include "shell/AppAutostartControl.h"

#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <memory>
#include <utility>

namespace kelto {

namespace {

// Bounds what is read back from the token file; anything past this many bytes is ignored.
constexpr qint64 kMaxRestoreTokenBytes = 4096;

// The desktop's consent to share the screen, for the next start of the
// program: a secret of the user's.
PortalScreenCaptureOptions portalOptions(const QString& tokenPath) {
    PortalScreenCaptureOptions options;
    // Both callbacks hold their own copy of the path, because they are called after this function
    // has returned. A file that cannot be opened, as before the first consent, reads as an empty
    // token and is not reported.
    options.loadRestoreToken = [tokenPath]() {
        QFile file(tokenPath);
        if (!file.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return QString::fromUtf8(file.read(kMaxRestoreTokenBytes)).trimmed();
    };
    options.saveRestoreToken = [tokenPath](const QString& token) {
        // An empty token means there is no consent to keep, so the stored one is removed. A file
        // that is already absent counts as success; only a failed removal is reported.
        if (token.isEmpty()) {
            if (QFile::exists(tokenPath) && !QFile::remove(tokenPath)) {
                reportError(QStringLiteral("screen capture: the desktop's used consent %1 "
                                           "cannot be removed")
                                .arg(tokenPath));
            }
            return;
        }
        // The permissions are set on the QSaveFile itself, not on the finished path afterwards, so
        // the token is limited to its owner as part of the write. A failed save is only logged:
        // the current capture does not depend on it.
        const Expected<void> saved =
            writeFileAtomically(tokenPath, token.toUtf8(), [](QSaveFile& file) {
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            });
        if (!saved) {
            reportError(QStringLiteral("screen capture: the desktop's consent is not kept (%1)")
                            .arg(saved.error().message));
        }
    };
    return options;
}

// Factory for ScreenCapture, run in the thread that needs it. The choice is shared by the process,
// while each call makes a new capture object for its own context.
std::unique_ptr<ScreenCapture> processScreenCapture(ThreadContext& context) {
    const ScreenCaptureChoice& choice = processScreenCaptureChoice();
    // Several threads may come here at once. exchange returns the old value, so just the first
    // caller sees false and logs; a separate test and set could log twice.
    static std::atomic<bool> isChoiceLogged = false;
    if (!isChoiceLogged.exchange(true)) {
        logInfo(QStringLiteral("screen capture: %1, for %2")
                    .arg(choice.kind == ScreenCaptureKind::portal
                             ? QStringLiteral("through the desktop's ScreenCast portal")
                             : QStringLiteral("from the X11 root window"),
                         choice.reason));
    }
    if (choice.kind == ScreenCaptureKind::portal) {
        return std::make_unique<PortalScreenCapture>(
            context.scheduler(), portalOptions(context.service<AppConfig>().paths().userFile(
                                     ScreenThemeColorNative::kRestoreTokenFileName)));
    }
    return std::make_unique<LinuxScreenCapture>();
}

}  // namespace

void installMainThreadServices(ThreadContext& context) {
    context.provide<ElevationService>(
        [](ThreadContext&) { return std::make_unique<LinuxElevationService>(); });
    // Set, not provided: the preferences only switch it where it is there.
    context.setService<AutostartControl>(
        std::make_unique<AppAutostartControl>(std::make_unique<LinuxAutostartService>()));
    context.provide<InstallerStarter>(
        [](ThreadContext&) { return std::make_unique<LinuxInstallerStarter>(); });
    context.provide<DynamicLightingProbe>(
        [](ThreadContext&) { return std::make_unique<LinuxDynamicLightingProbe>(); });
    // The main thread gets the same program, key and capture services as the workers, through the
    // same installers, so a change in one of those reaches both.
    installProgramWatchServices(context);
    installKeyListenerServices(context);
    installScreenCaptureServices(context);
}

void installDeviceWorkerServices(ThreadContext& context, SerialPortListing listing) {
    // The listing is moved into the factory, which outlives this call, and is then passed on from
    // there to each lister made.
    context.provide<SerialPortLister>([listing = std::move(listing)](ThreadContext&) {
        return std::make_unique<LinuxSerialPortLister>(listing);
    });
    context.provide<SerialDeviceAccess>(
        [](ThreadContext&) { return std::make_unique<LinuxSerialDeviceAccess>(); });
    // The colour path asks whether Windows drives a product's lights.
    context.provide<DynamicLightingProbe>(
        [](ThreadContext&) { return std::make_unique<LinuxDynamicLightingProbe>(); });
}

void installProgramWatchServices(ThreadContext& context) {
    context.provide<ProcessLookup>(
        [](ThreadContext&) { return std::make_unique<LinuxProcessLookup>(); });
}

void installScreenCaptureServices(ThreadContext& context) {
    context.provide<ScreenCapture>(&processScreenCapture);
}

void installKeyListenerServices(ThreadContext& context) {
    // The wrapper is made per context, but each one is built on what processKeyListener returns.
    context.provide<KeyMouseListenerNative>([](ThreadContext&) {
        return std::make_unique<KeyMouseListenerNative>(processKeyListener());
    });
}

void installSoundCaptureServices(ThreadContext& context) {
    context.provide<SoundCapture>(
        [](ThreadContext&) { return std::make_unique<LinuxSoundCapture>(); });
}

WorkerServices linuxWorkerServices() {
    WorkerServices services;
    // The device installer needs a lambda: it has a second parameter, and a default argument is
    // not part of a function's type, so its address would not fit where a call with the context
    // alone is expected. The others take just the context and are assigned directly.
    services.device = [](ThreadContext& context) { installDeviceWorkerServices(context); };
    services.programWatch = &installProgramWatchServices;
    services.screen = &installScreenCaptureServices;
    services.keys = &installKeyListenerServices;
    services.audio = &installSoundCaptureServices;
    return services;
}

}  // namespace kelto
