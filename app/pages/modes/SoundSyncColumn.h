#pragma once

#include "ui/base/UiContext.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace kelto {

class SwitchButton;

// The sound-sync switch of the screen-sync pages with its title and, in
// grey, its note, right-aligned in a column.
class SoundSyncColumn final : public QWidget {
    Q_OBJECT

public:
    // keyPrefix names the column, its switch and title: "<prefix>MusicColumn",
    // "<prefix>MusicSwitch", "<prefix>MusicTitle". A title longer than the
    // room beside the scene pictures wraps.
    SoundSyncColumn(const UiContext& ui, const QString& keyPrefix, bool value,
                    std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    // The page's rebuild: the switch's value and the texts in the current
    // language.
    void showValue(bool value);
    SwitchButton* switchButton() const { return m_switch; }

private:
    UiContext m_ui;
    SwitchButton* m_switch;
    QLabel* m_title;
    QLabel* m_note;
};

}  // namespace kelto
