// devlink: runs the device worker headless against the serial ports.
//
//   devlink [--only-listed] [--color RRGGBB] [--exit-after MS] [--documents-folder DIR]
//           [--mode sync|movie|white[:KELVIN,PERCENT]|music:NAME|scene:NAME|game:ID] [--linked]
//
// Prints the product list the worker reports as one JSON line whenever it differs from the
// last one printed: the time since devlink started (uptimeMs), the scan's status text and, per
// product, its identity and the model's fields (pid, productName, portName, company, the rates,
// direction, reversal and the LED counts); a wireless manager also lists its bound sub-devices
// (wirelessDeviceList) and those its last scan found (findWirelessDeviceList), each with its
// identity, pid, productName, deviceIndex, areaIndex, mac and LED count. With --color the found
// products are sent that colour with every report. --only-listed leaves out the system's ports:
// only the paths of KELTO_SERIAL_PORTS (colon-separated) are tried. The worker's files
// (subdeviceConfig.json, the serial log and the rest) go to the program's own user folder, or to
// DIR/user with --documents-folder; never to the working directory. --mode runs the mode engine
// for the current product (the first found), or for all of them linked with --linked: sync and
// movie show the screen's colours through the capture worker (an X11 display is needed), white
// shows warm and cool white (default 4600 K at 100 %), music and scene run the stored or built-in
// record of that name (music follows the system audio), game shows the screen with the key
// effects of the game mode of that id.

#include "core/AppConfig.h"
#include "core/Json.h"
#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "core/threads/ThreadMessages.h"
#include "device/DeviceCommunicateThread.h"
#include "model/DeviceLightModel.h"
#include "model/FindStatusMessage.h"
#include "model/ModeKey.h"
#include "model/ProductEnums.h"
#include "model/ProductWirelessManagerModel.h"
#include "modes/AudioFftThread.h"
#include "modes/EffectModeControllers.h"
#include "modes/GameController.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/ScreenThemeColorThread.h"
#include "modes/SyncMovieGameModeController.h"
#include "modes/WhiteOutput.h"
#include "runtime/ThreadContext.h"
#include "shell/AppExitController.h"
#include "shell/PlatformServices.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

using namespace kelto;

int g_signalPipe[2] = {-1, -1};
QElapsedTimer g_sinceStart;  // from the start of main: what a line's "uptimeMs" counts

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

