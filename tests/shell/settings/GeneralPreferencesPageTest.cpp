/*
 * Checks the general settings state in three places: its own getters, config.json on disk, and the
 * calls noted by recording tray and autostart controls. The fixture writes the file, builds the
 * state over the same test context, and the tests then call the change handlers as the switches
 * would. Delayed work waits until a test advances the scheduler, so an effect can be checked on
 * both sides of its moment. One test puts the real autostart service over a folder under the
 * test's root, and the last one clicks through the built page and its dialog.
 */
#include "shell/settings/GeneralPreferencesPage.h"
#include "shell/settings/GeneralPreferencesPageState.h"

#include "core/AppConfig.h"
#include "core/Json.h"
#include "core/config/ConfigReadWrite.h"
#include "core/i18n/AppLocalizations.h"
#include "platform/autostart/LinuxAutostartService.h"
#include "shell/AppAutostartControl.h"
#include "support/RecordingShellControls.h"
#include "support/ScopedEnvironment.h"
#include "support/TestContext.h"
#include "ui/AppState.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelto {
namespace {

using test::ScopedEnvironment;

const QString kConfig = QStringLiteral("config.json");

// The member order matters: destruction runs backwards, so m_rootContext goes first and cuts the
// language connection, then the state goes, and env, whose context the state was built on, goes
// last.
class GeneralPreferencesTest : public ::testing::Test {
protected:
    // config.json as start-up leaves it (the store reads it once), then the
    // page's state started.
    GeneralPreferencesPageState& start(const QByteArray& config = "{}") {
        env.writeUserFile(kConfig, config);
        // A second start() in the same test builds the new state before the assignment destroys
        // the old one. A reference from an earlier start() is dead from then on, so loops must
        // take the returned one afresh each round.
        m_state = std::make_unique<GeneralPreferencesPageState>(env.context());
        m_state->setCloseBehaviourPrompt([this] { ++prompts; });
        m_state->initBasePageState(nullptr);
        return *m_state;
    }
    // Reads and parses the file anew on each call, so an expectation sees what is on disk at that
    // moment and not what the store holds in memory.
    Json file() const { return Json::parse(env.readUserFile(kConfig).toStdString()); }
    // What the root does when AppState notifies: the texts of the new language.
    void followLanguageLikeTheRoot() {
        // m_rootContext is the connection's context object: once it is destroyed the lambda can no
        // longer run, which keeps it from reaching for the thread's context during teardown.
        QObject::connect(
            &appState(ThreadContext::current()), &AppState::changed, &m_rootContext, [] {
                AppLocalizationsDelegate::install(
                    ThreadContext::current(),
                    appLocaleFor(appState(ThreadContext::current()).languageKey(), {"fr-FR"}));
            });
        // The signal reports later changes only, so the texts for the language already stored are
        // installed once by hand. The list with "fr-FR" plays the system's languages and decides
        // when the key is -1.
        AppLocalizationsDelegate::install(
            ThreadContext::current(),
            appLocaleFor(appState(ThreadContext::current()).languageKey(), {"fr-FR"}));
    }

