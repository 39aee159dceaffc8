/*
 * Turns start-with-the-system on and off by writing or removing one desktop file. Enabling first
 * swaps the executable's path for the installed launcher where that applies, then escapes it and
 * writes the entry in one step. Nothing is cached: the file's existence is the whole state.
 */
#include "platform/autostart/LinuxAutostartService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelto {

namespace {
constexpr auto kEntryName = "kelto.desktop";
// From the executable's folder to the launcher of an installation.
constexpr auto kLauncherFromAppFolder = "/../../bin/kelto";
}  // namespace

LinuxAutostartService::LinuxAutostartService(QString autostartFolder)
    : m_folder(autostartFolder.isEmpty() ? userAutostartFolder() : std::move(autostartFolder)) {}

QString LinuxAutostartService::userAutostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, so the result does not depend on
    // the working directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/autostart");
}

QString LinuxAutostartService::entryPath() const {
    return m_folder + u'/' + QLatin1String(kEntryName);
}

QString LinuxAutostartService::execValue(const QString& executablePath) {
    // Inside the quotes of an Exec argument '"', '`', '$' and '\' take a
    // backslash; the value as a whole then escapes each backslash again, and
    // '%' starts a field code, so it is doubled.
    QString quoted;
    for (const QChar c : executablePath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    QString value = u'"' + quoted + u'"';
    // Has to follow the quoting loop, whose own backslashes are doubled too: '$' ends up as two
    // backslashes and '$', and a single backslash as four.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'%', QStringLiteral("%%"));
    return value;
}

QString LinuxAutostartService::launcherFor(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    // For /opt/k/libexec/kelto/kelto this gives /opt/k/bin/kelto.
    const QFileInfo launcher(
        QDir::cleanPath(executable.absolutePath() + QLatin1String(kLauncherFromAppFolder)));
    const QString target = executable.canonicalFilePath();
    // A missing executable has an empty canonical path; without the first test it would equal that
    // of a dangling launcher link.
    if (!target.isEmpty() && launcher.isSymLink() && launcher.canonicalFilePath() == target) {
        return launcher.absoluteFilePath();
    }
    return executablePath;
}

bool LinuxAutostartService::enable(const QString& executablePath) {
    const QString absolute = QFileInfo(launcherFor(executablePath)).absoluteFilePath();
    // A line break in the path would end the Exec line and start another line in the entry.
    if (executablePath.isEmpty() || absolute.contains(u'\n') || absolute.contains(u'\r') ||
        !QDir().mkpath(m_folder)) {
        return false;
    }
    // Writes to a temporary file that replaces the entry on commit, so a failure leaves an earlier
    // entry whole. A failed write also makes commit() return false.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Kelto\n"
                              "Exec=%1\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValue(absolute));
    file.write(entry.toUtf8());
    return file.commit();
}

bool LinuxAutostartService::disable() {
    QFile file(entryPath());
    return !file.exists() || file.remove();
}

bool LinuxAutostartService::isEnabled() const {
    return QFileInfo::exists(entryPath());
}

}  // namespace kelto
