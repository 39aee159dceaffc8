/*
 * Draws the chosen product pictures as a stack of layers, painted in list order. setPictures loads
 * the layers, setOverlayBand and setOpacity record how to paint them, and each schedules a repaint
 * when its values change. The fade animation writes m_shownOpacity step by step, and paintEvent
 * reads it, so painting holds no timing of its own. Each layer keeps its last scaled image, which
 * lets a fade repaint without scaling again.
 */
#include "pages/modes/ProductPictureView.h"

#include "ui/widgets/PictureCache.h"

#include <QFileInfo>
#include <QPainter>
#include <QVariantAnimation>

namespace kelto {

namespace {

bool samePictures(const ProductPictureChoice& a, const ProductPictureChoice& b) {
    return a.base == b.base && a.overlays == b.overlays;
}

}  // namespace

ProductPictureView::ProductPictureView(const UiContext& ui, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_fade(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownOpacity = value.toDouble();
        update();
    });
}

ProductPictureView::Layer ProductPictureView::loadLayer(const ProductImageSource& source,
                                                        bool isDark, bool isOverlay) const {
    Layer layer;
    layer.source = source;
    layer.isDark = isDark;
    layer.isOverlay = isOverlay;
    // A layer without a picture stays in the list; draw skips it and foundPictureCount leaves it
    // out.
    if (source.path.isEmpty()) {
        return layer;
    }
    if (source.type == ImageSourceType::asset) {
        layer.picture = m_ui.pictures().load(assetFilePath(source.path));
    } else if (QFileInfo::exists(source.path)) {
        layer.picture = m_ui.pictures().load(QFileInfo(source.path).absoluteFilePath());
    }
    return layer;
}

void ProductPictureView::setPictures(const ProductPictureChoice& choice) {
    // The first call passes even when the choice equals the default one, because no layers exist
    // yet. Later, an equal choice keeps the layers and their scaled images.
    if (!m_layers.empty() && samePictures(choice, m_choice)) {
        return;
    }
    m_choice = choice;
    m_layers.clear();
    // Drawing order: each pair's dark picture right beneath its normal one.
    m_layers.push_back(loadLayer(choice.base.dark, true, false));
    m_layers.push_back(loadLayer(choice.base.normal, false, false));
    for (const ProductPicturePair& overlay : choice.overlays) {
        m_layers.push_back(loadLayer(overlay.dark, true, true));
        m_layers.push_back(loadLayer(overlay.normal, false, true));
    }
    update();
}

void ProductPictureView::setOverlayBand(double top, double height) {
    if (top == m_overlayTop && height == m_overlayHeight) {
        return;
    }
    m_overlayTop = top;
    m_overlayHeight = height;
    update();
}

void ProductPictureView::setOpacity(double opacity, bool showDark, int fadeMs) {
    // The dark pictures switch at once, ahead of the early return below, since only the opacity
    // fades.
    if (showDark != m_showDark) {
        m_showDark = showDark;
        update();
    }
    // Compared with the target, not the shown value, so repeating a call during a fade does not
    // restart it.
    if (opacity == m_targetOpacity) {
        return;
    }
    m_targetOpacity = opacity;
    // A running fade would otherwise keep overwriting m_shownOpacity after an immediate change.
    m_fade->stop();
    if (fadeMs <= 0) {
        m_shownOpacity = opacity;
        update();
        return;
    }
    // Starting from the shown value avoids a jump: a fade from 1.0 to 0 turned back at 0.4 rises
    // from 0.4.
    m_fade->setStartValue(m_shownOpacity);
    m_fade->setEndValue(opacity);
    m_fade->setDuration(fadeMs);
    m_fade->start();
}

int ProductPictureView::foundPictureCount() const {
    int found = 0;
    for (const Layer& layer : m_layers) {
        found += layer.picture ? 1 : 0;
    }
    return found;
}

void ProductPictureView::draw(QPainter& painter, Layer& layer, const QRectF& box) {
    if (!layer.picture || box.isEmpty()) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The cached image is checked in device pixels: a 400 x 300 box at ratio 1.5 needs 600 x 450.
    // A resize or a screen with another ratio thus renders anew.
    const QSize pixels = (box.size() * ratio).toSize();
    if (layer.rendered.isNull() || layer.rendered.size() != pixels) {
        layer.rendered = layer.picture->render(box.size(), ImageFit::fill, ratio);
    }
    painter.drawImage(box.topLeft(), layer.rendered);
}

void ProductPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    const QRectF band(0, m_overlayTop, width(), m_overlayHeight);
    for (Layer& layer : m_layers) {
        if (layer.isDark && !m_showDark) {
            continue;
        }
        painter.setOpacity(layer.isDark ? 1.0 : m_shownOpacity);
        draw(painter, layer, layer.isOverlay ? band : whole);
    }
}

}  // namespace kelto
