#pragma once

#include "ui/Style.h"
#include "ui/widgets/ControlPainting.h"

#include <QRgb>
#include <QString>

#include <functional>

namespace kelto {

// A capsule filled with one colour around a white label in the application
// font. The owner's rebuild may change the colour (an on/off look).
class RoundTextButton : public ControlWidget {
    Q_OBJECT

public:
    // fontSize: design pixels, scaled by height.
    RoundTextButton(double fontSize, const QString& label, QRgb color,
                    std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setColor(QRgb color);
    QRgb color() const { return m_color; }
    void setLabel(const QString& label);
    const QString& label() const { return m_label; }
    // White unless set (a white button with a coloured label).
    void setLabelColor(QRgb color);
    QRgb labelColor() const { return m_labelColor; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;

private:
    QFont font() const;

    double m_fontSize;
    QString m_label;
    QRgb m_color;
    QRgb m_labelColor = style::kWhite;
    std::function<void()> m_onTap;
};

// The button with keyText as its element key (objectName).
RoundTextButton* buildRoundTextButton(double fontSize, const QString& label, const QString& keyText,
                                      QRgb color, std::function<void()> onTap);

}  // namespace kelto
