/*
 * Shows the real version page widget on a loopback update host and walks it through its three
 * tips: latest version, new version, loading. Each step reads the label's text and saves a
 * screenshot. The last step clicks the button during a slow download and checks the recorded
 * dialogs and the request count.
 */
#include "shell/settings/VersionUpdatePage.h"

#include "core/i18n/AppLocalizations.h"
#include "support/UpdateFixture.h"
#include "ui/base/LayoutScale.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace kelto {
namespace {

using test::kAnswerPath;

class VersionUpdatePageUiTest : public test::UpdateFixture {
protected:
    VersionUpdatePageUiTest() {
        // Fixed metrics, set before the page is made, keep the scaled sizes and the screenshots
        // independent of the machine's screen.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    }
    QString tipText(VersionUpdatePage& page) {
        // Work queued on the virtual scheduler has to run before the label shows the current
        // state.
        env.scheduler().runDue();
        return page.findChild<QLabel*>(QStringLiteral("versionTip"))->text();
    }
    void save(VersionUpdatePage& page, const char* name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // A failed ASSERT leaves only this helper; the test marks the failure and goes on with its
        // next step.
        ASSERT_TRUE(page.grab().save(folder + QStringLiteral("/version-page-") +
                                     QString::fromLatin1(name) + QStringLiteral(".png")));
    }
};

TEST_F(VersionUpdatePageUiTest, ThePageShowsTheThreeTipsAndTheButtonChecks) {
    answerCheck(answerJson(0));
    std::unique_ptr<VersionUpdatePage> page(BasePage::create<VersionUpdatePage>());
    page->resize(qRound(scaleWidth(1920)), qRound(scaleHeight(1080)));  // the window
    // The settings page's dark ground behind the card.
    QPalette ground = page->palette();
    ground.setColor(QPalette::Window, QColor(0x0f, 0x15, 0x20));
    page->setPalette(ground);
    page->setAutoFillBackground(true);
    page->show();
    EXPECT_EQ(tipText(*page), QStringLiteral("It is already the latest version"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("versionNumber"))->text(),
              QStringLiteral("Version 1.0.0"));
    save(*page, "already-update");

    ASSERT_TRUE(waitFor([&] {
        return tipText(*page) == QStringLiteral("There is a new version available for updating");
    }));
    save(*page, "new-version");

    serveArchive(incompressibleInstaller(100'000), {}, 100);
    manager().downloadInstaller([] {});
    // Showing the page again makes it look at the manager, which is now downloading.
    page->onPageShow();
    EXPECT_EQ(tipText(*page), QStringLiteral("Loading..."));
    save(*page, "loading");

    const int downloadDialogs = prompts.downloadDialogs;
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("versionCheckButton")),
                      Qt::LeftButton);
    EXPECT_EQ(prompts.loadingDialogs, 1);
    EXPECT_EQ(prompts.downloadDialogs, downloadDialogs + 1);
    // The one request is the check from the opening; neither the second show nor the click asked
    // again.
    EXPECT_EQ(server.requestCount(kAnswerPath), 1);
}

}  // namespace
}  // namespace kelto
