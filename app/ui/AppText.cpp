/*
 * Turns translation keys into text and prepares the fonts and label colours to show it. Text is
 * looked up afresh at each call, so a widget must ask again after a language change. Making a font
 * first registers the family's substitutes.
 */
#include "ui/AppText.h"

#include "core/i18n/AppLocalizations.h"
#include "ui/Style.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QStringList>

#include <algorithm>

namespace kelto {

void installAppFonts() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromLatin1(kAppFontFamily),
                                   {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC"),
                                    QStringLiteral("Noto Sans CJK TC")});
        return true;
    }();
    (void)installed;
}

QFont appFont(double pixelSize, int weight) {
    installAppFonts();
    QFont font(QString::fromLatin1(kAppFontFamily));
    // Qt rejects a pixel size of zero or less, so 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString appText(const QString& key) {
    const AppLocalizations* texts = AppLocalizations::of(ThreadContext::current());
    return texts ? texts->tr(key) : key;
}

QString saveFailedText(const QString& filePath) {
    return appText(QStringLiteral("saveFailed")).arg(QFileInfo(filePath).fileName());
}

void setTextColor(QLabel* label, QRgb color) {
    // Starts from the label's own palette so that its other roles survive.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style::color(color));
    label->setPalette(palette);
}

}  // namespace kelto
