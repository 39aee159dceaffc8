/*
 * Runs the update from the version check to the start of the installer. checkAppVersion fills
 * m_info and the file paths, and showUpdateDialog then acts on them: it offers or starts a
 * download, or offers or runs an installer already on disk. A finished download is unpacked and
 * leads back to showUpdateDialog, which now finds the installer. Requests report through
 * callbacks, while unpacking and signature checking run on threads of their own and deliver their
 * results to the manager's thread. m_status keeps downloads apart, and m_installerStarting does so
 * for installer starts.
 */
#include "shell/update/UpdateManager.h"

#include "core/AppConfig.h"
#include "core/ErrorLogHandler.h"
#include "core/config/ConfigReadWrite.h"
#include "platform/installer/InstallerStarter.h"
#include "shell/update/HttpsGet.h"
#include "shell/update/UpdateCipher.h"
#include "shell/update/UpdatePrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <utility>

namespace kelto {

namespace {

const QString kInstallerBaseName = QStringLiteral("KeltoInstaller");

void logUpdateError(const QString& what, const QString& reason) {
    reportError(QStringLiteral("update: ") + what + QStringLiteral(": ") + reason);
}

// A file of exactly limit bytes is still read. One that is missing, unreadable or larger gives an
// empty array, which the caller cannot tell from an empty file.
QByteArray readSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) {
        return {};
    }
    return file.readAll();
}

}  // namespace

// Publishes the package info that checkAppVersion later reads as the local version. The build
// number is the last dotted part, so "2.1.3" gives "3".
UpdateManager::UpdateManager(ThreadContext& context) : m_context(context) {
    // The version is the build's own; there is nothing to wait for.
    PackageInfo package;
    package.appName = QStringLiteral("Kelto");
    package.packageName = QStringLiteral("kelto");
    package.version = QStringLiteral(KELTO_VERSION);
    package.buildNumber = package.version.section(u'.', -1);
    m_context.service<AppConfig>().setPackageInfo(package);
}

UpdateManager::~UpdateManager() {
    // The extraction and the signature check are bounded; let them end.
    for (QThread* thread : m_threads) {
        thread->wait();
    }
}

// Taken from Qt's default at the first request and kept, so the check and the download use the
// same configuration. Later changes to the default have no effect here.
const QSslConfiguration& UpdateManager::tls() {
    if (!m_tls) {
        m_tls = QSslConfiguration::defaultConfiguration();
    }
    return *m_tls;
}

QString UpdateManager::installerFolder() const {
    return m_context.service<AppConfig>().userFolderPath() + QStringLiteral("/installer");
}

// Runs work on a new thread and then done on the manager's thread. work must rely on its own
// copies and not on members, which this thread may change meanwhile. The shared optional carries
// the result: it is filled before finished is emitted and read only afterwards, so it needs no
// lock.
template <class Result>
void UpdateManager::runOffThread(std::function<Result()> work, std::function<void(Result)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread =
        QThread::create([work = std::move(work), result] { result->emplace(work()); });
    m_threads.push_back(thread);
    // finished reaches this thread queued; a manager gone by then hears nothing.
    connect(thread, &QThread::finished, this, [this, thread, result, done = std::move(done)] {
        // The thread leaves the list before done runs, because done may start another one: after
        // an unpack, a silent update goes straight on to the signature check.
        std::erase(m_threads, thread);
        thread->deleteLater();
        done(std::move(**result));
    });
    thread->start();
}

