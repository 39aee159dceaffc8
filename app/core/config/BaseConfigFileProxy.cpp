#include "core/config/BaseConfigFileProxy.h"

#include "core/AppConfig.h"
#include "core/AtomicFile.h"
#include "core/ErrorLogHandler.h"
#include "core/StackTrace.h"
#include "core/UserFileNotices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

QString damagedFilePath(const QString& path) {
    return path + QStringLiteral(".damaged");
}

Expected<Json> readJsonFile(const QString& path, std::optional<qint64> maxBytes) {
    QFile file(path);
    if (!file.exists()) {
        return Json::object();
    }
    if (maxBytes && file.size() > *maxBytes) {
        return Error{QStringLiteral("FileSystemException: %1 holds %2 bytes, more than the %3 "
                                    "a user file may hold; it is not read")
                         .arg(path)
                         .arg(file.size())
                         .arg(QStringLiteral("16 MB"))};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Error{QStringLiteral("FileSystemException: cannot read %1: %2")
                         .arg(path, file.errorString())};
    }
    const QByteArray text = file.readAll();
    if (text.isEmpty()) {
        return Json::object();
    }
    // The brace repair is only for a file that does not decode as it is: a
    // valid file may well end in "}}".
    Expected<Json> decoded = json::parseObject(text);
    if (!decoded) {
        if (const QByteArray repaired = repairTrailingBraces(text);
            repaired.size() != text.size()) {
            decoded = json::parseObject(repaired);
        }
    }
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
    Expected<Json> decoded = readJsonFile(
        m_path, m_folder == ConfigFolder::User ? std::optional(kMaxUserFileBytes) : std::nullopt);
    if (decoded) {
        m_configMap = std::move(decoded).value();
        ++m_readCount;
        ++m_mapGeneration;
    } else {
        hook.reportError(decoded.error().message, currentStackTrace());
    }
    m_isUnreadableOnDisk = !decoded && stamp.exists;
    m_isPartlyRead = false;
    m_lastStamp = stamp;
    if (m_isUnreadableOnDisk) {
        raiseDamageNotice();
    }
    return m_configMap;
}

void BaseConfigFileProxy::keepReadFileAsideBeforeWriting() {
    if (!m_lastStamp.exists || m_isUnreadableOnDisk) {
        return;
    }
    m_isUnreadableOnDisk = true;
    m_isPartlyRead = true;
    raiseDamageNotice();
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
    ++m_mapGeneration;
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
    m_pendingSave.after(m_context.scheduler(), static_cast<int>(kCoalescedSaveGapMs - sinceLastMs),
                        nullptr, [this]() { saveConfig(); });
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
    m_lastSaveFailed = true;
    if (m_isUnreadableOnDisk && currentStamp() != m_lastStamp) {
        // The file that could not be read was replaced or removed since.
        m_isUnreadableOnDisk = false;
        m_isPartlyRead = false;
    }
    // The unreadable file stays under its name until the new one is on the
    // disk; only then is it kept aside, just before the rename. A folder in
    // its place must go first: no file can be written under its name.
    bool isMovedAside = false;
    const auto keepAside = [&]() -> Expected<void> {
        if (!m_isUnreadableOnDisk || isMovedAside) {
            return {};
        }
        return keepUnreadableFileAside(isMovedAside);
    };
    const QFileInfo inPlace(m_path);
    Expected<void> written;
    if (m_isUnreadableOnDisk && inPlace.isDir() && !inPlace.isSymLink()) {
        written = keepAside();
    }
    if (written) {
        written = writeFileAtomically(m_path, json::dump(m_configMap), m_beforeCommit, keepAside);
    }
    if (!written) {
        if (isMovedAside) {
            putBackUnreadableFile();
        }
        ErrorLogHandler().reportError(written.error().message, currentStackTrace());
        m_context.service<UserFileNotices>().raise(
            {UserFileNotice::Kind::writeFailed, m_path, QString()});
        return;
    }
    m_lastSaveFailed = false;
    m_lastStamp = currentStamp();
    if (m_isUnreadableOnDisk) {
        const QString aside = damagedFilePath(m_path);
        ErrorLogHandler().reportError(
            (m_isPartlyRead ? QStringLiteral("%1 held records that could not be read: kept as %2, "
                                             "written anew with the others")
                            : QStringLiteral("%1 could not be read: kept as %2, written anew"))
                .arg(m_path, aside),
            currentStackTrace());
        raiseDamageNotice();
        m_isUnreadableOnDisk = false;
        m_isPartlyRead = false;
    }
    // What a failed write told is no longer so. (Only a thread that raised
    // notices has them: a store ending with its thread makes none.)
    if (UserFileNotices* notices = m_context.findService<UserFileNotices>()) {
        notices->withdraw(UserFileNotice::Kind::writeFailed, m_path);
    }
}

void BaseConfigFileProxy::raiseDamageNotice() {
    if (m_folder != ConfigFolder::User) {
        return;
    }
    m_context.service<UserFileNotices>().raise(
        {m_isPartlyRead ? UserFileNotice::Kind::partlyKeptAside : UserFileNotice::Kind::keptAside,
         m_path, damagedFilePath(m_path)});
}

Expected<void> BaseConfigFileProxy::keepUnreadableFileAside(bool& isMovedAside) {
    const QString aside = damagedFilePath(m_path);
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(aside);
    // A rename replaces an older file of that name, but not a folder, nor a
    // file with a folder.
    const QFileInfo older(aside);
    if (older.isDir() && !older.isSymLink()) {
        QDir(aside).removeRecursively();
    } else if (QFileInfo(m_path).isDir() && (older.exists() || older.isSymLink())) {
        QFile::remove(aside);
    }
    // A second name for the file keeps it under its own until the new one
    // replaces it, whatever happens to the write; a folder (or a file system
    // without links) is moved and put back when the write fails.
    const QByteArray linked = QFile::encodeName(temporaryNameFor(aside));
    if (::link(from.constData(), linked.constData()) == 0) {
        if (std::rename(linked.constData(), to.constData()) == 0) {
            return {};
        }
        ::unlink(linked.constData());
    }
    if (std::rename(from.constData(), to.constData()) == 0) {
        isMovedAside = true;
        return {};
    }
    return Error{QStringLiteral("FileSystemException: cannot keep the unreadable %1 aside as %2: "
                                "%3; it is not written")
                     .arg(m_path, aside, QString::fromLocal8Bit(std::strerror(errno)))};
}

void BaseConfigFileProxy::putBackUnreadableFile() {
    const QString aside = damagedFilePath(m_path);
    if (QFileInfo::exists(m_path) || std::rename(QFile::encodeName(aside).constData(),
                                                 QFile::encodeName(m_path).constData()) != 0) {
        ErrorLogHandler().reportError(
            QStringLiteral("FileSystemException: the unreadable %1 stays at %2: %3")
                .arg(m_path, aside, QString::fromLocal8Bit(std::strerror(errno))),
            currentStackTrace());
        return;
    }
    m_lastStamp = currentStamp();
}

}  // namespace kelto
