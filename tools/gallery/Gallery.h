#pragma once

#include "model/ProductModel.h"
#include "runtime/Expected.h"
#include "ui/base/UiContext.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelto::gallery {

// One picture of the gallery: a name (the PNG's file name) and what makes
// the widget, sized as it is shown.
struct GalleryEntry {
    QString name;
    std::function<QWidget*()> make;
    // When given: brings the shown widget to rest just before it is grabbed
    // (a page's own timers may start animations while it settles).
    std::function<void(QWidget&)> atRest = {};
};

class Gallery {
public:
    // One line per widget: gallery.add("dialog-text", [] { return ...; });
    void add(const QString& name, std::function<QWidget*()> make,
             std::function<void(QWidget&)> atRest = {}) {
        m_entries.push_back({name, std::move(make), std::move(atRest)});
    }
    const std::vector<GalleryEntry>& entries() const { return m_entries; }

private:
    std::vector<GalleryEntry> m_entries;
};

// Every entry of the program, subsystem by subsystem.
Gallery allEntries();
void addShellEntries(Gallery& gallery);
void addControlEntries(Gallery& gallery);   // the shared controls in their states
void addMainPageEntries(Gallery& gallery);  // the main and home pages, three languages
void addDevicePageEntries(Gallery& gallery);
// The sub-device menu, its dialogs, the battery and the new-sub-device notices.
void addSubDeviceSettingsEntries(Gallery& gallery);
void addModePageEntries(Gallery& gallery);  // the mode pages for the selections they draw
void addSettingsEntries(Gallery& gallery);
void addMusicPageEntries(Gallery& gallery);   // the music page and its editor
void addColourPageEntries(Gallery& gallery);  // the colour tab for the products it draws
// The colour tab of a light bar on its card list, a built-in card of the
// last column chosen, in the language installed now.
QWidget* colourCardsPage();
void addColourConfigEntries(Gallery& gallery);  // the colour tab's saved configurations
void addScenePageEntries(Gallery& gallery);    // the scene page, its editor, the colour-card editor
void addGameKeyPageEntries(Gallery& gallery);  // the game-key editor and its keyboard

// The registry holds exactly these products, the first one current (all
// linked when linked).
void selectProducts(const ProductModelList& products, bool linked);
// A sample record the pictures show was stored (or removed); when not, a
// warning names it, as its pictures will not show what they say.
void warnNotStored(const QString& sample, const Error& error);
template <class T>
void expectStored(const Expected<T>& saved, const QString& sample) {
    if (!saved) {
        warnNotStored(sample, saved.error());
    }
}

// Lets the pages' timers run: virtual time in the tests, real time in the
// gallery program.
void letTimePass(int ms);
// Runs every animation under root to its end at once.
void finishAnimations(QObject& root);

// The language of languageKey (0 French, 1 English, 2 Simplified Chinese)
// while it lives; English comes back when it goes. Parent it to the
// picture's widget.
class LanguageScope final : public QObject {
public:
    explicit LanguageScope(int languageKey) { install(languageKey); }
    ~LanguageScope() override { install(1); }

private:
    static void install(int languageKey);
};

// What the pictures' widgets are built with: the calling thread's.
UiContext galleryUi();

// What the pictures assume: the 1920 x 1080 screen at ratio 1, English texts
// and the installed pictures next to the executable.
void prepareGalleryContext();
// The window size of the 1920 x 1080 screen (1363 x 767).
QSize windowSize();

// The entry's widget shown (offscreen in tests), settled and grabbed. settle
// runs the calls due now (a page's zero-delay refresh).
// inspect, when given, sees the shown widget before it goes.
QImage renderEntry(const GalleryEntry& entry, const std::function<void()>& settle,
                   const std::function<void(const QWidget&)>& inspect = {});
// Every entry as <dir>/<name>.png; the names written.
std::vector<QString> writeEntries(const Gallery& gallery, const QString& dir,
                                  const std::function<void()>& settle);

}  // namespace kelto::gallery
