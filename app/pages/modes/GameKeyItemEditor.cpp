/*
 * Builds and refreshes one entry of a list of key combinations: a header strip with a remove icon
 * above a details area that shows only while the entry is expanded. The constructor makes the
 * widgets once, top to bottom, and wires their callbacks to the state. From then on updatePage
 * copies the state into the widgets and ends by fitting the height. The entry keeps a fixed height
 * measured from its content's layout, so whatever changes the content must be followed by a new
 * measurement.
 */
#include "pages/modes/GameKeyItemEditor.h"

#include "pages/modes/EffectColourControls.h"
#include "pages/modes/EffectEditorControls.h"
#include "pages/modes/VirtualKeyboardView.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/KeyComboStrip.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/RoundTextButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelto {

namespace {

// Design units of one key item (the list is 1200 wide).
constexpr double kStripWidth = 960;
constexpr double kStripHeight = 80;
// The header takes 960 + 40 + 35 = 1035 of the list's 1200 units; a stretch fills the rest.
constexpr double kRemoveGap = 40;
constexpr double kRemoveSize = 35;
constexpr double kDetailsTop = 10;
constexpr double kDetailsBottom = 10;
constexpr double kKeyboardWidth = 720;
constexpr double kKeyboardHeight = 180;
constexpr double kKeysGap = 20;
// The keyboard, the gap and the mouse's box take 720 + 20 + 300 = 1040 units across. At 200 units
// the box is taller than the 180 of the keyboard, so it sets the height of the row.
constexpr double kMouseBoxWidth = 300;
constexpr double kMouseBoxHeight = 200;
constexpr double kMouseWidth = 80;
constexpr double kMouseHeight = 125;
constexpr double kKeysToChipsGap = 10;
constexpr double kKeyItemChipsToHueGap = 20;
constexpr double kKeyItemHueWidth = 420;
constexpr double kKeyItemHueHeight = 10;
constexpr double kKeyItemHueToSatGap = 20;
constexpr double kKeyItemSatToSpeedGap = 20;
constexpr double kKeyItemModeButtonWidth = 520;
constexpr double kKeyItemModeButtonHeight = 50;
constexpr double kKeyItemModeButtonGap = 30;
constexpr double kKeyItemModeButtonText = 21;
constexpr double kModeButtonsRight = 40;

}  // namespace

// The lookup and the callbacks move into the state, which the base class gets first, so state()
// can already be used in the body. The build steps read their start values from it. Labels and
// button texts stay empty here and are filled by updatePage.
GameKeyItemEditor::GameKeyItemEditor(GameKeyItemEditorState::ItemLookup item, bool isExpanded,
                                     int position, GameKeyItemCallbacks callbacks, QWidget* parent)
    : StatefulPage(
          std::make_unique<GameKeyItemEditorState>(std::move(item), isExpanded, position,
                                                   std::move(callbacks), ThreadContext::current()),
          parent) {
    setObjectName(QStringLiteral("GameKeyItemEditor"));
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetMinimumSize);

    column->addLayout(buildHeader());

    // The parts of the expanded item share one parent, so that a single setVisible shows or hides
    // them together. The build steps below hand m_details to their widgets and must run after this
    // line.
    m_details = new QWidget(content());
    m_details->setObjectName(QStringLiteral("keyItemDetails"));
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, px(scaleHeight(kDetailsTop)), 0,
                                px(scaleHeight(kDetailsBottom)));
    details->setSpacing(0);
    column->addWidget(m_details);
    details->addLayout(buildKeys());
    details->addSpacing(px(scaleHeight(kKeysToChipsGap)));
    buildColours(details);
    details->addLayout(buildSlidersAndModes());
    // A layout leaves a hidden widget out of its size, so a collapsed item measures the header row
    // alone. The visibility therefore has to be set before the height is taken on the next line.
    m_details->setVisible(state().isExpanded());
    setFixedHeight(sizeHint().height());
}

