// Each list page opened on the largest user file that the 16 MB read cap
// lets in, of the shapes that cost it most: a few records with huge colour
// lists or names, or the whole cap of small records. One iteration is what
// the user waits for: the store reads the file, the page's state and widgets
// are built as the app builds them, and the window is painted once. Delays
// on the scheduler (first-show animations) are virtual and cost nothing
// here. The counter within100ms is 1 when every iteration took at most
// 100 ms of the thread's CPU time (the machine may be shared: wall time
// waits for other programs too); slowestMs is that time, slowestWallMs the
// wall time.
#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/BaseConfigFileProxy.h"
#include "core/config/ConfigStartup.h"
#include "core/i18n/AppLocalizations.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/RunTimeSelectionState.h"
#include "model/SubDeviceModel.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/colour/ColorPageNavigation.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "pages/modes/EffectTabNavigation.h"
#include "pages/modes/GamePageNavigation.h"
#include "platform/processwatch/FakeProcessLookup.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"
#include "shell/settings/GamePreferencesPage.h"
#include "support/RunBenchmarks.h"
#include "ui/base/LayoutScale.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <memory>

namespace kelto {
namespace {

constexpr qint64 kCap = kMaxUserFileBytes;

// {"r":..,"g":..,"b":..} entries, comma-separated, n of them.
QByteArray colourEntries(std::size_t n) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(n * 26));
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            out += ',';
        }
        out += "{\"r\":" + QByteArray::number(static_cast<int>(i % 256)) +
               ",\"g\":" + QByteArray::number(static_cast<int>((i / 256) % 256)) + ",\"b\":200}";
    }
    return out;
}

// How many colours fill bytes: 26 bytes a colour is an upper bound.
std::size_t coloursIn(qint64 bytes) {
    return static_cast<std::size_t>(bytes / 26);
}

// {"key":[records]} with records made by record(i) while the file stays
// within the cap.
QByteArray listFile(const char* key, const std::function<QByteArray(int)>& record,
                    int most = 1 << 30) {
    QByteArray out = QByteArray("{\"") + key + "\":[";
    for (int i = 0; i < most; ++i) {
        const QByteArray next = record(i);
        if (out.size() + next.size() + 3 > kCap) {
            break;
        }
        if (i > 0) {
            out += ',';
        }
        out += next;
    }
    out += "]}";
    return out;
}

QByteArray longText(qint64 bytes) {
    return QByteArray(static_cast<qsizetype>(bytes), 'n');
}

QByteArray effect(int id, const QByteArray& name, const QByteArray& colours, bool scene) {
    return "{\"id\":" + QByteArray::number(1000 + id) + ",\"name\":\"" + name + "\",\"colors\":[" +
           colours +
           "],\"colorTransform\":\"AllOneStaticColorTemplate\",\"effectTransform\":"
           "\"EmptyMusicTemplate\",\"speed\":50" +
           (scene ? QByteArray(",\"classify\":\"scene_customize\"}") : QByteArray("}"));
}

// The three shapes of an effect file: two effects of half the cap of
// colours each, one effect whose name fills the cap, and the cap of small
// effects.
enum class Shape { longLists, longName, manyRecords };

QByteArray effectFile(const char* key, Shape shape, bool scene) {
    switch (shape) {
        case Shape::longLists:
            return listFile(
                key,
                [&](int i) {
                    return effect(i, "mine", colourEntries(coloursIn(kCap / 2 - 400)), scene);
                },
                2);
        case Shape::longName:
            return listFile(
                key,
                [&](int i) { return effect(i, longText(kCap - 400), colourEntries(1), scene); }, 1);
        case Shape::manyRecords:
            return listFile(key, [&](int i) {
                return effect(i, "m" + QByteArray::number(i), colourEntries(1), scene);
            });
    }
    return {};
}

QByteArray gameFile(Shape shape) {
    const auto combination = [](const QByteArray& colours) {
        return "{\"keys\":[65],\"result\":7,\"isKeyboard\":true,\"KeyMouseEffect\":{"
               "\"colorRgbs\":[" +
               colours +
               "],\"colorTemplate\":\"DefaultTemplateName\",\"effectTransform\":"
               "\"DefaultTemplateName\",\"speed\":50}}";
    };
    const auto mode = [](int id, const QByteArray& name, const QByteArray& combinations) {
        return "{\"id\":" + QByteArray::number(1000 + id) + ",\"name\":\"" + name +
               "\",\"gameKeyModelList\":[" + combinations + "]}";
    };
    switch (shape) {
        case Shape::longLists:
            return listFile(
                "game",
                [&](int i) {
                    return mode(i, "mine", combination(colourEntries(coloursIn(kCap / 2 - 600))));
                },
                2);
        case Shape::longName:
            return listFile(
                "game", [&](int i) { return mode(i, longText(kCap - 400), combination("")); }, 1);
        case Shape::manyRecords:
            return listFile("game", [&](int i) {
                return mode(i, "g" + QByteArray::number(i), combination(colourEntries(1)));
            });
    }
    return {};
}

