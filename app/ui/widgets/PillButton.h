#pragma once

#include <QAbstractButton>

namespace kelto {

// A button with fully rounded ends in the accent colour and a white label
// (the settings pages' actions).
class PillButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PillButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelto
