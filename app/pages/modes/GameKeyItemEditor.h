#pragma once

#include "pages/modes/GameKeyItemEditorState.h"
#include "ui/base/BasePage.h"

#include <QRgb>
#include <QVector>

class QHBoxLayout;
class QVBoxLayout;

namespace kelto {

class CombinationLabelView;
class EditorChipRow;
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
    // The constructor's steps, top to bottom.
    QHBoxLayout* buildHeader();
    QHBoxLayout* buildKeys();
    void buildColours(QVBoxLayout* details);
    QHBoxLayout* buildSlidersAndModes();
    void updateChipRow();
    void fitHeight();

    KeyComboStrip* m_strip;
    CombinationLabelView* m_combination;
    QvImageView* m_remove;
    QWidget* m_details;
    VirtualKeyboardView* m_keyboard;
    VirtualMouseView* m_mouse;
    EditorChipRow* m_chips;
    HueSlider* m_hue;
    MySlider* m_saturation;
    MySlider* m_brightness;
    MySlider* m_speed;
    RoundTextButton* m_colourButton;
    RoundTextButton* m_effectButton;
};

}  // namespace kelto