QByteArray preferencesFile(Shape shape) {
    const auto record = [](const QByteArray& name, const QByteArray& picture) {
        return "{\"exeName\":\"" + name + "\",\"exeImgPath\":\"" + picture +
               "\",\"isAutoGame\":false,\"speedRate\":0.65,\"gameModeId\":0,"
               "\"isMusicSync\":false}";
    };
    switch (shape) {
        case Shape::longLists:
        case Shape::longName:
            return listFile(
                "gamePreferences",
                [&](int i) {
                    return record(longText(kCap / 2 - 400), "p" + QByteArray::number(i));
                },
                2);
        case Shape::manyRecords:
            return listFile("gamePreferences",
                            [&](int i) { return record("game" + QByteArray::number(i), ""); });
    }
    return {};
}

QByteArray subdeviceFile(Shape shape, const QString& firstKey) {
    const auto record = [](const QByteArray& key, const QByteArray& name) {
        return "{\"subdeviceId\":\"" + key + "\",\"nikeName\":\"" + name +
               "\",\"colorRgbList\":[],\"isSpotSwitch\":true,\"isAmbientSwitch\":true}";
    };
    const QByteArray own = firstKey.toUtf8();
    switch (shape) {
        case Shape::longLists:
        case Shape::longName:
            return listFile(
                "subdevice", [&](int) { return record(own, longText(kCap - 400)); }, 1);
        case Shape::manyRecords:
            // The page's own lamps are found last.
            return listFile("subdevice", [&](int i) {
                return record(
                    i < 1 ? QByteArray("-0-0-0-0-0-0") : "-9-9-9-9-" + QByteArray::number(i),
                    "lamp");
            });
    }
    return {};
}

QByteArray colourConfigFile(Shape shape) {
    const auto record = [](int id, const QByteArray& name, const QByteArray& colours) {
        QByteArray out = "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\"";
        for (const char* key : {"rightBottomLightList", "rightLightList", "topLightList",
                                "leftLightList", "leftBottomLightList"}) {
            out += QByteArray(",\"") + key + "\":[" + colours + "]";
        }
        return out +
               ",\"subdeviceConfigFileModelList\":[],\"exeCenterBottomLightList\":[],"
               "\"colorOneProductModelList\":[]}";
    };
    switch (shape) {
        case Shape::longLists:
            return listFile(
                "colors",
                [&](int i) {
                    return record(i + 1, "mine", colourEntries(coloursIn(kCap / 10 - 400)));
                },
                2);
        case Shape::longName:
            return listFile(
                "colors",
                [&](int i) {
                    return record(i + 1, longText(kCap - 1000), "{\"r\":1,\"g\":2,\"b\":3}");
                },
                1);
        case Shape::manyRecords:
            return listFile("colors", [&](int i) {
                return record(i + 1, "c" + QByteArray::number(i), "{\"r\":1,\"g\":2,\"b\":3}");
            });
    }
    return {};
}

QByteArray colourCardFile(Shape shape) {
    const auto record = [](int id, const QByteArray& name, const QByteArray& colours) {
        return "{\"id\":" + QByteArray::number(id) + ",\"colorRgbList\":[" + colours +
               "],\"name\":\"" + name + "\",\"classify\":\"scene_customize\"}";
    };
    switch (shape) {
        case Shape::longLists:
            return listFile(
                "colorCard",
                [&](int i) {
                    return record(100 + i, "mine", colourEntries(coloursIn(kCap / 2 - 400)));
                },
                2);
        case Shape::longName:
            return listFile(
                "colorCard",
                [&](int i) { return record(100 + i, longText(kCap - 400), colourEntries(2)); }, 1);
        case Shape::manyRecords:
            return listFile("colorCard", [&](int i) {
                return record(100 + i, "k" + QByteArray::number(i), colourEntries(2));
            });
    }
    return {};
}

