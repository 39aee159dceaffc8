#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kelto {

Expected<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                   const std::function<void(QSaveFile&)>& beforeCommit) {
    const QFileInfo info(path);
    const bool isNew = !info.exists();
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error{QStringLiteral("FileSystemException: cannot write %1: %2")
                         .arg(path, file.errorString())};
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Error{QStringLiteral("FileSystemException: cannot write %1: %2")
                         .arg(path, file.errorString())};
    }
    if (beforeCommit) {
        beforeCommit(file);
    }
    if (!file.commit()) {
        return Error{QStringLiteral("FileSystemException: cannot replace %1: %2")
                         .arg(path, file.errorString())};
    }
    if (isNew) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return {};
}

}  // namespace kelto
