/*
 * Clicks through the real update dialogs in a window, with the update manager behind them talking
 * to the fixture's test server. The fixture registers an UpdateDialogs object as the manager's
 * prompts, so what the manager asks for appears as dialog routes under the window. Dialogs open
 * after a delay on the test scheduler, and the helpers move that clock before they search for one
 * by object name. The tests then compare label texts, press buttons and count the routes still
 * open. Screenshots are saved along the way.
 */
#include "shell/update/UpdateDialogs.h"

#include "core/i18n/AppLocalizations.h"
#include "shell/settings/VersionUpdatePageState.h"
#include "support/UpdateFixture.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DownloadProgressView.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace kelto {
namespace {

class UpdateDialogsUiTest : public test::UpdateFixture {
protected:
    // The order matters: the scaling must be computed before scaleWidth and scaleHeight size the
    // window, and the English texts must be installed before a dialog is built, since the tests
    // compare them word for word.
    UpdateDialogsUiTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
        window.resize(qRound(scaleWidth(1920)), qRound(scaleHeight(1080)));
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, QColor(0x0f, 0x15, 0x20));
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        window.show();
        dialogs = std::make_unique<UpdateDialogs>(manager(), UiContext(env.context()), &window);
        manager().setPrompts(dialogs.get());
    }
    // The dialogs belong to this class and are destroyed before the base fixture, so the manager
    // must drop its pointer to them first.
    ~UpdateDialogsUiTest() override { manager().setPrompts(nullptr); }

    // The dialog on screen once the manager's show delay has passed.
    QWidget* shownDialog(const char* name) {
        // This moves the shared clock on every call, so other tasks that fall due within the delay
        // run too.
        env.scheduler().advance(DialogManager::kShowDelayMs);
        for (auto* route : window.findChildren<DialogRoute*>()) {
            // A dismissed route can still be a child of the window, so being found is not enough
            // to count as shown.
            if (!route->isDismissed() && route->dialog() != nullptr &&
                route->dialog()->objectName() == QLatin1String(name)) {
                return route->dialog();
            }
        }
        return nullptr;
    }
    int shownRoutes() const {
        int shown = 0;
        for (auto* route : window.findChildren<DialogRoute*>()) {
            shown += route->isDismissed() ? 0 : 1;
        }
        return shown;
    }
    static QStringList textsOf(QWidget* dialog) {
        QStringList texts;
        for (auto* label : dialog->findChildren<QLabel*>()) {
            texts << label->text();
        }
        return texts;
    }
    // A failed ASSERT in here leaves this helper and marks the test as failed, but the calling
    // test goes on.
    void save(const char* name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        ASSERT_TRUE(window.grab().save(folder + QStringLiteral("/update-") +
                                       QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    // Declared before dialogs and so destroyed after it, because dialogs is given a pointer to
    // this window.
    QWidget window;
    std::unique_ptr<UpdateDialogs> dialogs;
};

TEST_F(UpdateDialogsUiTest, TheMustUpdateOfferSaysSoAndItsCancelExits) {
    // Level 1 is mustUpdate, which adds the warning to the text and makes the cancel button end
    // the program.
    answerCheck(answerJson(1));
    ASSERT_TRUE(check());
    manager().showUpdateDialog();
    QWidget* offer = shownDialog("updateDialog");
    ASSERT_NE(offer, nullptr);
    const QStringList texts = textsOf(offer);
    EXPECT_TRUE(texts.contains(QStringLiteral("Update the latest version")));
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Checked for the latest version\n Please note that if not "
                                      "installed, it will not be usable")))
        << texts.join(u'|').toStdString();
    save("must-update");

    QTest::mouseClick(offer->findChild<QAbstractButton*>(QStringLiteral("updateCancelButton")),
                      Qt::LeftButton);
    // The exit is counted by the fixture instead of ending the process, and the dialog must be
    // closed as well.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(shownRoutes(), 0);
}

