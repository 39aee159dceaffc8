/*
 * Shows a short message as a card that slides in over a window, waits and slides out again. The
 * init functions fill the options, showToast makes the view, and the view then runs by itself on
 * two animations and two scheduled calls. The slide drives m_slideProgress, which place turns into
 * a geometry, while the pulse drives m_glyphSize, which paintEvent reads. slideOut runs the same
 * slide backwards and ends in removed and deleteLater, so nobody may keep the pointer beyond that
 * signal.
 */
#include "ui/base/ToastView.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PictureCache.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace kelto {
namespace {

// The control points are those of the CSS "ease" timing function.
QEasingCurve standardCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// What the three kinds of toast share; they differ only in icon and colour. Fields not set here,
// such as the animation type and autoDismiss, keep the defaults of ToastOptions.
ToastOptions baseOptions(const QString& message, ToastIcon icon, QRgb color) {
    ToastOptions options;
    options.message = message;
    options.icon = icon;
    options.setToastColor(color);
    options.backgroundColor = style::kToastStoredFill;
    options.shadowColor = style::kToastStoredShadow;
    options.animationMs = style::kToastSlideMs;
    options.curve = standardCurve();
    options.displayMs = style::kToastDisplayMs;
    options.cornerRadius = style::kToastRadius;
    return options;
}

QFont messageFont() {
    return appFont(scaleHeight(style::kToastMessageText));
}

QString iconPath(ToastIcon icon) {
    switch (icon) {
        case ToastIcon::error:
            return QStringLiteral("assets/icons/error.svg");
        case ToastIcon::warning:
            return QStringLiteral("assets/icons/warning.svg");
        case ToastIcon::information:
            break;
    }
    return QStringLiteral("assets/icons/info.svg");
}

// The shadow's blur and spread reach this far beyond the card.
constexpr double kShadowMargin = 4;

}  // namespace

// A card 50 high that comes fromBottom starts 2 * 50 = 100 pixels below its place; y grows
// downwards, hence the positive value.
QPointF toastStartOffset(ToastAnimationType type) {
    switch (type) {
        case ToastAnimationType::fromTop:
            return {0, -2};
        case ToastAnimationType::fromLeft:
            return {-2, 0};
        case ToastAnimationType::fromRight:
            return {2, 0};
        case ToastAnimationType::fromBottom:
            break;
    }
    return {0, 2};
}

void ToastOptions::setToastColor(QRgb color) {
    accentColor = color;
    iconColor = color;
    iconSize = style::kToastIconSize;
}

ToastOptions initToastOptions(const QString& message) {
    return baseOptions(message, ToastIcon::information, style::kToastInfo);
}

ToastOptions initErrorToastOptions(const QString& message) {
    return baseOptions(message, ToastIcon::error, style::kToastError);
}

ToastOptions initWarningToastOptions(const QString& message) {
    return baseOptions(message, ToastIcon::warning, style::kToastError);
}

ToastView::ToastView(const UiContext& ui, ToastOptions options, QWidget* window)
    : QWidget(window),
      m_options(std::move(options)),
      m_ui(ui),
      m_slide(new QVariantAnimation(this)),
      m_glyphSize(m_options.animateIcon ? style::kToastGlyphFrom : m_options.iconSize) {
    setObjectName(QStringLiteral("toast"));
    // Clicks pass through the toast to the page below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(m_options.animationMs);
    m_slide->setEasingCurve(m_options.curve);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_slideProgress = value.toDouble();
        place();
    });
    if (m_options.showIcon && m_options.animateIcon) {
        m_pulse = new QVariantAnimation(this);
        m_pulse->setStartValue(style::kToastGlyphFrom);
        m_pulse->setEndValue(style::kToastGlyphTo);
        m_pulse->setDuration(style::kToastGlyphPulseMs);
        // -1 repeats without end; the pulse stops when it is destroyed with the toast.
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_glyphSize = value.toDouble();
            update();
        });
        m_pulse->start();
    }
    // The toast is a child and gets no event of its own when the window is resized, so eventFilter
    // watches the window to centre it again.
    window->installEventFilter(this);
    if (m_options.autoDismiss) {
        // Counted from construction, so the slide in is part of the display time. The call is
        // bound to this widget.
        m_ui.scheduler().after(m_options.displayMs, this, [this] { slideOut(); });
    }
    place();
    show();
    raise();
}

QSizeF ToastView::cardSize() const {
    const QFontMetricsF metrics(messageFont());
    // The message is not wrapped: a long one makes the card wider.
    const QSizeF text = metrics.size(0, m_options.message);
    const double icon = m_options.showIcon ? style::kToastIconDisc : 0;
    // Rounded up so that the message is not cut by a fraction of a pixel; paintEvent is left with
    // exactly this width for the text.
    const double width =
        style::kToastPadding * 2 + icon + style::kToastMessageMargin * 2 + std::ceil(text.width());
    const double height = style::kToastPadding * 2 + std::max(icon, std::ceil(text.height()));
    return {width, height};
}

QRectF ToastView::cardRect() const {
    return {QPointF(kShadowMargin, kShadowMargin), cardSize()};
}

