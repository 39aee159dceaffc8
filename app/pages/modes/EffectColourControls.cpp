/*
 * Builds the colour chips and the hue, saturation and brightness sliders of an effect editor.
 * Input goes from the widgets to the editor through callbacks, and sync() brings the editor's
 * values back. The editor is held by reference and must outlive the controls.
 */
#include "pages/modes/EffectColourControls.h"

#include "pages/modes/EffectEditorBase.h"
#include "pages/modes/EffectEditorControls.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ColorChipRow.h"
#include "ui/widgets/MySlider.h"

#include <QVBoxLayout>

namespace kelto {

namespace {

constexpr double kHueWidth = 420;
constexpr double kHueHeight = 10;

}  // namespace

EditorChipRow::EditorChipRow(EffectEditorBase& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("colorChipHolder"));
    auto* chips = new QVBoxLayout(this);
    chips->setContentsMargins(0, 0, 0, 0);
}

// The first call always builds, as the constructor leaves m_row null. After that a new colour or a
// new selection is enough: choosing chip 2 instead of 0 rebuilds the row although the colours are
// equal.
bool EditorChipRow::sync() {
    const QVector<QRgb> colours = rgbListToColors(m_editor.colours());
    if (m_row && colours == m_colours && m_editor.colorIndex() == m_selected) {
        return false;
    }
    m_colours = colours;
    m_selected = m_editor.colorIndex();
    if (m_row) {
        // The call may come from a click on one of this row's own buttons, so the row is hidden
        // now and deleted only once that handler has returned.
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = buildEditorChipRow(this, m_editor, this);
    layout()->addWidget(m_row);
    return true;
}

// The saturation and brightness sliders may be null; the hue slider must exist.
void syncColourSliders(const EffectEditorBase& editor, HueSlider* hue, MySlider* saturation,
                       MySlider* brightness) {
    // Setting a value during a drag would move the handle away from the pointer.
    if (!hue->isDragging()) {
        hue->setValue(editor.hue());
    }
    if (saturation && !saturation->isDragging()) {
        saturation->setValue(editor.saturation());
    }
    if (brightness && !brightness->isDragging()) {
        brightness->setValue(editor.brightness());
    }
}

EffectColourControls::EffectColourControls(EffectEditorBase& editor, Gaps gaps, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_chips(new EditorChipRow(editor, this)) {
    setObjectName(QStringLiteral("effectColourControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(m_chips, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(gaps.chipsToHue)));

    const UiContext ui(editor.context());
    m_hue = new HueSlider(
        ui, scaleWidth(kHueWidth), scaleHeight(kHueHeight), m_editor.hue(),
        [this](double v) { m_editor.hueChanged(v); },
        [this](double v) { m_editor.hueChangeEnd(v); }, this);
    m_hue->setObjectName(QStringLiteral("hueSlider"));
    column->addWidget(m_hue, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(gaps.hueToSaturation)));

    QWidget* satBrightness = buildSatBrightnessSliders(
        ui, m_editor.saturation(), m_editor.brightness(),
        [this](double v) { m_editor.saturationChanged(v); },
        [this](double v) { m_editor.saturationChangeEnd(v); },
        [this](double v) { m_editor.brightnessChanged(v); },
        [this](double v) { m_editor.brightnessChangeEnd(v); }, this);
    // Found by object name, so these must match the names buildSatBrightnessSliders() gives. A
    // slider not found is null, which syncColourSliders() skips.
    m_saturation = satBrightness->findChild<MySlider*>(QStringLiteral("saturationSlider"));
    m_brightness = satBrightness->findChild<MySlider*>(QStringLiteral("brightnessSlider"));
    column->addWidget(satBrightness, 0, Qt::AlignLeft);
}

void EffectColourControls::sync() {
    m_chips->sync();
    syncColourSliders(m_editor, m_hue, m_saturation, m_brightness);
}

}  // namespace kelto
