// The scene tab's pages: the scene page on each of its six category tabs,
// the scene editor with its scene template picker and with the warning of a
// save that was not written (English, French), and the colour-card editor of
// a new card and of a card of eight colours.
#include "Gallery.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "modes/TemplateNameCatalog.h"
#include "pages/modes/ColorCardDiyPage.h"
#include "pages/modes/EffectDiyPage.h"
#include "pages/modes/EffectEditorControls.h"
#include "pages/modes/SceneColorPage.h"
#include "runtime/ThreadContext.h"
#include "ui/AppText.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QSaveFile>

namespace kelto::gallery {

namespace {

// The main page's background behind the mode area: nearly black.
class SceneAreaHost final : public QWidget {
public:
    SceneAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

template <class Page, class... Args>
QWidget* inSceneArea(Args&&... args) {
    auto* host = new SceneAreaHost;
    auto* page = BasePage::create<Page>(std::forward<Args>(args)..., host);
    page->setGeometry(host->rect());
    return host;
}

SceneModel galleryScene(int id, const QString& name, ColorRgbList colours) {
    SceneModel scene;
    scene.id = id;
    scene.name = name;
    scene.colors = std::move(colours);
    return scene;
}

const SceneModel kEvening = galleryScene(7001, QStringLiteral("Evening glow"),
                                         {{255, 120, 40}, {200, 30, 120}, {60, 20, 160}});

// Three scenes of the user's (the gallery's user folder is its own).
void storeUserScenes() {
    UserSceneConfigFileProxy& store = ThreadContext::current().service<UserSceneConfigFileProxy>();
    for (const SceneModel& scene :
         {kEvening,
          galleryScene(7002, QStringLiteral("Reading corner with a long name"), {{255, 214, 150}}),
          galleryScene(7003, QStringLiteral("Deep sea"), {{0, 40, 120}, {0, 200, 220}})}) {
        expectStored(store.saveScene(scene), scene.name);
    }
}

// The page opens on the tab of the stored scene: the first built-in scene
// of that category, or a user scene for the customize tab.
QWidget* scenePageOn(const QString& category) {
    storeUserScenes();
    ThreadContext& context = ThreadContext::current();
    int id = kEvening.id;
    if (const auto builtIn = context.service<DefaultSceneConfigFileProxy>().getSceneList()) {
        for (const SceneModel& scene : *builtIn) {
            if (scene.classify == category) {
                id = scene.id;
                break;
            }
        }
    }
    context.service<ConfigReadWrite>().setSceneId(id);
    return inSceneArea<SceneColorPage>();
}

SceneModel newScene() {
    SceneModel scene = galleryScene(7100, appText(QStringLiteral("sceneMode")),
                                    {{71, 93, 213}, {0, 210, 170}, {250, 80, 160}});
    scene.effectTransform = QStringLiteral("SparkleSceneTemplate");
    return scene;
}

ColorCardModel galleryCard(int colours) {
    ColorCardModel card;
    card.id = 8100;
    const ColorRgbModel palette[] = {{255, 90, 40},  {255, 200, 0},  {80, 220, 100},
                                     {0, 190, 255},  {71, 93, 213},  {170, 60, 220},
                                     {255, 60, 150}, {240, 240, 240}};
    for (int i = 0; i < colours; ++i) {
        card.colorRgbList.push_back(palette[i]);
    }
    return card;
}

// The scene editor in a language, after a Save whose write did not reach the
// disk.
QWidget* sceneEditorNotSaved(int languageKey) {
    auto* language = new LanguageScope(languageKey);
    auto* host = new SceneAreaHost;
    auto* page = BasePage::create<SceneDiyPage>(
        SceneDiyPageState::routeArguments(newScene(), false, 24), host);
    page->setGeometry(host->rect());
    language->setParent(host);
    return host;
}

void saveFailsAtRest(QWidget& host) {
    auto* page = host.findChild<SceneDiyPage*>();
    if (page == nullptr) {
        return;
    }
    letTimePass(0);
    UserSceneConfigFileProxy& store = ThreadContext::current().service<UserSceneConfigFileProxy>();
    store.setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });
    page->state().saveAndClose();
    store.setBeforeCommitHook(nullptr);
    letTimePass(0);
    for (ToastView* toast : host.findChildren<ToastView*>()) {
        toast->completeSlideIn();
    }
}

}  // namespace

void addScenePageEntries(Gallery& gallery) {
    for (const MyTabModel& tab : SceneColorPageState::sceneTabs()) {
        const QString category = tab.name;
        gallery.add(QStringLiteral("scene-page-") + category.mid(QStringLiteral("scene_").size()),
                    [category] { return scenePageOn(category); });
    }
    // French from the start, and English switched to French while shown: the
    // tabs as wide as their French names either way.
    gallery.add(QStringLiteral("scene-page-time-fr"), [] {
        auto* language = new LanguageScope(0);
        QWidget* host = scenePageOn(QString(classify::kTime));
        language->setParent(host);
        return host;
    });
    gallery.add(
        QStringLiteral("scene-page-time-switched-to-fr"),
        [] { return scenePageOn(QString(classify::kTime)); },
        [](QWidget& host) {
            (new LanguageScope(0))->setParent(&host);
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&host, &change);
        });
    gallery.add(QStringLiteral("scene-editor"), [] {
        return inSceneArea<SceneDiyPage>(SceneDiyPageState::routeArguments(newScene(), false, 24));
    });
    gallery.add(QStringLiteral("scene-editor-scene-picker"), [] {
        QWidget* host =
            inSceneArea<SceneDiyPage>(SceneDiyPageState::routeArguments(newScene(), false, 24));
        new DialogRoute(host,
                        createTemplatePicker(galleryUi(), 5, appText(QStringLiteral("sceneChange")),
                                             templateTexts(TemplateNameCatalog::sceneTemplateNames),
                                             [](int) {}));
        return host;
    });
    gallery.add(
        QStringLiteral("scene-editor-not-saved"), [] { return sceneEditorNotSaved(1); },
        saveFailsAtRest);
    gallery.add(
        QStringLiteral("scene-editor-not-saved-fr"), [] { return sceneEditorNotSaved(0); },
        saveFailsAtRest);
    gallery.add(QStringLiteral("colorcard-editor"), [] {
        return inSceneArea<ColorCardDiyPage>(
            ColorCardDiyPageState::routeArguments(galleryCard(2), false));
    });
    gallery.add(QStringLiteral("colorcard-editor-eight-colours"), [] {
        ColorCardModel card = galleryCard(8);
        card.name = QStringLiteral("Rainbow");
        return inSceneArea<ColorCardDiyPage>(ColorCardDiyPageState::routeArguments(card, true));
    });
}

}  // namespace kelto::gallery
