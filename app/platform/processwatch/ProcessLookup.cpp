/*
 * Turns a list of program names into one joined request for the thread's lookup and splits its
 * joined answer back into a list; icon requests pass straight through.
 */
#include "platform/processwatch/ProcessLookup.h"

#include <QStringList>

namespace kelto {

Expected<std::vector<QString>> ProcessLookupNative::findRunningPrograms(
    const std::vector<QString>& names) {
    QStringList parts(names.begin(), names.end());
    Expected<QString> answer =
        processLookup(m_context).findProcessExe(parts.join(kRequestSeparator));
    if (!answer) {
        return answer.error();
    }
    QString text = std::move(answer).value();
    // Without this the closing separator would add an empty last part: "a.exe\" would split into
    // "a.exe" and "".
    if (text.endsWith(kAnswerSeparator)) {
        text.chop(1);
    }
    std::vector<QString> running;
    for (QString& part : text.split(kAnswerSeparator)) {
        running.push_back(std::move(part));
    }
    return running;
}

Expected<QString> ProcessLookupNative::saveExeFileIcon(const QString& programPath,
                                                       const QString& folder) {
    return processLookup(m_context).saveExeFileIcon(programPath, folder);
}

}  // namespace kelto