// The combination's strip and the remove icon.
QHBoxLayout* GameKeyItemEditor::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(px(scaleWidth(kRemoveGap)));
    // Made without a parent and handed to the strip. It gets its labels and its place in
    // updatePage, since the place depends on the strip's pill.
    m_combination = new CombinationLabelView(ui());
    m_strip = new KeyComboStrip(
        m_combination,
        {.text = QString(),
         .value = 0.0,
         .isSelected = state().isExpanded(),
         .layout = MyListButtonEnum::oneNewViewCenter},
        [this](double) { state().tapHeader(); }, content());
    m_strip->setFixedSize(px(scaleWidth(kStripWidth)), px(scaleHeight(kStripHeight)));
    header->addWidget(m_strip);
    // Both sides are scaled by height, so the icon's box stays square when width and height scale
    // differently.
    m_remove = new QvImageView(
        ui(), ImageSourceType::asset, QStringLiteral("assets/images/remove.png"),
        QSizeF(scaleHeight(kRemoveSize), scaleHeight(kRemoveSize)), ImageFit::contain, content());
    m_remove->setObjectName(QStringLiteral("keyItemRemove"));
    m_remove->setTappable(true);
    connect(m_remove, &QvImageView::tapped, this, [this] { state().tapRemove(); });
    header->addWidget(m_remove, 0, Qt::AlignVCenter);
    header->addStretch(1);
    return header;
}

// The on-screen keyboard and, beside it, the mouse in the middle of its box.
QHBoxLayout* GameKeyItemEditor::buildKeys() {
    // Shared by the keyboard and the mouse. Both views are built on the same list of codes in the
    // state and with the same limit of kMaxKeyCount, so a combination may mix keys and mouse
    // buttons, two in total.
    const auto keysChanged = [this](std::vector<int>& codes) { state().keysChanged(codes); };
    auto* keys = new QHBoxLayout;
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(px(scaleWidth(kKeysGap)));
    m_keyboard =
        new VirtualKeyboardView(ui(), state().currentKeyBoardCodes(),
                                GameKeyItemEditorState::kMaxKeyCount, keysChanged, m_details);
    m_keyboard->setFixedSize(px(scaleWidth(kKeyboardWidth)), px(scaleHeight(kKeyboardHeight)));
    keys->addWidget(m_keyboard, 0, Qt::AlignVCenter);
    auto* mouseBox = new QWidget(m_details);
    mouseBox->setFixedSize(px(scaleWidth(kMouseBoxWidth)), px(scaleHeight(kMouseBoxHeight)));
    m_mouse = new VirtualMouseView(ui(), state().currentKeyBoardCodes(),
                                   GameKeyItemEditorState::kMaxKeyCount, keysChanged, mouseBox);
    // The mouse has no layout in its box and is centred by hand: in design units (300 - 80) / 2 =
    // 110 from the left and (200 - 125) / 2 = 37.5 from the top. The box has a fixed size, so this
    // is worked out only once.
    const QSize mouse(px(scaleWidth(kMouseWidth)), px(scaleHeight(kMouseHeight)));
    m_mouse->setGeometry((mouseBox->width() - mouse.width()) / 2,
                         (mouseBox->height() - mouse.height()) / 2, mouse.width(), mouse.height());
    keys->addWidget(mouseBox);
    keys->addStretch(1);
    return keys;
}

// The chip row and the hue slider under it.
void GameKeyItemEditor::buildColours(QVBoxLayout* details) {
    // The row takes its colours from the state. Its size can change with them, which is why
    // fitHeight treats it separately.
    m_chips = new EditorChipRow(state(), m_details);
    details->addWidget(m_chips, 0, Qt::AlignLeft);
    details->addSpacing(px(scaleHeight(kKeyItemChipsToHueGap)));

    // A drag reports to hueChanged, its end to hueChangeEnd; the state handles the two separately.
    m_hue = new HueSlider(
        ui(), scaleWidth(kKeyItemHueWidth), scaleHeight(kKeyItemHueHeight), state().hue(),
        [this](double v) { state().hueChanged(v); }, [this](double v) { state().hueChangeEnd(v); },
        m_details);
    m_hue->setObjectName(QStringLiteral("hueSlider"));
    details->addWidget(m_hue, 0, Qt::AlignLeft);
    details->addSpacing(px(scaleHeight(kKeyItemHueToSatGap)));
}