template <class Thread>
std::unique_ptr<Thread> withServices(BaseThread::ServiceInstaller installer) {
    auto thread = std::make_unique<Thread>();
    thread->setServiceInstaller(std::move(installer));
    return thread;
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

// Prints a report only when it says something new: the worker reports its
// scan once a second, and the same line every second is only noise.
class ReportPrinter {
public:
    void print(const FindStatusMessage& message) {
        Json report = Json::object();
        report["statusText"] = text(message.statusText);
        if (message.accessDenial) {
            report["accessDenial"] = Json{{"devicePath", text(message.accessDenial->devicePath)},
                                          {"group", text(message.accessDenial->group)}};
        }
        Json products = Json::array();
        for (const auto& product : message.productModelList) {
            products.push_back(productJson(*product));
        }
        report["products"] = std::move(products);
        if (m_hasPrinted && report == m_lastPrinted) {
            return;
        }
        Json line = Json::object();
        line["uptimeMs"] = g_sinceStart.elapsed();
        line["statusText"] = report["statusText"];
        if (report.contains("accessDenial")) {
            line["accessDenial"] = report["accessDenial"];
        }
        line["products"] = report["products"];
        const QByteArray bytes = json::dump(line) + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        m_lastPrinted = std::move(report);
        m_hasPrinted = true;
    }

private:
    Json m_lastPrinted;
    bool m_hasPrinted = false;
};

DeviceLightModel colourModel(const ProductModel& product, const ColorRgbModel& colour) {
    DeviceLightModel model;
    model.outPutColorAreaModel.emplace(product.getIdentityID());
    for (const LightArea area : kStripOrder) {
        model.outPutColorAreaModel->lightList(area) = ColorRgbList{colour};
    }
    return model;
}

// What --mode asks for.
struct ModeRequest {
    ModeKey key = ModeKey::null;  // SYNC, MOVIE, WHITE, MUSIC, SCENE or GAME
    double kelvin = 4600.0;
    double brightness = 1.0;
    QString recordName;  // music and scene
    int gameId = 0;
};

std::optional<ModeRequest> parseMode(const QString& text) {
    const QString name = text.section(u':', 0, 0);
    ModeRequest request;
    if (name == QStringLiteral("sync")) {
        request.key = ModeKey::sync;
    } else if (name == QStringLiteral("movie")) {
        request.key = ModeKey::movie;
    } else if (name == QStringLiteral("white")) {
        request.key = ModeKey::white;
        const QString values = text.section(u':', 1);
        if (!values.isEmpty()) {
            const QStringList parts = values.split(u',');
            bool kelvinOk = false;
            bool percentOk = false;
            request.kelvin = parts.value(0).toDouble(&kelvinOk);
            const double percent = parts.value(1).toDouble(&percentOk);
            if (parts.size() != 2 || !kelvinOk || !percentOk || request.kelvin <= 0 ||
                percent < 0 || percent > 100) {
                return std::nullopt;
            }
            request.brightness = percent / 100.0;
        }
    } else if (name == QStringLiteral("music") || name == QStringLiteral("scene")) {
        request.key = name == QStringLiteral("music") ? ModeKey::music : ModeKey::scene;
        request.recordName = text.section(u':', 1);
        return request.recordName.isEmpty() ? std::nullopt : std::optional(request);
    } else if (name == QStringLiteral("game")) {
        request.key = ModeKey::game;
        bool idOk = false;
        request.gameId = text.section(u':', 1).toInt(&idOk);
        return idOk ? std::optional(request) : std::nullopt;
    } else {
        return std::nullopt;
    }
    if (name != QStringLiteral("white") && text.contains(u':')) {
        return std::nullopt;
    }
    return request;
}

// Applies the requested mode to the products the registry holds now: the
// current product (the first one found when none is selected), or the
// linked group of all of them.
class ModeRunner {
public:
    ModeRunner(ModeRequest request, bool linked) : m_request(std::move(request)), m_linked(linked) {
        ModeControllerRegistry& registry = modeControllerRegistry(ThreadContext::current());
        m_white = std::make_unique<WhiteOutput>(ThreadContext::current(),
                                                &registry.colorModeController());
    }

    // The stored or built-in record that the request names; false (with a
    // message) when there is none.
    bool findRecord() {
        ModeControllerRegistry& registry = modeControllerRegistry(ThreadContext::current());
        if (m_request.key == ModeKey::music) {
            MusicController& music = registry.musicModeController().musicController();
            music.loadMusics();
            return take(music.musics, m_music, "music effect");
        }
        if (m_request.key == ModeKey::scene) {
            SceneController& scene = registry.sceneModeController().sceneController();
            scene.loadScenes();
            return take(scene.scenes, m_scene, "scene");
        }
        if (m_request.key == ModeKey::game) {
            GameController& game = registry.syncMovieGameModeController().gameController();
            game.loadGameModes();
            for (const GameModeModel& mode : game.gameModes) {
                if (mode.id == m_request.gameId) {
                    m_game = mode;
                    return true;
                }
            }
            std::fprintf(stderr, "devlink: no game mode with id %d\n", m_request.gameId);
            return false;
        }
        return true;
    }

    void onProductsChanged() {
        RunTimeProductVariable& products = runTimeProductVariable(ThreadContext::current());
        RunTimeSelectionState& state = runTimeSelectionState(ThreadContext::current());
        if (products.allProductModelList().empty()) {
            return;
        }
        ModeControllerRegistry& registry = modeControllerRegistry(ThreadContext::current());
        if (m_linked) {
            if (!state.isLinkage) {
                products.enterLinkage(products.sharedAllProductModelList());
                registry.onLinkageChanged();
            }
        } else if (!products.getCurrentOneProductModel()) {
            state.currentProductIdentityID =
                products.allProductModelList().front()->getIdentityID();
        }
        if (m_request.key == ModeKey::white) {
            ColorModeController& color = registry.colorModeController();
            color.stopLinkedAndBoundEffects();
            color.setProductModeKey(m_request.key);
            registry.syncMovieGameModeController().updateModeThreads();
            m_white->updateWhiteOutput(ColorRgbModel(255, 255, 255), m_request.kelvin,
                                       m_request.brightness, false);
            return;
        }
        SyncMovieGameModeController& sync = registry.syncMovieGameModeController();
        if (m_request.key == ModeKey::music || m_request.key == ModeKey::scene) {
            // A report with the same products would restart the effect for nothing.
            if (!takeProducts(products)) {
                return;
            }
            if (m_music) {
                registry.musicModeController().applyMusic(*m_music);
            } else if (m_scene) {
                registry.sceneModeController().applyScene(*m_scene);
            }
            sync.updateModeThreads();
            return;
        }
        // The same products: the mode runs already, and setting it again
        // would only send the workers their start or pause once more.
        if (!takeProducts(products)) {
            return;
        }
        if (m_game) {
            sync.gameController().applyGameMode(*m_game);
        }
        sync.setModeKey(m_request.key);
        sync.updateModeThreads();
    }

private:
    template <class Record>
    bool take(const std::vector<Record>& records, std::optional<Record>& found, const char* what) {
        for (const Record& record : records) {
            if (record.name == m_request.recordName) {
                found = record;
                return true;
            }
        }
        std::fprintf(stderr, "devlink: no %s named \"%s\"\n", what,
                     qPrintable(m_request.recordName));
        return false;
    }
    bool takeProducts(const RunTimeProductVariable& products) {
        QStringList identities;
        for (const auto& product : products.allProductModelList()) {
            identities.push_back(product->getIdentityID());
        }
        if (identities == m_appliedTo) {
            return false;
        }
        m_appliedTo = identities;
        return true;
    }

    std::optional<MusicModel> m_music;
    std::optional<SceneModel> m_scene;
    std::optional<GameModeModel> m_game;
    QStringList m_appliedTo;

    ModeRequest m_request;
    bool m_linked;
    std::unique_ptr<WhiteOutput> m_white;
};

}  // namespace