    test::TestContext env;
    int prompts = 0;

private:
    std::unique_ptr<GeneralPreferencesPageState> m_state;
    QObject m_rootContext;
};

// Sync at start implies light on at start; the other switch follows 100 ms
// later, in the state and in config.json.
TEST_F(GeneralPreferencesTest, TheStartSwitchesPullEachOtherAlong100msLater) {
    // The four columns at the end are the expected switches just before and at the delay. In the
    // first row both are off and sync is flipped on: at 99 ms sync is on and light still off, at
    // 100 ms both are on. The last two rows show that the pull goes one way for each switch.
    const struct {
        const char* what;
        bool bothOnBefore;
        bool syncSwitch;  // which switch the user flips
        bool to;
        bool syncAt99, lightAt99, syncAt100, lightAt100;
    } cases[] = {
        {"sync on pulls light on", false, true, true, true, false, true, true},
        {"light off pulls sync off", true, false, false, true, false, false, false},
        {"sync off leaves light on", true, true, false, false, true, false, true},
        {"light on leaves sync off", false, false, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store writes both switches to the file, and start() is then given that same text
        // back, so the new state begins from the row's values and not from what the previous row
        // left.
        configReadWrite().setIsStartAppSync(c.bothOnBefore);
        configReadWrite().setIsStartAppLight(c.bothOnBefore);
        GeneralPreferencesPageState* state = &start(env.readUserFile(kConfig));
        if (c.syncSwitch) {
            state->onStartAppSyncChanged(c.to);
        } else {
            state->onStartAppLightChanged(c.to);
        }
        // 99 ms and then 1 ms more pin the delay exactly: a follow-up that comes early fails the
        // first group of checks, a late one the second.
        env.scheduler().advance(99);
        EXPECT_EQ(state->isStartAppSync(), c.syncAt99);
        EXPECT_EQ(state->isStartAppLight(), c.lightAt99);
        EXPECT_EQ(file().value("isStartAppSyncKey", false), c.syncAt99);
        EXPECT_EQ(file().value("isStartAppLightKey", false), c.lightAt99);
        env.scheduler().advance(1);
        EXPECT_EQ(state->isStartAppSync(), c.syncAt100);
        EXPECT_EQ(state->isStartAppLight(), c.lightAt100);
        EXPECT_EQ(file()["isStartAppSyncKey"], c.syncAt100);
        EXPECT_EQ(file()["isStartAppLightKey"], c.lightAt100);
    }
}

TEST_F(GeneralPreferencesTest, TrayOnAsksHowCloseBehavesTrayOffRemovesTheIcon) {
    auto& tray = test::RecordingTrayIconControl::install(env.context());
    std::optional<bool> savedAtTrayCall;
    // Runs inside the tray call, so it catches the file as it stands at that instant. The default
    // of true keeps a missing key from passing for a saved "off".
    tray.onCall = [&] { savedAtTrayCall = file().value("isSysTray", true); };
    GeneralPreferencesPageState& state = start(R"({"isSysTray":true})");
    QObject page;
    state.setPageContext(&page);

    state.onSysTrayChanged(false);
    EXPECT_EQ(prompts, 0);
    ASSERT_EQ(tray.calls.size(), 1u);
    EXPECT_FALSE(tray.calls[0].show);
    EXPECT_EQ(tray.calls[0].context, &page);
    EXPECT_EQ(savedAtTrayCall, false) << "saved before the icon goes";
    EXPECT_FALSE(state.isSysTray());

    state.onSysTrayChanged(true);
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(tray.calls.size(), 2u);
    EXPECT_TRUE(tray.calls[1].show);
    EXPECT_EQ(savedAtTrayCall, true);

    // The dialog's buttons decide what the close button does.
    GeneralPreferencesPageState::chooseCloseBehaviour(false, env.context());
    // The call is static and needs no state, only the context. False is the answer that the
    // dialog's exit button gives in the last test of this suite.
    EXPECT_EQ(file()["sysTrayHandleOption"], false);
    GeneralPreferencesPageState::chooseCloseBehaviour(true, env.context());
    EXPECT_EQ(file()["sysTrayHandleOption"], true);
}

TEST_F(GeneralPreferencesTest, TheLanguageIsChosenByItsPlaceAndSaved) {
    GeneralPreferencesPageState& state = start();
    followLanguageLikeTheRoot();
    EXPECT_EQ(state.languageIndex(), 0);
    EXPECT_EQ(state.selectedLanguageName(), QStringLiteral("Suivre la langue du système"))
        << "the system's language is French here";

    // The list position is one more than the stored key, because entry 0 is "follow the system"
    // with key -1. Position 2 therefore stores 1, which is English.
    state.chooseLanguage(2);
    EXPECT_EQ(file()["languageKey"], 1);
    EXPECT_EQ(appState(ThreadContext::current()).languageKey(), 1);
    // Nothing is advanced between the choice and this check, so the notification and the new texts
    // must arrive within chooseLanguage itself.
    EXPECT_EQ(state.languageNames(),
              (QStringList{"Follow System Language", "French  (Français)", "English  (English)",
                           "Simplified Chinese  (简体中文)"}))
        << "the list reads in the chosen language at once";
    EXPECT_EQ(state.selectedLanguageName(), QStringLiteral("English  (English)"));

    state.chooseLanguage(0);
    EXPECT_EQ(file()["languageKey"], -1);
    EXPECT_EQ(appState(ThreadContext::current()).languageKey(), -1);
    EXPECT_EQ(state.selectedLanguageName(), QStringLiteral("Suivre la langue du système"));

    // Valid positions are 0 to 3. Both calls must leave the stored -1 alone; plain subtraction
    // would have written 3 and -2.
    state.chooseLanguage(4);  // off the list
    state.chooseLanguage(-1);
    EXPECT_EQ(file()["languageKey"], -1);
}

// Every entry, the last included, is saved and shown again by the next start.
TEST(GeneralPreferencesLanguageTest, EveryEntryIsSavedAndReadBack) {
    const int entries = static_cast<int>(AppLocalizations::supportedLocales().size()) + 1;
    // Stops the test when a language is added, since the table below would then no longer cover
    // the last entry.
    ASSERT_EQ(entries, 4);
    const struct {
        int index;
        int languageKey;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        QByteArray saved;
        {
            // The first context ends with this block, so the bytes in saved are all that passes to
            // the second one. A choice kept only in memory would be lost here.
            test::TestContext env;
            // Starts on English, so each row but index 2 has to replace a stored key. Index 0 in
            // particular must write -1 over it, not just leave the key out.
            env.writeUserFile(kConfig, R"({"languageKey":1})");
            GeneralPreferencesPageState state(env.context());
            state.initBasePageState(nullptr);
            state.chooseLanguage(c.index);
            EXPECT_EQ(state.languageIndex(), c.index);
            saved = env.readUserFile(kConfig);
            EXPECT_EQ(Json::parse(saved.toStdString())["languageKey"], c.languageKey);
            state.disposeBasePageState();
        }
        test::TestContext next;
        next.writeUserFile(kConfig, saved);
        GeneralPreferencesPageState reread(next.context());
        reread.initBasePageState(nullptr);
        EXPECT_EQ(reread.languageIndex(), c.index);
        reread.disposeBasePageState();
    }
}

TEST_F(GeneralPreferencesTest, AStoredLanguageOffTheListShowsFollowTheSystem) {
    GeneralPreferencesPageState& state = start(R"({"languageKey":5})");
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    // The index is the stored key plus one even off the list: 5 gives 6, while the last entry is
    // 3. Only the displayed name falls back to the first entry, so code that uses languageIndex()
    // to look up a row must check its range.
    EXPECT_EQ(state.languageIndex(), 6);
    EXPECT_EQ(state.selectedLanguageName(), QStringLiteral("Follow System Language"));
    EXPECT_EQ(
        appLocaleFor(appState(ThreadContext::current()).languageKey(), {"zh-CN"}).languageCode,
        QStringLiteral("zh"))
        << "the application follows the system";
    EXPECT_EQ(file()["languageKey"], 5) << "nothing is written until the user chooses";
}

TEST_F(GeneralPreferencesTest, TheResetShowsTheDefaultsMakesTheIconAndRemovesTheEntry) {
    auto& tray = test::RecordingTrayIconControl::install(env.context());
    auto& autostart = test::RecordingAutostartControl::install(env.context());
    // Each switch starts at the opposite of its default, so no check after the reset can pass by
    // standing still. The language is the exception: key 2 must survive, which is index 3 at the
    // end.
    GeneralPreferencesPageState& state =
        start(R"({"languageKey":2,"isSysTray":false,"isSystemStartKey":true,)"
              R"("isStartAppSyncKey":true,"isStartAppLightKey":true,)"
              R"("isCloseAppToOffLightKey":false,"isGiveLightToGameModeKey":true,)"
              R"("isGiveLightToVideoModeKey":true,"sysTrayHandleOption":false})");
    EXPECT_FALSE(state.isSysTray());
    EXPECT_TRUE(state.isSystemStart());

    state.resetDefaults();
    EXPECT_TRUE(state.isSysTray());
    EXPECT_FALSE(state.isSystemStart());
    EXPECT_FALSE(state.isStartAppSync());
    EXPECT_FALSE(state.isStartAppLight());
    EXPECT_TRUE(state.isCloseAppToOffLight());
    EXPECT_FALSE(state.isGiveLightToGame());
    EXPECT_FALSE(state.isGiveLightToVideo());
    // The reset makes the icon with a single call but skips the question that switching the tray
    // on by hand would raise, and it puts the close option back to true itself.
    ASSERT_EQ(tray.calls.size(), 1u);
    EXPECT_TRUE(tray.calls[0].show);
    EXPECT_EQ(autostart.calls, std::vector<bool>{false});
    EXPECT_EQ(file()["languageKey"], 2);
    EXPECT_EQ(file()["sysTrayHandleOption"], true);
    EXPECT_EQ(prompts, 0) << "no dialog";
    EXPECT_EQ(state.languageIndex(), 3);
}

TEST_F(GeneralPreferencesTest, EverySwitchWritesItsKeyAtOnce) {
    GeneralPreferencesPageState& state = start();
    using State = GeneralPreferencesPageState;
    // These handlers write without any delay: the scheduler is never advanced here. The file
    // starts as an empty object, so the first pass also proves that the key gets created.
    const std::vector<std::pair<void (State::*)(bool), const char*>> switches = {
        {&State::onCloseAppToOffLightChanged, "isCloseAppToOffLightKey"},
        {&State::onGiveLightToGameChanged, "isGiveLightToGameModeKey"},
        {&State::onGiveLightToVideoChanged, "isGiveLightToVideoModeKey"},
        {&State::onSystemStartChanged, "isSystemStartKey"},
    };
    for (const auto& [change, key] : switches) {
        SCOPED_TRACE(key);
        for (const bool on : {true, false}) {
            (state.*change)(on);
            EXPECT_EQ(file()[key], on);
        }
    }
}

// The start-with-the-system switch over the real autostart folder of a
// home whose path holds a space.
TEST_F(GeneralPreferencesTest, StartWithTheSystemWritesAndRemovesOnlyItsOwnEntry) {
    const QString home = env.root() + QStringLiteral("/home of kelto");
    // Covers both ways to find the folder: XDG_CONFIG_HOME when it is set, and .config under HOME
    // when it is absent, which std::nullopt stands for.
    for (const bool xdg : {false, true}) {
        SCOPED_TRACE(xdg ? "XDG_CONFIG_HOME" : "HOME/.config");
        const QString config =
            xdg ? env.root() + QStringLiteral("/my config") : home + QStringLiteral("/.config");
        const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home));
        const ScopedEnvironment configVariable(
            "XDG_CONFIG_HOME",
            xdg ? std::optional<QByteArray>(QFile::encodeName(config)) : std::nullopt);
        const QString folder = config + QStringLiteral("/autostart");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString other = folder + QStringLiteral("/other.desktop");
        test::writeFile(other, "[Desktop Entry]\nExec=other\n");
        // The real service is put in place after both variables are set and before the state
        // starts, so it works on this round's folder whenever it looks the path up.
        env.context().setService<AutostartControl>(
            std::make_unique<AppAutostartControl>(std::make_unique<LinuxAutostartService>()));
        GeneralPreferencesPageState& state = start();

        state.onSystemStartChanged(true);
        const QString entry = folder + QStringLiteral("/kelto.desktop");
        ASSERT_TRUE(QFileInfo::exists(entry));
        const QString executable = QCoreApplication::applicationFilePath();
        ASSERT_TRUE(QFileInfo(executable).isAbsolute());
        const QByteArray text = test::readFile(entry);
        EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
        // The newlines on both sides make this match the whole Exec line, so nothing may follow
        // the value. execValue gives the expected form of the path.
        EXPECT_TRUE(text.contains(
            "\nExec=" + LinuxAutostartService::execValue(executable).toUtf8() + "\n"));
        EXPECT_TRUE(text.contains("\nType=Application\n"));
        EXPECT_EQ(file()["isSystemStartKey"], true);

        state.onSystemStartChanged(false);
        EXPECT_FALSE(QFileInfo::exists(entry));
        // The neighbouring entry must come through both writing and removal byte for byte.
        EXPECT_EQ(test::readFile(other), "[Desktop Entry]\nExec=other\n");
        EXPECT_EQ(file()["isSystemStartKey"], false);
    }
}

