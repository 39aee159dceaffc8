/*
 * Builds the label, switch and card that the settings pages share. Pixel sizes are computed at the
 * moment of the call, so a card has to get applyScale again after the scale changes, and a switch
 * keeps the size it was made with unless resized elsewhere.
 */
#include "shell/settings/SettingsWidgets.h"

#include "shell/settings/SettingsStyle.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/SwitchButton.h"

#include <QBoxLayout>
#include <QLabel>

namespace kelto {

QLabel* newTwoPartLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

void setTwoPartText(QLabel* label, const QString& accentPart, const QString& whitePart) {
    // Both parts are escaped, since the label reads rich text and a "<" in them would start a tag.
    // The four-argument arg() fills all places in one pass, so a "%1" inside a text stays as it
    // is.
    label->setText(QStringLiteral("<span style=\"color:%1; font-weight:700\">%2</span>"
                                  "<span style=\"color:%3\">%4</span>")
                       .arg(style::color(style::kAccent).name(), accentPart.toHtmlEscaped(),
                            style::color(style::kWhite).name(), whitePart.toHtmlEscaped()));
}

SwitchButton* newSettingsSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent) {
    return new SwitchButton(value, std::move(onChanged), scaleWidth(style::kSettingsSwitchWidth),
                            scaleHeight(style::kSettingsSwitchHeight),
                            scaleHeight(style::kSettingsSwitchKnob), parent);
}

SettingsCard::SettingsCard(QWidget* parent)
    : RoundedPanel(style::kPanel, style::kSettingsCardRadius, parent),
      m_column(new QVBoxLayout(this)) {
    m_column->setSpacing(0);
}

void SettingsCard::applyScale(double designHeight, double designTopPadding) {
    setFixedSize(qRound(scaleWidth(style::kSettingsCardWidth)), qRound(scaleHeight(designHeight)));
    const int side = qRound(scaleWidth(style::kSettingsCardSidePadding));
    m_column->setContentsMargins(side, qRound(scaleHeight(designTopPadding)), side, 0);
}

}  // namespace kelto