// The saturation, brightness and speed sliders, and the two template buttons
// on the right.
QHBoxLayout* GameKeyItemEditor::buildSlidersAndModes() {
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, px(scaleWidth(kModeButtonsRight)), 0);
    auto* sliders = new QVBoxLayout;
    sliders->setSpacing(px(scaleHeight(kKeyItemSatToSpeedGap)));
    QWidget* satBrightness = buildSatBrightnessSliders(
        ui(), state().saturation(), state().brightness(),
        [this](double v) { state().saturationChanged(v); },
        [this](double v) { state().saturationChangeEnd(v); },
        [this](double v) { state().brightnessChanged(v); },
        [this](double v) { state().brightnessChangeEnd(v); }, m_details);
    // The pair comes back as one widget, and its sliders are found by object name. The names must
    // match those set by buildSatBrightnessSliders, because findChild returns null when nothing
    // matches.
    m_saturation = satBrightness->findChild<MySlider*>(QStringLiteral("saturationSlider"));
    m_brightness = satBrightness->findChild<MySlider*>(QStringLiteral("brightnessSlider"));
    sliders->addWidget(satBrightness, 0, Qt::AlignLeft);
    // Only the end of a drag is reported, so the state keeps the old speed while the handle moves.
    // updatePage allows for that.
    m_speed = buildSpeedSlider(
        ui(), state().speed(), [this](double v) { state().speedChangeEnd(v); }, m_details);
    sliders->addWidget(m_speed, 0, Qt::AlignLeft);
    bottom->addLayout(sliders);
    bottom->addStretch(1);

    auto* modes = new QVBoxLayout;
    modes->setSpacing(px(scaleHeight(kKeyItemModeButtonGap)));
    const auto modeButton = [this](const char* key, std::function<void()> onTap) {
        auto* button =
            buildRoundTextButton(kKeyItemModeButtonText, QString(), QString::fromLatin1(key),
                                 style::kAccent, std::move(onTap));
        // The builder is given no parent, so the button is put under m_details here and is hidden
        // along with the other details.
        button->setParent(m_details);
        button->setFixedSize(px(scaleWidth(kKeyItemModeButtonWidth)),
                             px(scaleHeight(kKeyItemModeButtonHeight)));
        return button;
    };
    m_colourButton =
        modeButton("colorChangeButton", [this] { openColourTemplatePicker(this, state()); });
    m_effectButton =
        modeButton("effectChangeButton", [this] { openEffectTemplatePicker(this, state()); });
    modes->addWidget(m_colourButton);
    modes->addWidget(m_effectButton);
    modes->addStretch(1);
    bottom->addLayout(modes);
    return bottom;
}

// Measured from the content's layout, so it is only as fresh as that layout; fitHeight renews the
// layout before asking.
QSize GameKeyItemEditor::sizeHint() const {
    return content()->layout()->sizeHint();
}

// Brings the widgets in line with the state. The order matters: visibility and chips come first
// because both change the height, and fitHeight comes last to measure the result.
void GameKeyItemEditor::updatePage() {
    const GameKeyItemEditorState& item = state();
    m_strip->setSelected(item.isExpanded());
    m_combination->setLabels(item.combinationLabels());
    // The label centres itself: a new combination needs no new place.
    m_combination->setGeometry(m_strip->pillRect());
    // isVisible is also false while a parent is hidden. An expanded item that is not on screen yet
    // therefore just gets setVisible(true) again.
    if (m_details->isVisible() != item.isExpanded()) {
        m_details->setVisible(item.isExpanded());
    }
    // The controls of a collapsed item are left as they are; the update that finds the item
    // expanded refreshes them all.
    if (item.isExpanded()) {
        m_keyboard->refresh();
        m_mouse->refresh();
        updateChipRow();
        syncColourSliders(item, m_hue, m_saturation, m_brightness);
        // During a drag the state still holds the speed from before it. Setting that value now
        // would pull the handle back from under the pointer.
        if (!m_speed->isDragging()) {
            m_speed->setValue(EffectEditorBase::speedSliderValue(item.speed()));
        }
        m_colourButton->setLabel(appText(QStringLiteral("colorChange")));
        m_effectButton->setLabel(appText(QStringLiteral("gameChange")));
    }
    fitHeight();
}

// A child's new size reaches the outer layouts only at a later pass of the
// event loop (and not at all while the details were hidden): the layouts
// are measured again before the item takes its height.
void GameKeyItemEditor::fitHeight() {
    // The cached sizes are dropped from the inside out: the chip row, then the details around it,
    // then the content. activate then lays the content out at once, so that sizeHint reads new
    // numbers. With a cached size left in between, the item could keep its old height and cut off
    // the chips or leave a gap.
    m_chips->updateGeometry();
    m_chips->layout()->invalidate();
    m_details->updateGeometry();
    m_details->layout()->invalidate();
    content()->layout()->invalidate();
    content()->layout()->activate();
    setFixedHeight(sizeHint().height());
}

void GameKeyItemEditor::updateChipRow() {
    // Must run before fitHeight, because a row that is still hidden would be missing from the
    // measured height.
    if (m_chips->sync()) {
        // Shown now, not at the next pass of the event loop, so that the
        // item's height counts it.
        m_chips->row()->show();
    }
}

}  // namespace kelto