TEST_F(GeneralPreferencesTest, TheCloseDialogOpensOverThePageAndItsButtonsDecide) {
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppPaths paths = appConfig().paths();
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    test::RecordingTrayIconControl::install(env.context());
    // The tray must be stored as off before the page is created: the click then turns it on, and
    // that direction is the one that asks.
    env.writeUserFile(kConfig, R"({"isSysTray":false})");
    QWidget window;
    window.resize(1363, 767);
    auto* page = BasePage::create<GeneralPreferencesPage>();
    page->setParent(&window);
    window.show();
    env.scheduler().runDue();

    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("sysTraySwitch")), Qt::LeftButton);
    // The dialog opens only after the manager's own delay, so the check for one open dialog needs
    // this advance.
    env.scheduler().advance(DialogManager::kShowDelayMs);
    ASSERT_EQ(dialogManager(ThreadContext::current()).openDialogs().size(), 1u);
    // Searched from the window and not from the page, because the dialog opens over the page.
    auto* quit = window.findChild<QAbstractButton*>(QStringLiteral("exitApplicationButton"));
    ASSERT_NE(quit, nullptr);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("closeBehaviourDialog")), nullptr);
    quit->click();
    EXPECT_EQ(file()["sysTrayHandleOption"], false);
    // The exit answer changes only what closing does; the tray switch that raised the question
    // stays on.
    EXPECT_EQ(file()["isSysTray"], true);
    EXPECT_TRUE(dialogManager(ThreadContext::current()).openDialogs().empty());
}

}  // namespace
}  // namespace kelto
