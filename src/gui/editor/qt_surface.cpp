#include "editor/qt_surface.h"

#include <cmath>

#include <QPainterPath>

namespace tavolin {

namespace {

QColor ToQColor(Color c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr double kFullTurn = 2 * 3.14159265358979323846;

}  // namespace

QtSurface::QtSurface(QSize logicalSize, qreal devicePixelRatio) {
    pen_.setCapStyle(Qt::RoundCap);
    pen_.setJoinStyle(Qt::RoundJoin);
    resize(logicalSize, devicePixelRatio);
}

QtSurface::~QtSurface() { endPainting(); }

void QtSurface::resize(QSize logicalSize, qreal devicePixelRatio) {
    endPainting();
    logical_ = logicalSize.expandedTo(QSize(1, 1));
    if (devicePixelRatio <= 0) devicePixelRatio = 1;
    image_ = QImage(logical_ * devicePixelRatio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatio);
    image_.fill(ToQColor(back_));
    updateMapping();
}

const QImage& QtSurface::image() {
    drawBatch();
    endPainting();
    return image_;
}

void QtSurface::setAntialiased(bool on) {
    drawBatch();
    antialiased_ = on;
    if (painter_.isActive()) painter_.setRenderHint(QPainter::Antialiasing, on);
}

void QtSurface::setScale(double x1, double y1, double x2, double y2) {
    drawBatch();
    left_ = x1;
    top_ = y1;
    width_ = x2 - x1;
    height_ = y2 - y1;
    updateMapping();
}

void QtSurface::updateMapping() {
    sx_ = width_ != 0 ? logical_.width() / width_ : 1.0;
    sy_ = height_ != 0 ? logical_.height() / height_ : -1.0;
}

QPointF QtSurface::toPixels(double x, double y) const {
    return QPointF((x - left_) * sx_, (y - top_) * sy_);
}

QPointF QtSurface::toUser(QPointF pixel) const {
    return QPointF(left_ + pixel.x() / sx_, top_ + pixel.y() / sy_);
}

double QtSurface::radiusPixels(double r) const { return std::fabs(r * sx_); }

QPainter& QtSurface::painter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, antialiased_);
        painterPenValid_ = false;
        brushValid_ = false;
    }
    return painter_;
}

void QtSurface::endPainting() {
    if (painter_.isActive()) painter_.end();
}

void QtSurface::applyPen(const PenKey& key) {
    QPainter& p = painter();
    if (painterPenValid_ && painterPen_ == key) return;
    pen_.setColor(ToQColor(key.color));
    pen_.setWidth(key.width);
    pen_.setStyle(key.dash == DashStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen_);
    painterPen_ = key;
    painterPenValid_ = true;
}

void QtSurface::applyBrush(bool solid, Color c) {
    QPainter& p = painter();
    if (brushValid_ && brushSolid_ == solid && (!solid || brushColor_ == c)) return;
    if (solid)
        p.setBrush(ToQColor(c));
    else
        p.setBrush(Qt::NoBrush);
    brushSolid_ = solid;
    brushColor_ = c;
    brushValid_ = true;
}

void QtSurface::drawBatch() {
    if (batch_.empty()) return;
    applyPen(batchPen_);
    painter().drawLines(batch_.data(), static_cast<int>(batch_.size()));
    batch_.clear();
}

void QtSurface::clear() {
    batch_.clear();
    endPainting();
    image_.fill(ToQColor(back_));
}

void QtSurface::line(double xa, double ya, double xb, double yb, Color c) {
    const PenKey key{c, penWidth_, dash_};
    if (!batch_.empty() && !(batchPen_ == key)) drawBatch();
    batchPen_ = key;
    batch_.emplace_back(toPixels(xa, ya), toPixels(xb, yb));
}

void QtSurface::circle(double cx, double cy, double r, Color outline) {
    drawBatch();
    applyPen({outline, penWidth_, dash_});
    const QPointF c = toPixels(cx, cy);
    const double rp = radiusPixels(r);
    if (rp == 0) {
        // A circle of radius 0 still leaves a dot of the pen's width.
        painter().drawPoint(c);
        return;
    }
    applyBrush(fill_ == FillStyle::Solid, fillColor_);
    painter().drawEllipse(c, rp, rp);
}

void QtSurface::arc(double cx, double cy, double r, double start, double end, Color outline) {
    drawBatch();
    const double rp = radiusPixels(r);
    if (rp == 0) return;
    // A negative angle carries a radius to that end; the angles themselves are
    // counter-clockwise on the screen, as Qt measures them.
    const bool radiusAtStart = start < 0;
    const bool radiusAtEnd = end < 0;
    const double a0 = std::fabs(start);
    double span = std::fabs(end) - a0;
    if (span < 0) span += kFullTurn;
    const QPointF c = toPixels(cx, cy);
    const QRectF box(c.x() - rp, c.y() - rp, 2 * rp, 2 * rp);

    QPainterPath path;
    if (radiusAtStart)
        path.moveTo(c);
    else
        path.arcMoveTo(box, a0 * kDegreesPerRadian);
    path.arcTo(box, a0 * kDegreesPerRadian, span * kDegreesPerRadian);
    if (radiusAtEnd) path.lineTo(c);
    const bool pie = radiusAtStart && radiusAtEnd;
    if (pie) path.closeSubpath();

    applyPen({outline, penWidth_, dash_});
    applyBrush(pie && fill_ == FillStyle::Solid, fillColor_);
    painter().drawPath(path);
}

void QtSurface::flush() {
    drawBatch();
    endPainting();
    if (changed_) changed_();
}

}  // namespace tavolin
