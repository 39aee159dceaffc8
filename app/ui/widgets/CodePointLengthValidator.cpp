/*
 * Measures text length in code points and accepts or rejects input by it.
 */
#include "ui/widgets/CodePointLengthValidator.h"

namespace kelto {

int CodePointLengthValidator::codePointCount(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Skips the low half; a lone surrogate still counts as one.
            ++i;
        }
        ++count;
    }
    return count;
}

QValidator::State CodePointLengthValidator::validate(QString& input, int&) const {
    // Invalid, unlike Intermediate, makes a QLineEdit refuse the edit.
    return codePointCount(input) <= m_maxLength ? Acceptable : Invalid;
}

}  // namespace kelto
