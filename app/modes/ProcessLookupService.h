#pragma once

#include "runtime/Expected.h"

#include <QString>

#include <vector>

namespace kelto {

// The process library as the watcher and the game preferences page use it,
// on the calling thread's binding. Holds nothing.
class ProcessLookupService {
public:
    // The running programs among names (program file names with ".exe").
    Expected<std::vector<QString>> findRunningPrograms(const std::vector<QString>& names) const;

    // Main thread: saves the program's icon into the activeExe folder, made
    // with its parents when missing; the path to store as exeImgPath.
    Expected<QString> saveExeFileIcon(const QString& programPath) const;
};

}  // namespace kelto
