#include "core/CappedLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace kelto {

bool appendToCappedLog(const QString& path, const QByteArray& entry, std::int64_t maxBytes) {
    // One lock for the whole process: the rotation must not race an append of
    // another thread. Held only for one small write.
    static std::mutex rotationMutex;
    const std::lock_guard lock(rotationMutex);

    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    if (info.exists() && info.size() + entry.size() > maxBytes) {
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(path, older);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    return file.write(entry) == entry.size();
}

}  // namespace kelto
