// A drawing surface that paints straight through a QPainter onto any paint
// device: an SVG generator (vector output, one element per primitive), a
// printer, an image. Every primitive is drawn plainly, as it is asked for,
// with round caps and joins and antialiasing; nothing is cached or batched,
// so the output holds exactly the picture's primitives in their order.
//
// The device's size in pixels is given; user coordinates map onto it from
// the two corners given to setScale, as on the canvas.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QSize>

#include "drawing/surface.h"

namespace tavolin {

class PainterSurface : public Surface {
public:
    // Paints with `painter`, which must stay active while the surface is used.
    PainterSurface(QPainter& painter, QSize size);

    void setScale(double x1, double y1, double x2, double y2) override;
    double scaleLeft() const override { return left_; }
    double scaleTop() const override { return top_; }
    double scaleWidth() const override { return width_; }
    double scaleHeight() const override { return height_; }

    void clear() override;
    void setBackColor(Color c) override { back_ = c; }
    Color backColor() const override { return back_; }

    void setPenColor(Color c) override { penColor_ = c; }
    Color penColor() const override { return penColor_; }
    void setPenWidth(int pixels) override { penWidth_ = pixels < 1 ? 1 : pixels; }
    int penWidth() const override { return penWidth_; }
    void setDashStyle(DashStyle s) override { dash_ = s; }
    DashStyle dashStyle() const override { return dash_; }
    void setFillColor(Color c) override { fillColor_ = c; }
    Color fillColor() const override { return fillColor_; }
    void setFillStyle(FillStyle s) override { fill_ = s; }
    FillStyle fillStyle() const override { return fill_; }

    using Surface::circle;
    using Surface::line;
    void line(double xa, double ya, double xb, double yb, Color c) override;
    void circle(double cx, double cy, double r, Color outline) override;
    void arc(double cx, double cy, double r, double start, double end, Color outline) override;

    QPointF toPixels(double x, double y) const;

private:
    void usePen(Color c);
    void useBrush(bool solid);

    QPainter& p_;
    QSize size_;
    double left_ = 0, top_ = 0, width_ = 1, height_ = -1;
    Color back_ = colors::kWhite;
    Color penColor_ = colors::kBlack;
    int penWidth_ = 1;
    DashStyle dash_ = DashStyle::Solid;
    Color fillColor_ = colors::kBlack;
    FillStyle fill_ = FillStyle::Transparent;
};

// The Qt colour of a surface colour.
QColor ToColor(Color c);

}  // namespace tavolin
