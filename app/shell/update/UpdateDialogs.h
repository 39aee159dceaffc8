#pragma once

#include "shell/update/UpdatePrompts.h"
#include "ui/base/UiContext.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kelto {

class BaseAlertDialog;
class UpdateManager;

// The offer of an update or of a downloaded installer: the text card with the
// prompt's two buttons.
BaseAlertDialog* createUpdateDialog(const UiContext& ui, const UpdatePrompt& prompt);
// "Loading..." with the download's ring (reading progress every 100 ms) and
// the button that leaves the download running in the background.
BaseAlertDialog* createDownloadDialog(const UiContext& ui, std::function<double()> progress);
// "It is already the latest version" with one cancel.
BaseAlertDialog* createAlreadyUpdateDialog(const UiContext& ui);

// The update flow's dialogs, shown through the dialog manager over the window
// of context: the update and installer offers, the download with its
// progress, the loading ring and the "latest version" card.
class UpdateDialogs final : public UpdatePrompts {
public:
    UpdateDialogs(UpdateManager& manager, const UiContext& ui, QWidget* context);

    void showUpdatePrompt(const UpdatePrompt& prompt) override;
    void showDownloadProgress() override;
    void showLoading() override;
    void showAlreadyUpdate() override;
    void dismissAll() override;

private:
    UpdateManager& m_manager;
    UiContext m_ui;
    QPointer<QWidget> m_context;
};

// Makes the dialogs of context's window the update manager's, for the rest of
// thread's run.
void installUpdateDialogs(ThreadContext& thread, QWidget* context);

}  // namespace kelto
