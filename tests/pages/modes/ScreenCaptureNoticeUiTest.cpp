/*
 * Checks the card that the sync, movie and game pages show when the screen cannot be captured:
 * when it appears, where it lies and how it follows the language. The fixture prepares the
 * scaling, assets, preferences and product that the pages read, so this has to happen before a
 * page is opened. A reported problem goes into the controller, the application's listeners are
 * told, and events and virtual time then run until the page has rebuilt. The bench lives for a
 * whole test, so the capture state carries over from one page of a loop to the next.
 */
#include "core/AppConfig.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/SynController.h"
#include "pages/modes/GamePage.h"
#include "pages/modes/MoviePage.h"
#include "pages/modes/ScreenCaptureNoticeView.h"
#include "pages/modes/SyncPage.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "platform/screencapture/ScreenCapture.h"
#include "support/ScreenPageBench.h"
#include "ui/AppState.h"
#include "ui/base/LayoutScale.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kelto {
namespace {

struct ScreenPageCase {
    const char* name;
    // Returns a new page that the caller owns; open() hands it to a unique_ptr at once.
    std::function<BasePage*()> make;
    const char* noticeName;
};

// The language test takes the first entry as the sync page, so the order counts.
const ScreenPageCase kPages[] = {
    {"sync", [] { return BasePage::create<SyncPage>(); }, "syncCaptureNotice"},
    {"movie", [] { return BasePage::create<MoviePage>(); }, "movieCaptureNotice"},
    {"game", [] { return BasePage::create<GamePage>(); }, "gameCaptureNotice"},
};

// The screen pages as the home page's mode area shows them, with every
// control they can show: on the game page a user's mode is selected (its
// edit buttons) and the keys are not heard (the help button). The capture
// worker's word reaches SynController as from the worker, and the pages are
// told as the shell tells them.
class ScreenCaptureNoticeUiTest : public ::testing::Test {
protected:
    ScreenCaptureNoticeUiTest() {
        // The metrics come first: the window size is computed from them, and the scaled sizes in
        // open() and in the tests depend on both.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();
        appConfig().setPaths(paths);
        setLanguage("en");
        auto keys = std::make_shared<FakeKeyListener>();
        keys->setHearsEveryProgram(false);
        bench.env.context().setService(std::make_unique<KeyMouseListenerNative>(keys));
        // The id here and the id of the mode stored below are both 4242, which is how the game
        // page comes to have a user's mode selected.
        bench.env.writeUserFile(QStringLiteral("config.json"), R"({"gameId": 4242})");
        GameModeModel mine;
        mine.id = 4242;
        mine.name = QStringLiteral("Racing");
        EXPECT_TRUE(bench.env.context().service<UserGameKeyConfigFileProxy>().saveGameMode(mine));
        bench.select(bench.addProduct(9));
    }

    BasePage& open(const ScreenPageCase& kind) {
        // The new page is made before reset drops the old one, so for a moment both exist. A
        // reference returned by an earlier call is dead afterwards.
        page.reset(kind.make());
        page->resize(QSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))));
        page->show();
        settle();
        return *page;
    }
    void settle() {
        // Events can start timers and timers can post events, so three rounds of both are run, 30
        // ms in all. The call after the loop handles what the last step posted.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            bench.env.scheduler().advance(10);
        }
        QCoreApplication::processEvents();
    }
    void setLanguage(const char* tag) {
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QString::fromLatin1(tag), {}, {}});
    }
    // The state is set before the listeners are told, because the pages read it while they
    // rebuild. The log text is the same for each problem, so what the card says has to come from
    // the problem itself.
    void report(ScreenCaptureProblem problem) {
        synController(bench.env.context())
            .onCaptureState({problem, QStringLiteral("not available: for the log")});
        appState(bench.env.context()).notifyListeners();
        settle();
    }
    ScreenCaptureNoticeView* notice(const ScreenPageCase& kind) {
        // Hidden children are found too, so a test can take the pointer while capture works and
        // watch the same card appear.
        auto* found =
            page->findChild<ScreenCaptureNoticeView*>(QString::fromLatin1(kind.noticeName));
        EXPECT_NE(found, nullptr) << kind.noticeName;
        return found;
    }

    test::ScreenPageBench bench;
    std::unique_ptr<BasePage> page;
};

