/*
 * Covers a page with a blocking colour and a centred card that holds a picture and a text, and
 * takes the mouse input meant for what lies below. setOverlay stores the overlay kind, gives the
 * picture its source and size and shows the layer. The picture is a child widget moved by place,
 * while paintEvent draws the card and the text. Both take their positions from textRect, so
 * picture and text stay one column at any size and in any language.
 */
#include "ui/base/LightStateOverlay.h"

#include "ui/AppText.h"
#include "ui/KeyboardFocus.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelto {
namespace {

struct OverlayLook {
    const char* picture;
    double width;
    double height;
    const char* textKey;
};

// Every value but dynamicLighting gets the power-off look, none included, so callers sort none out
// first, as setOverlay and textKey do.
OverlayLook lookOf(LightOverlay overlay) {
    if (overlay == LightOverlay::dynamicLighting) {
        return {"assets/images/win11_dynamic_light_on.png", style::kDynamicLightingPictureSize,
                style::kDynamicLightingPictureSize, "win11_on_tip"};
    }
    return {"assets/images/stopOperate.png", style::kPowerOffPictureWidth,
            style::kPowerOffPictureHeight, "color_power_off_tip"};
}

}  // namespace

LightStateOverlay::LightStateOverlay(const UiContext& ui, QWidget* parent)
    : QWidget(parent),
      m_ui(ui),
      m_picture(new QvImageView(ui, ImageSourceType::asset, QString(), QSizeF(0, 0),
                                ImageFit::contain, this)) {
    setObjectName(QStringLiteral("lightStateOverlay"));
    // Nor do the keys reach the page's controls.
    setCoversSiblings(this);
    m_picture->setObjectName(QStringLiteral("lightStateOverlayPicture"));
    // Starts hidden to agree with the initial LightOverlay::none; setOverlay shows it.
    hide();
}

// Also run with the same overlay at every rebuild: the text may have changed
// language and with it its height.
void LightStateOverlay::setOverlay(LightOverlay overlay) {
    m_overlay = overlay;
    if (overlay == LightOverlay::none) {
        hide();
        return;
    }
    const OverlayLook look = lookOf(overlay);
    m_picture->setSource(ImageSourceType::asset, QString::fromLatin1(look.picture));
    // The size is set before place runs, because place and textRect read the picture's height to
    // centre the column.
    m_picture->setBoxSize(QSizeF(scaleWidth(look.width), scaleHeight(look.height)));
    place();
    show();
    raise();
    // With an unchanged overlay, show and raise may have nothing to do, so the repaint is
    // requested explicitly; it draws the text in the present language.
    update();
}

QString LightStateOverlay::textKey() const {
    return m_overlay == LightOverlay::none ? QString()
                                           : QString::fromLatin1(lookOf(m_overlay).textKey);
}

QRectF LightStateOverlay::cardRect() const {
    const QSizeF card(scaleWidth(style::kOverlayCardWidth), scaleHeight(style::kOverlayCardHeight));
    return {QPointF((width() - card.width()) / 2, (height() - card.height()) / 2), card};
}

QFont LightStateOverlay::tipFont() const {
    return appFont(m_ui.textSizes().size23(), QFont::Bold);
}

// The picture, the gap and the text form one column centred in the card.
QRectF LightStateOverlay::textRect() const {
    const QRectF card = cardRect();
    const double margin = scaleWidth(style::kOverlayTextSideMargin);
    const QFontMetricsF metrics(tipFont());
    const QRectF wrapped =
        metrics.boundingRect(QRectF(0, 0, card.width() - 2 * margin, card.height()),
                             Qt::AlignHCenter | Qt::TextWordWrap, appText(textKey()));
    // For a card 400 high at top 100, a picture of 120, a gap of 20 and a text of 60, the column
    // is 200 high and starts at 100 + (400 - 200) / 2 = 200. The text then starts at 200 + 120 +
    // 20 = 340.
    const double pictureHeight = m_picture->height();
    const double column = pictureHeight + scaleHeight(style::kOverlayPictureGap) + wrapped.height();
    const double top = card.top() + (card.height() - column) / 2;
    return {card.left() + margin, top + pictureHeight + scaleHeight(style::kOverlayPictureGap),
            card.width() - 2 * margin, wrapped.height()};
}

void LightStateOverlay::place() {
    const QRectF card = cardRect();
    const QRectF text = textRect();
    // Works back from the text to the column's top: with the numbers in textRect, 340 - 20 - 120 =
    // 200.
    const double pictureTop =
        text.top() - scaleHeight(style::kOverlayPictureGap) - m_picture->height();
    m_picture->move(qRound(card.center().x() - m_picture->width() / 2.0), qRound(pictureTop));
}

void LightStateOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), style::color(style::kPageBlocker));
    QPainterPath card;
    card.addRoundedRect(cardRect(), style::kOverlayCardRadius, style::kOverlayCardRadius);
    painter.fillPath(card, style::color(style::kWhite));
    painter.setPen(style::color(style::kBlack));
    painter.setFont(tipFont());
    painter.drawText(textRect(), Qt::AlignHCenter | Qt::TextWordWrap, appText(textKey()));
}

// The card is centred by the widget's size, so the picture has to move with it; card and text are
// worked out anew at each paint.
void LightStateOverlay::resizeEvent(QResizeEvent*) {
    place();
}

// The page below must not be usable: every tap and scroll ends here.
void LightStateOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void LightStateOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LightStateOverlay::wheelEvent(QWheelEvent* event) {
    event->accept();
}

}  // namespace kelto
