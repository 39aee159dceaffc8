/*
 * Paints a picture over the whole widget and darkens it by degrees after a delay. The state's
 * onPageStart() sets the animating flag when the delay is over, the host's callback leads to
 * rebuild(), and that starts one fade whose values arrive in m_darkness and ask for a repaint.
 * paintEvent() draws the scaled picture first and the black layer over it.
 */
#include "ui/base/BackgroundPictureView.h"

#include "ui/Style.h"
#include "ui/widgets/PictureCache.h"

#include <QPainter>
#include <QVariantAnimation>

namespace kelto {

namespace {
constexpr char kBackgroundPicture[] = "assets/images/background_image.jpg";
}

int BackgroundPictureState::fadeMs() const {
    // A delay of 500 ms with the end at 1500 ms, for example, leaves 1000 ms of fading.
    return style::kBackgroundFadeEndMs - m_delayMs;
}

void BackgroundPictureState::onPageStart() {
    after(m_delayMs, [this] {
        // The view may have been disposed of during the delay.
        if (isMounted()) {
            setState([this] { m_isAnimating = true; });
        }
    });
}

BackgroundPictureView::BackgroundPictureView(ThreadContext& context, const QString& hostName,
                                             QWidget* parent)
    : QWidget(parent),
      m_host(*this, std::make_unique<BackgroundPictureState>(hostName, context),
             [this] { rebuild(); }) {
    setObjectName(QStringLiteral("backgroundPicture"));
    m_host.mount(nullptr);
}

BackgroundPictureView::~BackgroundPictureView() {
    m_host.dispose();
}

BackgroundPictureState& BackgroundPictureView::state() const {
    return static_cast<BackgroundPictureState&>(m_host.state());
}

void BackgroundPictureView::rebuild() {
    // m_fade stays set after the fade has ended, so later rebuilds do not start it again.
    if (!state().isAnimating() || m_fade) {
        return;
    }
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(style::kBackgroundDarkestOpacity);
    m_fade->setDuration(state().fadeMs());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_darkness = value.toDouble();
        update();
    });
    m_fade->start();
}

void BackgroundPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The cached image is in device pixels: 800 x 600 at ratio 1.5 needs 1200 x 900, so a new size
    // or pixel ratio renders it anew.
    if (m_rendered.isNull() || m_rendered.size() != (QSizeF(size()) * ratio).toSize()) {
        if (auto picture = pictureCache(m_host.state().context())
                               .load(assetFilePath(QString::fromLatin1(kBackgroundPicture)))) {
            m_rendered = picture->render(QSizeF(size()), ImageFit::cover, ratio);
        }
    }
    if (!m_rendered.isNull()) {
        painter.drawImage(QPointF(0, 0), m_rendered);
    }
    if (m_darkness > 0) {
        QColor black = style::color(style::kBlack);
        black.setAlphaF(static_cast<float>(m_darkness));
        painter.fillRect(rect(), black);
    }
}

}  // namespace kelto
