/*
 * Builds the install folder dialog in English over a fake elevation service that refuses to start
 * anything, reads its labels and buttons, saves a picture and clicks the restart button. The click
 * must reach the service once, bring up a toast inside the dialog and leave the program running.
 * Screen metrics, language and service go into the context before the dialog is created from it.
 */
#include "shell/InstallFolderPermissionDialog.h"

#include "core/i18n/AppLocalizations.h"
#include "platform/elevation/FakeElevationService.h"
#include "shell/AppExitController.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The tip as a user sees it, and a restart that cannot be started: the
// program stays and says so.
TEST(InstallFolderPermissionDialogUiTest, ExplainsTheFolderAndTellsWhenTheRestartFails) {
    test::TestContext env;
    layoutScaling(env.context()).setScreenMetrics({1920, 1080, 1.0});
    layoutScaling(env.context()).computeWindowSize();
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    auto elevation = std::make_unique<FakeElevationService>();
    elevation->startSucceeds = false;
    // Moving the unique_ptr changes the owner, not the object, so this reference stays valid.
    FakeElevationService& fake = *elevation;
    env.context().setService<ElevationService>(std::move(elevation));

    std::unique_ptr<QWidget> dialog(createInstallFolderPermissionDialog(env.context()));
    dialog->show();
    QCoreApplication::processEvents();
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Precautions")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Multiple Solution:")));
    const QList<DialogButton*> buttons = dialog->findChildren<DialogButton*>();
    // Fatal, because the indexes below would run past a shorter list.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Restart Software"));
    QDir().mkpath(QStringLiteral("screenshots"));
    dialog->grab().save(QStringLiteral("screenshots/install-folder-permission-dialog.png"));

    buttons[1]->click();
    EXPECT_EQ(fake.startedPaths.size(), 1u);
    EXPECT_NE(dialog->findChild<ToastView*>(), nullptr);
    // Well past the 300 after which a launched restart exits, so a wrongly scheduled exit would
    // show here.
    env.scheduler().advance(1000);
    EXPECT_FALSE(appExitController(env.context()).isExiting());
}

}  // namespace
}  // namespace kelto