void UpdateManager::checkAppVersion(std::function<void(bool)> done) {
    m_status = AppUpdateStatusEnum::checkVersion;
    ConfigReadWrite& config = m_context.service<ConfigReadWrite>();
    const QString host = config.value(ConfigReadWrite::kUpdateHost);
    const Expected<QUrl> address = updateCheckAddress(host);
    if (!address) {
        // No host set is a build without updates, not an error.
        m_context.scheduler().after(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    HttpsGetLimits limits;
    limits.connectTimeoutMs = kConnectTimeoutMs;
    limits.totalTimeoutMs = kTotalTimeoutMs;
    limits.maxBytes = kMaxAnswerBytes;
    auto* get = new HttpsGet(m_network, m_context.scheduler(), tls(), host, limits);
    get->setParent(this);
    // The cipher is copied into the callback, so the answer is read with the key that was set when
    // the request began.
    const UpdateCipher cipher(config.value(ConfigReadWrite::kUpdateKey).toUtf8());
    get->onFinished = [this, get, cipher,
                       done = std::move(done)](const Expected<HttpsResponse>& response) {
        get->deleteLater();
        if (!response) {
            logUpdateError(QStringLiteral("the check failed"), response.error().message);
            done(false);
            return;
        }
        if (response->statusCode != 200) {
            done(false);
            return;
        }
        // The result is kept apart from m_info until the version has been compared too. An
        // unusable answer thus leaves the earlier offer and its paths as they were.
        const Expected<UpdateInfo> parsed = parseUpdateAnswer(response->body, cipher, m_info);
        if (!parsed) {
            logUpdateError(QStringLiteral("the answer is unusable"), parsed.error().message);
            done(false);
            return;
        }
        const QString local = m_context.service<AppConfig>().packageInfo().version;
        const std::optional<bool> newer = compareVersion(local, parsed->version);
        if (!newer) {
            logUpdateError(QStringLiteral("the answer is unusable"),
                           QStringLiteral("version %1 against %2 is not whole numbers")
                               .arg(parsed->version, local));
            done(false);
            return;
        }
        m_info = *parsed;
        m_info.hasUpdate = *newer;
        const QString userFolder = m_context.service<AppConfig>().userFolderPath();
        // The archive is later opened directly in this folder, and QFile does not create missing
        // folders.
        QDir().mkpath(userFolder);
        // compareVersion has accepted the version, so the tag consists of digits and underscores
        // and brings no path separator into the file name. 2.1.3 gives KeltoInstaller_2_1_3.exe
        // and .zip. With the version in the name, an installer found on disk belongs to this offer
        // and not to an older one.
        m_versionTag = versionTagOf(m_info.version);
        const QString fileName = kInstallerBaseName + u'_' + m_versionTag;
        m_exePath = installerFolder() + u'/' + fileName + QStringLiteral(".exe");
        // Outside installerFolder, because extractInstaller recreates that folder.
        m_zipPath = userFolder + u'/' + fileName + QStringLiteral(".zip");
        done(m_info.hasUpdate);
    };
    get->start(*address);
}

// Can be called repeatedly: it looks at the disk each time, so the same call offers the download
// before the installer exists and the installation afterwards.
void UpdateManager::showUpdateDialog() {
    if (!m_info.hasUpdate) {
        return;
    }
    const bool installerPresent = QFileInfo(m_exePath).isFile();
    // The callbacks keep this copy, so confirming runs the file that was offered even if a later
    // check changes m_exePath.
    const QString exePath = m_exePath;
    if (m_info.updateLevel == AppUpdateLevelEnum::silentUpdate) {
        if (installerPresent) {
            // The count bounds a loop: the completion calls showUpdateDialog again, and an archive
            // without an installer would otherwise be fetched over and over.
            runInstaller(exePath);
        } else if (m_silentDownloads < kMaxSilentDownloads) {
            ++m_silentDownloads;
            downloadInstaller([this] { showUpdateDialog(); });
        }
        return;
    }
    UpdatePrompt prompt;
    prompt.mustInstall = m_info.updateLevel == AppUpdateLevelEnum::mustUpdate;
    if (installerPresent) {
        prompt.titleKey = QStringLiteral("installer");
        prompt.textKey = QStringLiteral("installerComplete");
        prompt.cancelKey = QStringLiteral("noInstall");
        prompt.confirmKey = QStringLiteral("install");
        prompt.onConfirm = [this, exePath] {
            dismissDialogs();
            runInstaller(exePath);
        };
    } else {
        prompt.titleKey = QStringLiteral("updateVersion");
        prompt.textKey = QStringLiteral("checkVersion");
        prompt.cancelKey = QStringLiteral("noUpdate");
        prompt.confirmKey = QStringLiteral("downloadInstaller");
        prompt.onConfirm = [this] {
            dismissDialogs();
            downloadInstaller([this] { showUpdateDialog(); });
        };
    }
    // Copied out because the callback outlives the local prompt. Declining a mandatory update ends
    // in exitApp; declining any other only closes the dialogs.
    const bool mustInstall = prompt.mustInstall;
    prompt.onCancel = [this, mustInstall] {
        dismissDialogs();
        if (mustInstall) {
            exitApp();
        }
    };
    if (m_prompts != nullptr) {
        m_prompts->showUpdatePrompt(prompt);
    }
}

// A call that is turned away drops onDone without running it.
void UpdateManager::downloadInstaller(std::function<void()> onDone) {
    // One download at a time: a second would write the same archive.
    if (m_info.installUrl.isEmpty() || m_status == AppUpdateStatusEnum::loading) {
        return;
    }
    startDownload(std::move(onDone));
}

// onDone runs only when the unpack returns without an error. Every other outcome ends here, with a
// log entry.
void UpdateManager::startDownload(std::function<void()> onDone) {
    const QString host = m_context.service<ConfigReadWrite>().value(ConfigReadWrite::kUpdateHost);
    const Expected<QUrl> address = installerAddress(m_info.installUrl, host);
    if (!address) {
        logUpdateError(QStringLiteral("no download"), address.error().message);
        return;
    }
    // Shared because the request writes through a plain pointer: the copy held by onFinished keeps
    // the file object alive until the request is done.
    auto zip = std::make_shared<QFile>(m_zipPath);
    if (!zip->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logUpdateError(QStringLiteral("no download"),
                       QStringLiteral("cannot write %1: %2").arg(m_zipPath, zip->errorString()));
        return;
    }
    // Set only after the address and the file have proved usable. The early returns above do not
    // call endDownload, and a status left at loading would turn away later downloads.
    m_status = AppUpdateStatusEnum::loading;
    m_progress = 0.0;
    HttpsGetLimits limits;
    limits.connectTimeoutMs = kConnectTimeoutMs;
    limits.totalTimeoutMs = kTotalTimeoutMs;
    limits.maxBytes = kMaxDownloadBytes;
    auto* get = new HttpsGet(m_network, m_context.scheduler(), tls(), host, limits, zip.get());
    get->setParent(this);
    get->onBodyStarts = [this](qint64) { openDownloadDialog(); };
    get->onProgress = [this](qint64 received, qint64 total) {
        // Without a known total the progress stays where it is, which also avoids dividing by
        // zero. 3 of 12 MB gives 0.25.
        if (total > 0) {
            m_progress = static_cast<double>(received) / static_cast<double>(total);
        }
    };
    get->onFinished = [this, get, zip, onDone = std::move(onDone)](
                          const Expected<HttpsResponse>& response) mutable {
        get->deleteLater();
        // Closing flushes buffered bytes, so the unpacking thread finds the whole archive on disk.
        zip->close();
        if (!response) {
            logUpdateError(QStringLiteral("the download failed"), response.error().message);
            dismissDialogs();
            endDownload();
            return;
        }
        if (response->statusCode != 200) {
            logUpdateError(QStringLiteral("the download failed"),
                           QStringLiteral("status %1").arg(response->statusCode));
            endDownload();
            return;
        }
        unzipInstaller(
            m_zipPath, installerFolder(),
            [this, onDone = std::move(onDone)](const Expected<ExtractedInstaller>& extracted) {
                // Both calls must come before onDone. It may open the next prompt, which a later
                // dismissal would close, or begin another download, which downloadInstaller
                // refuses while the status is loading.
                dismissDialogs();
                endDownload();
                if (!extracted) {
                    return;
                }
                onDone();
            });
    };
    get->start(*address);
}

void UpdateManager::endDownload() {
    m_status = AppUpdateStatusEnum::finish;
}

void UpdateManager::unzipInstaller(const QString& zipPath, const QString& folder,
                                   std::function<void(const Expected<ExtractedInstaller>&)> done) {
    // Taken from m_exePath so that the unpacked file lands where showUpdateDialog looks for it.
    // The worker receives it as a copy.
    const QString fileName = QFileInfo(m_exePath).fileName();
    runOffThread<Expected<ExtractedInstaller>>(
        [zipPath, folder, fileName]() -> Expected<ExtractedInstaller> {
            if (!QFileInfo::exists(zipPath)) {
                return ExtractedInstaller{};
            }
            Expected<ExtractedInstaller> extracted =
                extractInstaller(zipPath, folder, fileName, kMaxDownloadBytes);
            // Removed whether or not the unpack succeeded; the installer and its signature now lie
            // in folder.
            QFile::remove(zipPath);
            return extracted;
        },
        [done = std::move(done)](Expected<ExtractedInstaller> extracted) {
            if (!extracted) {
                logUpdateError(QStringLiteral("the installer archive is unusable"),
                               extracted.error().message);
            } else if (!extracted->found) {
                logUpdateError(QStringLiteral("the installer archive is unusable"),
                               QStringLiteral("it holds no installer"));
            }
            // An archive without an installer is logged above but still passed on as a result,
            // with found false.
            done(extracted);
        });
}

// Checks the signature off the thread, starts the installer and then schedules the exit. The flag
// covers only the time of the check; it is cleared before the outcome is examined, so a failed
// attempt can be repeated.
void UpdateManager::runInstaller(const QString& exePath) {
    if (m_installerStarting) {
        return;
    }
    m_installerStarting = true;
    const QByteArray publicKey = QByteArray::fromBase64(
        m_context.service<ConfigReadWrite>().value(ConfigReadWrite::kUpdatePublicKey).toLatin1());
    const QString signaturePath = exePath + QStringLiteral(".sig");
    runOffThread<Expected<CheckedInstaller>>(
        [exePath, signaturePath, publicKey] {
            return CheckedInstaller::open(exePath, readSmallFile(signaturePath, 1024), publicKey);
        },
        [this, exePath, signaturePath](Expected<CheckedInstaller> checked) {
            m_installerStarting = false;
            if (!checked) {
                logUpdateError(QStringLiteral("the installer is not started"),
                               checked.error().message);
                // Deleting both files makes the next showUpdateDialog offer a fresh download
                // instead of the same rejected installer. If only the start fails, they stay for
                // another attempt.
                QFile::remove(exePath);
                QFile::remove(signaturePath);
                return;
            }
            const Expected<void> started = installerStarter(m_context).startDetached(*checked);
            if (!started) {
                logUpdateError(QStringLiteral("the installer is not started"),
                               started.error().message);
                return;
            }
            // The exit waits so that the detached installer has time to come up. With this as the
            // context, the call is tied to the manager.
            m_context.scheduler().after(kExitAfterInstallerMs, this, [this] { exitApp(); });
        });
}

void UpdateManager::openDownloadDialog() {
    if (m_prompts != nullptr) {
        m_prompts->showDownloadProgress();
    }
}

// Does nothing when no prompts are set, so the flow also runs without a user interface.
void UpdateManager::dismissDialogs() {
    if (m_prompts != nullptr) {
        m_prompts->dismissAll();
    }
}

// The application supplies the way to quit; as long as none is set, the request has no effect.
void UpdateManager::exitApp() {
    if (m_exitApp) {
        m_exitApp();
    }
}

}  // namespace kelto
