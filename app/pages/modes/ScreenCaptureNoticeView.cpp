/*
 * Paints a card with a warning sign and two translated texts, and works out its size from them.
 * showNotice sets the notice and the visibility; placeAt then takes the width and height from
 * sizeHint and moves the card. Height and painting both go through partsFor, so the measured
 * layout and the drawn one agree at the same width. Fonts, texts and scaled sizes are looked up at
 * each use, while the tinted sign is kept between paints.
 */
#include "pages/modes/ScreenCaptureNoticeView.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PictureCache.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

const QString kSignPath = QStringLiteral("assets/icons/warning.svg");

// The text is measured in a height of 1e6, so only the width makes it wrap. The result keeps the
// full width given, not the narrower measured one, with the height rounded up.
QRectF wrappedText(const QFont& font, const QString& text, double left, double top, double width) {
    const QRectF box = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6),
                                                        Qt::TextWordWrap | Qt::AlignLeft, text);
    return QRectF(left, top, width, std::ceil(box.height()));
}

}  // namespace

QFont ScreenCaptureNoticeView::reasonFont() const {
    return appFont(m_ui.textSizes().size21(), QFont::DemiBold);
}

QFont ScreenCaptureNoticeView::remedyFont() const {
    return appFont(m_ui.textSizes().size18());
}

ScreenCaptureNoticeView::ScreenCaptureNoticeView(const UiContext& ui, QWidget* parent)
    : QWidget(parent), m_ui(ui) {
    // A notice, not a control: clicks reach the page beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// An equal notice skips the renaming and the repaint but still sets the visibility. The geometry
// is left alone, so a changed notice needs placeAt to measure it.
void ScreenCaptureNoticeView::showNotice(const std::optional<ScreenCaptureNotice>& notice) {
    if (notice != m_notice) {
        m_notice = notice;
        nameTexts();
        update();
    }
    setVisible(m_notice.has_value());
}

void ScreenCaptureNoticeView::nameTexts() {
    // Painted, so a screen reader (and the widget map) reads them from here.
    setAccessibleName(m_notice ? appText(m_notice->reasonKey) : QString());
    setAccessibleDescription(m_notice ? appText(m_notice->remedyKey) : QString());
}

void ScreenCaptureNoticeView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        nameTexts();
    }
    QWidget::changeEvent(event);
}

// The disc is scaled by height in both directions so it stays round, hence the mix of scales.
// sizeHint and partsFor share this offset; if they differed, a text measured as one line could
// wrap.
double ScreenCaptureNoticeView::textLeft() {
    return scaleWidth(style::kCaptureNoticePaddingX) + scaleHeight(style::kCaptureNoticeIconDisc) +
           scaleWidth(style::kCaptureNoticeIconGap);
}

// Places the reason, a gap and the remedy from the top, then centres the sign in the resulting
// height. Say paddingY is 10, the disc 40 and the texts with their gap 30: the height is 60, the
// disc starts at 10 and the texts shift by 5 to start at 15. With texts of 50 the height is 70 and
// the disc starts at 15. Without a notice the height is 0.
ScreenCaptureNoticeView::Parts ScreenCaptureNoticeView::partsFor(double width) const {
    Parts parts;
    if (!m_notice) {
        return parts;
    }
    const double paddingX = scaleWidth(style::kCaptureNoticePaddingX);
    const double paddingY = scaleHeight(style::kCaptureNoticePaddingY);
    const double disc = scaleHeight(style::kCaptureNoticeIconDisc);
    const double left = textLeft();
    // A width smaller than the paddings and the sign would give a negative wrap width; 1 is the
    // floor.
    const double textWidth = std::max(1.0, width - left - paddingX);
    parts.reason =
        wrappedText(reasonFont(), appText(m_notice->reasonKey), left, paddingY, textWidth);
    parts.remedy =
        wrappedText(remedyFont(), appText(m_notice->remedyKey), left,
                    parts.reason.bottom() + scaleHeight(style::kCaptureNoticeLineGap), textWidth);
    const double content = std::max(disc, parts.remedy.bottom() - paddingY);
    parts.height = std::ceil(content + 2 * paddingY);
    parts.disc = QRectF(paddingX, (parts.height - disc) / 2.0, disc, disc);
    // A text shorter than the sign stands beside its middle.
    const double textHeight = parts.remedy.bottom() - parts.reason.top();
    if (textHeight < disc) {
        const double shift = (disc - textHeight) / 2.0;
        parts.reason.translate(0, shift);
        parts.remedy.translate(0, shift);
    }
    return parts;
}

int ScreenCaptureNoticeView::heightForWidth(int width) const {
    return px(partsFor(width).height);
}

// As wide as its longer text needs on one line, at most the design width.
QSize ScreenCaptureNoticeView::sizeHint() const {
    const double widest = scaleWidth(style::kCaptureNoticeWidth);
    double width = widest;
    if (m_notice) {
        const auto oneLine = [](const QFont& font, const QString& text) {
            return QFontMetricsF(font)
                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text)
                .width();
        };
        const double text = std::max(oneLine(reasonFont(), appText(m_notice->reasonKey)),
                                     oneLine(remedyFont(), appText(m_notice->remedyKey)));
        // Rounded up, with a pixel to spare: a line measured to the pixel may wrap.
        width = std::min(
            widest, std::ceil(text + textLeft() + scaleWidth(style::kCaptureNoticePaddingX)) + 1);
    }
    return {px(width), heightForWidth(px(width))};
}

void ScreenCaptureNoticeView::placeAt(double centreX, double top) {
    const QSize size = sizeHint();
    setGeometry(px(centreX - size.width() / 2.0), px(top), size.width(), size.height());
}

void ScreenCaptureNoticeView::paintEvent(QPaintEvent*) {
    if (!m_notice) {
        return;
    }
    const Parts parts = partsFor(width());
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const double radius = scaleHeight(style::kCaptureNoticeRadius);
    QPainterPath card;
    // Inset by half a pixel so the 1 pixel border falls on whole pixels: in a card 200 wide it
    // runs from 0.5 to 199.5 and covers the outermost columns.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, style::color(style::kCaptureNoticeFill));
    painter.setPen(QPen(style::color(style::kCaptureNoticeBorder), 1));
    painter.drawPath(card);

    QColor disc = style::color(style::kToastError);
    disc.setAlpha(style::kCaptureNoticeIconDiscAlpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(parts.disc);
    const double signSide = scaleHeight(style::kCaptureNoticeIconSize);
    const qreal ratio = devicePixelRatioF();
    // The sign is made again when its size in device pixels changes: a side of 24 at a ratio of
    // 1.5 needs 36. While it is null, each paint tries again.
    if (m_sign.isNull() || m_sign.width() != std::lround(signSide * ratio)) {
        m_sign = renderTintedIcon(m_ui.pictures(), kSignPath, QSizeF(signSide, signSide), ratio,
                                  style::kToastError);
    }
    if (!m_sign.isNull()) {
        painter.drawImage(parts.disc.center() - QPointF(signSide, signSide) / 2.0, m_sign);
    }

    painter.setPen(style::color(style::kWhite));
    painter.setFont(reasonFont());
    painter.drawText(parts.reason, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     appText(m_notice->reasonKey));
    painter.setPen(style::color(style::kDarkPageNote));
    painter.setFont(remedyFont());
    painter.drawText(parts.remedy, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     appText(m_notice->remedyKey));
}

}  // namespace kelto
