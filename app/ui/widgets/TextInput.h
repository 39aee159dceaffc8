#pragma once

#include "ui/base/UiContext.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace kelto {

// A label over a one-line name field of at most 20 characters. The typed
// text lives in the field (the owner's controller): owners read it or
// listen to its signals.
class TextInput : public QWidget {
    Q_OBJECT

public:
    // labelKey: a translation key.
    TextInput(const UiContext& ui, const QString& labelKey, bool isDarkStyle = false,
              QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    bool isDarkStyle() const { return m_dark; }

private:
    bool m_dark;
    QLineEdit* m_field;
};

inline TextInput* buildTextInput(const UiContext& ui, const QString& labelKey,
                                 bool isDarkStyle = false, QWidget* parent = nullptr) {
    return new TextInput(ui, labelKey, isDarkStyle, parent);
}

}  // namespace kelto
