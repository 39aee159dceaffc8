/*
 * Paints round colour tiles: ColorCardTile shows a card with an optional name and runs a callback
 * when tapped, and GradientTile shows a bare gradient disc with a picture on it. Colour lists pass
 * through gradientTileColors and evenGradientStops into a diagonal gradient. A user's card is
 * drawn from its own colours, while other cards take a picture chosen by their id. The tile's size
 * comes from the card and its name, so a change of card also recalculates the size.
 */
#include "ui/widgets/ColorCardTile.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ElidedText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

constexpr char kCustomizePicture[] = "assets/images/scene_customize.png";
constexpr int kCardNameLines = 2;

// Bottom-left to top-right over box.
QLinearGradient diagonalGradient(const QRectF& box, const QVector<QRgb>& stops) {
    // The line runs corner to corner and is longer than the disc inside the box, so the disc shows
    // roughly the range from 0.15 to 0.85 of the gradient.
    QLinearGradient gradient(box.bottomLeft(), box.topRight());
    gradient.setStops(evenGradientStops(stops));
    return gradient;
}

}  // namespace

// Thins out a list longer than kMostGradientStops but keeps its first and last colours. If the
// limit were 3, five colours would give the indexes 0, 2 and 4 at positions 0, 0.5 and 1. A single
// colour is handled apart to avoid dividing by zero, and an empty list gives no stops.
QGradientStops evenGradientStops(const QVector<QRgb>& colours, bool reversed) {
    const qsizetype n = std::min(colours.size(), kMostGradientStops);
    QGradientStops stops;
    stops.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // Ascending positions; the colour taken from its share of the list.
        const double t = n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1);
        const qsizetype k = n == 1 ? 0 : i * (colours.size() - 1) / (n - 1);
        // Reversing swaps the colours only, so the positions stay ascending.
        stops.push_back({t, style::color(colours[reversed ? colours.size() - 1 - k : k])});
    }
    return stops;
}

QVector<QRgb> rgbListToColors(const ColorRgbList& colours) {
    QVector<QRgb> out;
    out.reserve(static_cast<qsizetype>(colours.size()));
    for (const ColorRgbModel& c : colours) {
        out.push_back(toColor(c));
    }
    return out;
}

QVector<QRgb> gradientTileColors(const ColorRgbList& colours) {
    QVector<QRgb> stops = rgbListToColors(colours);
    // One colour is doubled to make a plain gradient with two ends. An empty list stays empty, and
    // the paint code then leaves the gradient disc out.
    if (stops.size() == 1) {
        stops.push_back(stops.front());
    }
    return stops;
}

bool isUserColorCard(const ColorCardModel& card) {
    return card.classify == classify::kCustomize;
}

QString colorCardDisplayName(const ColorCardModel& card) {
    // A user's own name is shown as typed; other names are translation keys, and the key itself is
    // shown when its text is empty.
    if (isUserColorCard(card)) {
        return card.name;
    }
    const QString text = appText(card.name);
    return text.isEmpty() ? card.name : text;
}

QString colorCardPicture(const ColorCardModel& card) {
    return QStringLiteral("assets/images/scene_") + QString::number(card.id) +
           QStringLiteral(".png");
}