int main(int argc, char* argv[]) {
    g_sinceStart.start();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelto"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the device worker without a window and prints each new product list."));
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
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        QStringLiteral("Run a mode: sync, movie, white[:KELVIN,PERCENT] (default 4600,100), "
                       "music:NAME, scene:NAME or game:ID."),
        QStringLiteral("MODE"));
    const QCommandLineOption linkedOption(QStringLiteral("linked"),
                                          QStringLiteral("Run the mode for all products, linked."));
    parser.addOptions(
        {onlyListed, colorOption, exitAfter, documentsFolder, modeOption, linkedOption});
    parser.process(app);

    std::optional<ModeRequest> mode;
    if (parser.isSet(modeOption)) {
        mode = parseMode(parser.value(modeOption));
        if (!mode) {
            std::fprintf(stderr,
                         "devlink: --mode wants sync, movie, white[:KELVIN,PERCENT], music:NAME, "
                         "scene:NAME or game:ID\n");
            return 2;
        }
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

    installMainThreadServices(ThreadContext::current());
    ThreadManager& manager = ThreadContext::current().service<ThreadManager>();
    auto worker = std::make_unique<DeviceCommunicateThread>();
    const bool systemPorts = !parser.isSet(onlyListed);
    worker->setServiceInstaller([systemPorts](ThreadContext& workerContext) {
        installDeviceWorkerServices(workerContext, SerialPortListing{systemPorts, std::nullopt});
    });
    manager.registerThread(std::move(worker));
    ThreadHandle& handle = *manager.findHandle(DeviceCommunicateThread::kThreadName);
    std::unique_ptr<ModeRunner> modeRunner;
    if (mode) {
        // The capture worker first: the mode controllers listen to it when they are made.
        const WorkerServices services = linuxWorkerServices();
        manager.registerThread(withServices<ScreenThemeColorThread>(services.screen));
        manager.registerThread(withServices<AudioFftThread>(services.audio));
        manager.registerThread(withServices<KeyBoardMouseTaskThread>(services.keys));
        modeRunner = std::make_unique<ModeRunner>(*mode, parser.isSet(linkedOption));
        if (!modeRunner->findRecord()) {
            manager.endAllThreads();
            return 2;
        }
    }
    ReportPrinter printer;
    manager.addThreadListener(
        DeviceCommunicateThread::kThreadName,
        makeThreadListener<FindStatusMessage>(
            QStringLiteral("devlink"), nullptr,
            [&handle, &colour, &modeRunner, &printer](const FindStatusMessage& m) {
                printer.print(m);
                // The lights-off at the end goes to the products listed last.
                runTimeProductVariable(ThreadContext::current())
                    .updateAllProductModelList(m.productModelList);
                if (modeRunner) {
                    modeRunner->onProductsChanged();
                }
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

    // As the program ends: the products go dark first (when the user's
    // preference says so), then the workers are killed once those frames
    // are out.
    bool isStopping = false;
    const auto stop = [&] {
        if (std::exchange(isStopping, true)) {
            return;
        }
        colour.reset();
        LightsOffExitHook(ThreadContext::current()).run();
        QTimer::singleShot(kExitKillDelayMs, &app, [&manager, &app] {
            manager.killAllThreads();
            // The worker closes its ports at once and ends shortly after.
            QTimer::singleShot(kKillEndDelayMs + 50, &app, [] { QCoreApplication::quit(); });
        });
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
