// The settings screen on each of its tabs, with the close-behaviour dialog
// and registered programs.
#include "Gallery.h"

#include "core/GamePreferencesManager.h"
#include "shell/settings/GamePreferencesPage.h"
#include "shell/settings/GeneralPreferencesPage.h"
#include "shell/settings/SettingHomePage.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DialogButton.h"

#include "core/AppConfig.h"
#include "ui/AppText.h"
#include "ui/Style.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>

namespace kelto::gallery {
namespace {

// The main page's dark ground, which the settings lie on.
void groundOf(QWidget* page) {
    // The palette is a copy with just the window role changed, so the page's other colours stay as
    // they were.
    page->setAutoFillBackground(true);
    QPalette ground = page->palette();
    ground.setColor(QPalette::Window, QColor(0x0f, 0x15, 0x20));
    page->setPalette(ground);
}

// Tabs run from 0 to 3 here: general, game, version and about. The tab is chosen through the page
// state's click handler, after the page has its final size.
SettingHomePage* settingsOn(int tab) {
    auto* page = BasePage::create<SettingHomePage>();
    groundOf(page);
    page->resize(windowSize());
    page->state().onClickTabView(tab);
    return page;
}

// Two programs: one with its icon, one whose game mode no longer exists.
void registerSamplePrograms() {
    const QString folder = appConfig().activeExeFolderPath();
    // QImage::save does not create folders, so the path must exist before the icon is written.
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(folder);
    const QString icon = folder + QStringLiteral("/gallery-icon.png");
    QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The fill clears them, so the corners outside the rounded
    // square stay see-through.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xE8, 0x5D, 0x3A));
        painter.setPen(Qt::NoPen);
        // The square spans 6 to 90 in both directions, which leaves a margin of 6 in the 96 pixel
        // picture, and the circle sits on its centre at 48.
        painter.drawRoundedRect(QRectF(6, 6, 84, 84), 18, 18);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(48, 48), 22, 22);
    }
    picture.save(icon);
    GamePreferencesManager& manager = ThreadContext::current().service<GamePreferencesManager>();
    GamePreferenceModel quest;
    quest.exeName = QStringLiteral("supertuxkart");
    quest.exeImgPath = icon;
    quest.isAutoGame = true;
    expectStored(manager.saveGamePreference(quest), quest.exeName);
    GamePreferenceModel fleet;
    fleet.exeName = QStringLiteral("StarFleet");
    // This id stands for the missing game mode, so it must not match a stored one. The icon path
    // is left unset, which shows the row without a picture.
    fleet.gameModeId = 987654;
    fleet.isMusicSync = true;
    expectStored(manager.saveGamePreference(fleet), fleet.exeName);
}

// The lists as they stand once their entry animation has played.
void listsAtRest(QWidget& page) {
    // The search goes through all levels below the page, so lists nested inside a tab are found
    // too.
    for (AnimatedListView* list : page.findChildren<AnimatedListView*>()) {
        // The animation is started here so that finishAnimations has it to run to its end.
        list->startAnimation();
    }
    finishAnimations(page);
}

}  // namespace

void addSettingsEntries(Gallery& gallery) {
    gallery.add(
        QStringLiteral("settings-general"), [] { return settingsOn(0); }, listsAtRest);
    gallery.add(
        QStringLiteral("settings-general-hover"),
        [] {
            SettingHomePage* page = settingsOn(0);
            // Tab 1 is hovered while tab 0 is open, so the hover look is seen on a tab that is not
            // selected.
            page->state().onTabHover(1, true);
            return page;
        },
        listsAtRest);
    gallery.add(
        QStringLiteral("settings-close-behaviour"),
        [] {
            SettingHomePage* page = settingsOn(0);
            auto* dialog = createDialogCard(
                galleryUi(), appText(QStringLiteral("exit")),
                {dialogButton(galleryUi(), appText(QStringLiteral("minimizeTray")), style::kAccent,
                              {}),
                 dialogButton(galleryUi(), appText(QStringLiteral("exitApplication")),
                              style::kDismissButton, {})});
            new DialogRoute(page, dialog);
            return page;
        },
        listsAtRest);
    // This entry has to be built before settings-game, whose sample programs are saved to the
    // store and would fill the list.
    gallery.add(
        QStringLiteral("settings-game-empty"), [] { return settingsOn(1); }, listsAtRest);
    gallery.add(
        QStringLiteral("settings-game"),
        [] {
            registerSamplePrograms();
            return settingsOn(1);
        },
        listsAtRest);
    // Qt's own file dialog in the language shown.
    for (const auto& [suffix, languageKey] :
         {std::pair{"fr", 0}, std::pair{"en", 1}, std::pair{"zh", 2}}) {
        // A plain copy for the lambda to capture: not every compiler accepts the capture of a
        // structured binding, and the loop variable is gone by the time the lambda may run.
        const int key = languageKey;
        gallery.add(QStringLiteral("settings-game-file-dialog-") + QLatin1String(suffix), [key] {
            // The language is set before the dialog is made, so its texts are created in it.
            // Below, the scope becomes the dialog's child and so lives as long as the dialog.
            auto* language = new LanguageScope(key);
            QFileDialog* dialog = GamePreferencesPage::makeProgramDialog(nullptr);
            // The caller holds the returned pointer, so closing the dialog must not delete it.
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            // A native dialog is drawn by the platform, outside the widget, and would not show
            // Qt's own layout or translation.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            language->setParent(dialog);
            dialog->resize(720, 420);
            return dialog;
        });
    }
    gallery.add(
        QStringLiteral("settings-version"), [] { return settingsOn(2); }, listsAtRest);
    gallery.add(
        QStringLiteral("settings-about"), [] { return settingsOn(3); }, listsAtRest);
}

}  // namespace kelto::gallery
