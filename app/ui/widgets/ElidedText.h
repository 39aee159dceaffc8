#pragma once

#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace kelto {

// Text wrapped at word boundaries to the box's width in at most maxLines
// lines, the last one cut with an ellipsis when the text goes on; the
// lines as a block are aligned in the box (horizontal and vertical flags).
void paintElidedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment);

// Whether the text fits the width in at most maxLines lines broken between
// words only: paintElidedText then shows it whole, with no word cut.
bool fitsInLines(const QString& text, const QFont& font, double width, int maxLines);

}  // namespace kelto