ColorCardTile::ColorCardTile(const UiContext& ui, ColorCardModel card, ColorCardTileLook look,
                             std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_size(look.size),
      m_selected(look.isSelected),
      m_card(std::move(card)),
      m_showName(look.showName),
      m_onTap(std::move(onTap)) {
    setInteractive(look.isTappable);
    // sizeHint reads the card, the size and m_showName, so it is called only after they are set.
    setFixedSize(sizeHint());
}

void ColorCardTile::setCard(ColorCardModel card) {
    if (card == m_card) {
        return;
    }
    m_card = std::move(card);
    // The width follows the name and the disc depends on the kind of card. This also replaces any
    // size the owner has set on the tile.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

double ColorCardTile::discSize() const {
    // Other cards need room for the selection ring around the picture, while a user's card has its
    // ring drawn within the disc.
    return isUserColorCard(m_card) ? m_size : m_size + scaleHeight(style::kCardRingGrow);
}

QRectF ColorCardTile::nameBox() const {
    const double top = discSize() + scaleHeight(style::kCardNameGap);
    return QRectF(0, top, width(), height() - top);
}

// A long name takes a second line where the tile has room for it.
int ColorCardTile::nameLines() const {
    const QFontMetricsF metrics(appFont(m_ui.textSizes().size23()));
    // A box 50 high with lines of 23 holds two lines. At least one is returned even if the box is
    // lower than a line.
    return std::clamp(static_cast<int>(nameBox().height() / metrics.height()), 1, kCardNameLines);
}

bool ColorCardTile::nameFits() const {
    return !m_showName ||
           fitsInLines(colorCardDisplayName(m_card), appFont(m_ui.textSizes().size23()),
                       nameBox().width(), nameLines());
}

QSize ColorCardTile::sizeHint() const {
    double w = discSize();
    double h = discSize();
    if (m_showName) {
        const QFontMetricsF metrics(appFont(m_ui.textSizes().size23()));
        w = std::max(w, metrics.horizontalAdvance(colorCardDisplayName(m_card)));
        // Reserves a single line, so a second one appears only when the tile is made taller from
        // outside.
        h += scaleHeight(style::kCardNameGap) + metrics.height();
    }
    return QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
}

void ColorCardTile::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void ColorCardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double disc = discSize();
    // Centred, because a long name can make the tile wider than the disc.
    const QRectF outer((width() - disc) / 2, 0, disc, disc);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kHoverTint));
        painter.drawRoundedRect(outer.adjusted(-4, -4, 4, 4), style::kCardTapRadius,
                                style::kCardTapRadius);
    }
    if (isUserColorCard(m_card)) {
        const QVector<QRgb> stops = gradientTileColors(m_card.colorRgbList);
        painter.setPen(Qt::NoPen);
        if (!stops.isEmpty()) {
            painter.setBrush(diagonalGradient(outer, stops));
            painter.drawEllipse(outer);
        }
        if (m_selected) {
            const double border = scaleWidth(style::kCardUserBorder);
            painter.setPen(QPen(style::color(style::kWhite), border));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so moving the path in by half the border keeps the
            // whole stroke inside the disc.
            painter.drawEllipse(outer.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        }
        paintAssetPicture(painter, m_ui.pictures(), outer, QString::fromLatin1(kCustomizePicture));
    } else {
        painter.setPen(Qt::NoPen);
        if (m_selected) {
            // The picture covers the middle of this white disc and leaves its rim as the ring,
            // which is even all round only while the ring growth is twice the inset.
            painter.setBrush(style::color(style::kWhite));
            painter.drawEllipse(outer);
        }
        const double inset = scaleHeight(style::kCardRingInset);
        const QRectF picture(outer.left() + inset, outer.top() + inset, m_size, m_size);
        // Without the restore below, the circular clip would also cut off the name and the focus
        // ring.
        painter.save();
        QPainterPath circle;
        circle.addEllipse(picture);
        painter.setClipPath(circle);
        painter.setBrush(style::color(style::kInactive));  // under a missing picture
        painter.drawEllipse(picture);
        paintAssetPicture(painter, m_ui.pictures(), picture, colorCardPicture(m_card),
                          ImageFit::cover);
        painter.restore();
    }
    if (m_showName) {
        painter.setPen(style::color(style::kWhite));
        paintElidedText(painter, nameBox(), colorCardDisplayName(m_card),
                        appFont(m_ui.textSizes().size23()), nameLines(),
                        Qt::AlignHCenter | Qt::AlignTop);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, outer.adjusted(-3, -3, 3, 3), style::kCardTapRadius);
    }
}

GradientTile::GradientTile(const UiContext& ui, const ColorRgbList& colours, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_stops(gradientTileColors(colours)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void GradientTile::setColours(const ColorRgbList& colours) {
    m_stops = gradientTileColors(colours);
    update();
}

void GradientTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest circle that fits, centred in the tile whatever its shape.
    const double side = std::min(width(), height());
    const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
    if (!m_stops.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(diagonalGradient(disc, m_stops));
        painter.drawEllipse(disc);
    }
    // Width and height scale separately, so this box need not be square; the clip keeps the
    // picture within the disc even where the box is larger.
    const QSizeF picture(scaleWidth(style::kGradientTilePicture),
                         scaleHeight(style::kGradientTilePicture));
    painter.save();
    QPainterPath circle;
    circle.addEllipse(disc);
    painter.setClipPath(circle);
    paintAssetPicture(painter, m_ui.pictures(),
                      QRectF(QPointF(disc.center().x() - picture.width() / 2,
                                     disc.center().y() - picture.height() / 2),
                             picture),
                      QString::fromLatin1(kCustomizePicture), ImageFit::cover);
    painter.restore();
}

}  // namespace kelto
