/*
 * Works out where the application's files lie. The constructor sets both base folders, taking the
 * working directory for the documents side; initDocumentsDirectory later swaps in the platform's
 * folder, so user paths read before that call start from a different place.
 */
#include "core/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelto {

namespace {
// Begins with a slash because it is appended directly to the install directory.
constexpr auto kInstalledAssetsRelative = "/data/app_assets/assets";
}

QString AppPaths::installedAssetsFolder() const {
    return installDirectory + QLatin1String(kInstalledAssetsRelative);
}

AppConfig::AppConfig() {
    m_paths.documentsDirectory = QDir::currentPath();
    m_paths.installDirectory = executableDirectory();
}

void AppConfig::initDocumentsDirectory() {
    const QString folder = platformDocumentsDirectory();
    // Without an answer from the platform, the directory already set stays in use.
    if (!folder.isEmpty()) {
        m_paths.documentsDirectory = folder;
    }
}

QString AppConfig::platformDocumentsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppConfig::executableDirectory() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Before the application object exists (and in plain library use) the
    // kernel still knows where the executable is.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

bool ensureFileExists(const QString& path) {
    if (QFileInfo::exists(path)) {
        return true;
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    // Append does not truncate, so a file that appears after the check above keeps its content.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace kelto
