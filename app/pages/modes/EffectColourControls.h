#pragma once

#include <QRgb>
#include <QVector>
#include <QWidget>

namespace kelto {

class EffectEditorBase;
class HueSlider;
class MySlider;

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
    void updateChipRow();

    EffectEditorBase& m_editor;
    QWidget* m_chipHolder;
    QWidget* m_chipRow = nullptr;
    HueSlider* m_hue;
    MySlider* m_saturation;
    MySlider* m_brightness;
    QVector<QRgb> m_chipColours;
    int m_chipSelected = -1;
};

}  // namespace kelto
