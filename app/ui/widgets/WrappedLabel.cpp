#include "ui/widgets/WrappedLabel.h"

#include <QLabel>

#include <algorithm>

namespace kelto {

void fitWrappedLabel(QLabel* label, int widest) {
    label->setWordWrap(true);
    int natural = 0;
    for (const QString& line : label->text().split(u'\n')) {
        natural = std::max(natural, label->fontMetrics().horizontalAdvance(line));
    }
    label->setFixedWidth(std::max(1, std::min(widest, natural + 2)));
    // A label that never got a text has no height for a width (-1).
    label->setMinimumHeight(std::max(0, label->heightForWidth(label->width())));
}

}  // namespace kelto
