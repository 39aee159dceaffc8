#pragma once

#include "pages/modes/EffectEditorBase.h"
#include "ui/base/BasePage.h"

namespace kelto {

class EffectColourControls;
class GradientTile;
class MySlider;
class RoundTextButton;
class TextInput;

// The translation keys that tell one stored-effect editor from another.
struct EffectEditorPageTexts {
    QString nameLabelKey;     // over the name input
    QString effectButtonKey;  // the second template button (its picker's title is the traits')
};

// The page of an editor of a stored effect (music, scene) over its
// EffectEditorBase state: the cover of the colours, the name, the colour
// chips with the hue, saturation and brightness sliders, the speed slider,
// the two template buttons and Save. The subclass says what Save does.
class EffectEditorPage : public BasePage {
    Q_OBJECT

public:
    EffectEditorBase& editor() const { return static_cast<EffectEditorBase&>(pageState()); }

protected:
    EffectEditorPage(std::unique_ptr<EffectEditorBase> state, EffectEditorPageTexts texts,
                     QWidget* parent = nullptr);

    virtual void save() = 0;

    void updatePage() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openColourPicker();
    void openEffectPicker();
    void place();

    EffectEditorPageTexts m_texts;
    GradientTile* m_cover;
    QWidget* m_column;
    TextInput* m_name;
    EffectColourControls* m_colours;
    MySlider* m_speed;
    QWidget* m_modeView;
    RoundTextButton* m_colourButton;
    RoundTextButton* m_effectButton;
    RoundTextButton* m_saveButton;
};

}  // namespace kelto
