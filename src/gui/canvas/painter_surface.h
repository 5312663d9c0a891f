// A drawing surface that paints straight through a QPainter onto any paint
// device: an SVG generator (vector output, one element per primitive), a
// printer, an image. Every primitive is drawn plainly, as it is asked for,
// with round caps and joins and antialiasing; nothing is cached or batched,
// so the output holds exactly the picture's primitives in their order.
//
// The device's size in pixels is given; user coordinates map onto it from
// the two corners given to setScale, as on the canvas.
#pragma once

#include <functional>

#include <QPainter>
#include <QPointF>
#include <QSize>

#include "core/drawing/surface.h"

namespace tavolin {

class PainterSurface : public KeptStateSurface {
public:
    // Paints with `painter`, which must stay active while the surface is used.
    PainterSurface(QPainter& painter, QSize size);

    void clear() override;
    // Drawn right after every clear, under the picture (as the canvas surface
    // draws the whole-cycle paths); the pen and fill are put back after it.
    void setUnderDrawing(std::function<void(Surface&)> fn) { under_ = std::move(fn); }
    // As on screen, a pen is at least one pixel wide.
    void setPenWidth(int pixels) override { penWidth_ = pixels < 1 ? 1 : pixels; }

    using Surface::circle;
    using Surface::line;
    void line(double xa, double ya, double xb, double yb, Color c) override;
    void circle(double cx, double cy, double r, Color outline) override;
    void arc(double cx, double cy, double r, double start, double end, Color outline) override;
    // The overlays' labels and the inset: text in the canvas's label font at
    // the canvas's size and place, as text (an SVG keeps its words).
    void text(double x, double y, const std::string& utf8, double height, Color c) override;
    void fillRect(double x1, double y1, double x2, double y2, Color c) override;

    QPointF toPixels(double x, double y) const;

private:
    std::function<void(Surface&)> under_;
    bool inUnder_ = false;
    void usePen(Color c);
    void useBrush(bool solid);

    QPainter& p_;
    QSize size_;
};

// The Qt colour of a surface colour.
QColor ToColor(Color c);

}  // namespace tavolin
