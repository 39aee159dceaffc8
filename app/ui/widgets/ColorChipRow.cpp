/*
 * Builds the editors' row of colour chips once, in the constructor, from the colours it is handed.
 * Each chip is a ControlWidget that paints itself and, on a click or its key, runs the callback it
 * was given: a colour chip reports its index, the add and remove buttons report nothing more. The
 * row keeps neither the colours nor the selection, so a changed list shows only when the owner
 * builds a new row.
 */
#include "ui/widgets/ColorChipRow.h"

#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace kelto {

namespace {
constexpr char kChipAddPicture[] = "assets/images/add.png";
constexpr char kRemovePicture[] = "assets/images/remove_btn.png";
}  // namespace

// Both comparisons are strict. With max 1, one colour offers add alone and two offer both; at the
// upper limit add goes and remove stays.
ChipRowButtons chipRowButtons(int colourCount, int max) {
    return {colourCount<style::kMaxChipColors, colourCount> max};
}

ColorChip::ColorChip(const UiContext& ui, QRgb colour, bool selected, QString picture,
                     std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_colour(colour),
      m_selected(selected),
      m_picture(std::move(picture)),
      m_onTap(std::move(onTap)) {
    // A widget clips its painting, so the hover disc and the focus ring, which reach 3 pixels past
    // the chip, have only this margin to show in.
    const int side = static_cast<int>(style::kChipSize + 2 * style::kChipMargin);
    setFixedSize(side, side);
}

void ColorChip::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void ColorChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip(style::kChipMargin, (height() - style::kChipSize) / 2, style::kChipSize,
                      style::kChipSize);
    // Drawn before the chip, so that a colour chip covers all but a 3 pixel rim of it.
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kHoverTint));
        painter.drawEllipse(chip.adjusted(-3, -3, 3, 3));
    }
    if (!m_picture.isEmpty()) {
        paintAssetPicture(painter, m_ui.pictures(), chip, m_picture);
    } else {
        const double ring = style::kChipRingWidth;
        painter.setPen(QPen(style::color(m_selected ? style::kWhite : style::kChipRing), ring));
        painter.setBrush(style::color(m_colour));
        // A pen is centred on its outline: half a ring width inwards keeps the outer edge on the
        // chip's box.
        painter.drawEllipse(chip.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, chip.adjusted(-3, -3, 3, 3), style::kChipSize);
    }
}

ColorChipRow::ColorChipRow(const UiContext& ui, QString titleKey, QVector<QRgb> colours,
                           int selectedIndex, std::function<void(int)> onSelect,
                           std::function<void()> onAdd, std::function<void()> onRemove, int max,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("colorChipRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* title = new QLabel(appText(titleKey), this);
    title->setObjectName(QStringLiteral("colorChipTitle"));
    title->setFont(appFont(ui.textSizes().size23()));
    title->setStyleSheet(style::labelStyleSheet(style::kWhite));
    row->addWidget(title);
    row->addSpacing(static_cast<int>(std::lround(scaleWidth(style::kChipTitleGap))));
    // A selectedIndex outside the list, such as -1, leaves every chip unmarked.
    for (int i = 0; i < colours.size(); ++i) {
        auto* chip = new ColorChip(
            ui, colours[i], i == selectedIndex, QString(),
            [onSelect, i] {
                if (onSelect) {
                    onSelect(i);
                }
            },
            this);
        chip->setObjectName(QStringLiteral("colorChip_") + QString::number(i));
        row->addWidget(chip);
    }
    const ChipRowButtons buttons = chipRowButtons(static_cast<int>(colours.size()), max);
    if (buttons.add) {
        // The colour 0 is never seen: a chip with a picture paints no colour.
        auto* add = new ColorChip(ui, 0, false, QString::fromLatin1(kChipAddPicture),
                                  std::move(onAdd), this);
        add->setObjectName(QStringLiteral("colorChipAdd"));
        row->addWidget(add);
    }
    if (buttons.remove) {
        auto* remove = new ColorChip(ui, 0, false, QString::fromLatin1(kRemovePicture),
                                     std::move(onRemove), this);
        remove->setObjectName(QStringLiteral("colorChipRemove"));
        row->addWidget(remove);
    }
    // Takes the spare width, so that the chips stay packed after the title.
    row->addStretch(1);
}

}  // namespace kelto
