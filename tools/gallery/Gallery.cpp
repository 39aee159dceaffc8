/*
 * Turns gallery entries into PNG pictures: each entry's widget is built, shown without appearing
 * on the screen, settled, brought to rest and grabbed. The steps share the calling thread's
 * ThreadContext, so prepareGalleryContext has to run before any rendering, as the widgets depend
 * on the layout scale, paths, language and fonts it sets. writeEntries takes one entry after
 * another through renderEntry. What an entry changes in the context, such as the selected
 * products, stays for the next one unless something resets it.
 */
#include "Gallery.h"

#include "core/AppConfig.h"
#include "core/RunTimeProductVariable.h"
#include "core/i18n/AppLocalizations.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "ui/AppText.h"
#include "ui/NumberedNames.h"
#include "ui/ToolkitTranslation.h"
#include "ui/base/LayoutScale.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace kelto::gallery {

// Only collects: an entry holds the function that builds its widget, and renderEntry calls it
// later. The order here is the order in which writeEntries saves the files.
Gallery allEntries() {
    Gallery gallery;
    addShellEntries(gallery);
    addControlEntries(gallery);
    addMainPageEntries(gallery);
    addDevicePageEntries(gallery);
    addSubDeviceSettingsEntries(gallery);
    addModePageEntries(gallery);
    addSettingsEntries(gallery);
    addMusicPageEntries(gallery);
    addColourPageEntries(gallery);
    addColourConfigEntries(gallery);
    addScenePageEntries(gallery);
    addGameKeyPageEntries(gallery);
    return gallery;
}

UiContext galleryUi() {
    return UiContext(ThreadContext::current());
}

void prepareGalleryContext() {
    ThreadContext& context = ThreadContext::current();
    // The metrics come first because the window size is computed from them.
    layoutScaling(context).setScreenMetrics({1920, 1080, 1.0});
    layoutScaling(context).computeWindowSize();
    // A copy is changed, so the new directories count only once setPaths hands them back.
    AppPaths paths = context.service<AppConfig>().paths();
    paths.installDirectory = AppConfig::executableDirectory();
    if (paths.documentsDirectory == QDir::currentPath()) {
        // Pages that keep files write them to a folder of the gallery's own.
        static QTemporaryDir documents;
        // The directory object is static, so the folder outlives this call and is removed when the
        // program ends.
        paths.documentsDirectory = documents.path();
    }
    context.service<AppConfig>().setPaths(paths);
    AppLocalizationsDelegate::install(context, AppLocale{QStringLiteral("en"), {}, {}});
    installAppFonts();
}

// Runs with the scope's key at its start and with 1 at its end, so the end installs English
// whatever language was set before.
void LanguageScope::install(int languageKey) {
    showLanguage(ThreadContext::current(), appLocaleFor(languageKey, {}));
}

// Ending one animation may start another, so the search is repeated until a round finds none
// running. An animation that loops forever has a total duration of -1 and keeps running, hence the
// limit of eight rounds.
void finishAnimations(QObject& root) {
    for (int round = 0; round < 8; ++round) {
        bool ran = false;
        for (QAbstractAnimation* a : root.findChildren<QAbstractAnimation*>()) {
            if (a->state() == QAbstractAnimation::Running) {
                a->setCurrentTime(a->totalDuration());
                ran = true;
            }
        }
        if (!ran) {
            return;
        }
    }
}

// Lets the page's timers run: virtual time in the tests, real time in the
// gallery program.
void warnNotStored(const QString& sample, const Error& error) {
    qWarning("gallery: the sample %s was not stored: %s", qPrintable(sample),
             qPrintable(error.message));
}

void letTimePass(int ms) {
    Scheduler& scheduler = ThreadContext::current().scheduler();
    if (auto* virtualTime = dynamic_cast<VirtualScheduler*>(&scheduler)) {
        virtualTime->advance(ms);
        return;
    }
    // Without virtual time a local event loop runs for ms milliseconds, so timers and posted
    // events are still handled during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// products must not be empty, since its first element becomes current. The registry is emptied
// before the new list goes in, and linkage comes last because it takes the list just stored.
void selectProducts(const ProductModelList& products, bool linked) {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    registry.updateAllProductModelList({});
    registry.updateAllProductModelList(products);
    RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
    selection.isLinkage = false;
    selection.currentProductIdentityID = products.front()->getIdentityID();
    if (linked) {
        registry.enterLinkage(registry.sharedAllProductModelList());
    }
}

QSize windowSize() {
    return layoutScaling(ThreadContext::current()).computeWindowSize().toSize();
}

QImage renderEntry(const GalleryEntry& entry, const std::function<void()>& settle,
                   const std::function<void(const QWidget&)>& inspect) {
    // Each picture numbers its products as a run of its own would.
    ThreadContext::current().setService(std::make_unique<NameNumbers>());
    // The pointer owns the widget, so whatever the entry parented to it, such as a LanguageScope,
    // ends with it on return.
    std::unique_ptr<QWidget> widget(entry.make());
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    // settle may post new events, which the next round then handles.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        if (settle) {
            settle();
        }
    }
    // Pictures show each widget at rest: slides and fades that the show or
    // the settling started are run to their end first.
    finishAnimations(*widget);
    if (entry.atRest) {
        entry.atRest(*widget);
        // atRest may leave animations running, so they are run out once more.
        finishAnimations(*widget);
    }
    // Grabbed before inspect is called, so nothing inspect does can alter the picture.
    QImage image = widget->grab().toImage();
    if (inspect) {
        inspect(*widget);
    }
    return image;
}

std::vector<QString> writeEntries(const Gallery& gallery, const QString& dir,
                                  const std::function<void()>& settle) {
    QDir().mkpath(dir);
    std::vector<QString> written;
    for (const GalleryEntry& entry : gallery.entries()) {
        const QString path = dir + u'/' + entry.name + QStringLiteral(".png");
        // A picture that fails to save is left out of the result. With dir "out", the entry
        // "movie-page" goes to out/movie-page.png.
        if (renderEntry(entry, settle).save(path)) {
            written.push_back(entry.name);
        }
    }
    return written;
}

}  // namespace kelto::gallery
