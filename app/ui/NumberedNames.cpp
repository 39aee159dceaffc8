#include "ui/NumberedNames.h"

#include "ui/AppText.h"

#include <QHash>
#include <QSet>

namespace kelto {

QStringList numberedNames(const QStringList& names) {
    QHash<QString, int> seen;
    for (const QString& name : names) {
        ++seen[name];
    }
    if (seen.size() == names.size()) {
        return names;  // no name twice: the usual case
    }
    QString format = appText(QStringLiteral("numberedName"));
    if (!format.contains(QStringLiteral("%2"))) {
        format = QStringLiteral("%1 (%2)");  // no language loaded yet
    }
    QSet<QString> taken(names.begin(), names.end());
    QHash<QString, int> lastNumber;
    QStringList shown;
    shown.reserve(names.size());
    for (const QString& name : names) {
        int& number = lastNumber[name];
        if (number == 0) {
            number = 1;
            shown.push_back(name);
            continue;
        }
        QString numbered;
        do {
            numbered = format.arg(name, QString::number(++number));
        } while (taken.contains(numbered));
        taken.insert(numbered);
        shown.push_back(numbered);
    }
    return shown;
}

}  // namespace kelto
