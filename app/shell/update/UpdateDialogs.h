#pragma once

#include "shell/update/UpdatePrompts.h"

#include <QPointer>
#include <QWidget>

namespace kelto {

class UpdateManager;

// The update flow's dialogs, shown through the dialog manager over the window
// of context: the update and installer offers, the download with its
// progress, the loading ring and the "latest version" card.
class UpdateDialogs final : public UpdatePrompts {
public:
    static constexpr double kDownloadDialogHeight = 300;
    static constexpr double kDownloadRingBox = 60;

    UpdateDialogs(UpdateManager& manager, QWidget* context);

    void showUpdatePrompt(const UpdatePrompt& prompt) override;
    void showDownloadProgress() override;
    void showLoading() override;
    void showAlreadyUpdate() override;
    void dismissAll() override;

private:
    UpdateManager& m_manager;
    QPointer<QWidget> m_context;
};

// Makes the dialogs of context's window the update manager's, for the rest of
// the thread's run.
void installUpdateDialogs(QWidget* context);

}  // namespace kelto
