#pragma once

#include "runtime/Expected.h"

#include <QString>

#include <cstdint>

namespace kelto {

struct ExtractedInstaller {
    bool found = false;  // false: the archive holds no installer entry
    QString exePath;
    QString signaturePath;
};

// The archive of a release holds the installer, the first file entry (in
// archive order) whose name contains "Kelto" and does not end in ".sig", and
// its detached signature under the same name plus ".sig".
//
// Recreates folder as a private (0700) folder and streams the installer into
// folder/fileName (mode 0700) and the signature into folder/fileName.sig. No
// name from the archive becomes a path. An entry over maxEntryBytes fails.
// Uses no Qt object of another thread, so it may run on a pool thread.
Expected<ExtractedInstaller> extractInstaller(const QString& zipPath, const QString& folder,
                                              const QString& fileName, std::int64_t maxEntryBytes);

}  // namespace kelto
