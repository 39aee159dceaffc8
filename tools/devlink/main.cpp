// devlink: runs the device worker headless against the serial ports.
//
//   devlink [--only-listed] [--color RRGGBB] [--exit-after MS] [--documents-folder DIR]
//
// Prints every product list the worker reports as one JSON line: the time
// since devlink started (uptimeMs), the scan's status text and, per product, its identity and the
// model's fields (pid, productName, portName, company, the rates, direction, reversal and the LED
// counts); a wireless manager also lists its bound sub-devices (wirelessDeviceList) and those its
// last scan found (findWirelessDeviceList), each with its identity, pid, productName,
// deviceIndex, areaIndex, mac and LED count. With --color the found products are sent that colour
// with every report. --only-listed leaves out the system's ports: only the paths of
// KELTO_SERIAL_PORTS (colon-separated) are tried. The worker's files (subdeviceConfig.json, the
// serial log and the rest) go to the program's own user folder, or to DIR/user with
// --documents-folder; never to the working directory.

#include "core/AppConfig.h"
#include "core/Json.h"
#include "core/ProductCatalogue.h"
#include "core/threads/ThreadManager.h"
#include "core/threads/ThreadMessages.h"
#include "device/DeviceCommunicateThread.h"
#include "model/DeviceLightModel.h"
#include "model/FindStatusMessage.h"
#include "model/ProductEnums.h"
#include "model/ProductWirelessManagerModel.h"
#include "runtime/ThreadContext.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

using namespace kelto;

int g_signalPipe[2] = {-1, -1};
QElapsedTimer g_sinceStart;  // from the start of main: what a line's "uptimeMs" counts

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

std::string text(const QString& value) {
    return value.toStdString();
}

Json subDevicesJson(const SubDeviceModelList& list) {
    Json devices = Json::array();
    for (const auto& device : list) {
        Json item = Json::object();
        item["identity"] = text(device->getIdentityIDMac());
        item["pid"] = device->pid;
        item["productName"] = text(device->productName);
        item["deviceIndex"] = device->deviceIndex;
        item["areaIndex"] = device->areaIndex;
        item["mac"] = device->mac;
        item["allLightNum"] = getAllLightNum(*device);
        devices.push_back(std::move(item));
    }
    return devices;
}

Json productJson(const ProductModel& product) {
    Json item = Json::object();
    item["identity"] = text(product.getIdentityID());
    item["pid"] = product.pid;
    item["productName"] = text(product.productName);
    item["portName"] = text(product.portName);
    item["company"] = std::string(valueName(product.company));
    item["redRate"] = product.redRate;
    item["greenRate"] = product.greenRate;
    item["blueRate"] = product.blueRate;
    if (const auto* led = dynamic_cast<const LedProductModel*>(&product)) {
        item["linkageDirectionEnum"] = std::string(valueName(led->linkageDirectionEnum));
        item["isReversal"] = led->isReversal;
    }
    item["topLightNum"] = product.topLightNum;
    item["leftLightNum"] = product.leftLightNum;
    item["rightLightNum"] = product.rightLightNum;
    item["leftBottomLightNum"] = product.leftBottomLightNum;
    item["rightBottomLightNum"] = product.rightBottomLightNum;
    item["exeCenterBottomLightNum"] = product.exeCenterBottomLightNum;
    item["allLightNum"] = product.allLightNum;
    if (const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(&product)) {
        item["wirelessDeviceList"] = subDevicesJson(manager->wirelessDeviceList);
        item["findWirelessDeviceList"] = subDevicesJson(manager->findWirelessDeviceList);
    }
    return item;
}

void printReport(const FindStatusMessage& message) {
    Json line = Json::object();
    line["uptimeMs"] = g_sinceStart.elapsed();
    line["statusText"] = text(message.statusText);
    Json products = Json::array();
    for (const auto& product : message.productModelList) {
        products.push_back(productJson(*product));
    }
    line["products"] = std::move(products);
    const QByteArray bytes = json::dump(line) + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

DeviceLightModel colourModel(const ProductModel& product, const ColorRgbModel& colour) {
    DeviceLightModel model;
    model.outPutColorAreaModel.emplace(product.getIdentityID());
    for (const LightArea area : kStripOrder) {
        model.outPutColorAreaModel->lightList(area) = ColorRgbList{colour};
    }
    return model;
}

}  // namespace

