/*
 * Turns the update manager's status and check result into the tip shown on the version tab.
 * Opening the page and tapping the button both end in checkVersionForPage, which sets the tip
 * first and then calls done; only the tap uses done, to open the fitting dialog.
 */
#include "shell/settings/VersionUpdatePageState.h"

#include "core/AppConfig.h"
#include "shell/update/UpdateManager.h"
#include "shell/update/UpdatePrompts.h"

#include <utility>

namespace kelto {

QString tipKeyOf(UpdateTipEnum tip) {
    switch (tip) {
        case UpdateTipEnum::loading:
            return QStringLiteral("loading");
        case UpdateTipEnum::newVersionUpdate:
            return QStringLiteral("newVersionUpdate");
        case UpdateTipEnum::alreadyUpdate:
            // Leaves the switch, so this case and a value outside the enum share the last return.
            break;
    }
    return QStringLiteral("alreadyUpdate");
}

VersionUpdatePageState::VersionUpdatePageState(ThreadContext& context) : BasePageState(context) {}

UpdateManager& VersionUpdatePageState::manager() const {
    return context().service<UpdateManager>();
}

QString VersionUpdatePageState::packageVersion() const {
    return context().service<AppConfig>().packageInfo().version;
}

void VersionUpdatePageState::requestPageCheck() {
    // Page start arms the timer; the show that follows in the same event finds it active and
    // returns.
    if (context().scheduler().isActive(m_pendingCheck)) {
        return;
    }
    m_pendingCheck = after(0, [this] { checkVersionForPage([](UpdateTipEnum) {}); });
}

void VersionUpdatePageState::setTip(UpdateTipEnum tip) {
    if (isMounted()) {
        setState([&] { m_tipKey = tipKeyOf(tip); });
    }
}

void VersionUpdatePageState::checkVersionForPage(std::function<void(UpdateTipEnum)> done) {
    // A running download answers at once, inside this call, without a new check.
    if (manager().status() == AppUpdateStatusEnum::loading) {
        setTip(UpdateTipEnum::loading);
        done(UpdateTipEnum::loading);
        return;
    }
    manager().checkAppVersion(
        [this, guard = m_lifetime.watch(), done = std::move(done)](bool hasUpdate) {
            // Must come before any use of this. It also covers done, because the tap's callback
            // captures the same state.
            if (!guard) {
                return;
            }
            const UpdateTipEnum tip =
                hasUpdate ? UpdateTipEnum::newVersionUpdate : UpdateTipEnum::alreadyUpdate;
            setTip(tip);
            done(tip);
        });
}

void VersionUpdatePageState::onVersionCheckTap() {
    UpdatePrompts* prompts = manager().prompts();
    if (prompts != nullptr) {
        prompts->showLoading();
    }
    checkVersionForPage([this](UpdateTipEnum tip) {
        // Asked for again, since the answer may come later and the earlier pointer may no longer
        // hold.
        UpdatePrompts* shown = manager().prompts();
        if (shown != nullptr) {
            shown->dismissAll();
        }
        switch (tip) {
            case UpdateTipEnum::newVersionUpdate:
                manager().showUpdateDialog();
                // The download starts, if at all, after the dialog is up, so the status is looked
                // at once, 10 seconds later.
                after(kLoadingLookMs, [this] {
                    if (manager().status() == AppUpdateStatusEnum::loading) {
                        setTip(UpdateTipEnum::loading);
                    }
                });
                break;
            case UpdateTipEnum::loading:
                manager().openDownloadDialog();
                break;
            case UpdateTipEnum::alreadyUpdate:
                if (shown != nullptr) {
                    shown->showAlreadyUpdate();
                }
                break;
        }
    });
}

}  // namespace kelto
