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
#include <QLibrary>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QTimer>

#include <cstdio>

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

AppEntryPoint loadApplication(QLibrary& library) {
    library.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/libapp.so"));
    if (!library.load()) {
        std::fprintf(stderr, "Kelto: %s\n", qPrintable(library.errorString()));
        return nullptr;
    }
    auto entry = reinterpret_cast<AppEntryPoint>(library.resolve(kAppEntryPointName));
    if (entry == nullptr) {
        std::fprintf(stderr, "Kelto: %s\n", qPrintable(library.errorString()));
    }
    return entry;
}

int runnerMain(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(kCaption));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    switch (instance.acquire()) {
        case SingleInstance::Acquired::yes:
            break;
        case SingleInstance::Acquired::heldByAnother: {
            std::fprintf(stderr, "Kelto: %s\n", kAlreadyRunningText);
            QMessageBox box(QMessageBox::NoIcon, QLatin1String(kCaption),
                            QLatin1String(kAlreadyRunningText), QMessageBox::Ok);
            box.exec();
            instance.requestShowWindow();
            return 1;
        }
        case SingleInstance::Acquired::failed: {
            const QString text = QStringLiteral("Kelto cannot start: ") + instance.errorText();
            std::fprintf(stderr, "%s\n", qPrintable(text));
            QMessageBox box(QMessageBox::Warning, QLatin1String(kCaption), text, QMessageBox::Ok);
            box.exec();
            return 1;
        }
    }

    LinuxColorSchemeService colorScheme;
    applyColorScheme(colorScheme.colorScheme());
    colorScheme.watch(&applyColorScheme);

    RunnerWindow window;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    RunnerHost host(window, arguments);
    instance.listen([&host]() {
        host.windowManager().show();
        host.windowManager().focus();
    });

    QLibrary library;
    const AppEntryPoint entry = loadApplication(library);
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
