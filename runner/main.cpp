#include "RunnerMessageBox.h"
#include "RunnerPlugins.h"
#include "RunnerWindow.h"
#include "ShutdownMonitor.h"
#include "SingleInstance.h"

#include "platform/colorscheme/LinuxColorSchemeService.h"
#include "platform/sessionend/LinuxSessionEndMonitor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLibrary>
#include <QPalette>
#include <QStyle>
#include <QTimer>

#include <cstdio>
#include <future>

namespace kelto::runner {

namespace {

constexpr auto kAlreadyRunningText = "You have already opened the software.";
constexpr auto kCaption = "Kelto";
// The window's destruction ends the loop this long later.
constexpr int kQuitAfterCloseMs = 200;

// The message box and the tray menu follow the desktop's light or dark
// preference; the application paints its own window.
void applyColorScheme(ColorScheme scheme) {
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme == ColorScheme::dark) {
        palette.setColor(QPalette::Window, QColor(0x20, 0x23, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Base, QColor(0x17, 0x19, 0x1f));
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Button, QColor(0x2c, 0x30, 0x3a));
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    QApplication::setPalette(palette);
}

// Prints the time from the runner's start to the window's first painted
// frame once, when KELTO_REPORT_FIRST_FRAME is set (the start-up benchmark).
class FirstFrameReporter final : public QObject {
public:
    explicit FirstFrameReporter(const QElapsedTimer& sinceStart) : m_sinceStart(sinceStart) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            std::fprintf(stdout, "first frame after %lld ms\n",
                         static_cast<long long>(m_sinceStart.elapsed()));
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_reported = false;
};

// libapp.so from the runner's own folder, loaded on a thread of its own from
// the runner's first line: its loading and relocation (some 15 ms) overlap
// the toolkit's connection to the display instead of delaying the window.
// Nothing in the library runs before its entry point but its static
// initialisers, which need neither the application object nor its thread.
class ApplicationLoader {
public:
    ApplicationLoader()
        : m_library(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                    QStringLiteral("/libapp.so")),
          m_loaded(std::async(std::launch::async, [this]() { return m_library.load(); })) {}
    ApplicationLoader(const ApplicationLoader&) = delete;
    ApplicationLoader& operator=(const ApplicationLoader&) = delete;

    // Waits for the load; null (and the reason on standard error) when it failed.
    AppEntryPoint entry() {
        if (!m_loaded.get()) {
            std::fprintf(stderr, "Kelto: %s\n", qPrintable(m_library.errorString()));
            return nullptr;
        }
        auto found = reinterpret_cast<AppEntryPoint>(m_library.resolve(kAppEntryPointName));
        if (found == nullptr) {
            std::fprintf(stderr, "Kelto: %s\n", qPrintable(m_library.errorString()));
        }
        return found;
    }

private:
    QLibrary m_library;
    // Declared last: a return before entry() waits here for the load to end.
    std::future<bool> m_loaded;
};

// On Wayland the window draws on shared memory and paints its own title bar.
// Qt's Wayland plug-in asks its EGL buffer integration whether it could draw
// decorations, which loads the GL driver (Mesa's, unloaded again at exit
// with an allocation it never frees) for a window that never uses it; with
// Qt's decorations off it loads none. Read before the first window shows; a
// value of the user's is kept.
void drawWithoutToolkitDecorations() {
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
}

int runnerMain(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Before the loader's thread starts: the environment is not for sharing.
    drawWithoutToolkitDecorations();
    ApplicationLoader appLibrary;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(kCaption));
    // On Wayland the window's application id: the desktop finds the
    // installed entry, its name and icon, by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelto.Kelto"));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    switch (instance.acquire()) {
        case SingleInstance::Acquired::yes:
            break;
        case SingleInstance::Acquired::heldByAnother: {
            std::fprintf(stderr, "Kelto: %s\n", kAlreadyRunningText);
            RunnerMessageBox box(QLatin1String(kCaption), QLatin1String(kAlreadyRunningText),
                                 false);
            box.exec();
            instance.requestShowWindow();
            return 1;
        }
        case SingleInstance::Acquired::failed: {
            const QString text = QStringLiteral("Kelto cannot start: ") + instance.errorText();
            std::fprintf(stderr, "%s\n", qPrintable(text));
            RunnerMessageBox box(QLatin1String(kCaption), text, true);
            box.exec();
            return 1;
        }
    }

    // The desktop's preference comes when its portal answers: the window
    // does not wait for it (a portal not yet running is started first).
    LinuxColorSchemeService colorScheme;
    colorScheme.watch(&applyColorScheme);

    RunnerWindow window;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    RunnerHost host(window, arguments);
    instance.listen([&host]() {
        host.windowManager().show();
        host.windowManager().focus();
    });

    const AppEntryPoint entry = appLibrary.entry();
    if (entry == nullptr) {
        return 1;
    }

    ShutdownMonitor shutdownMonitor(host, std::make_unique<LinuxSessionEndMonitor>());
    // Closed from outside, the last window ends the program as the session's
    // end does: through the application's exit, lights-off included.
    QObject::connect(&window, &RunnerWindow::closed, &app, [&shutdownMonitor](bool byApplication) {
        if (!byApplication) {
            shutdownMonitor.endSession();
            return;
        }
        QTimer::singleShot(kQuitAfterCloseMs, QCoreApplication::instance(),
                           []() { QCoreApplication::exit(0); });
    });
    shutdownMonitor.start();

    FirstFrameReporter firstFrame(sinceStart);
    if (qEnvironmentVariableIsSet("KELTO_REPORT_FIRST_FRAME")) {
        window.installEventFilter(&firstFrame);
    }

    if (entry(&host) != 0) {
        return 1;
    }
    const int code = QApplication::exec();
    window.removeEventFilter(&firstFrame);
    window.setRootView(nullptr);
    return code;
}

}  // namespace

}  // namespace kelto::runner

int main(int argc, char** argv) {
    return kelto::runner::runnerMain(argc, argv);
}
