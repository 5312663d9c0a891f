// The canvas surface's text and filled rectangles, which only the overlays
// draw. Both are primitives of the picture like the others: recorded for the
// region redraw, drawn in order, and each drawn alike whatever the clip.
#include <QFont>
#include <QFontMetricsF>

#include <cmath>
#include <string>
#include <unordered_map>

#include "gui/canvas/qt_surface.h"

namespace tavolin {

namespace {

// Resolving a font is slow next to drawing a label: the last one is kept
// (for the program's life, so it never outlives the application's fonts).
const QFont& LabelFont(int pixelSize) {
    static QFont* font = new QFont(QStringLiteral("黑体"));
    if (font->pixelSize() != pixelSize) font->setPixelSize(pixelSize);
    return *font;
}

// The extent of a label at a pixel size. Measuring shapes the text, which
// costs more than drawing the rest of an overlay; the labels are the same
// few words from tick to tick, so their extents are kept (a bounded cache).
QSizeF LabelExtent(const std::string& utf8, int pixelSize) {
    static auto* cache = new std::unordered_map<std::string, QSizeF>;
    std::string key = utf8;
    key += '\0';
    key += std::to_string(pixelSize);
    const auto found = cache->find(key);
    if (found != cache->end()) return found->second;
    if (cache->size() > 4096) cache->clear();
    const QSizeF extent =
        QFontMetricsF(LabelFont(pixelSize)).boundingRect(QString::fromStdString(utf8)).size();
    cache->emplace(std::move(key), extent);
    return extent;
}

// A label drawn once into a transparent image of its own, then copied: the
// same words at the same size and colour come back every tick. Kept for a
// bounded number of labels.
const QImage& LabelImage(const std::string& utf8, int pixelSize, Color c, QSize box) {
    static auto* cache = new std::unordered_map<std::string, QImage>;
    std::string key = utf8;
    key += '\0';
    key += std::to_string(pixelSize) + ' ' + std::to_string(c);
    const auto found = cache->find(key);
    if (found != cache->end()) return found->second;
    if (cache->size() > 1024) cache->clear();
    QImage image(box.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(LabelFont(pixelSize));
    painter.setPen(QColor::fromRgb(static_cast<QRgb>(c)));
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(box)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(utf8));
    painter.end();
    return cache->emplace(std::move(key), std::move(image)).first->second;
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
    const QSizeF extent = LabelExtent(utf8, size);
    p.v[0] = corner.x();
    p.v[1] = corner.y();
    p.v[2] = size;
    p.v[3] = extent.width() + size;  // room for italics and overhangs
    p.v[4] = extent.height() + size / 2.0;
    p.text = utf8;
    submit(p);
}

void QtSurface::fillRect(double x1, double y1, double x2, double y2, Color c) {
    submitBetween(Kind::Rect, x1, y1, x2, y2, c);
}

void QtSurface::rasteriseText(const Prim& p) {
    // At whole device pixels, so that the copy is the label pixel for pixel.
    const QPoint corner(static_cast<int>(std::floor(p.v[0] + 0.5)),
                        static_cast<int>(std::floor(p.v[1] + 0.5)));
    const QSize box(static_cast<int>(std::ceil(p.v[3])), static_cast<int>(std::ceil(p.v[4])));
    painter().drawImage(corner, LabelImage(p.text, static_cast<int>(p.v[2]), p.color, box));
}

void QtSurface::rasteriseRect(const Prim& p) {
    setPainterAntialiased(p.antialiased);
    painter().fillRect(QRectF(QPointF(p.v[0], p.v[1]), QPointF(p.v[2], p.v[3])).normalized(),
                       QColor::fromRgb(static_cast<QRgb>(p.color)));
}

}  // namespace tavolin
