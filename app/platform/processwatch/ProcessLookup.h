#pragma once

#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <vector>

namespace kelto {

// The process library: which programs run, and program icons. One per
// thread, reached through processLookup().
class ProcessLookup {
public:
    // Program names are Windows program file names: the requested ones end in it.
    static inline const QString kExeSuffix = QStringLiteral(".exe");

    virtual ~ProcessLookup() = default;

    // request: program file names (each with ".exe") joined by "\\" (two
    // backslashes). The answer lists the requested names whose program runs,
    // in request order, each followed by one "\"; empty when none runs.
    virtual Expected<QString> findProcessExe(const QString& request) = 0;

    // Saves the icon of the program at programPath as an image file in
    // folder (which must exist) and gives the file's path. Main thread only.
    virtual Expected<QString> saveExeFileIcon(const QString& programPath,
                                              const QString& folder) = 0;
};

// The lookup that the thread's start-up installed (throws when none was).
inline ProcessLookup& processLookup(ThreadContext& context) {
    return context.require<ProcessLookup>();
}

// The thread's binding to the library: turns name lists into the library's
// texts and back.
class ProcessLookupNative {
public:
    static inline const QString kRequestSeparator = QStringLiteral("\\\\");
    static inline const QChar kAnswerSeparator = u'\\';

    explicit ProcessLookupNative(ThreadContext& context) : m_context(context) {}

    // The running programs among names, as the library answers them; an
    // empty answer gives one empty part.
    Expected<std::vector<QString>> findRunningPrograms(const std::vector<QString>& names);
    Expected<QString> saveExeFileIcon(const QString& programPath, const QString& folder);

private:
    // Asked for on every call: a test may install another lookup later.
    ThreadContext& m_context;
};

}  // namespace kelto
