// The drawing surface of the canvas: paints into a persistent QImage.
//
// User coordinates are mapped linearly from the two corners given to setScale
// onto the image (y grows upwards on the main canvas, so y1 > y2); pen widths
// are logical pixels. Drawing is antialiased by default.
//
// The animation redraws the whole mechanism every 20 ms, so the surface is
// kept lean:
// - one QPainter stays open on the image between flushes, and pens and brushes
//   are changed only when they differ from the painter's;
// - consecutive lines in the same pen are collected and drawn in one call; any
//   other primitive or another pen first draws the collected lines, so the
//   order of the picture is kept;
// - wide round-capped lines, which QPainter strokes slowly, are rasterised
//   here as flat-capped bands straight into the image, plus a disc of the
//   pen's width at each end: the same shape;
// - circles (symbols, gears) and those end discs are drawn from a cache of
//   small antialiased images, one per size, colour and quarter-pixel offset;
// - a pie whose outline and fill have one colour is rasterised here as a
//   single shape, the sector grown by half the pen width, instead of being
//   filled and stroked.
// setLeanDrawing(false) draws every primitive plainly through QPainter, the
// reference the lean picture is compared with. Aliased drawing is always plain.
// flush() ends the painting and tells the owner (the canvas widget) to show
// the image.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QSize>

#include "drawing/surface.h"

namespace tavolin {

class QtSurface : public Surface {
public:
    explicit QtSurface(QSize logicalSize = QSize(1, 1), qreal devicePixelRatio = 1.0);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    // New image size in logical pixels. The picture is cleared to the
    // background colour; the user corners stay, so the mapping stretches.
    void resize(QSize logicalSize, qreal devicePixelRatio = 1.0);
    QSize logicalSize() const { return logical_; }

    // The picture with every primitive drawn so far.
    const QImage& image();

    void setAntialiased(bool on);
    bool antialiased() const { return antialiased_; }

    // Sprites, flat-capped batches and single-shape pies (on by default).
    void setLeanDrawing(bool on);
    bool leanDrawing() const { return lean_; }

    // Called by flush() after the picture has changed.
    void setChangedCallback(std::function<void()> cb) { changed_ = std::move(cb); }

    // Mapping between user units and logical pixels of the image.
    QPointF toPixels(double x, double y) const;
    QPointF toUser(QPointF pixel) const;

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
    // Text and filled rectangles (qt_surface_text.cpp), for the overlays.
    void text(double x, double y, const std::string& utf8, double height, Color c) override;
    void fillRect(double x1, double y1, double x2, double y2, Color c) override;

    void flush() override;

private:
    struct PenKey {
        Color color = 0;
        int width = 1;
        DashStyle dash = DashStyle::Solid;
        bool operator==(const PenKey& o) const {
            return color == o.color && width == o.width && dash == o.dash;
        }
    };

    // A cached circle image: radius in 1/64 device pixel, outline pen width
    // (0: none), colours, fill, and the centre's offset in quarter pixels.
    struct SpriteKey {
        int radius64 = 0;
        int penWidth = 0;
        Color outline = 0;
        Color fill = 0;
        bool filled = false;
        int phaseX = 0, phaseY = 0;
        bool operator==(const SpriteKey& o) const {
            return radius64 == o.radius64 && penWidth == o.penWidth && outline == o.outline &&
                   fill == o.fill && filled == o.filled && phaseX == o.phaseX && phaseY == o.phaseY;
        }
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };
    struct Sprite {
        QImage image;
        int margin = 0;  // device pixels from the image's corner to the centre's pixel
    };

    QPainter& painter();
    void endPainting();
    void drawBatch();
    void applyPen(const PenKey& key);
    void applyBrush(bool solid, Color c);
    void updateMapping();
    double radiusPixels(double r) const;
    QPointF toDevice(double x, double y) const;  // device pixels of the image
    bool leanNow() const { return lean_ && antialiased_; }
    // Draws a circle from the cache (centre and radius in device pixels, pen
    // width in logical pixels); false when it is too large to cache.
    bool drawCircleSprite(QPointF centre, double radius, int penWidth, Color outline, bool filled,
                          Color fill);
    void drawEndDiscs(Color c, int width);
    bool drawPieAsShape(QPointF centre, double radius, double a0, double span);

    QImage image_;
    QSize logical_;
    QPainter painter_;
    bool antialiased_ = true;
    bool lean_ = true;
    std::function<void()> changed_;

    double left_ = 0, top_ = 0, width_ = 1, height_ = -1;
    double sx_ = 1, sy_ = -1;  // logical pixels per user unit
    double dpr_ = 1;           // device pixels per logical pixel

    Color back_ = colors::kWhite;
    Color penColor_ = colors::kBlack;
    int penWidth_ = 1;
    DashStyle dash_ = DashStyle::Solid;
    Color fillColor_ = colors::kBlack;
    FillStyle fill_ = FillStyle::Transparent;

    // Painter state as last applied, to skip redundant changes.
    PenKey painterPen_;
    bool painterPenValid_ = false;
    QPen pen_;
    bool brushSolid_ = false;
    Color brushColor_ = 0;
    bool brushValid_ = false;

    // Consecutive lines waiting to be drawn with batchPen_.
    std::vector<QLineF> batch_;
    PenKey batchPen_;

    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites_;
    std::size_t spriteBytes_ = 0;
};

}  // namespace tavolin
