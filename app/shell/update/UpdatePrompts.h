#pragma once

#include <QString>

#include <functional>

namespace kelto {

// One question of the update flow: translation keys of its texts and what its
// two buttons do. Each button closes the dialogs before its action.
struct UpdatePrompt {
    QString titleKey;
    QString textKey;
    QString cancelKey;
    QString confirmKey;
    bool mustInstall = false;  // the text gains the "mustInstallTip" line
    std::function<void()> onCancel;
    std::function<void()> onConfirm;
};

// The dialogs that the update flow and the version page show, through the
// dialog manager. The shell's widgets implement it; without one the flow runs
// without asking (tests, before the window exists).
class UpdatePrompts {
public:
    virtual ~UpdatePrompts() = default;
    virtual void showUpdatePrompt(const UpdatePrompt& prompt) = 0;
    // The download dialog: its progress follows the update manager's.
    virtual void showDownloadProgress() = 0;
    virtual void showLoading() = 0;
    // The "latest version" dialog.
    virtual void showAlreadyUpdate() = 0;
    virtual void dismissAll() = 0;
};

}  // namespace kelto