// A copy of the installed assets beside the benchmark (pictures, fonts,
// built-in records), made once: the colour page writes its AutoSave record
// into the installed folder.
const QString& installCopy() {
    static QTemporaryDir dir;
    static const bool copied = [] {
        const QString from = AppConfig::executableDirectory();
        QDirIterator it(from + QStringLiteral("/data"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = dir.path() + source.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(source, target);
        }
        return true;
    }();
    static const QString path = copied ? dir.path() : QString();
    return path;
}

// A fresh program state for one iteration: virtual time, a private user
// folder, English texts, and the products the page shows.
class PageEnv {
public:
    PageEnv()
        : m_scheduler(std::make_shared<VirtualScheduler>()),
          m_context(m_scheduler, m_scheduler, std::make_shared<SystemWallClock>()),
          m_scope(m_context) {
        installMainThreadServices(m_context);
        AppPaths paths;
        paths.documentsDirectory = m_dir.path() + QStringLiteral("/documents");
        paths.installDirectory = installCopy();
        m_context.service<AppConfig>().setPaths(paths);
        QDir().mkpath(paths.userFolderPath());
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppLocalizationsDelegate::install(m_context, AppLocale{QStringLiteral("en"), {}, {}});
        m_context.setService<ProcessLookup>(
            std::make_unique<FakeProcessLookup>(std::make_shared<FakeProcessTable>()));
        writeUser(QStringLiteral("config.json"), "{}");
    }

    void writeUser(const QString& name, const QByteArray& bytes) {
        QFile file(m_context.service<AppConfig>().paths().userFolderPath() + u'/' + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write %s", qPrintable(name));
        }
        file.write(bytes);
    }

    // A light bar, selected.
    void addLightBar() {
        auto product = createProductModel(0);
        product->pid = 0;
        product->productName = QStringLiteral("Kelto 3");
        product->portName = QStringLiteral("ttyB0");
        add(product);
        runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
            product->getIdentityID();
    }

    // A wireless manager with two bound lamps, selected; gives the first
    // lamp's MAC key.
    QString addManager() {
        auto manager =
            std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
        manager->pid = 10;
        manager->productName = QStringLiteral("Manager");
        manager->portName = QStringLiteral("ttyM0");
        for (int i = 0; i < 2; ++i) {
            auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(16));
            device->pid = 16;
            device->deviceIndex = i;
            device->areaIndex = 2 + i;
            device->mac = {0, 0, 0, 0, 0, i};
            manager->wirelessDeviceList.push_back(device);
        }
        manager->linkSubDevices();
        add(manager);
        runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
            manager->getIdentityID();
        return manager->wirelessDeviceList.front()->getMacKey();
    }

    // What the program reads before a tab is opened: the stores of its
    // start-up, and the mode controllers that the main page makes when it
    // starts (the colour controller's stores among them).
    void startUp() {
        createDefaultConfigProxies(m_context);
        createUserConfigProxies(m_context);
        modeControllerRegistry(m_context);
    }

    // The events and the due steps, a few rounds; then the virtual time of
    // the first-show delays.
    void settle(int ms) {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            m_scheduler->runDue();
        }
        m_scheduler->advance(ms);
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            m_scheduler->runDue();
        }
    }

private:
    void add(const std::shared_ptr<ProductModel>& product) {
        RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
        ProductModelList products = registry.allProductModelList();
        products.push_back(product);
        registry.updateAllProductModelList(products);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<VirtualScheduler> m_scheduler;
    ThreadContext m_context;
    ScopedThreadContext m_scope;
};

// A tab host as the home page holds it: made, shown, its first page opened.
template <class Host>
void openTab(PageEnv& env, int settleMs) {
    QWidget window;
    window.resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
    auto* host = BasePage::create<Host>(&window);
    host->setGeometry(window.rect());
    window.show();
    host->onPageShow();
    env.settle(settleMs);
    benchmark::DoNotOptimize(window.grab());
}

template <class Page>
void openPage(PageEnv& env, int settleMs) {
    QWidget window;
    window.resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
    auto* page = BasePage::create<Page>(&window);
    page->setGeometry(window.rect());
    window.show();
    env.settle(settleMs);
    benchmark::DoNotOptimize(window.grab());
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs open on a fresh PageEnv whose files prepare wrote, after what the
// program reads before a tab opens. The time is the open's (stores made on
// first use read their file in it); startUpMs is that earlier reading, CPU
// time of the start-up and of the main page's start.
void measure(benchmark::State& state, const std::function<void(PageEnv&)>& prepare,
             const std::function<void(PageEnv&)>& open) {
    double slowest = 0;
    double slowestWall = 0;
    double startUp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto env = std::make_unique<PageEnv>();
        prepare(*env);
        const double before = threadCpuMs();
        env->startUp();
        startUp = std::max(startUp, threadCpuMs() - before);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        open(*env);
        slowest = std::max(slowest, threadCpuMs() - cpu);
        slowestWall = std::max(slowestWall, msSince(timer));
        state.PauseTiming();
        env.reset();
        state.ResumeTiming();
    }
    state.counters["startUpMs"] = startUp;
    state.counters["slowestMs"] = slowest;
    state.counters["slowestWallMs"] = slowestWall;
    state.counters["within100ms"] = slowest <= 100.0 ? 1 : 0;
}

