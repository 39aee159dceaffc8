#pragma once

#include "model/ColorRgbModel.h"
#include "ui/Style.h"
#include "ui/base/BasePageState.h"

#include <QString>

#include <span>
#include <string_view>

namespace kelto {

// The fields of the record an editor changes, found anew at every use (the
// editor may replace its record); none for a field the record lacks.
struct EditedEffect {
    QString* name = nullptr;
    ColorRgbList* colours = nullptr;
    QString* colourTemplate = nullptr;
    QString* effectTemplate = nullptr;
    int* speed = nullptr;
};

// What sets one editor apart from the others.
struct EffectEditorTraits {
    QString previewKey;  // the preview gate's key: the editor's own, so editors never share one
    int minColours = 1;  // the chip row offers no remove at this count
    std::span<const std::string_view> effectTemplateNames;  // the second picker's names
    QString effectTitleKey;  // the second picker's title and button label
};

// The moment an editing step ends, when an editor shows it on the lights.
enum class EditEnd { hue, saturation, brightness, speed, colourTemplate, effectTemplate };

// The shared rules of the effect editors (music, scene, key item, colour
// card): the colour chips with select, add and remove, the hue, saturation
// and brightness that recolour the selected chip, the speed of the speed
// slider and the two template choices. A subclass says where its record's
// fields are (editedEffect) and what happens after a recolour or at the end
// of an editing step; the widgets read this state and forward their input.
class EffectEditorBase : public BasePageState {
public:
    static constexpr int kMaxColours = style::kMaxChipColors;
    static constexpr int kPreviewGapMs = 100;
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 100;
    static constexpr double kStartHue = 0;
    static constexpr double kStartSaturation = 1.0;
    static constexpr double kStartBrightness = 1.0;
    // The stored effects' editors show their record on the lights this long
    // after their start.
    static constexpr int kStartPreviewDelayMs = 50;
    // The route arguments every editor takes: the record and whether it is
    // a stored one.
    static inline const QString kModelArgument = QStringLiteral("model");
    static inline const QString kIsEditArgument = QStringLiteral("isEdit");

    const EffectEditorTraits& traits() const { return m_traits; }

    // The record's name (empty for a record without one); the name input's
    // text is copied into it at every change.
    QString name() const;
    void setName(const QString& name);

    int colorIndex() const { return m_colorIndex; }
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double brightness() const { return m_brightness; }
    // The record's colours (empty for a record without any).
    const ColorRgbList& colours() const;
    bool canAddColour() const;
    bool canRemoveColour() const;

    // The chip row. None of them ends an editing step.
    void selectColour(int index);
    // A random colour appended and selected (below kMaxColours).
    void addColour();
    // The selected colour removed, the one before it selected (above minColours).
    void removeColour();
    // The sliders show colour index, or the start values when there is none.
    void takeHsv(int index);
    // The selected colour becomes the sliders' colour; nothing without one.
    void recolour();

    // The colour sliders, while dragged and at the end of a drag (or a tap).
    virtual void hueChanged(double value);
    virtual void hueChangeEnd(double value);
    virtual void saturationChanged(double value);
    virtual void saturationChangeEnd(double value);
    virtual void brightnessChanged(double value);
    virtual void brightnessChangeEnd(double value);
    // The speed slider's release: its whole part is the speed.
    void speedChangeEnd(double value);
    int speed() const;

    // The pickers' highlighted entries: the record's template among the
    // offered names, 0 when it is not one of them.
    int colourTemplateIndex() const;
    int effectTemplateIndex() const;
    // A picked entry becomes the record's template (an index off the list
    // changes nothing).
    void pickColourTemplate(int index);
    void pickEffectTemplate(int index);

    static int templateIndex(std::span<const std::string_view> names, const QString& name);
    // The speed slider runs 1..100 with a speed s at 0.99 s + 1, so that its
    // label (value - 1) / 99 reads s per cent; a released value's whole part
    // is the speed again, within 1..100.
    static double speedSliderValue(double speed);
    static int speedOfSliderValue(double value);

protected:
    EffectEditorBase(EffectEditorTraits traits, ThreadContext& context);

    virtual EditedEffect editedEffect() = 0;
    // After recolour replaced the selected colour.
    virtual void onRecoloured() {}
    // After a step that the lights may show.
    virtual void onEditEnd(EditEnd end) { (void)end; }

    // The preview gate: true at most once per kPreviewGapMs under the
    // editor's key; a refused request is dropped, not deferred.
    bool passesPreviewGate();

private:
    EditedEffect fields() const;
    void setHsvField(double& field, double value);

    EffectEditorTraits m_traits;
    int m_colorIndex = 0;
    double m_hue = kStartHue;
    double m_saturation = kStartSaturation;
    double m_brightness = kStartBrightness;
};

}  // namespace kelto
