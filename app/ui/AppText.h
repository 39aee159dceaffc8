#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

class QLabel;

namespace kelto {

// The application's font family. It stands for Noto Sans, with Noto Sans CJK
// for Chinese text.
inline constexpr char kAppFontFamily[] = "qvFonts";

// Makes kAppFontFamily resolve to the installed families (once per process).
void installAppFonts();

// The application font at a pixel size (a scaled text size).
QFont appFont(double pixelSize, int weight = QFont::Normal);
// A label's text colour (its palette's WindowText).
void setTextColor(QLabel* label, QRgb color);

// The text of a translation key in the thread's current language; the key
// itself before the root has loaded a language.
QString appText(const QString& key);
// What a toast says when a save the user asked for did not reach the disk:
// the "saveFailed" text with the file's name.
QString saveFailedText(const QString& filePath);

}  // namespace kelto
