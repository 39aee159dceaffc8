#pragma once

#include "runtime/Lifetime.h"
#include "ui/base/BasePageState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kelto {

class UpdateManager;

enum class UpdateTipEnum { alreadyUpdate = 0, loading = 1, newVersionUpdate = 2 };

QString tipKeyOf(UpdateTipEnum tip);

// The version tab of the settings: the installed version, whether a newer one
// exists, and the check button. A thin state over the update manager.
class VersionUpdatePageState final : public BasePageState {
public:
    // How long after an offered update the page looks whether a download runs.
    static constexpr int kLoadingLookMs = 10'000;

    explicit VersionUpdatePageState(ThreadContext& context);

    QString typeName() const override { return QStringLiteral("VersionUpdatePageState"); }

    const QString& tipKey() const { return m_tipKey; }
    // The installed version, empty until known.
    QString packageVersion() const;

    // The page start and every show ask once: the two of one opening are one
    // check, run after the current event.
    void onPageStart() override { requestPageCheck(); }
    void onPageShow() override { requestPageCheck(); }

    void checkVersionForPage(std::function<void(UpdateTipEnum)> done);
    void onVersionCheckTap();

private:
    void requestPageCheck();
    void setTip(UpdateTipEnum tip);
    UpdateManager& manager() const;

    QString m_tipKey = QStringLiteral("alreadyUpdate");
    TimerId m_pendingCheck = kNoTimer;
    // Checks that end after the state is gone see this object gone.
    Lifetime m_lifetime;
};

}  // namespace kelto
