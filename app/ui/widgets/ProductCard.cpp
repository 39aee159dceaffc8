/*
 * Lays out and draws a tile whose picture is a child view, while the box, the name and the focus
 * ring are painted here. New values come in through setOptions, which updates the child, fixes the
 * tile's size and recentres the picture. paintEvent then places the name from the picture's real
 * geometry, so placePicture has to run before a paint. Taps arrive in activate, which hands them
 * to onTap.
 */
#include "ui/widgets/ProductCard.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelto {

ProductCard::ProductCard(const UiContext& ui, ProductCardOptions options, QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_options(std::move(options)) {
    setObjectName(QStringLiteral("productCard"));
    m_picture = new QvImageView(ui, m_options.picture.type, m_options.picture.path,
                                m_options.pictureSize, ImageFit::contain, this);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOptions(m_options);
}

void ProductCard::setOptions(ProductCardOptions options) {
    // Compared first, because m_options is overwritten right after. From the constructor both
    // sides are equal, so the source is not set twice.
    const bool newPicture = options.picture != m_options.picture;
    m_options = std::move(options);
    if (newPicture) {
        m_picture->setSource(m_options.picture.type, m_options.picture.path);
    }
    m_picture->setBoxSize(m_options.pictureSize);
    setInteractive(m_options.isTappable);
    setFixedSize(m_options.size.toSize());
    // A call with an unchanged tile size brings no resize event, yet the picture size may differ.
    placePicture();
    update();
}

QFont ProductCard::nameFont() const {
    return appFont(m_ui.textSizes().size18());
}

double ProductCard::nameHeight() const {
    return QFontMetricsF(nameFont()).height();
}

// The picture, the gap and the name as one block in the middle of the box.
void ProductCard::placePicture() {
    const QSizeF picture = m_options.pictureSize;
    const double block = picture.height() + scaleHeight(style::kProductCardNameGap) + nameHeight();
    m_picture->move(static_cast<int>(std::lround((width() - picture.width()) / 2)),
                    static_cast<int>(std::lround((height() - block) / 2)));
}

void ProductCard::resizeEvent(QResizeEvent* event) {
    ControlWidget::resizeEvent(event);
    placePicture();
}

void ProductCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = style::kProductCardBorder;
    // Half the border is taken off each side, so the stroke, centred on the path, stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath card;
    card.addRoundedRect(box, style::kProductCardRadius, style::kProductCardRadius);
    if (m_options.isSelected) {
        painter.setPen(QPen(style::color(style::kWhite), border));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(card);
    } else {
        painter.fillPath(card, style::color(style::kProductCardFill));
    }
    // QRect::bottom() is the last row inside, hence the + 1: a picture at y 10, 100 high, gives
    // 109, and the gap starts at 110.
    const double top = m_picture->geometry().bottom() + 1 + scaleHeight(style::kProductCardNameGap);
    const double side = style::kProductCardSidePadding;
    painter.setPen(style::color(style::kWhite));
    paintElidedText(painter, QRectF(side, top, width() - 2 * side, nameHeight()), m_options.name,
                    nameFont(), 1, Qt::AlignHCenter | Qt::AlignTop);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, style::kProductCardRadius);
    }
}

void ProductCard::activate(const QPointF&) {
    // An untappable card takes no input at all; the check keeps a keyboard
    // activation from reaching onTap either.
    if (m_options.isTappable && m_options.onTap) {
        m_options.onTap();
    }
}

}  // namespace kelto
