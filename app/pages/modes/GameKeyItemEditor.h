#pragma once

#include "pages/modes/GameKeyItemEditorState.h"
#include "ui/base/BasePage.h"

#include <QRgb>
#include <QVector>

namespace kelto {

class CombinationLabelView;
class HueSlider;
class KeyComboStrip;
class MySlider;
class QvImageView;
class RoundTextButton;
class VirtualKeyboardView;
class VirtualMouseView;

// One entry of the game-key editor's list: the header with the combination
// and the remove icon; expanded, also the on-screen keyboard and mouse, the
// colours with their sliders, the speed and the two template buttons.
class GameKeyItemEditor final : public StatefulPage<GameKeyItemEditorState> {
    Q_OBJECT

public:
    GameKeyItemEditor(GameKeyItemEditorState::ItemLookup item, bool isExpanded, int position,
                      GameKeyItemCallbacks callbacks, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void updatePage() override;

private:
    void updateChipRow();
    void fitHeight();

    KeyComboStrip* m_strip;
    CombinationLabelView* m_combination;
    QvImageView* m_remove;
    QWidget* m_details;
    VirtualKeyboardView* m_keyboard;
    VirtualMouseView* m_mouse;
    QWidget* m_chipHolder;
    QWidget* m_chipRow = nullptr;
    HueSlider* m_hue;
    MySlider* m_saturation;
    MySlider* m_brightness;
    MySlider* m_speed;
    RoundTextButton* m_colourButton;
    RoundTextButton* m_effectButton;
    // What the chip row shows, so that it is made again only on a change.
    QVector<QRgb> m_chipColours;
    int m_chipSelected = -1;
};

}  // namespace kelto
