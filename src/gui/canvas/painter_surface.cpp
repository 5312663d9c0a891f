// The plain QPainter surface of the picture export.
#include "gui/canvas/painter_surface.h"

#include <QFont>
#include <QPainterPath>
#include <QPen>

#include <cmath>

#include "gui/canvas/arc_path.h"

namespace tavolin {

namespace {

constexpr double kExactPi = 3.14159265358979323846;

bool Finite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

}  // namespace

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the low
// 24 are dropped and the result is opaque.
QColor ToColor(Color c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

PainterSurface::PainterSurface(QPainter& painter, QSize size) : p_(painter), size_(size) {
    p_.setRenderHint(QPainter::Antialiasing, true);
}

// Offset from the scale's corner times pixels per unit. With left_ -10, width_ 20 and a device 800
// wide, x = 0 lands at 10 * 40 = 400. A negative height_ makes y grow upwards. A zero extent falls
// back to one pixel per unit, y upwards, so nothing divides by zero.
QPointF PainterSurface::toPixels(double x, double y) const {
    const double sx = width_ != 0 ? size_.width() / width_ : 1.0;
    const double sy = height_ != 0 ? size_.height() / height_ : -1.0;
    return QPointF((x - left_) * sx, (y - top_) * sy);
}

void PainterSurface::clear() {
    p_.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), ToColor(back_));
    // The under-drawing gets this same surface and may clear it; inUnder_ keeps that clear from
    // starting the under-drawing again.
    if (!under_ || inUnder_) return;
    DrawKeepingState(*this, [this] {
        inUnder_ = true;
        under_(*this);
        inUnder_ = false;
    });
}

void PainterSurface::usePen(Color c) {
    QPen pen(ToColor(c));
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(dash_ == DashStyle::Dot    ? Qt::DotLine
                 : dash_ == DashStyle::Dash ? Qt::DashLine
                                            : Qt::SolidLine);
    p_.setPen(pen);
}

void PainterSurface::useBrush(bool solid) {
    if (solid)
        p_.setBrush(ToColor(fillColor_));
    else
        p_.setBrush(Qt::NoBrush);
}

void PainterSurface::line(double xa, double ya, double xb, double yb, Color c) {
    if (!Finite(xa, ya, xb) || !std::isfinite(yb)) return;
    usePen(c);
    p_.drawLine(toPixels(xa, ya), toPixels(xb, yb));
}

void PainterSurface::circle(double cx, double cy, double r, Color outline) {
    if (!Finite(cx, cy, r)) return;
    // The horizontal scale alone sizes the radius, so a circle stays round when the two scales
    // differ. The scale may be negative, hence the absolute value.
    const double rp = std::fabs(r * (width_ != 0 ? size_.width() / width_ : 1.0));
    usePen(outline);
    const QPointF c = toPixels(cx, cy);
    if (rp == 0) {
        p_.drawPoint(c);
        return;
    }
    useBrush(fill_ == FillStyle::Solid);
    p_.drawEllipse(c, rp, rp);
}

void PainterSurface::arc(double cx, double cy, double r, double start, double end,
                         Color outline) {
    if (!Finite(cx, cy, r) || !std::isfinite(start) || !std::isfinite(end)) return;
    const double rp = std::fabs(r * (width_ != 0 ? size_.width() / width_ : 1.0));
    // Unlike a circle, an arc of no radius leaves no dot.
    if (rp == 0) return;
    // A negative angle carries a radius to that end; two make a pie. The
    // angles are counter-clockwise on the screen, as Qt measures them.
    const bool radiusAtStart = start < 0, radiusAtEnd = end < 0;
    // The signs are read before they are dropped here. An angle of zero cannot carry a radius, as
    // -0.0 < 0 is false.
    const double a0 = std::fabs(start);
    double span = std::fabs(end) - a0;
    // An arc running through angle zero: from 5.5 to 1 gives -4.5, which becomes about 1.78.
    if (span < 0) span += 2 * kExactPi;
    const bool pie = radiusAtStart && radiusAtEnd;
    const QPointF c = toPixels(cx, cy);
    const QPainterPath path = ArcPath(c, rp, a0, span, radiusAtStart, radiusAtEnd);
    usePen(outline);
    useBrush(pie && fill_ == FillStyle::Solid);
    p_.drawPath(path);
}

void PainterSurface::text(double x, double y, const std::string& utf8, double height, Color c) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height) || utf8.empty()) return;
    const double sy = height_ != 0 ? size_.height() / height_ : -1.0;
    // Text height follows the vertical scale: 0.5 units at 60 pixels per unit is 30 pixels. Below
    // half a pixel it rounds to 0 and the text is left out.
    const int pixels = static_cast<int>(std::lround(std::fabs(height * sy)));
    if (pixels < 1) return;
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(pixels);
    p_.setFont(font);
    p_.setPen(ToColor(c));
    const QPointF corner = toPixels(x, y);
    // The canvas draws its labels at whole pixels from this corner.
    const QPointF at(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5));
    p_.drawText(QRectF(at, QSizeF(size_.width() + pixels, 2 * pixels)),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(utf8));
}

void PainterSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    // Flipped axes can swap the corners, so the rectangle is put in order before filling.
    p_.fillRect(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized(), ToColor(c));
}

}  // namespace tavolin
