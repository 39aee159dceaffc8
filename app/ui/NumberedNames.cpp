/*
 * Makes equal names in a list distinguishable. numberedNames asks NameNumbers for each entry's
 * number, remembered per name and key, and builds the shown text from it. Numbers hold between
 * calls only if the same NameNumbers is passed again.
 */
#include "ui/NumberedNames.h"

#include "ui/AppText.h"

namespace kelto {

namespace {

QString numberedText(const QString& format, const QString& name, int number) {
    return number <= 1 ? name : format.arg(name, QString::number(number));
}

}  // namespace

int NameNumbers::numberOf(const QString& name, const QString& key, const QString& format,
                          const QSet<QString>& shownNames) {
    Numbers& numbers = m_byName[name];
    if (const auto found = numbers.byKey.constFind(key); found != numbers.byKey.constEnd()) {
        return found.value();
    }
    int number = numbers.last;
    // Number 1 shows the bare name, which is itself in shownNames, so it is exempt. With "A (2)"
    // also listed, the second key of "A" skips 2 and gets 3.
    do {
        ++number;
    } while (number > 1 && shownNames.contains(numberedText(format, name, number)));
    numbers.last = number;
    numbers.byKey.insert(key, number);
    return number;
}

QStringList numberedNames(NameNumbers& numbers, const QStringList& names, const QStringList& keys) {
    QString format = appText(QStringLiteral("numberedName"));
    if (!format.contains(QStringLiteral("%2"))) {
        format = QStringLiteral("%1 (%2)");  // no language loaded yet
    }
    const QSet<QString> shownNames(names.begin(), names.end());
    QSet<QString> shown;
    QStringList result;
    result.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // An entry listed twice is numbered again: one key, one number.
        const QString key = i < keys.size() ? keys[i] : QString();
        QString text = numberedText(format, name, numbers.numberOf(name, key, format, shownNames));
        // The suffixed key is remembered too: "k" listed twice takes 1, its copy key takes 2, and
        // the next call with the same list repeats both.
        for (int copy = 1; shown.contains(text); ++copy) {
            text = numberedText(
                format, name,
                numbers.numberOf(name, key + u'\n' + QString::number(copy), format, shownNames));
        }
        shown.insert(text);
        result.push_back(text);
    }
    return result;
}

}  // namespace kelto
