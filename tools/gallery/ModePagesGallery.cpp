// The mode pages as the home page's mode area shows them, for the selections
// that change what they draw.
#include "Gallery.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/SynController.h"
#include "pages/modes/GamePage.h"
#include "pages/modes/MoviePage.h"
#include "pages/modes/SyncPage.h"
#include "pages/modes/WhitePage.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "platform/screencapture/ScreenCapture.h"
#include "ui/AppState.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace kelto::gallery {

namespace {

// The main page's background behind the mode area: nearly black.
class ModeAreaHost final : public QWidget {
public:
    explicit ModeAreaHost(QSize size) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// Lets the page's entry animations (a short delay, then 350 ms) finish, so
// the picture shows the page at rest.
void settleEntryAnimations() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 450) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

template <class Page>
QWidget* inModeArea() {
    auto* host = new ModeAreaHost(QSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))));
    auto* page = BasePage::create<Page>(host);
    page->setGeometry(host->rect());
    // The show's own delayed steps (the game page shows 5 ms late).
    letTimePass(10);
    settleEntryAnimations();
    return host;
}

std::shared_ptr<ProductModel> product(int typeId, const QString& port) {
    auto model = createProductModel(typeId);
    model->pid = typeId;
    model->portName = port;
    return model;
}

std::shared_ptr<ProductModel> manager(const std::vector<int>& subTypes) {
    auto model = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
        product(10, QStringLiteral("gallery-manager")));
    int index = 0;
    for (const int type : subTypes) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(type));
        device->pid = type;
        device->deviceIndex = index++;
        model->wirelessDeviceList.push_back(device);
    }
    model->linkSubDevices();
    return model;
}

// The installed game modes and two of the user's, the one of selectedId
// selected; the key listener hears every program unless told otherwise.
void seedGameModes(int selectedId, bool hearsEveryProgram = true) {
    ThreadContext& context = ThreadContext::current();
    UserGameKeyConfigFileProxy& user = context.service<UserGameKeyConfigFileProxy>();
    if (auto existing = user.getGameModeList()) {
        for (const GameModeModel& mode : existing.value()) {
            expectStored(user.deleteGameMode(mode), mode.name);
        }
    }
    int id = 501;
    for (const char* name : {"Racing", "Strategy"}) {
        GameModeModel mode;
        mode.id = id++;
        mode.name = QString::fromLatin1(name);
        expectStored(user.saveGameMode(mode), mode.name);
    }
    context.service<ConfigReadWrite>().setGameId(selectedId);
    auto listener = std::make_shared<FakeKeyListener>();
    listener->setHearsEveryProgram(hearsEveryProgram);
    context.setService(std::make_unique<KeyMouseListenerNative>(listener));
}

// The game list as it stands once its entry animation has played; at its
// end when toEnd (as after the editor, the user's mode in view).
void gameListAtRest(QWidget& area, bool toEnd) {
    auto* list = area.findChild<AnimatedListView*>(QStringLiteral("gameList"));
    list->startAnimation();
    finishAnimations(area);
    if (toEnd) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    }
}

// The speed tiles as they stand once their entry animation has played (the
// page starts it at its show, which the pictures do not wait for).
void speedListAtRest(QWidget& area) {
    if (auto* list = area.findChild<AnimatedListView*>(QStringLiteral("syncSpeedList"))) {
        list->startAnimation();
        finishAnimations(area);
    }
}

// The capture worker's word on the screen for a picture: told once the
// page's show has run (the show starts the capture anew, which clears any
// earlier word), and the pages look again as the main page has them do.
// Capturing again when the picture's widget goes.
void reportCaptureProblem(ScreenCaptureProblem problem) {
    synController(ThreadContext::current())
        .onCaptureState({problem, QStringLiteral("not available: gallery")});
    appState(ThreadContext::current()).notifyListeners();
    letTimePass(1);
}

class CaptureProblemScope final : public QObject {
public:
    ~CaptureProblemScope() override { reportCaptureProblem(ScreenCaptureProblem::none); }
};

// A page in the mode area in a language; the picture's last step tells the
// capture problem (afterShow).
template <class Page>
QWidget* inLanguage(int languageKey) {
    auto* language = new LanguageScope(languageKey);
    QWidget* area = inModeArea<Page>();
    language->setParent(area);
    (new CaptureProblemScope)->setParent(area);
    return area;
}

std::function<void(QWidget&)> afterShow(ScreenCaptureProblem problem,
                                        std::function<void(QWidget&)> atRest) {
    return [problem, atRest = std::move(atRest)](QWidget& area) {
        atRest(area);
        reportCaptureProblem(problem);
    };
}

}  // namespace

