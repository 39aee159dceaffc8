// The music tab's pages: the grid with a user music selected, and the editor
// of a new music, alone and with each of its pickers open.
#include "Gallery.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "modes/AudioFftThread.h"
#include "modes/MusicController.h"
#include "modes/TemplateNameCatalog.h"
#include "pages/modes/EffectDiyPage.h"
#include "pages/modes/EffectEditorControls.h"
#include "pages/modes/MusicPage.h"
#include "runtime/ThreadContext.h"
#include "ui/AppText.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include <QPainter>

namespace kelto::gallery {

namespace {

// The main page's background behind the mode area: nearly black.
class MusicAreaHost final : public QWidget {
public:
    MusicAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

MusicModel galleryMusic(int id, const QString& name, ColorRgbList colours) {
    MusicModel music;
    music.id = id;
    music.name = name;
    music.colors = std::move(colours);
    return music;
}

// Two musics of the user's after the built-in ones, the first selected. The
// gallery's user folder is its own (prepareGalleryContext).
void storeUserMusics() {
    ThreadContext& context = ThreadContext::current();
    UserMusicConfigFileProxy& store = context.service<UserMusicConfigFileProxy>();
    for (const MusicModel& music :
         {galleryMusic(7001, QStringLiteral("Evening"),
                       {{255, 120, 40}, {200, 30, 120}, {60, 20, 160}}),
          galleryMusic(7002, QStringLiteral("Night drive with a long name"), {{0, 200, 255}})}) {
        expectStored(store.saveMusic(music), music.name);
    }
    context.service<DefaultMusicConfigFileProxy>();
    const auto builtIn = context.service<DefaultMusicConfigFileProxy>().getMusicList();
    context.service<ConfigReadWrite>().setMusicIndex(builtIn ? static_cast<int>(builtIn->size())
                                                             : 0);
}

template <class Page, class... Args>
QWidget* inMusicArea(Args&&... args) {
    auto* host = new MusicAreaHost;
    auto* page = BasePage::create<Page>(std::forward<Args>(args)..., host);
    page->setGeometry(host->rect());
    return host;
}

// The grid's entry animation run to its end, as the page shows after 355 ms.
void gridAtRest(QWidget& root) {
    if (auto* list = root.findChild<AnimatedListView*>()) {
        list->startAnimation();
    }
    finishAnimations(root);
}

MusicModel newMusic() {
    return galleryMusic(7100, appText(QStringLiteral("musicMode")), {{71, 93, 213}, {0, 210, 170}});
}

QWidget* editorWithPicker(bool colourPicker) {
    QWidget* host =
        inMusicArea<MusicDiyPage>(MusicDiyPageState::routeArguments(newMusic(), false, 13));
    const QString title =
        appText(colourPicker ? QStringLiteral("colorChange") : QStringLiteral("musicChange"));
    const QStringList texts = colourPicker ? templateTexts(TemplateNameCatalog::colorTemplateNames)
                                           : templateTexts(TemplateNameCatalog::musicTemplateNames);
    new DialogRoute(
        host, createTemplatePicker(galleryUi(), colourPicker ? 0 : 2, title, texts, [](int) {}));
    return host;
}

// The audio worker's word that it hears no sound, while it lives.
class NoSoundScope final : public QObject {
public:
    NoSoundScope() { tell(false); }
    ~NoSoundScope() override { tell(true); }

private:
    static void tell(bool hearsSound) {
        musicController(ThreadContext::current()).onFftLevel(SoundCaptureStatus{hearsSound});
    }
};

}  // namespace

void addMusicPageEntries(Gallery& gallery) {
    gallery.add(
        QStringLiteral("music-page"),
        [] {
            storeUserMusics();
            return inMusicArea<MusicPage>();
        },
        gridAtRest);
    gallery.add(
        QStringLiteral("music-page-no-sound-server"),
        [] {
            auto* noSound = new NoSoundScope;
            QWidget* page = inMusicArea<MusicPage>();
            noSound->setParent(page);
            return page;
        },
        gridAtRest);
    gallery.add(QStringLiteral("music-editor"), [] {
        return inMusicArea<MusicDiyPage>(MusicDiyPageState::routeArguments(newMusic(), false, 13));
    });
    gallery.add(QStringLiteral("music-editor-colour-picker"),
                [] { return editorWithPicker(true); });
    gallery.add(QStringLiteral("music-editor-music-picker"),
                [] { return editorWithPicker(false); });
}

}  // namespace kelto::gallery
