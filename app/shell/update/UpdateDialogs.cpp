/*
 * Builds the cards of the update flow and shows them over one window. The create functions only
 * assemble a BaseAlertDialog from texts, buttons and callbacks; the UpdateDialogs methods hand the
 * result to the dialog manager. UpdateManager decides when a card appears and what its buttons do,
 * and reaches this code through the UpdatePrompts interface once installUpdateDialogs has
 * connected the two.
 */
#include "shell/update/UpdateDialogs.h"

#include "shell/update/UpdateManager.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/DownloadProgressView.h"

#include <QBoxLayout>

#include <memory>

namespace kelto {

namespace {
constexpr double kDownloadDialogHeight = 300;
constexpr double kDownloadRingBox = 60;
}  // namespace

// For a mandatory update only the text changes here. What cancelling then leads to is decided by
// prompt.onCancel, which the caller supplies.
BaseAlertDialog* createUpdateDialog(const UiContext& ui, const UpdatePrompt& prompt) {
    QString text = appText(prompt.textKey);
    if (prompt.mustInstall) {
        text += QStringLiteral("\n ") + appText(QStringLiteral("mustInstallTip"));
    }
    std::vector<QWidget*> buttons{
        dialogButton(ui, appText(prompt.cancelKey), style::kDismissButton, prompt.onCancel),
        dialogButton(ui, appText(prompt.confirmKey), style::kAccent, prompt.onConfirm),
    };
    // The indexes follow the order of the list above, cancel before confirm. The names must be set
    // before the vector is moved into the card.
    buttons[0]->setObjectName(QStringLiteral("updateCancelButton"));
    buttons[1]->setObjectName(QStringLiteral("updateConfirmButton"));
    BaseAlertDialog* card =
        createTextDialogCard(ui, appText(prompt.titleKey), text, std::move(buttons));
    card->setObjectName(QStringLiteral("updateDialog"));
    return card;
}

BaseAlertDialog* createDownloadDialog(const UiContext& ui, std::function<double()> progress) {
    auto* ringBox = new QWidget();
    // Both sides use the width scale, so the box stays square even where width and height scale
    // differently.
    const int side = qRound(scaleWidth(kDownloadRingBox));
    ringBox->setFixedSize(side, side);
    auto* ring = new DownloadProgressView(ui, std::move(progress), ringBox);
    // The ring fills its box here, smaller than its own default.
    ring->setFixedSize(side, side);
    // Closes the dialogs and nothing else. The request belongs to the update manager, so the
    // download goes on and its completion is handled as usual. ui is captured by value because the
    // click comes after this function has returned.
    auto* background = dialogButton(ui, appText(QStringLiteral("loadingBackground")),
                                    style::kAccent, [ui] { ui.dismissDialogs(); });
    background->setObjectName(QStringLiteral("downloadBackgroundButton"));

    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = appText(QStringLiteral("loading"));
    options.height = scaleHeight(kDownloadDialogHeight);
    options.topGap = scaleHeight(style::kTextDialogTopGap);
    options.bottomGap = scaleHeight(style::kTextDialogBottomGap);
    options.content = ringBox;
    options.buttons = {background};
    auto* dialog = new BaseAlertDialog(ui, std::move(options));
    dialog->setObjectName(QStringLiteral("downloadDialog"));
    return dialog;
}

BaseAlertDialog* createAlreadyUpdateDialog(const UiContext& ui) {
    auto* cancel = dialogButton(ui, appText(QStringLiteral("cancel")), style::kAccent,
                                [ui] { ui.dismissDialogs(); });
    BaseAlertDialog* card =
        createTextDialogCard(ui, appText(QStringLiteral("alreadyUpdate")), QString(), {cancel});
    card->setObjectName(QStringLiteral("alreadyUpdateDialog"));
    return card;
}

// context is held by a QPointer, which turns null when the widget is destroyed. Each show method
// tests it, so a prompt that arrives after the window has gone is dropped.
UpdateDialogs::UpdateDialogs(UpdateManager& manager, const UiContext& ui, QWidget* context)
    : m_manager(manager), m_ui(ui), m_context(context) {}

void UpdateDialogs::showUpdatePrompt(const UpdatePrompt& prompt) {
    if (m_context) {
        m_ui.dialogs().showAppDialog(m_context, createUpdateDialog(m_ui, prompt));
    }
}

void UpdateDialogs::showDownloadProgress() {
    if (m_context) {
        // The capture binds to the manager itself and not to this object, so the ring reads the
        // current progress at each call. The manager must outlive the dialog.
        m_ui.dialogs().showAppDialog(m_context, createDownloadDialog(m_ui, [&manager = m_manager] {
                                         return manager.progress();
                                     }));
    }
}

void UpdateDialogs::showLoading() {
    if (m_context) {
        showLoadingDialog(m_ui.dialogs(), m_context);
    }
}

void UpdateDialogs::showAlreadyUpdate() {
    if (m_context) {
        m_ui.dialogs().showAppDialog(m_context, createAlreadyUpdateDialog(m_ui));
    }
}

// Needs no window, so it works without testing m_context.
void UpdateDialogs::dismissAll() {
    m_ui.dismissDialogs();
}

// The thread context owns the UpdateDialogs object; the manager receives a plain pointer to it.
// The manager is fetched first because the dialogs keep a reference to it.
void installUpdateDialogs(ThreadContext& thread, QWidget* context) {
    UpdateManager& manager = thread.service<UpdateManager>();
    auto& dialogs = thread.setService<UpdateDialogs>(
        std::make_unique<UpdateDialogs>(manager, UiContext(thread), context));
    manager.setPrompts(&dialogs);
}

}  // namespace kelto
