// pagewindow: one page of Kelto in a window of its own, with the device worker.
//
//   pagewindow --page NAME [--select TYPE] [--only-listed]
//
// Opens a window of the size Kelto's window has on this screen and, once a
// product of type TYPE is listed (it becomes the current product), shows the
// page in the place of the home page's mode area. Pages: SubDeviceAreaPage
// (TYPE 10 by default). The device worker drives the found products as in
// Kelto; --only-listed tries only the paths of KELTO_SERIAL_PORTS. With
// KELTO_WIDGET_MAP set the named widgets are written to that file, as Kelto
// does. The user files are Kelto's own.

#include "core/AppConfig.h"
#include "core/RunTimeProductVariable.h"
#include "core/i18n/AppLocalizations.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "model/ProductIdentity.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "shell/PlatformServices.h"
#include "ui/AppText.h"
#include "ui/WidgetMap.h"
#include "ui/base/BasePage.h"
#include "ui/base/LayoutScale.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace kelto;

struct PageEntry {
    int defaultType;
    std::function<BasePage*(QWidget*)> make;
};

const std::map<QString, PageEntry>& pages() {
    static const std::map<QString, PageEntry> table = {
        {QStringLiteral("SubDeviceAreaPage"),
         {10, [](QWidget* parent) { return BasePage::create<SubDeviceAreaPage>(parent); }}},
    };
    return table;
}

// The window: the main page's dark background, the page where the home page
// shows its tabs (the right five sixths).
class PageWindow final : public QWidget {
public:
    explicit PageWindow(QSize size) {
        setObjectName(QStringLiteral("pageWindow"));
        setFixedSize(size);
        setWindowTitle(QStringLiteral("Kelto page"));
    }

    void showPage(const PageEntry& entry) {
        if (m_page) {
            return;
        }
        m_page = entry.make(this);
        m_page->setGeometry(width() / 6, 0, width() - width() / 6, height());
        m_page->show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }

private:
    QPointer<BasePage> m_page;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelto"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows one page in a window of its own, with the device worker."));
    parser.addHelpOption();
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("The page."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption selectOption(
        QStringLiteral("select"),
        QStringLiteral("Make the first listed product of this type current."),
        QStringLiteral("TYPE"));
    const QCommandLineOption onlyListed(
        QStringLiteral("only-listed"),
        QStringLiteral("Try only the paths of KELTO_SERIAL_PORTS, not the system's ports."));
    parser.addOptions({pageOption, selectOption, onlyListed});
    parser.process(app);

    const auto page = pages().find(parser.value(pageOption));
    if (page == pages().end()) {
        std::fprintf(stderr, "pagewindow: --page wants one of:");
        for (const auto& [name, entry] : pages()) {
            std::fprintf(stderr, " %s", qPrintable(name));
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    bool typeOk = true;
    const int selectType = parser.isSet(selectOption) ? parser.value(selectOption).toInt(&typeOk)
                                                      : page->second.defaultType;
    if (!typeOk) {
        std::fprintf(stderr, "pagewindow: --select wants a type id\n");
        return 2;
    }

    AppConfig& config = appConfig();
    if (AppConfig::platformDocumentsDirectory().isEmpty()) {
        std::fprintf(stderr, "pagewindow: no user folder here\n");
        return 2;
    }
    config.initDocumentsDirectory();
    QDir().mkpath(config.userFolderPath());

    ThreadContext& context = ThreadContext::current();
    installMainThreadServices(context);
    installAppFonts();
    AppLocalizationsDelegate::install(context, AppLocale{QStringLiteral("en"), {}, {}});
    layoutScaling(ThreadContext::current()).setScreenMetrics({0, 0, app.devicePixelRatio()});
    const QSizeF windowSize = layoutScaling(ThreadContext::current()).computeWindowSize();

    // The device worker starts as in Kelto, half a second after it is registered.
    ThreadManager& threads = context.service<ThreadManager>();
    const bool systemPorts = !parser.isSet(onlyListed);
    const ThreadFactory deviceWorker = [systemPorts] {
        auto worker = std::make_unique<DeviceCommunicateThread>();
        worker->setServiceInstaller([systemPorts](ThreadContext& workerContext) {
            installDeviceWorkerServices(workerContext,
                                        SerialPortListing{systemPorts, std::nullopt});
        });
        return worker;
    };
    threads.startUpThreads(ThreadLineUp{{deviceWorker}, {DeviceCommunicateThread::kThreadName}});
    deviceThreadSender(context);
    SerialPortListController& products = serialPortListController(context);

    PageWindow window(windowSize.toSize());
    window.show();
    startWidgetMap(context, &window);

    // The product panel's part: the wanted product becomes current, and the
    // page opens for it.
    QObject selection;
    products.addProductListListener(
        QStringLiteral("pagewindow"), &selection, [&](const QString&, AreaChangeResult) {
            RunTimeSelectionState& state = runTimeSelectionState(context);
            if (state.currentProductIdentityID != kNoProductIdentityId) {
                return;
            }
            // The controller tells its listeners before the registry takes
            // the new list: the page opens once it has.
            for (const auto& product : products.productModelList()) {
                if (product->pid == selectType) {
                    state.currentProductIdentityID = product->getIdentityID();
                    QTimer::singleShot(0, &window, [&] { window.showPage(page->second); });
                    return;
                }
            }
        });

    const int code = QApplication::exec();
    threads.endAllThreads();
    return code;
}
