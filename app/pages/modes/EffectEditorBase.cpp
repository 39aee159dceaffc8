/*
 * Applies the editing rules shared by the effect editors to a record that the subclass holds: each
 * access asks editedEffect() for pointers, and a null pointer marks a field the record lacks. The
 * selected index and the hue, saturation and brightness live here. Selecting, adding or removing a
 * chip loads those three from the record through takeHsv; moving a slider goes the other way,
 * through setHsvField and recolour. Steps that end an edit call onEditEnd last, once the record
 * has been written.
 */
#include "pages/modes/EffectEditorBase.h"

#include "modes/TemplateNameCatalog.h"
#include "runtime/RandomSource.h"
#include "runtime/TimeGate.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// colours() returns a reference, so a record without colours needs a list that outlives the call.
const ColorRgbList kNoColours;

std::span<const std::string_view> colourTemplateNames() {
    return TemplateNameCatalog::colorTemplateNames;
}

}  // namespace

// effectTemplateNames is a span, so moving the traits copies no names: the array it views has to
// outlive the editor.
EffectEditorBase::EffectEditorBase(EffectEditorTraits traits, ThreadContext& context)
    : BasePageState(context), m_traits(std::move(traits)) {}

// The getters are const, the record's fields are the subclass's to hand out.
EditedEffect EffectEditorBase::fields() const {
    return const_cast<EffectEditorBase*>(this)->editedEffect();
}

QString EffectEditorBase::name() const {
    const EditedEffect edited = fields();
    return edited.name ? *edited.name : QString();
}

void EffectEditorBase::setName(const QString& name) {
    QString* field = editedEffect().name;
    if (field != nullptr && *field != name) {
        setState([&] { *field = name; });
    }
}

const ColorRgbList& EffectEditorBase::colours() const {
    const EditedEffect edited = fields();
    return edited.colours ? *edited.colours : kNoColours;
}

// The null check is needed on its own: without it a record that lacks colours would look like an
// empty list with room left, and addColour would dereference null.
bool EffectEditorBase::canAddColour() const {
    return fields().colours != nullptr && static_cast<int>(colours().size()) < kMaxColours;
}

// One colour stays even with minColours 0. A record without colours has size 0 and is refused,
// which lets removeColour dereference the pointer.
bool EffectEditorBase::canRemoveColour() const {
    return static_cast<int>(colours().size()) > std::max(1, m_traits.minColours);
}

void EffectEditorBase::selectColour(int index) {
    if (index < 0 || index >= static_cast<int>(colours().size())) {
        return;
    }
    setState([&] {
        m_colorIndex = index;
        takeHsv(index);
    });
}

void EffectEditorBase::addColour() {
    if (!canAddColour()) {
        return;
    }
    setState([&] {
        ColorRgbList& list = *editedEffect().colours;
        list.push_back(ColorRgbModel::random(context().service<RandomSource>()));
        m_colorIndex = static_cast<int>(list.size()) - 1;
        takeHsv(m_colorIndex);
    });
}

void EffectEditorBase::removeColour() {
    if (!canRemoveColour()) {
        return;
    }
    setState([&] {
        ColorRgbList& list = *editedEffect().colours;
        if (m_colorIndex >= 0 && m_colorIndex < static_cast<int>(list.size())) {
            list.erase(list.begin() + m_colorIndex);
        }
        // With three colours and index 2 erased, index 1 is selected; with index 0 erased the
        // index stays 0 and now means the former second colour.
        m_colorIndex = std::max(0, m_colorIndex - 1);
        takeHsv(m_colorIndex);
    });
}

// Reads the record into the sliders and writes nothing back, so selecting a chip cannot shift its
// colour by HSV rounding.
void EffectEditorBase::takeHsv(int index) {
    const ColorRgbList& list = colours();
    if (index >= 0 && index < static_cast<int>(list.size())) {
        const HsvColor hsv = colorRgbToHsv(list[static_cast<std::size_t>(index)]);
        m_hue = hsv.hue;
        m_saturation = hsv.saturation;
        m_brightness = hsv.value;
        return;
    }
    m_hue = kStartHue;
    m_saturation = kStartSaturation;
    m_brightness = kStartBrightness;
}

