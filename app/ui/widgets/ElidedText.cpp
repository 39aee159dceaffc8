/*
 * Breaks text into lines with QTextLayout, either to paint them or to test whether they fit.
 * Painting collects the line strings first, because the height of the whole block must be known
 * before its top can be placed. The two functions wrap differently: painting may break inside a
 * word too wide for the box, the fit test may not.
 */
#include "ui/widgets/ElidedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace kelto {

void paintElidedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     int maxLines, Qt::Alignment alignment) {
    if (text.isEmpty() || maxLines < 1 || box.width() <= 0) {
        return;
    }
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QString> lines;
    while (static_cast<int>(lines.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(box.width());
        const bool last = static_cast<int>(lines.size()) == maxLines - 1;
        const int start = line.textStart();
        // The last allowed line takes all the remaining text, so that elidedText has something to
        // cut. With 30 characters and a last line of 10 starting at 12, 22 < 30 and everything
        // from 12 on is elided.
        if (last && start + line.textLength() < text.size()) {
            lines.push_back(metrics.elidedText(text.mid(start), Qt::ElideRight, box.width()));
        } else {
            lines.push_back(text.mid(start, line.textLength()).trimmed());
        }
    }
    layout.endLayout();

    const double lineHeight = metrics.height();
    const double blockHeight = lineHeight * static_cast<double>(lines.size());
    double top = box.top();
    if (alignment & Qt::AlignVCenter) {
        // A block taller than the box gives a negative offset and overflows evenly: 60 in a box of
        // 40 starts 10 above it.
        top += (box.height() - blockHeight) / 2;
    } else if (alignment & Qt::AlignBottom) {
        top += box.height() - blockHeight;
    }
    painter.save();
    painter.setFont(font);
    for (const QString& line : lines) {
        const QRectF lineBox(box.left(), top, box.width(), lineHeight);
        painter.drawText(
            lineBox, static_cast<int>((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
            line);
        top += lineHeight;
    }
    painter.restore();
}

bool fitsInLines(const QString& text, const QFont& font, double width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // WordWrap leaves an overlong word whole, so only its natural width shows that it sticks
        // out.
        fits = fits && ++lines <= maxLines && line.naturalTextWidth() <= width;
    }
    layout.endLayout();
    return fits;
}

}  // namespace kelto
