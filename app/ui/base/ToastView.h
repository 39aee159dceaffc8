#pragma once

#include "ui/base/UiContext.h"

#include <QEasingCurve>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace kelto {

enum class ToastPosition { center };
// The side the toast slides in from.
enum class ToastAnimationType { fromTop, fromLeft, fromRight, fromBottom };
// The start offset of the slide in multiples of the toast's own size.
QPointF toastStartOffset(ToastAnimationType type);

enum class ToastIcon { information, error, warning };

// A transient message: what it says and how it looks and moves.
struct ToastOptions {
    QString message;
    ToastIcon icon = ToastIcon::information;
    QRgb iconColor = 0;
    QRgb backgroundColor = 0;  // kept; the card is drawn in the theme's light colour
    QRgb shadowColor = 0;      // kept; the card's shadow is a theme colour
    double iconSize = 20;
    ToastPosition position = ToastPosition::center;
    QRgb accentColor = 0;  // tints the icon's disc
    int animationMs = 500;
    QEasingCurve curve;
    ToastAnimationType animationType = ToastAnimationType::fromBottom;
    bool autoDismiss = true;
    int displayMs = 3000;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    double cornerRadius = 20;
    bool showIcon = true;
    bool animateIcon = true;

    // Accent and icon colour, and icon size 20.
    void setToastColor(QRgb color);
};

ToastOptions initToastOptions(const QString& message);
ToastOptions initErrorToastOptions(const QString& message);
// A warning: the triangle in the error red.
ToastOptions initWarningToastOptions(const QString& message);

// One shown toast: it slides in, stays for the display time, slides out and
// is removed the slide's time later (3.5 s in all). Its timers are its own
// and bound to it, so several toasts at once each keep their times.
class ToastView : public QWidget {
    Q_OBJECT

public:
    ToastView(const UiContext& ui, ToastOptions options, QWidget* window);

    const ToastOptions& options() const { return m_options; }
    // False from the moment its removal starts.
    bool isShown() const { return m_shown; }
    QRectF cardRect() const;
    // Puts the toast in place without the slide (still pictures).
    void completeSlideIn();
    // Slides it out now (a toast that is no longer true).
    void dismiss() { slideOut(); }

Q_SIGNALS:
    void removed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSizeF cardSize() const;
    void place();
    void slideOut();
    const QImage& glyph();

    ToastOptions m_options;
    UiContext m_ui;
    QVariantAnimation* m_slide;
    QVariantAnimation* m_pulse = nullptr;
    double m_slideProgress = 0;  // 0 at the start offset, 1 in place
    double m_glyphSize;
    QImage m_glyph;  // the tinted icon, drawn scaled to the glyph size
    bool m_shown = true;
    bool m_slideStarted = false;
    bool m_isLeaving = false;
};

// Shows the toast centred in context's window; nullptr (nothing shown) when
// there is no window to show it on.
ToastView* showToast(const UiContext& ui, const ToastOptions& toast, QWidget* context);

}  // namespace kelto