void EffectEditorBase::recolour() {
    ColorRgbList* list = editedEffect().colours;
    if (list == nullptr || m_colorIndex < 0 || m_colorIndex >= static_cast<int>(list->size())) {
        return;
    }
    (*list)[static_cast<std::size_t>(m_colorIndex)] =
        colorRgbFromHsv(m_hue, m_saturation, m_brightness);
    onRecoloured();
}

// The value is stored before recolour runs, because recolour rebuilds the colour from all three
// members. Without a selected colour the slider value still changes, but onRecoloured is not
// called.
void EffectEditorBase::setHsvField(double& field, double value) {
    setState([&] { field = value; });
    recolour();
}

void EffectEditorBase::hueChanged(double value) {
    setHsvField(m_hue, value);
}

void EffectEditorBase::hueChangeEnd(double value) {
    setHsvField(m_hue, value);
    onEditEnd(EditEnd::hue);
}

void EffectEditorBase::saturationChanged(double value) {
    setHsvField(m_saturation, value);
}

void EffectEditorBase::saturationChangeEnd(double value) {
    setHsvField(m_saturation, value);
    onEditEnd(EditEnd::saturation);
}

void EffectEditorBase::brightnessChanged(double value) {
    setHsvField(m_brightness, value);
}

void EffectEditorBase::brightnessChangeEnd(double value) {
    setHsvField(m_brightness, value);
    onEditEnd(EditEnd::brightness);
}

void EffectEditorBase::speedChangeEnd(double value) {
    int* field = editedEffect().speed;
    if (field == nullptr) {
        return;
    }
    setState([&] { *field = speedOfSliderValue(value); });
    onEditEnd(EditEnd::speed);
}

int EffectEditorBase::speed() const {
    const EditedEffect edited = fields();
    return edited.speed ? *edited.speed : kMinSpeed;
}

int EffectEditorBase::templateIndex(std::span<const std::string_view> names, const QString& name) {
    // wanted only views these bytes, so utf8 has to live until the search is over.
    const QByteArray utf8 = name.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const auto found = std::find(names.begin(), names.end(), wanted);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

int EffectEditorBase::colourTemplateIndex() const {
    const EditedEffect edited = fields();
    return edited.colourTemplate ? templateIndex(colourTemplateNames(), *edited.colourTemplate) : 0;
}

int EffectEditorBase::effectTemplateIndex() const {
    const EditedEffect edited = fields();
    return edited.effectTemplate
               ? templateIndex(m_traits.effectTemplateNames, *edited.effectTemplate)
               : 0;
}

namespace {

bool pickInto(QString* field, std::span<const std::string_view> names, int index) {
    if (field == nullptr || index < 0 || index >= static_cast<int>(names.size())) {
        return false;
    }
    const std::string_view name = names[static_cast<std::size_t>(index)];
    *field = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return true;
}

}  // namespace

void EffectEditorBase::pickColourTemplate(int index) {
    // Carries the result out of the lambda, so that onEditEnd runs after setState and only for a
    // pick that was written. Picking the current entry again counts as one.
    bool picked = false;
    setState(
        [&] { picked = pickInto(editedEffect().colourTemplate, colourTemplateNames(), index); });
    if (picked) {
        onEditEnd(EditEnd::colourTemplate);
    }
}

void EffectEditorBase::pickEffectTemplate(int index) {
    bool picked = false;
    setState([&] {
        picked = pickInto(editedEffect().effectTemplate, m_traits.effectTemplateNames, index);
    });
    if (picked) {
        onEditEnd(EditEnd::effectTemplate);
    }
}

double EffectEditorBase::speedSliderValue(double speed) {
    // std::clamp hands a NaN back unchanged, so it is caught first; an infinity also becomes
    // kMinSpeed.
    if (!std::isfinite(speed)) {
        speed = kMinSpeed;
    }
    return 0.99 * std::clamp<double>(speed, kMinSpeed, kMaxSpeed) + 1;
}

int EffectEditorBase::speedOfSliderValue(double value) {
    if (!std::isfinite(value)) {
        return kMinSpeed;
    }
    return std::clamp(static_cast<int>(std::floor(value)), kMinSpeed, kMaxSpeed);
}

bool EffectEditorBase::passesPreviewGate() {
    return context().service<TimeGate>().checkTimeGate(m_traits.previewKey, kPreviewGapMs);
}

}  // namespace kelto