TEST_F(UpdateDialogsUiTest, TheDownloadDialogsRingFollowsTheBytesReceived) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(check());
    // The installer's bytes do not compress, so the archive stays large enough for the progress to
    // pass through several values.
    serveArchive(incompressibleInstaller(40'000), {}, 2'000);
    manager().showUpdateDialog();
    QWidget* offer = shownDialog("updateDialog");
    ASSERT_NE(offer, nullptr);
    QTest::mouseClick(offer->findChild<QAbstractButton*>(QStringLiteral("updateConfirmButton")),
                      Qt::LeftButton);

    // The progress is waited for first, so that the download is known to be under way when its
    // dialog is looked up.
    ASSERT_TRUE(waitFor([&] { return manager().progress() > 0; }));
    QWidget* download = shownDialog("downloadDialog");
    ASSERT_NE(download, nullptr);
    EXPECT_TRUE(textsOf(download).contains(QStringLiteral("Loading...")));
    auto* ring = download->findChild<DownloadProgressView*>(QStringLiteral("downloadProgress"));
    ASSERT_NE(ring, nullptr);
    std::vector<double> shown;
    bool saved = false;
    // The wait ends when the manager leaves loading, whether the download worked or not; the
    // installer dialog checked afterwards tells the two apart. Each pass also moves the clock on
    // which the download's time-outs run, so much larger steps could end it early.
    ASSERT_TRUE(waitFor([&] {
        if (manager().status() != AppUpdateStatusEnum::loading) {
            return true;
        }
        env.scheduler().advance(100);  // the ring's poll
        // Repeated values are skipped, so the size of the list counts real movements of the ring
        // and not passes of the wait.
        if (shown.empty() || shown.back() != ring->progress()) {
            shown.push_back(ring->progress());
        }
        // The picture is taken once, at the first value above 0.4. The flag later proves that the
        // ring was seen partly filled.
        if (!saved && ring->progress() > 0.4) {
            saved = true;
            save("download-progress");
        }
        return false;
    }));
    EXPECT_GE(shown.size(), 3u) << "the ring moves with the chunks";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(saved);

    // The finished download closes it and offers the installer.
    QWidget* installer = shownDialog("updateDialog");
    // The offer and the installer prompt share one object name, so the text has to show which of
    // them is open. A single route means that the download dialog has closed.
    ASSERT_NE(installer, nullptr);
    EXPECT_TRUE(textsOf(installer).contains(QStringLiteral("Download completed")));
    EXPECT_EQ(shownRoutes(), 1);
    save("installer");
}

TEST_F(UpdateDialogsUiTest, TheBackgroundButtonLeavesTheDownloadRunning) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(check());
    // The smaller last argument keeps the download going long enough for the button to be pressed
    // while the status is still loading.
    serveArchive(incompressibleInstaller(40'000), {}, 200);
    manager().downloadInstaller([] {});
    ASSERT_TRUE(waitFor([&] { return manager().progress() > 0; }));
    QWidget* download = shownDialog("downloadDialog");
    ASSERT_NE(download, nullptr);
    QTest::mouseClick(
        download->findChild<QAbstractButton*>(QStringLiteral("downloadBackgroundButton")),
        Qt::LeftButton);
    EXPECT_EQ(shownRoutes(), 0);
    // The button closes the dialog only; a cancelled download would have left the loading status.
    EXPECT_EQ(manager().status(), AppUpdateStatusEnum::loading);
}

TEST_F(UpdateDialogsUiTest, TheLatestVersionCardHasOneCancel) {
    test::Answer gone;
    // A failed check is shown to the user in the same way as having the latest version.
    gone.status = 404;
    server.setAnswer(test::kAnswerPath, gone);
    VersionUpdatePageState page(env.context());
    page.onVersionCheckTap();
    ASSERT_TRUE(waitFor([&] { return server.requestCount(test::kAnswerPath) == 1; }));
    QWidget* latest = nullptr;
    // The card opens some time after the answer has been handled, so the lookup is repeated, each
    // try moving the clock by the show delay.
    ASSERT_TRUE(waitFor([&] { return (latest = shownDialog("alreadyUpdateDialog")) != nullptr; }));
    EXPECT_TRUE(textsOf(latest).contains(QStringLiteral("It is already the latest version")));
    const auto buttons = latest->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    save("already-update");
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    EXPECT_EQ(shownRoutes(), 0);
}

}  // namespace
}  // namespace kelto