int main(int argc, char* argv[]) {
    g_sinceStart.start();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelto"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the device worker without a window and prints each product list."));
    parser.addHelpOption();
    const QCommandLineOption onlyListed(
        QStringLiteral("only-listed"),
        QStringLiteral("Try only the paths of KELTO_SERIAL_PORTS, not the system's ports."));
    const QCommandLineOption colorOption(
        QStringLiteral("color"), QStringLiteral("Keep the found products lit with this colour."),
        QStringLiteral("RRGGBB"));
    const QCommandLineOption exitAfter(QStringLiteral("exit-after"),
                                       QStringLiteral("Stop after this many milliseconds."),
                                       QStringLiteral("MS"));
    const QCommandLineOption documentsFolder(
        QStringLiteral("documents-folder"),
        QStringLiteral("Keep the user files in DIR/user, not in the program's own folder."),
        QStringLiteral("DIR"));
    parser.addOptions({onlyListed, colorOption, exitAfter, documentsFolder});
    parser.process(app);

    // The worker takes this thread's paths when it starts.
    AppConfig& config = appConfig();
    if (parser.isSet(documentsFolder)) {
        AppPaths paths = config.paths();
        paths.documentsDirectory = QDir(parser.value(documentsFolder)).absolutePath();
        config.setPaths(paths);
    } else if (AppConfig::platformDocumentsDirectory().isEmpty()) {
        std::fprintf(stderr, "devlink: no user folder here; give one with --documents-folder\n");
        return 2;
    } else {
        config.initDocumentsDirectory();
    }

    std::optional<ColorRgbModel> colour;
    if (parser.isSet(colorOption)) {
        const QColor parsed(u'#' + parser.value(colorOption));
        if (!parsed.isValid()) {
            std::fprintf(stderr, "devlink: --color wants RRGGBB\n");
            return 2;
        }
        colour = ColorRgbModel(parsed.red(), parsed.green(), parsed.blue());
    }

    ThreadManager& manager = ThreadContext::current().service<ThreadManager>();
    auto worker = std::make_unique<DeviceCommunicateThread>();
    worker->setPortListing(SerialPortListing{!parser.isSet(onlyListed), std::nullopt});
    manager.registerThread(std::move(worker));
    ThreadHandle& handle = *manager.findHandle(DeviceCommunicateThread::kThreadName);
    manager.addThreadListener(
        DeviceCommunicateThread::kThreadName,
        makeThreadListener<FindStatusMessage>(
            QStringLiteral("devlink"), nullptr, [&handle, colour](const FindStatusMessage& m) {
                printReport(m);
                if (colour) {
                    for (const auto& product : m.productModelList) {
                        handle.sendToWorker(
                            MainSendMessage{kMainSendHandlerName, colourModel(*product, *colour)});
                    }
                }
            }));

    // Resume the worker as soon as its port is there (no start-up delay here).
    QTimer resume;
    QObject::connect(&resume, &QTimer::timeout, [&] {
        if (handle.hasWorkerPort()) {
            handle.sendToWorker(ThreadControlMessage{kPauseHandlerName, false});
            resume.stop();
        }
    });
    resume.start(10);

    const auto stop = [&] {
        manager.killAllThreads();
        // The worker closes its ports at once and ends shortly after.
        QTimer::singleShot(kKillEndDelayMs + 50, &app, [] { QCoreApplication::quit(); });
    };
    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, stop);
    if (parser.isSet(exitAfter)) {
        QTimer::singleShot(parser.value(exitAfter).toInt(), &app, stop);
    }
    const int code = QCoreApplication::exec();
    manager.endAllThreads();
    return code;
}
