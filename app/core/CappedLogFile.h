#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kelto {

// Appends one entry to a log file shared by every thread. When the entry
// would take the file past maxBytes the file is first moved to "<path>.1"
// (replacing the older one), so a log never holds more than about twice that.
inline constexpr std::int64_t kLogFileMaxBytes = 5 * 1024 * 1024;

bool appendToCappedLog(const QString& path, const QByteArray& entry,
                       std::int64_t maxBytes = kLogFileMaxBytes);

}  // namespace kelto
