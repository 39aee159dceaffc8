/*
 * Shows one picture and keeps a rendered copy of it for the current widget size and pixel ratio.
 * Changes of source or box go through refresh, which loads the picture, sets the fixed size and
 * queues a paint; paintEvent renders only when the kept copy no longer fits. Dropping m_rendered
 * is how the other methods force a new rendering.
 */
#include "ui/widgets/QvImageView.h"

#include "ui/Style.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace kelto {

QvImageView::QvImageView(const UiContext& ui, ImageSourceType sourceType, const QString& path,
                         std::optional<QSizeF> size, ImageFit fit, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_sourceType(sourceType),
      m_path(path),
      m_size(size),
      m_fit(fit) {
    setTappable(false);
    refresh();
}

void QvImageView::setSource(ImageSourceType sourceType, const QString& path) {
    if (sourceType == m_sourceType && path == m_path) {
        return;
    }
    m_sourceType = sourceType;
    m_path = path;
    refresh();
}

void QvImageView::setBoxSize(std::optional<QSizeF> size) {
    m_size = size;
    refresh();
}

void QvImageView::setFit(ImageFit fit) {
    m_fit = fit;
    // The copy's size does not depend on the fit, so the size check in paintEvent would keep the
    // old one.
    m_rendered = {};
    update();
}

void QvImageView::setTappable(bool tappable) {
    setInteractive(tappable);
    if (!tappable) {
        // A picture inside a control shows that control's cursor.
        unsetCursor();
    }
}

void QvImageView::refresh() {
    std::shared_ptr<const Picture> picture;
    if (m_path.isEmpty()) {
        // no picture yet
    } else if (m_sourceType == ImageSourceType::asset) {
        picture = m_ui.pictures().load(assetFilePath(m_path));
    } else if (QFileInfo::exists(m_path)) {
        picture = m_ui.pictures().load(QFileInfo(m_path).absoluteFilePath());
    }
    // Compared by pointer: the same object keeps its rendered copy, while a null one, from an
    // empty path or an absent file, clears it.
    if (picture != m_picture) {
        m_picture = std::move(picture);
        m_rendered = {};
    }
    const QSizeF box = boxSize();
    setFixedSize(static_cast<int>(std::lround(box.width())),
                 static_cast<int>(std::lround(box.height())));
    update();
}

QSizeF QvImageView::boxSize() const {
    // A given box wins even with no picture; with neither, the view is 0 by 0 and paints nothing.
    if (m_size) {
        return *m_size;
    }
    return m_picture ? m_picture->naturalSize() : QSizeF(0, 0);
}

QSize QvImageView::sizeHint() const {
    return boxSize().toSize();
}

void QvImageView::paintEvent(QPaintEvent*) {
    if (!m_picture || width() <= 0 || height() <= 0) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a 100 by 50 view at ratio 1.5 needs a 150 by 75 image.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rendered.isNull() || m_rendered.size() != pixels) {
        m_rendered = m_picture->render(QSizeF(size()), m_fit, ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_rendered);
    if (showsFocusRing()) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintFocusRing(painter, QRectF(rect()), style::kFocusRingRadius);
    }
}

void QvImageView::activate(const QPointF&) {
    Q_EMIT tapped();
}

}  // namespace kelto
