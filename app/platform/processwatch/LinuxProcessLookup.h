#pragma once

#include "platform/processwatch/ProcessLookup.h"

#include <QImage>
#include <QSet>
#include <QStringList>

namespace kelto {

// Where program icons are looked for.
struct ProgramIconSources {
    // Searched with their subfolders for desktop entries, in order.
    QStringList applicationFolders;
    // For icon names that the icon theme does not know.
    QStringList pixmapFolders;

    // The XDG data folders: applications/ and pixmaps/ of each.
    static ProgramIconSources system();
};

// Programs seen in /proc (never a shell). A requested "name.exe" runs when a
// process is known as "name.exe" or "name": by the file its exe link points
// at, by the file name of its first argument (a Windows path under Wine
// included) or by its comm. Names are compared exactly, but for the case of a
// running name's ".exe" ("GAME.EXE" runs for "GAME.exe").
//
// Icons come from the desktop entry that starts the program (its Icon, through
// the icon theme), else the theme's generic program icon, else a drawn one;
// they are saved as PNG under a name derived from the program path's hash, so
// no program name reaches a file path.
class LinuxProcessLookup final : public ProcessLookup {
public:
    static constexpr int kIconSizePx = 128;

    explicit LinuxProcessLookup(QString procFolder = QStringLiteral("/proc"));
    LinuxProcessLookup(QString procFolder, ProgramIconSources iconSources);

    Expected<QString> findProcessExe(const QString& request) override;
    Expected<QString> saveExeFileIcon(const QString& programPath, const QString& folder) override;

    // Every name a running process is known by.
    Expected<QSet<QString>> runningProgramNames() const;
    // The icon saveExeFileIcon writes, at kIconSizePx; never null.
    QImage programIcon(const QString& programPath) const;

private:
    QString m_procFolder;
    ProgramIconSources m_iconSources;
};

// The file an icon of this program is saved as: hex of its path's SHA-256 + ".png".
QString programIconFileName(const QString& programPath);

// The words of a desktop entry's Exec value, unquoted and unescaped.
QStringList desktopExecWords(const QString& execValue);

}  // namespace kelto
