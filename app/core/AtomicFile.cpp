#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelto {

namespace {

// QSaveFile names its temporary file after the target (QTemporaryFile's
// "XXXXXX" template).
constexpr int kTemporarySuffixLength = 6;

Error writeError(const QString& path, const QString& why) {
    return Error{QStringLiteral("FileSystemException: cannot write %1: %2").arg(path, why)};
}

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The rename is on the disk once the folder is: a crash just after it then
// finds the new file. Best effort: some file systems cannot sync a folder.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

Expected<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                   const std::function<void(QSaveFile&)>& beforeCommit,
                                   const std::function<Expected<void>()>& beforeReplace) {
    const QFileInfo info(path);
    const bool isNew = !info.exists();
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return writeError(path, file.errorString());
    }
    // QSaveFile buffers: a full disk shows only at the flush, and its commit
    // does not look at the flush's error. Each step is checked here.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return writeError(path, why);
    }
    if (::fsync(file.handle()) != 0) {
        const QString why = lastSystemError();
        file.cancelWriting();
        return writeError(path, why);
    }
    if (beforeReplace) {
        if (Expected<void> ready = beforeReplace(); !ready) {
            file.cancelWriting();
            return ready.error();
        }
    }
    if (beforeCommit) {
        beforeCommit(file);
    }
    if (!file.commit()) {
        return Error{QStringLiteral("FileSystemException: cannot replace %1: %2")
                         .arg(path, file.errorString())};
    }
    syncFolder(info.absolutePath());
    if (isNew) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return {};
}

QString temporaryNameFor(const QString& target) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        QString name = target + u'.';
        for (int i = 0; i < kTemporarySuffixLength; ++i) {
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(
                static_cast<int>(sizeof(kLetters) - 1))]);
        }
        if (!QFileInfo(name).exists() && !QFileInfo(name).isSymLink()) {
            return name;
        }
    }
}

bool isTemporaryFileOf(const QString& name, const QString& target) {
    if (name.size() != target.size() + 1 + kTemporarySuffixLength || !name.startsWith(target) ||
        name.at(target.size()) != u'.') {
        return false;
    }
    for (qsizetype i = target.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            return false;
        }
    }
    return true;
}

}  // namespace kelto