TEST_F(ScreenCaptureNoticeUiTest, TheNoticeFollowsTheCaptureStateOnEachPage) {
    for (const ScreenPageCase& kind : kPages) {
        SCOPED_TRACE(kind.name);
        open(kind);
        ScreenCaptureNoticeView* shown = notice(kind);
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->isVisible()) << "capturing";

        report(ScreenCaptureProblem::noPermission);
        ASSERT_TRUE(shown->isVisible());
        ASSERT_TRUE(shown->notice().has_value());
        EXPECT_EQ(shown->notice()->reasonKey, QStringLiteral("captureNoPermission"));
        ASSERT_LT(shown->width(), qRound(scaleWidth(1000))) << "short texts: a narrower card";
        // At a width of 10000 no text needs to wrap, so an equal height means that none wraps at
        // the real width.
        EXPECT_EQ(shown->height(), shown->heightForWidth(10000)) << "each text on one line";

        report(ScreenCaptureProblem::starting);
        EXPECT_FALSE(shown->isVisible()) << "the desktop asks the user";

        report(ScreenCaptureProblem::streamFailed);
        ASSERT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->notice()->reasonKey, QStringLiteral("captureStreamFailed"));

        // This also resets the shared bench, as the next page of the loop is expected to open with
        // its card hidden.
        report(ScreenCaptureProblem::none);
        EXPECT_FALSE(shown->isVisible()) << "capturing again";
    }
}

// The longest notice, in English and in French: inside the page, below the
// title bar's tabs (which lie over the page's top, 95 design units deep), and
// over no control.
TEST_F(ScreenCaptureNoticeUiTest, TheNoticeLeavesEveryControlFree) {
    for (const char* language : {"en", "fr"}) {
        setLanguage(language);
        for (const ScreenPageCase& kind : kPages) {
            SCOPED_TRACE(std::string(language) + " " + kind.name);
            BasePage& shown = open(kind);
            report(ScreenCaptureProblem::noScreenSharing);
            ScreenCaptureNoticeView* card = notice(kind);
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(card->isVisible());
            const QRect area(card->mapTo(&shown, QPoint(0, 0)), card->size());
            EXPECT_TRUE(shown.rect().contains(area));
            EXPECT_GT(area.top(), scaleHeight(95));
            EXPECT_GE(area.height(), card->heightForWidth(area.width())) << "the texts fit";

            int controls = 0;
            for (const QWidget* widget : shown.findChildren<QWidget*>()) {
                // Left out are the card itself, its ancestors, which enclose it and would count as
                // overlaps, hidden and unnamed widgets, and the product pictures, which the notice
                // may cover.
                if (widget == card || widget->isAncestorOf(card) || !widget->isVisible() ||
                    widget->objectName().isEmpty() ||
                    widget->objectName().endsWith(QStringLiteral("ProductPicture"))) {
                    continue;
                }
                ++controls;
                const QRect control(widget->mapTo(&shown, QPoint(0, 0)), widget->size());
                EXPECT_FALSE(control.intersects(area))
                    << widget->objectName().toStdString() << " lies under the notice";
            }
            // Guards against a pass in which the filter above left nothing to compare.
            EXPECT_GE(controls, 3) << "the page's controls were looked at";
        }
    }
}

// The texts come from the table when the card paints: a language change
// redraws it, and the card takes the width its new texts need.
TEST_F(ScreenCaptureNoticeUiTest, ALanguageChangeRedrawsTheNotice) {
    const ScreenPageCase& sync = kPages[0];
    open(sync);
    report(ScreenCaptureProblem::sharingEnded);
    ScreenCaptureNoticeView* card = notice(sync);
    ASSERT_NE(card, nullptr);
    const QImage english = card->grab().toImage();
    const int englishWidth = card->width();

    setLanguage("zh_Hans");
    appState(bench.env.context()).notifyListeners();
    settle();
    EXPECT_NE(card->grab().toImage(), english);
    EXPECT_LT(card->width(), englishWidth) << "the Chinese texts are shorter";
    EXPECT_EQ(card->size(), card->sizeHint());

    setLanguage("en");
    appState(bench.env.context()).notifyListeners();
    settle();
    // Images of different sizes are not equal, so this shows that the width has returned as well
    // as the texts.
    EXPECT_EQ(card->grab().toImage(), english);
}

}  // namespace
}  // namespace kelto