// Centred in the window inside an inset of 30, moved by the slide.
void ToastView::place() {
    const QWidget* window = parentWidget();
    if (!window) {
        return;
    }
    const QSizeF card = cardSize();
    const QSizeF box = card + QSizeF(2 * kShadowMargin, 2 * kShadowMargin);
    const QRectF area = QRectF(window->rect())
                            .adjusted(style::kToastInset, style::kToastInset, -style::kToastInset,
                                      -style::kToastInset);
    // In an 800 x 600 window a 200 x 52 card has a 208 x 60 box, which in place starts at (296,
    // 270). From the bottom it starts 2 * 52 = 104 lower, at y 374, and at progress 0.5 it is at
    // 322. A curve value of 1 leaves no offset.
    const QPointF offset = toastStartOffset(m_options.animationType) * (1 - m_slideProgress);
    const QPointF topLeft(area.center().x() - box.width() / 2 + offset.x() * card.width(),
                          area.center().y() - box.height() / 2 + offset.y() * card.height());
    // Rounds outwards to whole pixels, so the box is never smaller than the card and its shadow.
    setGeometry(QRectF(topLeft, box).toAlignedRect());
}

void ToastView::showEvent(QShowEvent*) {
    // A widget can be shown more than once; the slide in runs only the first time.
    if (!m_slideStarted) {
        m_slideStarted = true;
        m_slide->start();
    }
}

void ToastView::completeSlideIn() {
    // Set also for a toast whose window is not visible yet: its later show event must not start
    // the slide again.
    m_slideStarted = true;
    m_slide->stop();
    m_slideProgress = 1;
    place();
}

void ToastView::slideOut() {
    // The display time and dismiss can both lead here; only the first call counts, so removed is
    // emitted once.
    if (std::exchange(m_isLeaving, true)) {
        return;
    }
    // A slide still under way turns round where it is; a finished one has to be started again and
    // runs from 1 back to 0.
    m_slide->setDirection(QAbstractAnimation::Backward);
    if (m_slide->state() != QAbstractAnimation::Running) {
        m_slide->start();
    }
    // The wait is the full slide time even when the slide turned round early and is back sooner.
    m_ui.scheduler().after(m_options.animationMs, this, [this] {
        m_shown = false;
        hide();
        Q_EMIT removed();
        deleteLater();
    });
}

bool ToastView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

const QImage& ToastView::glyph() {
    const qreal ratio = devicePixelRatioF();
    // Rendered at twice the largest glyph size in device pixels, so the pulse only scales the
    // picture down. For a largest size of 20 and a ratio of 1.5 that is 60 pixels. A change of
    // ratio changes the width and renders it anew.
    const int pixels = static_cast<int>(std::ceil(style::kToastGlyphTo * ratio * 2));
    if (m_glyph.isNull() || m_glyph.width() != pixels) {
        m_glyph = renderTintedIcon(m_ui.pictures(), iconPath(m_options.icon),
                                   QSizeF(pixels, pixels), 1.0, m_options.iconColor);
    }
    return m_glyph;
}

void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    const double radius = m_options.cornerRadius;
    // Shadow: offset (0, 1), blur 2, spread 1, in layers that fade outwards.
    const QColor shadow = style::color(style::kToastShadow);
    for (int layer = 0; layer < 3; ++layer) {
        QColor tone = shadow;
        // The layers get 3/3, 2/3 and 1/3 of the shadow's alpha and grow by 1, 2 and 3. The widest
        // reaches 3 + 1 = 4 below the card because of the offset, which is just kShadowMargin; a
        // larger layer would be clipped.
        tone.setAlphaF(shadow.alphaF() * (3 - layer) / 3.0f);
        const double grow = 1 + layer;
        QPainterPath path;
        path.addRoundedRect(card.translated(0, 1).adjusted(-grow, -grow, grow, grow), radius + grow,
                            radius + grow);
        painter.fillPath(path, tone);
    }
    QPainterPath body;
    body.addRoundedRect(card, radius, radius);
    painter.fillPath(body, style::color(style::kToastFill));

    double x = card.left() + style::kToastPadding;
    if (m_options.showIcon) {
        const QRectF disc(x, card.center().y() - style::kToastIconDisc / 2, style::kToastIconDisc,
                          style::kToastIconDisc);
        QColor tint = style::color(m_options.accentColor);
        tint.setAlpha(style::kToastIconDiscAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(disc);
        const QImage& icon = glyph();
        if (!icon.isNull()) {
            const QRectF target(disc.center().x() - m_glyphSize / 2,
                                disc.center().y() - m_glyphSize / 2, m_glyphSize, m_glyphSize);
            painter.drawImage(target, icon);
        }
        x += style::kToastIconDisc;
    }
    x += style::kToastMessageMargin;
    painter.setPen(style::color(style::kBlack));
    painter.setFont(messageFont());
    painter.setLayoutDirection(m_options.textDirection);
    // What remains between the margins is the rounded-up text width from cardSize, with or without
    // the icon.
    painter.drawText(
        QRectF(x, card.top(), card.right() - style::kToastPadding - style::kToastMessageMargin - x,
               card.height()),
        Qt::AlignVCenter | Qt::AlignLeft, m_options.message);
}

ToastView* showToast(const UiContext& ui, const ToastOptions& toast, QWidget* context) {
    if (!context) {
        return nullptr;
    }
    // The window becomes the toast's parent, so a toast still open is destroyed with it.
    return new ToastView(ui, toast, context->window());
}

}  // namespace kelto
