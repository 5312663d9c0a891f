// The canvas surface's text and filled rectangles, which only the overlays
// draw: both go straight through QPainter after the collected lines, so the
// order of the picture is kept.
#include <QFont>

#include <cmath>

#include "editor/qt_surface.h"

namespace tavolin {

void QtSurface::text(double x, double y, const std::string& utf8, double height, Color c) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height) || utf8.empty()) return;
    const double pixels = std::fabs(height * sy_) * dpr_;
    if (!(pixels >= 1)) return;
    drawBatch();
    QPainter& p = painter();
    // Resolving a font is slow next to drawing a label: the last one is kept
    // (for the program's life, so it never outlives the application's fonts).
    static QFont* font = new QFont(QStringLiteral("黑体"));
    const int size = static_cast<int>(std::lround(pixels));
    if (font->pixelSize() != size) font->setPixelSize(size);
    if (p.font() != *font) p.setFont(*font);
    p.setPen(QColor::fromRgb(c));
    painterPenValid_ = false;
    const QPointF corner = toDevice(x, y);
    p.drawText(QRectF(corner, QSizeF(image_.width() + pixels * utf8.size(), 2 * pixels)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(utf8));
}

void QtSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    drawBatch();
    painter().fillRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized(), QColor::fromRgb(c));
}

}  // namespace tavolin
