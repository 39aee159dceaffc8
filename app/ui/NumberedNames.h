#pragma once

#include <QString>
#include <QStringList>

namespace kelto {

// The names of a list as it shows them: the second and later entries of one
// name carry their number ("USB-BLE", "USB-BLE (2)"; in brackets, since a
// name may end in a digit), so that two products or lamps of one model can
// be told apart. Only what is shown changes: names, identities and stored
// keys stay as they are. A number that another entry already shows as its
// own name is passed over.
QStringList numberedNames(const QStringList& names);

}  // namespace kelto
