#pragma once

#include "platform/installer/CheckedInstaller.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"
#include "shell/update/InstallerArchive.h"
#include "shell/update/UpdateInfo.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace kelto {

class UpdatePrompts;

// The update check against the update host, the installer download with its
// progress, the extraction and the start of the signed installer. Main
// thread; the extraction and the signature check run on threads of their own.
class UpdateManager final : public QObject {
public:
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
    static constexpr qint64 kMaxDownloadBytes = 200LL * 1024 * 1024;
    static constexpr int kConnectTimeoutMs = 10'000;
    static constexpr int kTotalTimeoutMs = 120'000;
    static constexpr int kExitAfterInstallerMs = 350;
    // The silent flow downloads again when an archive held no installer, but
    // only once per run.
    static constexpr int kMaxSilentDownloads = 2;

    explicit UpdateManager(ThreadContext& context);
    ~UpdateManager() override;

    AppUpdateStatusEnum status() const { return m_status; }
    double progress() const { return m_progress; }
    const UpdateInfo& info() const { return m_info; }
    const QString& zipPath() const { return m_zipPath; }
    const QString& exePath() const { return m_exePath; }
    const QString& versionTag() const { return m_versionTag; }
    // The fresh private folder that the installer is extracted into.
    QString installerFolder() const;

    // Asks the update host; done(hasUpdate) runs later, false on any failure.
    void checkAppVersion(std::function<void(bool)> done);
    // The dialog flow of the last check; nothing unless it found an update.
    void showUpdateDialog();
    // Downloads the archive, extracts it, then runs onDone.
    void downloadInstaller(std::function<void()> onDone);
    // done runs on this thread with the extraction's result; the archive is
    // removed in every case.
    void unzipInstaller(const QString& zipPath, const QString& folder,
                        std::function<void(const Expected<ExtractedInstaller>&)> done);
    // Verifies the installer's signature, starts that very file and, 350 ms
    // later, exits. An installer that does not verify is deleted.
    void runInstaller(const QString& exePath);
    void openDownloadDialog();

    // Where the dialogs go; none: the flow asks nothing.
    void setPrompts(UpdatePrompts* prompts) { m_prompts = prompts; }
    UpdatePrompts* prompts() const { return m_prompts; }
    // The exit sequence, run after the installer started and on the cancel of
    // a must-update.
    void setExitApp(std::function<void()> exitApp) { m_exitApp = std::move(exitApp); }
    // The TLS settings of every request (tests trust their own authority).
    void setTlsConfiguration(const QSslConfiguration& tls) { m_tls = tls; }

private:
    // The TLS settings, made at the first request: the system's defaults
    // load the TLS library, which a start without updates never needs.
    const QSslConfiguration& tls();
    void startDownload(std::function<void()> onDone);
    void endDownload();
    void dismissDialogs();
    void exitApp();
    template <class Result>
    void runOffThread(std::function<Result()> work, std::function<void(Result)> done);

    ThreadContext& m_context;
    QNetworkAccessManager m_network;
    std::optional<QSslConfiguration> m_tls;
    UpdatePrompts* m_prompts = nullptr;
    std::function<void()> m_exitApp;

    AppUpdateStatusEnum m_status = AppUpdateStatusEnum::finish;
    double m_progress = 0.0;
    UpdateInfo m_info;
    QString m_zipPath;
    QString m_exePath;
    QString m_versionTag;
    int m_silentDownloads = 0;
    bool m_installerStarting = false;
    std::vector<QThread*> m_threads;
};

inline UpdateManager& updateManager(ThreadContext& context) {
    return context.service<UpdateManager>();
}

}  // namespace kelto
