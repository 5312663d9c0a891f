// The canvas surface's text and filled rectangles, which only the overlays
// draw. Both are primitives of the picture like the others: recorded for the
// region redraw, drawn in order, and each drawn alike whatever the clip.
#include <QFont>
#include <QFontMetricsF>

#include <cmath>

#include "editor/qt_surface.h"

namespace tavolin {

namespace {

// Resolving a font is slow next to drawing a label: the last one is kept
// (for the program's life, so it never outlives the application's fonts).
const QFont& LabelFont(int pixelSize) {
    static QFont* font = new QFont(QStringLiteral("黑体"));
    if (font->pixelSize() != pixelSize) font->setPixelSize(pixelSize);
    return *font;
}

}  // namespace

void QtSurface::text(double x, double y, const std::string& utf8, double height, Color c) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height) || utf8.empty()) return;
    const int size = static_cast<int>(std::lround(std::fabs(height * sy_) * dpr_));
    if (size < 1) return;
    Prim p;
    p.kind = Kind::Text;
    p.color = c;
    const QPointF corner = toDevice(x, y);
    const QRectF extent = QFontMetricsF(LabelFont(size)).boundingRect(QString::fromStdString(utf8));
    p.v[0] = corner.x();
    p.v[1] = corner.y();
    p.v[2] = size;
    p.v[3] = extent.width() + size;  // room for italics and overhangs
    p.v[4] = extent.height() + size / 2.0;
    p.text = utf8;
    submit(p);
}

void QtSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    Prim p;
    p.kind = Kind::Rect;
    p.color = c;
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    p.v[0] = a.x();
    p.v[1] = a.y();
    p.v[2] = b.x();
    p.v[3] = b.y();
    submit(p);
}

void QtSurface::rasteriseText(const Prim& p) {
    QPainter& painter = this->painter();
    setPainterAntialiased(p.antialiased);
    const QFont& font = LabelFont(static_cast<int>(p.v[2]));
    if (painter.font() != font) painter.setFont(font);
    painter.setPen(QColor::fromRgb(static_cast<QRgb>(p.color)));
    painterPenValid_ = false;
    painter.drawText(QRectF(p.v[0], p.v[1], p.v[3], p.v[4]),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(p.text));
}

void QtSurface::rasteriseRect(const Prim& p) {
    setPainterAntialiased(p.antialiased);
    painter().fillRect(QRectF(QPointF(p.v[0], p.v[1]), QPointF(p.v[2], p.v[3])).normalized(),
                       QColor::fromRgb(static_cast<QRgb>(p.color)));
}

}  // namespace tavolin
