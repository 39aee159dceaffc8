#include "pages/modes/EffectColourControls.h"

#include "pages/modes/EffectEditorBase.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ColorChipRow.h"
#include "ui/widgets/MySlider.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelto {

namespace {

constexpr double kHueWidth = 420;
constexpr double kHueHeight = 10;

}  // namespace

EffectColourControls::EffectColourControls(EffectEditorBase& editor, Gaps gaps, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_chipHolder(new QWidget(this)) {
    setObjectName(QStringLiteral("effectColourControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_chipHolder->setObjectName(QStringLiteral("colorChipHolder"));
    auto* chips = new QVBoxLayout(m_chipHolder);
    chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipHolder, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(gaps.chipsToHue)));

    m_hue = new HueSlider(
        scaleWidth(kHueWidth), scaleHeight(kHueHeight), m_editor.hue(),
        [this](double v) { m_editor.hueChanged(v); },
        [this](double v) { m_editor.hueChangeEnd(v); }, this);
    m_hue->setObjectName(QStringLiteral("hueSlider"));
    column->addWidget(m_hue, 0, Qt::AlignLeft);
    column->addSpacing(px(scaleHeight(gaps.hueToSaturation)));

    QWidget* satBrightness = buildSatBrightnessSliders(
        m_editor.saturation(), m_editor.brightness(),
        [this](double v) { m_editor.saturationChanged(v); },
        [this](double v) { m_editor.saturationChangeEnd(v); },
        [this](double v) { m_editor.brightnessChanged(v); },
        [this](double v) { m_editor.brightnessChangeEnd(v); }, this);
    m_saturation = satBrightness->findChild<MySlider*>(QStringLiteral("saturationSlider"));
    m_brightness = satBrightness->findChild<MySlider*>(QStringLiteral("brightnessSlider"));
    column->addWidget(satBrightness, 0, Qt::AlignLeft);
}

void EffectColourControls::sync() {
    updateChipRow();
    if (!m_hue->isDragging()) {
        m_hue->setValue(m_editor.hue());
    }
    if (m_saturation && !m_saturation->isDragging()) {
        m_saturation->setValue(m_editor.saturation());
    }
    if (m_brightness && !m_brightness->isDragging()) {
        m_brightness->setValue(m_editor.brightness());
    }
}

// The row's own buttons call the state, which rebuilds the page: the row is
// made again only then.
void EffectColourControls::updateChipRow() {
    const QVector<QRgb> colours = rgbListToColors(m_editor.colours());
    if (m_chipRow && colours == m_chipColours && m_editor.colorIndex() == m_chipSelected) {
        return;
    }
    m_chipColours = colours;
    m_chipSelected = m_editor.colorIndex();
    if (m_chipRow) {
        m_chipRow->hide();
        m_chipRow->deleteLater();
    }
    const QPointer<EffectColourControls> self(this);
    m_chipRow = buildColorChipRow(
        QStringLiteral("color"), colours, m_editor.colorIndex(),
        [self](int i) {
            if (self) {
                self->m_editor.selectColour(i);
            }
        },
        [self] {
            if (self) {
                self->m_editor.addColour();
            }
        },
        [self] {
            if (self) {
                self->m_editor.removeColour();
            }
        },
        std::max(1, m_editor.traits().minColours), m_chipHolder);
    m_chipHolder->layout()->addWidget(m_chipRow);
}

}  // namespace kelto
