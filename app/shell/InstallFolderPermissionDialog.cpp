/*
 * Builds the install-folder permission dialog and connects it to the check that decides when it is
 * due. checkInstallFolderPermission hands the check service a callback, which runs at most once
 * and opens the dialog over the page. The accent button goes back to the same service for the
 * elevated restart, and the other button dismisses the open dialogs.
 */
#include "shell/InstallFolderPermissionDialog.h"

#include "shell/InstallFolderPermissionCheck.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/DialogManager.h"
#include "ui/base/HelpCard.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelto {

QWidget* createInstallFolderPermissionDialog(ThreadContext& context) {
    const UiContext ui(context);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(scaleHeight(10)));
    column->addWidget(helpCardText(ui, QStringLiteral("windowsSystemPermissionsTip"), true));
    column->addWidget(helpCardDivider());
    column->addWidget(helpCardText(ui, QStringLiteral("windowsSystemPermissionsText1"), false));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(helpCardText(ui, QStringLiteral("gameAnswerText2"), true));
    column->addWidget(helpCardDivider());
    // The texts appear in the order of these keys. The keys have to stay within Latin-1, because
    // QLatin1String wraps them without any decoding.
    for (const char* key : {"windowsSystemPermissionsText2_1", "windowsSystemPermissionsText2_1_2",
                            "windowsSystemPermissionsText2_2", "windowsSystemPermissionsText2_3"}) {
        column->addWidget(helpCardText(ui, QLatin1String(key), false));
    }
    column->addSpacing(static_cast<int>(scaleHeight(10)));
    column->addWidget(helpCardSolutionRow(ui, QStringLiteral("gameResolventText1"),
                                          {QStringLiteral("assets/images/rootSample.png")}));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(helpCardSolutionRow(ui, QStringLiteral("gameResolventText2"),
                                          {QStringLiteral("assets/images/rootSample2.png"),
                                           QStringLiteral("assets/images/rootSample4.png")}));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(helpCardSolutionRow(ui, QStringLiteral("gameResolventText3"), {}));
    column->addStretch();

    AlertDialogOptions options = helpCardOptions(content);
    options.buttons = {
        dialogButton(ui, appText(QStringLiteral("cancel")), style::kSecondaryText,
                     [ui]() { ui.dismissDialogs(); }),
        dialogButton(
            ui, appText(QStringLiteral("gameRestApp")), style::kAccent,
            [ui, content, &context]() {
                // Nothing here dismisses the dialog: after a successful launch the scheduled exit
                // ends the program, and after a failed one the buttons stay for another try. The
                // handler holds context by reference, so context must outlive the dialog.
                if (!installFolderPermissionCheck(context).restartAsAdmin()) {
                    showToast(
                        ui, initErrorToastOptions(appText(QStringLiteral("restartAsAdminFailed"))),
                        content);
                }
            }),
    };
    return new BaseAlertDialog(ui, std::move(options));
}

void checkInstallFolderPermission(ThreadContext& context, QWidget* pageContext) {
    // QPointer turns null when the page is destroyed, which lets the callback skip building a
    // dialog that has no page to lie over.
    QPointer<QWidget> page = pageContext;
    installFolderPermissionCheck(context).checkInstallFolderPermission([&context, page]() {
        if (page) {
            dialogManager(context).showAppDialog(page,
                                                 createInstallFolderPermissionDialog(context));
        }
    });
}

}  // namespace kelto
