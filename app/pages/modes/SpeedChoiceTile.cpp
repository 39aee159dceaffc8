/*
 * Paints a round picture with a label under it and passes hover and tap on to the hooks it was
 * given. The tile keeps no selected or hovered flag of its own: each paint asks the hooks, so a
 * change in the state behind them shows at the next paint. The one result kept between paints is
 * the rendered picture.
 */
#include "pages/modes/SpeedChoiceTile.h"

#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PictureCache.h"

#include <QPainter>

namespace kelto {

SpeedChoiceTile::SpeedChoiceTile(const UiContext& ui, int index, const QString& objectName,
                                 Hooks hooks, QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_index(index), m_hooks(std::move(hooks)) {
    setObjectName(objectName);
}

void SpeedChoiceTile::hoverChanged(bool hovered) {
    const auto& hook = hovered ? m_hooks.onEnter : m_hooks.onLeave;
    if (hook) {
        hook();
    }
}

void SpeedChoiceTile::activate(const QPointF&) {
    if (m_hooks.onTap) {
        m_hooks.onTap();
    }
}

void SpeedChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = scaleHeight(kPictureSize);
    const QRectF circle((width() - side) / 2.0, 0, side, side);
    // Selection wins over hover, so a selected tile stays in the accent colour under the pointer.
    // An empty hook counts as no.
    QRgb fill = style::kInactive;
    if (m_hooks.isSelected && m_hooks.isSelected()) {
        fill = style::kAccent;
    } else if (m_hooks.isHovered && m_hooks.isHovered()) {
        fill = style::kAccentHover;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::color(fill));
    painter.drawEllipse(circle);
    const SpeedOption& option = speedOptions()[static_cast<std::size_t>(m_index)];
    if (const auto picture = m_ui.pictures().load(assetFilePath(option.picture))) {
        const qreal ratio = devicePixelRatioF();
        // The cached image counts device pixels, so it is rendered again after a resize or a move
        // to a screen of another ratio: a circle of 65 at ratio 1.5 needs 98 pixels, 97.5 rounded.
        if (m_rendered.isNull() || m_rendered.size() != (circle.size() * ratio).toSize()) {
            m_rendered = picture->render(circle.size(), ImageFit::contain, ratio);
        }
        painter.drawImage(circle.topLeft(), m_rendered);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, circle, side / 2);
    }
    painter.setPen(style::color(style::kWhite));
    painter.setFont(appFont(m_ui.textSizes().size18()));
    const double labelTop = side + scaleHeight(kLabelGap);
    painter.drawText(QRectF(0, labelTop, width(), height() - labelTop),
                     Qt::AlignHCenter | Qt::AlignTop, appText(option.labelKey));
}

}  // namespace kelto
