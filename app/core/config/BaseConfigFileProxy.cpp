#include "core/config/BaseConfigFileProxy.h"

#include "core/AppConfig.h"
#include "core/AtomicFile.h"
#include "core/ErrorLogHandler.h"
#include "core/StackTrace.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kelto {

namespace {

const QString kReadHookName = QStringLiteral("BaseConfigFileProxy");

QString pathFor(ThreadContext& context, const QString& fileName, ConfigFolder folder) {
    const AppPaths& paths = context.service<AppConfig>().paths();
    return folder == ConfigFolder::User ? paths.userFile(fileName)
                                        : paths.installedConfigFile(fileName);
}

}  // namespace

QByteArray repairTrailingBraces(const QByteArray& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == '}') {
        --end;
    }
    const qsizetype run = text.size() - end;
    return run > 1 ? text.left(end + 1) : text;
}

Expected<Json> readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return Json::object();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Error{QStringLiteral("FileSystemException: cannot read %1: %2")
                         .arg(path, file.errorString())};
    }
    const QByteArray text = file.readAll();
    if (text.isEmpty()) {
        return Json::object();
    }
    Expected<Json> decoded = json::parseObject(repairTrailingBraces(text));
    if (!decoded) {
        return Error{decoded.error().message + QStringLiteral(" (") + path + u')'};
    }
    return decoded;
}

BaseConfigFileProxy::BaseConfigFileProxy(ThreadContext& context, const QString& fileName,
                                         ConfigFolder folder, CreateWhenMissing create)
    : m_context(context), m_path(pathFor(context, fileName, folder)), m_folder(folder) {
    if (folder == ConfigFolder::User && create == CreateWhenMissing::Yes) {
        ensureFileExists(m_path);
    }
    readConfig();
}

BaseConfigFileProxy::FileStamp BaseConfigFileProxy::currentStamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0) {
        return {};
    }
    return {true, static_cast<std::uint64_t>(info.st_ino), static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

const Json& BaseConfigFileProxy::readConfig() {
    ErrorLogHandler hook;
    hook.init(kReadHookName);
    const FileStamp stamp = currentStamp();
    Expected<Json> decoded = readJsonFile(m_path);
    if (decoded) {
        m_configMap = std::move(decoded).value();
    } else {
        hook.reportError(decoded.error().message, currentStackTrace());
    }
    m_lastStamp = stamp;
    return m_configMap;
}

bool BaseConfigFileProxy::readConfigIfChanged() {
    if (currentStamp() == m_lastStamp) {
        return false;
    }
    readConfig();
    return true;
}

void BaseConfigFileProxy::saveConfig(Json map) {
    m_configMap = std::move(map);
    saveConfig();
}

BaseConfigFileProxy::~BaseConfigFileProxy() {
    flushPendingSave();
}

void BaseConfigFileProxy::saveConfigCoalesced() {
    if (m_pendingSave.isActive()) {
        return;  // the waiting write takes the map as it is then
    }
    const std::int64_t sinceLastMs = m_context.clock().nowMs() - m_lastWriteMs;
    if (!m_hasWritten || sinceLastMs >= kCoalescedSaveGapMs) {
        saveConfig();
        return;
    }
    m_pendingSave.after(m_context.scheduler(),
                        static_cast<int>(kCoalescedSaveGapMs - sinceLastMs), nullptr,
                        [this]() { saveConfig(); });
}

void BaseConfigFileProxy::flushPendingSave() {
    if (m_pendingSave.isActive()) {
        saveConfig();
    }
}

void BaseConfigFileProxy::saveConfig() {
    // A whole-file write covers whatever a coalesced save was waiting for.
    m_pendingSave.cancel();
    m_hasWritten = true;
    m_lastWriteMs = m_context.clock().nowMs();
    const Expected<void> written =
        writeFileAtomically(m_path, json::dump(m_configMap), m_beforeCommit);
    if (!written) {
        ErrorLogHandler().reportError(written.error().message, currentStackTrace());
        return;
    }
    m_lastStamp = currentStamp();
}

}  // namespace kelto
