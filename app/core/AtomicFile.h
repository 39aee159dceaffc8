#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QSaveFile;

namespace kelto {

// Replaces the whole file through a temporary file and a rename, so a reader
// sees the old content or the new, never half of it. The rename happens only
// once every byte is known to be on the disk: a full disk or any other failed
// write is an error and leaves the old file as it was. A file made new is
// private to the user. beforeReplace runs when the new bytes are on the disk,
// just before the rename; its error cancels the write. beforeCommit lets
// tests interrupt a write at that point.
Expected<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                   const std::function<void(QSaveFile&)>& beforeCommit = {},
                                   const std::function<Expected<void>()>& beforeReplace = {});

// Whether name is one that writeFileAtomically gives its temporary file for
// a file named target: target, a dot and six letters or digits.
bool isTemporaryFileOf(const QString& name, const QString& target);

// A free name of that shape beside target (for a second link to a file).
QString temporaryNameFor(const QString& target);

}  // namespace kelto
