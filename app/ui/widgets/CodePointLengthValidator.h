#pragma once

#include <QString>
#include <QValidator>

namespace kelto {

// Refuses a text longer than maxLength characters as a reader counts them
// (code points: a character outside the basic plane counts once).
class CodePointLengthValidator : public QValidator {
    Q_OBJECT

public:
    explicit CodePointLengthValidator(int maxLength, QObject* parent = nullptr)
        : QValidator(parent), m_maxLength(maxLength) {}

    State validate(QString& input, int& position) const override;
    static int codePointCount(QStringView text);

private:
    int m_maxLength;
};

}  // namespace kelto
