#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QSaveFile;

namespace kelto {

// Replaces the whole file through a temporary file and a rename, so a reader
// sees the old content or the new, never half of it. A file made new is
// private to the user. beforeCommit lets tests interrupt a write.
Expected<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                   const std::function<void(QSaveFile&)>& beforeCommit = {});

}  // namespace kelto
