/*
 * Forwards the program search and the icon saving to the ProcessLookupNative of the calling
 * thread, fetched anew on each call so that no thread's binding is kept for another.
 */
#include "modes/ProcessLookupService.h"

#include "core/AppConfig.h"
#include "platform/processwatch/ProcessLookup.h"

#include <QDir>

namespace kelto {

Expected<std::vector<QString>> ProcessLookupService::findRunningPrograms(
    const std::vector<QString>& names) const {
    return ThreadContext::current().service<ProcessLookupNative>().findRunningPrograms(names);
}

Expected<QString> ProcessLookupService::saveExeFileIcon(const QString& programPath) const {
    const QString folder = appConfig().activeExeFolderPath();
    // mkpath also succeeds when the folder already exists, so an error here means that it could
    // not be made.
    if (!QDir().mkpath(folder)) {
        return Error{QStringLiteral("cannot create the folder %1").arg(folder)};
    }
    return ThreadContext::current().service<ProcessLookupNative>().saveExeFileIcon(programPath,
                                                                                   folder);
}

}  // namespace kelto
