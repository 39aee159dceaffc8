#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelto {

// The number each entry of one name keeps for the run: the first key seen
// with a name is 1, each new one the next, so an entry keeps its number
// while it stays and takes the same one back when it returns, whatever the
// order of the list. A per-thread service of the main thread.
class NameNumbers {
public:
    // The key's number within the name; a new key gets the next number whose
    // text (see numberedNames) no entry of `shownNames` has as its own name.
    int numberOf(const QString& name, const QString& key, const QString& format,
                 const QSet<QString>& shownNames);

private:
    struct Numbers {
        QHash<QString, int> byKey;
        int last = 0;
    };
    QHash<QString, Numbers> m_byName;
};

// The names of a list as it shows them: the entries of one name after the
// first one seen carry their number ("USB-BLE", "USB-BLE (2)"; in brackets,
// since a name may end in a digit), so that two products or lamps of one
// model can be told apart. keys name the entries (identities), in the order
// of names. Only what is shown changes: names, identities and stored keys
// stay as they are. A number that another entry already shows as its own
// name is passed over. numbers keeps the entries' numbers for the run.
QStringList numberedNames(NameNumbers& numbers, const QStringList& names, const QStringList& keys);

}  // namespace kelto
