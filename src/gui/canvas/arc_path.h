// The outline of an arc of the drawing surface as a QPainter path, in device
// pixels: an arc of radius `r` about `c` from `a0` over `span` (radians,
// counter-clockwise on the screen), with a radius to its start or end where
// asked, closed when it has both (a pie).
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace tavolin {

inline QPainterPath ArcPath(QPointF c, double r, double a0, double span, bool radiusAtStart,
                            bool radiusAtEnd) {
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath path;
    if (radiusAtStart)
        path.moveTo(c);
    else
        path.arcMoveTo(box, a0 * kDegreesPerRadian);
    path.arcTo(box, a0 * kDegreesPerRadian, span * kDegreesPerRadian);
    if (radiusAtEnd) path.lineTo(c);
    if (radiusAtStart && radiusAtEnd) path.closeSubpath();
    return path;
}

}  // namespace tavolin