constexpr Shape kShapes[] = {Shape::longLists, Shape::longName, Shape::manyRecords};

Shape shapeOf(const benchmark::State& state) {
    return kShapes[state.range(0)];
}

void BM_MusicPage(benchmark::State& state) {
    const QByteArray file = effectFile("musics", shapeOf(state), false);
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("musicConfig.json"), file);
        },
        [](PageEnv& env) { openTab<MusicPageNavigation>(env, 150); });
}

void BM_ScenePage(benchmark::State& state) {
    const QByteArray file = effectFile("scenes", shapeOf(state), true);
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("sceneConfig.json"), file);
        },
        [](PageEnv& env) { openTab<ScenePageNavigation>(env, 150); });
}

void BM_GamePage(benchmark::State& state) {
    const QByteArray file = gameFile(shapeOf(state));
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("gameKeyConfig.json"), file);
        },
        [](PageEnv& env) { openTab<GamePageNavigation>(env, 150); });
}

// The colour tab of a light bar: its saved configurations.
void BM_ColourConfigurations(benchmark::State& state) {
    const QByteArray file = colourConfigFile(shapeOf(state));
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("colorConfig.json"), file);
        },
        [](PageEnv& env) { openTab<ColorPageNavigation>(env, 300); });
}

// The colour tab of a light bar in card mode: the card select view.
void BM_ColourCards(benchmark::State& state) {
    const QByteArray file = colourCardFile(shapeOf(state));
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("colorCardConfig.json"), file);
            env.writeUser(
                QStringLiteral("colorCardProductConfig.json"),
                "{\"colorCardProduct\":[{\"id\":-1,\"isWireless\":false,\"productIdentityID\":\"" +
                    runTimeSelectionState(ThreadContext::current())
                        .currentProductIdentityID.toUtf8() +
                    "\",\"isSingleColorNoColorCard\":false,\"colorCardId\":100}]}");
        },
        [](PageEnv& env) { openTab<ColorPageNavigation>(env, 300); });
}

// The colour tab of a light bar whose card choices fill the cap.
void BM_ColourCardProducts(benchmark::State& state) {
    const QByteArray file = listFile("colorCardProduct", [](int i) {
        return "{\"id\":-1,\"isWireless\":false,\"productIdentityID\":\"p" + QByteArray::number(i) +
               "\",\"isSingleColorNoColorCard\":false,\"colorCardId\":1}";
    });
    measure(
        state,
        [&](PageEnv& env) {
            env.addLightBar();
            env.writeUser(QStringLiteral("colorCardProductConfig.json"), file);
        },
        [](PageEnv& env) { openTab<ColorPageNavigation>(env, 300); });
}

void BM_GamePreferencesPage(benchmark::State& state) {
    const QByteArray file = preferencesFile(shapeOf(state));
    measure(
        state,
        [&](PageEnv& env) { env.writeUser(QStringLiteral("gamePreferencesConfig.json"), file); },
        [](PageEnv& env) { openPage<GamePreferencesPage>(env, 100); });
}

void BM_SubDeviceAreaPage(benchmark::State& state) {
    const Shape shape = shapeOf(state);
    measure(
        state,
        [&](PageEnv& env) {
            const QString key = env.addManager();
            env.writeUser(QStringLiteral("subdeviceConfig.json"), subdeviceFile(shape, key));
        },
        [](PageEnv& env) {
            openPage<SubDeviceAreaPage>(env, SubDeviceAreaPageState::kFirstRefreshDelayMs);
        });
}

// 0: two records of huge colour lists, 1: one record of a huge name,
// 2: the cap of small records.
#define KELTO_LIST_PAGE(name)           \
    BENCHMARK(name)                     \
        ->ArgName("shape")              \
        ->DenseRange(0, 2)              \
        ->Unit(benchmark::kMillisecond) \
        ->Iterations(3)
KELTO_LIST_PAGE(BM_MusicPage);
KELTO_LIST_PAGE(BM_ScenePage);
KELTO_LIST_PAGE(BM_GamePage);
KELTO_LIST_PAGE(BM_ColourConfigurations);
KELTO_LIST_PAGE(BM_ColourCards);
KELTO_LIST_PAGE(BM_GamePreferencesPage);
KELTO_LIST_PAGE(BM_SubDeviceAreaPage);
BENCHMARK(BM_ColourCardProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelto

int main(int argc, char** argv) {
    // Widgets draw offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return kelto::bench::runBenchmarks(argc, argv);
}
