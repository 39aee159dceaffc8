#pragma once

#include "ui/AppText.h"
#include "ui/widgets/RoundedPanel.h"

#include <QRgb>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelto {

class SwitchButton;

// The pieces the settings pages share.
// A wrapping label of two parts: the first bold in the accent colour, the
// second white.
QLabel* newTwoPartLabel(QWidget* parent);
void setTwoPartText(QLabel* label, const QString& accentPart, const QString& whitePart);
// The settings switch at its scaled size.
SwitchButton* newSettingsSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent);

// A section card of the settings: the panel colour, rounded, its column
// padded at the sides and the top.
class SettingsCard : public RoundedPanel {
    Q_OBJECT

public:
    explicit SettingsCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    // The card at width x height (design) with its padding scaled.
    void applyScale(double designHeight, double designTopPadding);

private:
    QVBoxLayout* m_column;
};

}  // namespace kelto
