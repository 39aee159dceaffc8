#pragma once

#include <QRgb>
#include <QVector>
#include <QWidget>

namespace kelto {

class EffectEditorBase;
class HueSlider;
class MySlider;

// An editor's colour chip row (title "color", add below 8, remove above the
// editor's minimum) in a holder of its own: its taps go to the editor while
// the holder is there.
class EditorChipRow : public QWidget {
    Q_OBJECT

public:
    explicit EditorChipRow(EffectEditorBase& editor, QWidget* parent = nullptr);

    // The row is made again only when its chips changed: its own buttons
    // call the state, which rebuilds the page. True when it was (the new
    // row then shows with the next pass of the event loop).
    bool sync();
    QWidget* row() const { return m_row; }

private:
    EffectEditorBase& m_editor;
    QWidget* m_row = nullptr;
    QVector<QRgb> m_colours;
    int m_selected = -1;
};

// The sliders show the editor's colour now, all but one being dragged.
void syncColourSliders(const EffectEditorBase& editor, HueSlider* hue, MySlider* saturation,
                       MySlider* brightness);

// The colour part of an effect editor, bound to its state: the chip row of
// the edited colours (title "color", add below 8, remove above the editor's
// minimum), the hue slider (420 x 10) and the saturation and brightness
// pair, top to bottom. The controls forward their input to the state;
// sync() shows what the state holds now.
class EffectColourControls : public QWidget {
    Q_OBJECT

public:
    // Design units between the chips and the hue slider and between the hue
    // slider and the saturation slider.
    struct Gaps {
        double chipsToHue = 30;
        double hueToSaturation = 60;
    };

    EffectColourControls(EffectEditorBase& editor, Gaps gaps, QWidget* parent = nullptr);

    // The chips made again only when they changed; a slider being dragged
    // keeps its own value.
    void sync();

private:
    EffectEditorBase& m_editor;
    EditorChipRow* m_chips;
    HueSlider* m_hue;
    MySlider* m_saturation;
    MySlider* m_brightness;
};

}  // namespace kelto