void addModePageEntries(Gallery& gallery) {
    gallery.add(
        QStringLiteral("sync-page-light-bar"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar"))}, false);
            return inModeArea<SyncPage>();
        },
        speedListAtRest);
    gallery.add(
        QStringLiteral("sync-page-vantu4"),
        [] {
            selectProducts({product(20, QStringLiteral("gallery-vantu4"))}, false);
            return inModeArea<SyncPage>();
        },
        speedListAtRest);
    gallery.add(
        QStringLiteral("sync-page-linked"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar")), manager({33})}, true);
            return inModeArea<SyncPage>();
        },
        speedListAtRest);
    gallery.add(
        QStringLiteral("sync-page-mixed-manager"),
        [] {
            selectProducts({manager({4, 8})}, false);
            return inModeArea<SyncPage>();
        },
        speedListAtRest);
    gallery.add(
        QStringLiteral("sync-page-tree-lamps"),
        [] {
            selectProducts({manager({33, 33})}, false);
            return inModeArea<SyncPage>();
        },
        speedListAtRest);
    // The longest notice, in the two languages whose texts run longest.
    for (const auto& [suffix, languageKey] : {std::pair{"en", 1}, std::pair{"fr", 0}}) {
        const int key = languageKey;
        gallery.add(
            QStringLiteral("sync-page-capture-notice-%1").arg(QLatin1String(suffix)),
            [key] {
                selectProducts({product(9, QStringLiteral("gallery-bar"))}, false);
                return inLanguage<SyncPage>(key);
            },
            afterShow(ScreenCaptureProblem::noScreenSharing, speedListAtRest));
    }
    // Linked: the picture's light bar stands on the monitor, right under the notice.
    gallery.add(
        QStringLiteral("sync-page-capture-notice-linked"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar")), manager({33})}, true);
            return inLanguage<SyncPage>(1);
        },
        afterShow(ScreenCaptureProblem::noScreenSharing, speedListAtRest));
    gallery.add(
        QStringLiteral("movie-page-capture-notice"),
        [] {
            selectProducts({product(0, QStringLiteral("gallery-bar"))}, false);
            return inLanguage<MoviePage>(0);
        },
        afterShow(ScreenCaptureProblem::sharingFailed, [](QWidget&) {}));
    gallery.add(QStringLiteral("movie-page"), [] {
        selectProducts({product(0, QStringLiteral("gallery-bar"))}, false);
        return inModeArea<MoviePage>();
    });
    gallery.add(QStringLiteral("white-page-light-bar"), [] {
        selectProducts({product(0, QStringLiteral("gallery-bar"))}, false);
        return inModeArea<WhitePage>();
    });
    gallery.add(QStringLiteral("white-page-rgbw"), [] {
        selectProducts({product(31, QStringLiteral("gallery-rgbw"))}, false);
        return inModeArea<WhitePage>();
    });
    gallery.add(QStringLiteral("white-page-linked"), [] {
        selectProducts({product(0, QStringLiteral("gallery-bar")), manager({33})}, true);
        return inModeArea<WhitePage>();
    });
    gallery.add(QStringLiteral("white-page-mixed-manager"), [] {
        selectProducts({manager({4, 8})}, false);
        return inModeArea<WhitePage>();
    });
    gallery.add(QStringLiteral("white-page-tree-lamp"), [] {
        selectProducts({manager({33})}, false);
        return inModeArea<WhitePage>();
    });
    gallery.add(
        QStringLiteral("game-page-light-bar"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar"))}, false);
            seedGameModes(81);
            return inModeArea<GamePage>();
        },
        [](QWidget& area) { gameListAtRest(area, false); });
    gallery.add(
        QStringLiteral("game-page-linked"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar")), manager({33})}, true);
            seedGameModes(502);
            return inModeArea<GamePage>();
        },
        [](QWidget& area) { gameListAtRest(area, true); });
    gallery.add(
        QStringLiteral("game-page-tree-lamps"),
        [] {
            selectProducts({manager({33, 33})}, false);
            seedGameModes(80);
            return inModeArea<GamePage>();
        },
        [](QWidget& area) { gameListAtRest(area, false); });
    // On Wayland: the help button at the top left, a user's mode with its
    // edit buttons at the top right, the notice between them.
    gallery.add(
        QStringLiteral("game-page-capture-notice"),
        [] {
            selectProducts({product(9, QStringLiteral("gallery-bar"))}, false);
            seedGameModes(501, false);
            return inLanguage<GamePage>(1);
        },
        afterShow(ScreenCaptureProblem::noPermission,
                  [](QWidget& area) { gameListAtRest(area, true); }));
    gallery.add(
        QStringLiteral("game-page-wayland-help"),
        [] {
            selectProducts({product(0, QStringLiteral("gallery-bar"))}, false);
            seedGameModes(80, false);
            QWidget* area = inModeArea<GamePage>();
            new DialogRoute(area, createGameKeysHelpCard(galleryUi()));
            return area;
        },
        [](QWidget& area) { gameListAtRest(area, false); });
}

}  // namespace kelto::gallery
