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
// - wide round-capped lines, which QPainter sends to its general stroker,
//   are drawn with a flat-capped pen (QPainter's own fast line rasteriser)
//   plus a disc of the pen's width at each end: the same shape;
// - a long chain of wide segments (a curve) is rasterised here as one shape;
// - circles (symbols, gears) and those end discs are drawn from a cache of
//   small antialiased images, one per size, colour and quarter-pixel offset;
//   circles too large for it are rasterised here as a ring over a disc;
// - a pie whose outline and fill have one colour is rasterised here as a
//   single shape, the sector grown by half the pen width, instead of being
//   filled and stroked.
// setLeanDrawing(false) draws every primitive plainly through QPainter, the
// reference the lean picture is compared with. Aliased drawing is always plain.
//
// Region redraw (setRegionRedraw): a whole picture, everything drawn from
// clear() to flush(), is recorded as a list of primitives instead of being
// painted at once. flush() compares the list with the previous picture's:
// only where a primitive differs (its old and its new place), and where
// anything was drawn over the picture since (a blink, a rubber band), is the
// picture cleared and every primitive touching that part drawn again, in
// order and clipped to it. Each pixel takes the value a full redraw gives it
// (the rasterisers cut whole spans to the clip, never a shape; a wide band
// that runs out of the image may round a level apart there), and a picture
// is promised to stay within 4 levels of 255 per channel of the full redraw's,
// so that a rasteriser that rounds by where it is cut may take their place.
// The pen, fill and colour state is set by the same calls either way, so what
// a blink reads back is the same.
// Drawing outside clear()...flush() is painted at once, as without region
// redraw, and remembered as changed.
// flush() ends the painting and tells the owner (the canvas widget) which part
// of the picture changed, in logical pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "core/drawing/surface.h"
#include "gui/canvas/raster.h"

namespace tavolin {

class QtSurface : public KeptStateSurface {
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

    // Called by flush() with the part of the picture that changed since the
    // last call, in logical pixels (nothing when it is empty).
    void setChangedCallback(std::function<void(const QRegion&)> cb) { changed_ = std::move(cb); }

    // Whole pictures recorded and redrawn only where they changed (off by
    // default). Switching it either way makes the next picture a full one.
    void setRegionRedraw(bool on);
    bool regionRedraw() const { return region_; }

    // Drawing added to every whole picture, with or without region redraw:
    // called by flush() at the end of a picture begun by clear(), before it
    // is compared and shown, so what it draws through the surface is part of
    // the picture (and of the region redraw: the surface finds the place of
    // every primitive it draws).
    void setExtraDrawing(std::function<void(Surface&)> fn) { extra_ = std::move(fn); }
    // Drawing put under every whole picture: called by clear(), after the
    // background and before anything else, so the picture's own drawing goes
    // over it. The pen, dash and fill it leaves are put back, so what follows
    // draws exactly as it would without it.
    void setUnderDrawing(std::function<void(Surface&)> fn) { under_ = std::move(fn); }

    // The part of the picture (logical pixels) the last flush() reported.
    const QRegion& lastChange() const { return lastChange_; }

    // Mapping between user units and logical pixels of the image.
    QPointF toPixels(double x, double y) const;
    QPointF toUser(QPointF pixel) const;

    // The scale and the pen as the other surfaces keep them; a new scale
    // also remaps the picture, and a pen is at least a pixel wide.
    void setScale(double x1, double y1, double x2, double y2) override;
    void setPenWidth(int pixels) override { KeptStateSurface::setPenWidth(pixels < 1 ? 1 : pixels); }

    void clear() override;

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
    enum class Kind : std::uint8_t { Line, Circle, Arc, Text, Rect };
    // One primitive as drawn: device coordinates and the state it is drawn
    // in. Line: ends (v0, v1)-(v2, v3); circle: centre (v0, v1), radius v2;
    // arc: centre, radius, start v3 and end v4 as given to arc(); text: the
    // box's corner (v0, v1), pixel size v2, measured width v3 and height v4;
    // rectangle: corners (v0, v1)-(v2, v3).
    struct Prim {
        Kind kind = Kind::Line;
        bool antialiased = true;
        bool lean = true;
        bool solidFill = false;
        DashStyle dash = DashStyle::Solid;
        int penWidth = 1;
        Color color = 0;
        Color fill = 0;
        double v[5] = {0, 0, 0, 0, 0};
        std::string text;  // a text's words (UTF-8)
        // Lines drawn in one batch: its first and last index in the picture.
        int batchFirst = 0, batchLast = 0;
        QRect box;  // device pixels its drawing may change
        bool sameAs(const Prim& o) const;
    };
    // Changed parts of the image in squares of kTile device pixels.
    class TileMask {
    public:
        void reset(QSize device);
        void clear();
        void markAll();
        void markRect(const QRect& r);
        void markLine(QPointF a, QPointF b, double reach);
        void markRing(QPointF c, double r, double reach);
        void add(const TileMask& o);
        bool empty() const { return count_ == 0; }
        bool full() const { return count_ == static_cast<int>(bits_.size()); }
        double share() const { return bits_.empty() ? 0 : double(count_) / bits_.size(); }
        // True when a marked square meets the rectangle.
        bool meets(const QRect& r) const;
        // The marked squares as runs along each row of squares.
        void spans(SpanMask& out) const;
        // The marked squares as rectangles, clipped to the image.
        std::vector<QRect> rects() const;

