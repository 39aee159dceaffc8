#pragma once

// What the end-to-end tests read off the placement board in a screenshot.

#include "pages/devices/SubDeviceAreaView.h"
#include "support/KeltoSession.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <optional>

namespace kelto::test {

// The board's parts in window pixels, from its place in the widget map.
struct Board {
    QRect rect;
    SubDeviceAreaGeometry geometry;

    QRectF area(int index) const { return geometry.areaRect(index).translated(rect.topLeft()); }
    QRectF bucket() const { return geometry.bucketRect().translated(rect.topLeft()); }
    // The bucket below its title, where the waiting lamps are drawn.
    QRectF bucketIcons() const {
        QRectF icons = bucket();
        icons.setTop(icons.top() + icons.height() / 3);
        return icons;
    }
};

inline std::optional<Board> boardOf(const KeltoSession& session) {
    const auto rect = session.widgetRect(QStringLiteral("SubDeviceAreaView"));
    if (!rect) {
        return std::nullopt;
    }
    return Board{*rect,
                 SubDeviceAreaGeometry{rect->width() / SubDeviceAreaGeometry::kViewWidth,
                                       rect->height() / (SubDeviceAreaGeometry::kPictureHeight +
                                                         SubDeviceAreaGeometry::kBucketHeight)}};
}

// What is drawn in box over the background the box's corner shows.
inline QRect drawnIn(const QImage& shot, const QRectF& box) {
    const QRect area = box.toRect().intersected(shot.rect());
    const QColor background = shot.pixelColor(area.bottomRight());
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const int difference = std::abs(c.red() - background.red()) +
                                   std::abs(c.green() - background.green()) +
                                   std::abs(c.blue() - background.blue());
            if (difference > 60) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    return drawn;
}

}  // namespace kelto::test
