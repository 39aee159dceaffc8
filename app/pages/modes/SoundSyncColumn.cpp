/*
 * Stacks a switch, a title and a note at the right edge, one under another. The constructor builds
 * and colours them but leaves both labels without text; showValue sets the switch, fonts and
 * texts, so it has to run before the column is of use, and again after a change of language or
 * text size.
 */
#include "pages/modes/SoundSyncColumn.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/SwitchButton.h"
#include "ui/widgets/WrappedLabel.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>

namespace kelto {

namespace {

// Design units.
constexpr double kSoundSwitchWidth = 90;
constexpr double kSoundSwitchHeight = 40;
constexpr double kSwitchKnob = 35;
constexpr double kTextGap = 12;
// The title's widest: the room right of the scene pictures' desk, beside
// which it stands. A longer translation wraps; the note, under the desk,
// keeps its own lines.
constexpr double kTitleMaxWidth = 185;

}  // namespace

// The switch and the labels are made without a parent; adding them to the layout gives them to
// this widget, which then deletes them. A key prefix of "sync" names the switch "syncMusicSwitch".
SoundSyncColumn::SoundSyncColumn(const UiContext& ui, const QString& keyPrefix, bool value,
                                 std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent),
      m_ui(ui),
      m_switch(new SwitchButton(value, std::move(onChanged), scaleWidth(kSoundSwitchWidth),
                                scaleHeight(kSoundSwitchHeight), scaleHeight(kSwitchKnob))),
      m_title(new QLabel),
      m_note(new QLabel) {
    setObjectName(keyPrefix + QStringLiteral("MusicColumn"));
    m_switch->setObjectName(keyPrefix + QStringLiteral("MusicSwitch"));
    m_title->setObjectName(keyPrefix + QStringLiteral("MusicTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(std::lround(scaleHeight(kTextGap))));
    setTextColor(m_title, style::kWhite);
    setTextColor(m_note, style::kSecondaryText);
    m_title->setAlignment(Qt::AlignRight);
    m_note->setAlignment(Qt::AlignRight);
    column->addWidget(m_switch, 0, Qt::AlignRight);
    column->addWidget(m_title, 0, Qt::AlignRight);
    column->addWidget(m_note, 0, Qt::AlignRight);
}

void SoundSyncColumn::showValue(bool value) {
    m_switch->setValue(value);
    m_title->setFont(appFont(m_ui.textSizes().size21()));
    m_note->setFont(appFont(m_ui.textSizes().size18()));
    m_title->setText(appText(QStringLiteral("syncBtnText1")));
    m_note->setText(appText(QStringLiteral("syncBtnText2")));
    // Comes last because the fit depends on the font and text set above; done earlier, it would
    // measure the old ones.
    fitWrappedLabel(m_title, static_cast<int>(std::lround(scaleWidth(kTitleMaxWidth))));
}

}  // namespace kelto
