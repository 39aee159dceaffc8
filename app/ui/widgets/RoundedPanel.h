#pragma once

#include <QRgb>
#include <QWidget>

namespace kelto {

// A box filled with one colour and rounded corners: the cards of the
// settings pages.
class RoundedPanel : public QWidget {
    Q_OBJECT

public:
    // radius is logical.
    RoundedPanel(QRgb fill, double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_fill;
    double m_radius;
};

}  // namespace kelto
