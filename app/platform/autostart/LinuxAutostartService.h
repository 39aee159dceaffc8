#pragma once

#include "platform/autostart/AutostartService.h"

namespace kelto {

// An XDG autostart desktop file, "kelto.desktop" in the autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart).
class LinuxAutostartService final : public AutostartService {
public:
    // An empty folder means the user's autostart folder.
    explicit LinuxAutostartService(QString autostartFolder = {});

    // The entry starts the installed launcher when the executable is the
    // one it links to (see launcherFor), else the executable itself.
    bool enable(const QString& executablePath) override;
    bool disable() override;
    bool isEnabled() const override;

    QString entryPath() const;
    static QString userAutostartFolder();
    // The Exec value that runs exactly that file: the path in double quotes
    // with the characters the desktop-entry format reserves escaped.
    static QString execValue(const QString& executablePath);
    // An installation keeps the executable in PREFIX/libexec/kelto and links
    // PREFIX/bin/kelto to it: that launcher when it leads to this very file,
    // else the path as given (a build's bin/, a copied program).
    static QString launcherFor(const QString& executablePath);

private:
    QString m_folder;
};

}  // namespace kelto
