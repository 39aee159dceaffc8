#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

namespace kelto {

// Where the application's files lie, as one thread sees it. Paths use "/".
struct AppPaths {
    QString documentsDirectory;  // the per-user application-support folder
    QString installDirectory;    // the folder of the running executable

    QString userFolderPath() const { return documentsDirectory + QStringLiteral("/user"); }
    QString activeExeFolderPath() const { return userFolderPath() + QStringLiteral("/activeExe"); }
    // The installed assets: <install>/data/app_assets/assets
    QString installedAssetsFolder() const;
    // The installed configuration folder, ending in "/".
    QString installedConfigFolder() const {
        return installedAssetsFolder() + QStringLiteral("/config/");
    }
    QString userFile(const QString& name) const { return userFolderPath() + u'/' + name; }
    QString installedConfigFile(const QString& name) const {
        return installedConfigFolder() + name;
    }
};

// The running program's version information; empty until the update manager
// has read it.
struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};

// The thread's view of the paths (a per-thread service). Until
// initDocumentsDirectory runs the documents directory is the working
// directory, as at process start.
class AppConfig {
public:
    AppConfig();

    // Asks the platform for the application-support folder.
    void initDocumentsDirectory();
    // initDocumentsDirectory; the user folder paths derive from it.
    void initAppPaths() { initDocumentsDirectory(); }

    const AppPaths& paths() const { return m_paths; }
    void setPaths(const AppPaths& paths) { m_paths = paths; }

    QString userFolderPath() const { return m_paths.userFolderPath(); }
    QString activeExeFolderPath() const { return m_paths.activeExeFolderPath(); }

    const PackageInfo& packageInfo() const { return m_packageInfo; }
    void setPackageInfo(const PackageInfo& info) { m_packageInfo = info; }

    static QString platformDocumentsDirectory();
    static QString executableDirectory();

private:
    AppPaths m_paths;
    PackageInfo m_packageInfo;
};

inline AppConfig& appConfig() {
    return ThreadContext::current().service<AppConfig>();
}

// Creates the missing folders of path and an empty file when no file exists
// there. Returns false when it could not.
bool ensureFileExists(const QString& path);

}  // namespace kelto