    private:
        void mark(int tx, int ty);
        QSize device_;
        int cols_ = 0, rows_ = 0, count_ = 0;
        std::vector<std::uint8_t> bits_;
    };

    struct PenKey {
        Color color = 0;
        int width = 1;
        DashStyle dash = DashStyle::Solid;
        bool antialiased = true;
        bool lean = true;
        bool flatCap = false;  // a wide line's band, its round ends drawn as discs
        bool operator==(const PenKey& o) const {
            return color == o.color && width == o.width && dash == o.dash &&
                   antialiased == o.antialiased && lean == o.lean && flatCap == o.flatCap;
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
    void applyClip();
    // A primitive recorded into the picture, or drawn at once.
    void submit(Prim& p);
    // A primitive given by two corners or ends (a line, a filled rectangle);
    // nothing where either lies at no real place.
    void submitBetween(Kind kind, double x1, double y1, double x2, double y2, Color c);
    void rasterise(const Prim& p);
    void rasteriseCircle(const Prim& p);
    void rasteriseArc(const Prim& p);
    void rasteriseText(const Prim& p);  // qt_surface_text.cpp, with rectangles
    void rasteriseRect(const Prim& p);
    void markPrim(TileMask& mask, const Prim& p) const;
    // Ends the recorded picture: redraws what changed, returns that part.
    void endPicture();
    void drawUnder();  // the under-drawing of a picture clear() begins
    // Redraws the marked part of the picture, or all of it.
    void replay(const TileMask* damage, const std::vector<QRect>& rects);
    void report(const QRect& deviceRect);
    RasterTarget target();
    void drawBatch();
    void setPainterAntialiased(bool on);
    void applyPen(const PenKey& key);
    QPen penFor(const PenKey& key) const;
    void applyBrush(bool solid, Color c);
    void updateMapping();
    double radiusPixels(double r) const;
    QPointF toDevice(double x, double y) const;  // device pixels of the image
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
    std::function<void(const QRegion&)> changed_;
    std::function<void(Surface&)> extra_;
    std::function<void(Surface&)> under_;

    // Region redraw: the picture being recorded and the one on the image.
    bool region_ = false;
    bool recording_ = false;
    bool inExtra_ = false;
    bool painting_ = false;  // a whole picture drawn at once (no region redraw) is open
    bool batchBreak_ = true;  // the next line starts a batch of its own
    std::vector<Prim> picture_, shown_;
    Color pictureBack_ = 0, shownBack_ = 0;
    bool shownValid_ = false;
    TileMask drawnOver_;           // drawn at once since the shown picture
    TileMask damage_;              // scratch of endPicture
    std::vector<QRect> unreported_;  // device rects changed since the last report
    QRegion lastChange_;
    QRect clip_;                // device pixels drawing may change
    const SpanMask* spans_ = nullptr;  // and within it, while a part is redrawn
    SpanMask spanMask_;
    QRegion clipRegion_;        // the same for QPainter
    QRect clipBox_;             // and its bounding box
    bool painterClipped_ = false;

    double sx_ = 1, sy_ = -1;  // logical pixels per user unit
    double dpr_ = 1;           // device pixels per logical pixel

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
    // While a picture is redrawn in part: whether the whole batch the lines
    // come from is one long chain (-1 outside a redraw: judged from batch_).
    int batchChain_ = -1;
    std::vector<QLineF> wholeBatch_;  // scratch of replay: the batch judged
    std::vector<QLineF> bandScratch_;  // scratch of drawBatch: wide bands near the image
    std::vector<std::uint16_t> unionScratch_;

    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites_;
    std::size_t spriteBytes_ = 0;
};

}  // namespace tavolin
