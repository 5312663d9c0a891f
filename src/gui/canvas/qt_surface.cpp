#include "gui/canvas/qt_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QPainterPath>

#include "gui/canvas/arc_path.h"
#include "gui/canvas/raster.h"

namespace tavolin {

namespace {

QColor ToQColor(Color c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

constexpr double kExactPi = 3.14159265358979323846;
constexpr double kFullTurn = 2 * kExactPi;

// Sprites are kept for circles up to this size in device pixels; larger ones
// (big gears when zoomed in) are drawn directly. When the cache grows past its
// budget it is emptied and refilled by what is drawn next.
constexpr int kMaxSpriteSide = 160;
constexpr std::size_t kSpriteBudgetBytes = 48u << 20;

// Changes are tracked in squares of this many device pixels; a picture whose
// changed squares cover more than this share of the image is redrawn whole.
constexpr int kTile = 16;
constexpr double kWholeShare = 0.6;

// The union of rectangles. Rectangles already in a region's own order (rows
// of equal height top to bottom, each row's rectangles left to right with
// gaps between them, as the changed squares' runs come) are taken as they
// are, in one call; uniting them one by one costs a pass over the region
// built so far for each.
QRegion RegionOf(const std::vector<QRect>& rects) {
    bool ordered = !rects.empty();
    for (std::size_t i = 1; i < rects.size() && ordered; ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        ordered = b.top() == a.top() ? b.bottom() == a.bottom() && b.left() > a.right() + 1
                                     : b.top() > a.bottom();
    }
    for (const QRect& r : rects) ordered = ordered && !r.isEmpty();
    QRegion region;
    if (ordered) {
        region.setRects(rects.data(), static_cast<int>(rects.size()));
        return region;
    }
    for (const QRect& r : rects) region += r;
    return region;
}

// Sub-pixel positions are kept to a quarter pixel.
constexpr int kPhases = 4;

// Splits a device coordinate into a whole pixel and a quarter-pixel phase.
void Quantise(double v, int& whole, int& phase) {
    const long q = std::lround(v * kPhases);
    long w = q / kPhases, p = q % kPhases;
    if (p < 0) {
        p += kPhases;
        --w;
    }
    whole = static_cast<int>(w);
    phase = static_cast<int>(p);
}

// Lines nearly all starting where the one before ends, enough of them to be
// a curve rather than a symbol's outline.
constexpr std::size_t kLongChain = 16;
template <typename Line>
bool IsLongChain(const Line* lines, std::size_t n) {
    if (n < kLongChain) return false;
    std::size_t breaks = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (!(lines[k].p1() == lines[k - 1].p2())) ++breaks;
    return breaks * kLongChain <= n;
}

}  // namespace

std::size_t QtSurface::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.radius64);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.penWidth));
    mix(k.outline);
    mix(k.fill);
    mix(static_cast<std::size_t>(k.filled));
    mix(static_cast<std::size_t>(k.phaseX * kPhases + k.phaseY));
    return h;
}

// ---- changed squares ----

void QtSurface::TileMask::reset(QSize device) {
    device_ = device;
    cols_ = (device.width() + kTile - 1) / kTile;
    rows_ = (device.height() + kTile - 1) / kTile;
    bits_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    count_ = 0;
}

void QtSurface::TileMask::clear() {
    if (count_ == 0) return;
    std::fill(bits_.begin(), bits_.end(), 0);
    count_ = 0;
}

void QtSurface::TileMask::markAll() {
    std::fill(bits_.begin(), bits_.end(), 1);
    count_ = static_cast<int>(bits_.size());
}

void QtSurface::TileMask::mark(int tx, int ty) {
    std::uint8_t& b = bits_[static_cast<std::size_t>(ty) * cols_ + tx];
    if (!b) {
        b = 1;
        ++count_;
    }
}

void QtSurface::TileMask::markRect(const QRect& r) {
    const QRect in = r.intersected(QRect(QPoint(0, 0), device_));
    if (in.isEmpty()) return;
    for (int ty = in.top() / kTile; ty <= in.bottom() / kTile; ++ty)
        for (int tx = in.left() / kTile; tx <= in.right() / kTile; ++tx) mark(tx, ty);
}

// The squares within `reach` of the segment a-b: row by row of squares, the
// part of the segment whose y lies in the row (widened by the reach) gives
// the columns.
void QtSurface::TileMask::markLine(QPointF a, QPointF b, double reach) {
    const double w = device_.width(), h = device_.height();
    if (!ClipSegment(a, b, -reach, -reach, w + reach, h + reach)) return;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const int ty0 = std::max(0, static_cast<int>(std::floor((std::min(a.y(), b.y()) - reach) / kTile)));
    const int ty1 = std::min(rows_ - 1, static_cast<int>(std::floor((std::max(a.y(), b.y()) + reach) / kTile)));
    for (int ty = ty0; ty <= ty1; ++ty) {
        double xlo, xhi;
        if (std::fabs(dy) < 1e-9) {
            xlo = std::min(a.x(), b.x());
            xhi = std::max(a.x(), b.x());
        } else {
            double t0 = (ty * kTile - reach - a.y()) / dy, t1 = ((ty + 1) * kTile + reach - a.y()) / dy;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::clamp(t0, 0.0, 1.0);
            t1 = std::clamp(t1, 0.0, 1.0);
            xlo = std::min(a.x() + t0 * dx, a.x() + t1 * dx);
            xhi = std::max(a.x() + t0 * dx, a.x() + t1 * dx);
        }
        const int tx0 = std::max(0, static_cast<int>(std::floor((xlo - reach) / kTile)));
        const int tx1 = std::min(cols_ - 1, static_cast<int>(std::floor((xhi + reach) / kTile)));
        for (int tx = tx0; tx <= tx1; ++tx) mark(tx, ty);
    }
}

// The squares the ring between r - reach and r + reach passes through.
void QtSurface::TileMask::markRing(QPointF c, double r, double reach) {
    const double outer = r + reach, inner = r - reach;
    const int tx0 = std::max(0, static_cast<int>(std::floor((c.x() - outer) / kTile)));
    const int tx1 = std::min(cols_ - 1, static_cast<int>(std::floor((c.x() + outer) / kTile)));
    const int ty0 = std::max(0, static_cast<int>(std::floor((c.y() - outer) / kTile)));
    const int ty1 = std::min(rows_ - 1, static_cast<int>(std::floor((c.y() + outer) / kTile)));
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            const double x0 = tx * kTile - c.x(), x1 = x0 + kTile;
            const double y0 = ty * kTile - c.y(), y1 = y0 + kTile;
            const double nx = std::max({x0, 0.0, -x1}), ny = std::max({y0, 0.0, -y1});
            const double fx = std::max(std::fabs(x0), std::fabs(x1));
            const double fy = std::max(std::fabs(y0), std::fabs(y1));
            if (nx * nx + ny * ny <= outer * outer && (inner <= 0 || fx * fx + fy * fy >= inner * inner))
                mark(tx, ty);
        }
}

void QtSurface::TileMask::add(const TileMask& o) {
    if (o.count_ == 0) return;
    for (std::size_t i = 0; i < bits_.size(); ++i)
        if (o.bits_[i] && !bits_[i]) {
            bits_[i] = 1;
            ++count_;
        }
}

bool QtSurface::TileMask::meets(const QRect& r) const {
    const QRect in = r.intersected(QRect(QPoint(0, 0), device_));
    if (in.isEmpty()) return false;
    for (int ty = in.top() / kTile; ty <= in.bottom() / kTile; ++ty)
        for (int tx = in.left() / kTile; tx <= in.right() / kTile; ++tx)
            if (bits_[static_cast<std::size_t>(ty) * cols_ + tx]) return true;
    return false;
}

void QtSurface::TileMask::spans(SpanMask& out) const {
    out.bandHeight = kTile;
    out.first.clear();
    out.runs.clear();
    for (int ty = 0; ty < rows_; ++ty) {
        out.first.push_back(static_cast<int>(out.runs.size()));
        for (int tx = 0; tx < cols_;) {
            if (!bits_[static_cast<std::size_t>(ty) * cols_ + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end + 1 < cols_ && bits_[static_cast<std::size_t>(ty) * cols_ + end + 1]) ++end;
            out.runs.emplace_back(tx * kTile, std::min((end + 1) * kTile, device_.width()) - 1);
            tx = end + 1;
        }
    }
    out.first.push_back(static_cast<int>(out.runs.size()));
}

std::vector<QRect> QtSurface::TileMask::rects() const {
    // Runs of marked squares along each row; a run just like the one above it
    // extends that rectangle downwards.
    std::vector<QRect> done, open, next;
    const QRect image(QPoint(0, 0), device_);
    for (int ty = 0; ty < rows_; ++ty) {
        next.clear();
        for (int tx = 0; tx < cols_;) {
            if (!bits_[static_cast<std::size_t>(ty) * cols_ + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end + 1 < cols_ && bits_[static_cast<std::size_t>(ty) * cols_ + end + 1]) ++end;
            QRect run(tx * kTile, ty * kTile, (end - tx + 1) * kTile, kTile);
            for (QRect& o : open)
                if (!o.isNull() && o.left() == run.left() && o.right() == run.right()) {
                    run.setTop(o.top());
                    o = QRect();
                    break;
                }
            next.push_back(run);
            tx = end + 1;
        }
        for (const QRect& o : open)
            if (!o.isNull()) done.push_back(o.intersected(image));
        open.swap(next);
    }
    for (const QRect& o : open) done.push_back(o.intersected(image));
    return done;
}

// ---- the surface ----

bool QtSurface::Prim::sameAs(const Prim& o) const {
    return kind == o.kind && antialiased == o.antialiased && lean == o.lean &&
           solidFill == o.solidFill && dash == o.dash && penWidth == o.penWidth &&
           color == o.color && fill == o.fill && batchFirst == o.batchFirst &&
           batchLast == o.batchLast && std::equal(std::begin(v), std::end(v), std::begin(o.v)) &&
           text == o.text;
}

QtSurface::QtSurface(QSize logicalSize, qreal devicePixelRatio) {
    pen_.setCapStyle(Qt::RoundCap);
    pen_.setJoinStyle(Qt::RoundJoin);
    resize(logicalSize, devicePixelRatio);
}

QtSurface::~QtSurface() { endPainting(); }

void QtSurface::resize(QSize logicalSize, qreal devicePixelRatio) {
    endPainting();
    batch_.clear();
    logical_ = logicalSize.expandedTo(QSize(1, 1));
    if (devicePixelRatio <= 0) devicePixelRatio = 1;
    image_ = QImage(logical_ * devicePixelRatio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatio);
    dpr_ = devicePixelRatio;
    image_.fill(ToQColor(back_));
    sprites_.clear();
    spriteBytes_ = 0;
    clip_ = image_.rect();
    drawnOver_.reset(image_.size());
    damage_.reset(image_.size());
    // The image holds an empty picture on the background.
    recording_ = false;
    picture_.clear();
    shown_.clear();
    shownBack_ = back_;
    shownValid_ = true;
    unreported_.clear();
    updateMapping();
}

void QtSurface::setRegionRedraw(bool on) {
    if (on == region_) return;
    drawBatch();
    if (recording_) endPicture();
    region_ = on;
    shownValid_ = false;
}

const QImage& QtSurface::image() {
    // A picture still being recorded is drawn as far as it goes.
    if (recording_) endPicture();
    drawBatch();
    endPainting();
    return image_;
}

void QtSurface::setAntialiased(bool on) {
    drawBatch();
    batchBreak_ = true;
    antialiased_ = on;
}

void QtSurface::setLeanDrawing(bool on) {
    drawBatch();
    batchBreak_ = true;
    lean_ = on;
}

void QtSurface::setScale(double x1, double y1, double x2, double y2) {
    drawBatch();
    batchBreak_ = true;
    KeptStateSurface::setScale(x1, y1, x2, y2);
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

QPointF QtSurface::toDevice(double x, double y) const { return toPixels(x, y) * dpr_; }

QPainter& QtSurface::painter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, antialiased_);
        // Everything is drawn in device pixels: undo the painter's own scaling
        // by the pixel density, so that curves are flattened at device
        // resolution and sprites land on whole device pixels.
        if (dpr_ != 1) painter_.setWorldTransform(QTransform::fromScale(1 / dpr_, 1 / dpr_));
        painterPenValid_ = false;
        brushValid_ = false;
        painterClipped_ = false;
        applyClip();
    }
    return painter_;
}

void QtSurface::applyClip() {
    if (!painter_.isActive()) return;
    if (spans_) {
        painter_.setClipRegion(clipRegion_);
        painterClipped_ = true;
    } else if (clip_ == image_.rect()) {
        if (painterClipped_) painter_.setClipping(false);
        painterClipped_ = false;
    } else {
        painter_.setClipRect(clip_);
        painterClipped_ = true;
    }
}

void QtSurface::endPainting() {
    if (painter_.isActive()) painter_.end();
}

RasterTarget QtSurface::target() {
    painter();  // the image is the painter's, unshared, from here on
    RasterTarget t(image_);
    t.clip = clip_;
    t.spans = spans_;
    return t;
}

QPen QtSurface::penFor(const PenKey& key) const {
    QPen pen;
    pen.setColor(ToQColor(key.color));
    pen.setWidthF(key.width * dpr_);
    pen.setStyle(key.dash == DashStyle::Dot    ? Qt::DotLine
                 : key.dash == DashStyle::Dash ? Qt::DashLine
                                               : Qt::SolidLine);
    pen.setCapStyle(key.flatCap ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (dpr_ != 1 && key.dash == DashStyle::Dash) {
        // Above one device pixel per logical pixel a dashed line is wider than
        // a device pixel and QPainter strokes every dash: round caps make each
        // a curved shape, many times slower to fill. Flat dashes as long as
        // the round-capped ones (4 + 1 pen widths, gaps of 1, starting half a
        // width early) look the same.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({5, 1});
        pen.setDashOffset(0.5);
    }
    return pen;
}

void QtSurface::applyPen(const PenKey& key) {
    QPainter& p = painter();
    if (painterPenValid_ && painterPen_ == key) return;
    pen_ = penFor(key);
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
    // A solid line wider than a pixel: a flat-capped band plus end discs make
    // the round-capped line. QPainter rasterises a flat-capped line itself,
    // fast; a round cap would send every one to its general stroker. Thin and
    // dotted lines take QPainter's own fast paths as they are.
    if (batchPen_.lean && batchPen_.antialiased && batchPen_.dash == DashStyle::Solid &&
        batchPen_.width > 1) {
        // A long chain (a curve) is drawn as one shape: far fewer, larger
        // pieces of work than a band and two discs per short segment, and
        // each pixel composited once where the segments overlap.
        const bool chain = batchChain_ >= 0 ? batchChain_ == 1 : IsLongChain(batch_.data(), batch_.size());
        if (chain) {
            FillSegmentsUnion(target(), batch_.data(), static_cast<int>(batch_.size()),
                              batchPen_.width * dpr_, batchPen_.color, unionScratch_);
            batch_.clear();
            return;
        }
        // Only the part near the image is given to QPainter: a far end, when
        // zoomed in, lies beyond the image, its cap out of sight.
        const double margin = batchPen_.width * dpr_ + 4;
        bandScratch_.clear();
        QRectF reach;
        for (const QLineF& l : batch_) {
            QPointF a = l.p1(), b = l.p2();
            if (!ClipSegment(a, b, -margin, -margin, image_.width() + margin, image_.height() + margin))
                continue;
            bandScratch_.emplace_back(a, b);
            reach |= QRectF(a, b).normalized();
        }
        PenKey band = batchPen_;
        band.flatCap = true;
        setPainterAntialiased(true);
        applyPen(band);
        // QPainter cuts a flat-capped line to the bounding box of its clip
        // before rasterising it, which moves the rounding of its edges by a
        // few levels where the box cuts through. While a part is redrawn, the
        // clip takes in two pixels beyond the bands' far corners as well, a
        // margin away from every band, so that the box holds the bands
        // whole and the clip cuts whole spans only, as in a full redraw (but
        // for a level where a band runs out of the image, which cuts it).
        // Bands well inside the clip's box are never cut: the clip stays.
        const QRect box = reach.adjusted(-margin, -margin, margin, margin).toAlignedRect();
        const bool cut = spans_ && !bandScratch_.empty() && !clipBox_.contains(box);
        if (cut)
            painter().setClipRegion(clipRegion_ + QRect(box.topLeft(), QSize(1, 1)) +
                                    QRect(box.bottomRight(), QSize(1, 1)));
        // (QPainter leaves out a flat-capped line of no length: its disc is the dot.)
        painter().drawLines(bandScratch_.data(), static_cast<int>(bandScratch_.size()));
        if (cut) painter().setClipRegion(clipRegion_);
        drawEndDiscs(batchPen_.color, batchPen_.width);
    } else {
        setPainterAntialiased(batchPen_.antialiased);
        applyPen(batchPen_);
        painter().drawLines(batch_.data(), static_cast<int>(batch_.size()));
        // QPainter leaves out a line of no length; the round pen makes a dot.
        for (const QLineF& l : batch_)
            if (l.p1() == l.p2()) painter().drawPoint(l.p1());
    }
    batch_.clear();
}

void QtSurface::setPainterAntialiased(bool on) {
    QPainter& p = painter();
    if (p.testRenderHint(QPainter::Antialiasing) != on) p.setRenderHint(QPainter::Antialiasing, on);
}

void QtSurface::drawEndDiscs(Color c, int width) {
    const double r = width * dpr_ / 2;
    auto disc = [&](QPointF centre) {
        if (drawCircleSprite(centre, r, 0, c, true, c)) return;
        painter().setPen(Qt::NoPen);
        painterPenValid_ = false;
        applyBrush(true, c);
        painter().drawEllipse(centre, r, r);
    };
    for (const QLineF& l : batch_) {
        disc(l.p1());
        // A line of no length has one round dot, not two.
        if (l.p2() != l.p1()) disc(l.p2());
    }
}

bool QtSurface::drawCircleSprite(QPointF centre, double radius, int penWidth, Color outline,
                                 bool filled, Color fill) {
    const double rd = radius;
    const double half = penWidth * dpr_ / 2;
    const int margin = static_cast<int>(std::ceil(rd + half)) + 2;
    if (2 * margin + 2 > kMaxSpriteSide) return false;
    // Wholly outside the image (or at no real place): nothing to show.
    if (!(centre.x() > -margin && centre.x() < image_.width() + margin && centre.y() > -margin &&
          centre.y() < image_.height() + margin))
        return true;

    SpriteKey key;
    key.radius64 = static_cast<int>(std::lround(rd * 64));
    key.penWidth = penWidth;
    key.outline = penWidth > 0 ? outline : 0;
    key.filled = filled;
    key.fill = filled ? fill : 0;
    int ix, iy;
    Quantise(centre.x(), ix, key.phaseX);
    Quantise(centre.y(), iy, key.phaseY);

    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        if (spriteBytes_ > kSpriteBudgetBytes) {
            sprites_.clear();
            spriteBytes_ = 0;
        }
        Sprite sp;
        sp.margin = margin;
        sp.image = QImage(2 * margin + 2, 2 * margin + 2, QImage::Format_ARGB32_Premultiplied);
        sp.image.fill(Qt::transparent);
        {
            QPainter p(&sp.image);
            p.setRenderHint(QPainter::Antialiasing);
            if (penWidth > 0) {
                QPen pen(ToQColor(outline));
                pen.setWidthF(penWidth * dpr_);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            p.setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
            const QPointF c(margin + key.phaseX / double(kPhases), margin + key.phaseY / double(kPhases));
            const double r = key.radius64 / 64.0;
            if (r == 0)
                p.drawPoint(c);
            else
                p.drawEllipse(c, r, r);
        }
        spriteBytes_ += static_cast<std::size_t>(sp.image.sizeInBytes());
        it = sprites_.emplace(key, std::move(sp)).first;
    }
    const Sprite& sp = it->second;
    // Copied pixel for pixel by QPainter's blend (its vector code is the
    // faster), clipped to the changed part while a part is redrawn.
    painter().drawImage(QPoint(ix - sp.margin, iy - sp.margin), sp.image);
    return true;
}

// ---- primitives ----

void QtSurface::clear() {
    batch_.clear();
    if (!region_) {
        endPainting();
        image_.fill(ToQColor(back_));
        report(image_.rect());
        painting_ = true;
    } else {
        // A new picture: recorded until flush().
        recording_ = true;
        picture_.clear();
        pictureBack_ = back_;
        batchBreak_ = true;
    }
    drawUnder();
}

void QtSurface::drawUnder() {
    if (!under_ || inExtra_) return;
    DrawKeepingState(*this, [this] {
        inExtra_ = true;
        under_(*this);
        inExtra_ = false;
    });
    // The picture's first line starts a batch of its own, as after a bare clear.
    drawBatch();
    batchBreak_ = true;
}

void QtSurface::line(double xa, double ya, double xb, double yb, Color c) {
    // A segment with an end at no real place has nothing to show.
    submitBetween(Kind::Line, xa, ya, xb, yb, c);
}

void QtSurface::submitBetween(Kind kind, double x1, double y1, double x2, double y2, Color c) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    Prim p;
    p.kind = kind;
    p.color = c;
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    p.v[0] = a.x();
    p.v[1] = a.y();
    p.v[2] = b.x();
    p.v[3] = b.y();
    submit(p);
}

void QtSurface::circle(double cx, double cy, double r, Color outline) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    Prim p;
    p.kind = Kind::Circle;
    p.color = outline;
    const QPointF c = toDevice(cx, cy);
    p.v[0] = c.x();
    p.v[1] = c.y();
    p.v[2] = radiusPixels(r) * dpr_;
    submit(p);
}

void QtSurface::arc(double cx, double cy, double r, double start, double end, Color outline) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(start) ||
        !std::isfinite(end))
        return;
    Prim p;
    p.kind = Kind::Arc;
    p.color = outline;
    const QPointF c = toDevice(cx, cy);
    p.v[0] = c.x();
    p.v[1] = c.y();
    p.v[2] = radiusPixels(r) * dpr_;
    if (p.v[2] == 0) return;
    p.v[3] = start;
    p.v[4] = end;
    submit(p);
}

void QtSurface::submit(Prim& p) {
    p.antialiased = antialiased_;
    p.lean = lean_;
    p.dash = dash_;
    p.penWidth = penWidth_;
    p.solidFill = fill_ == FillStyle::Solid;
    p.fill = p.kind == Kind::Line ? 0 : fillColor_;
    // Drawn at once without region redraw: its place is never asked.
    if (!recording_ && !region_) {
        rasterise(p);
        return;
    }
    // What its drawing may reach: half the pen and a pixel of antialiasing
    // beyond the shape, two for safety.
    const double reach = penWidth_ * dpr_ / 2 + 3;
    double x0, y0, x1, y1;
    if (p.kind == Kind::Line || p.kind == Kind::Rect) {
        x0 = std::min(p.v[0], p.v[2]);
        x1 = std::max(p.v[0], p.v[2]);
        y0 = std::min(p.v[1], p.v[3]);
        y1 = std::max(p.v[1], p.v[3]);
    } else if (p.kind == Kind::Text) {
        x0 = p.v[0];
        y0 = p.v[1];
        x1 = p.v[0] + p.v[3];
        y1 = p.v[1] + p.v[4];
    } else {
        x0 = p.v[0] - p.v[2];
        x1 = p.v[0] + p.v[2];
        y0 = p.v[1] - p.v[2];
        y1 = p.v[1] + p.v[2];
    }
    const QRectF box(QPointF(x0 - reach, y0 - reach), QPointF(x1 + reach, y1 + reach));
    const QRectF image(image_.rect());
    p.box = box.intersects(image) ? box.intersected(image).toAlignedRect() : QRect();

    if (recording_) {
        const int index = static_cast<int>(picture_.size());
        const bool joins = p.kind == Kind::Line && !batchBreak_ && !picture_.empty() &&
                           picture_.back().kind == Kind::Line &&
                           picture_.back().color == p.color && picture_.back().penWidth == p.penWidth &&
                           picture_.back().dash == p.dash &&
                           picture_.back().antialiased == p.antialiased &&
                           picture_.back().lean == p.lean;
        p.batchFirst = joins ? picture_.back().batchFirst : index;
        p.batchLast = index;
        batchBreak_ = p.kind != Kind::Line;
        picture_.push_back(p);
        return;
    }
    if (region_ && !p.box.isEmpty()) {
        markPrim(drawnOver_, p);
        unreported_.push_back(p.box);
    }
    rasterise(p);
}

void QtSurface::rasterise(const Prim& p) {
    if (p.kind == Kind::Line) {
        const PenKey key{p.color, p.penWidth, p.dash, p.antialiased, p.lean};
        if (!batch_.empty() && !(batchPen_ == key)) drawBatch();
        batchPen_ = key;
        batch_.emplace_back(p.v[0], p.v[1], p.v[2], p.v[3]);
        return;
    }
    drawBatch();
    if (p.kind == Kind::Circle)
        rasteriseCircle(p);
    else if (p.kind == Kind::Arc)
        rasteriseArc(p);
    else if (p.kind == Kind::Text)
        rasteriseText(p);
    else
        rasteriseRect(p);
}

void QtSurface::rasteriseCircle(const Prim& p) {
    const QPointF c(p.v[0], p.v[1]);
    const double rp = p.v[2];
    if (p.lean && p.antialiased && p.dash == DashStyle::Solid) {
        // A circle of radius 0 leaves a dot of the pen's width, unfilled.
        if (rp == 0) {
            if (drawCircleSprite(c, p.penWidth * dpr_ / 2, 0, p.color, true, p.color)) return;
        } else {
            if (drawCircleSprite(c, rp, p.penWidth, p.color, p.solidFill, p.fill)) return;
            // Too large to keep as an image: a ring over a disc, near the
            // image only.
            const double reach = rp + p.penWidth * dpr_ + 2;
            if (c.x() + reach < 0 || c.y() + reach < 0 || c.x() - reach > image_.width() ||
                c.y() - reach > image_.height())
                return;
            FillRing(target(), c, rp, p.penWidth * dpr_, p.color, p.solidFill, p.fill);
            return;
        }
    }
    setPainterAntialiased(p.antialiased);
    applyPen({p.color, p.penWidth, p.dash, p.antialiased, p.lean});
    if (rp == 0) {
        painter().drawPoint(c);
        return;
    }
    applyBrush(p.solidFill, p.fill);
    painter().drawEllipse(c, rp, rp);
}

void QtSurface::rasteriseArc(const Prim& p) {
    const double rp = p.v[2], start = p.v[3], end = p.v[4];
    // A negative angle carries a radius to that end; the angles themselves are
    // counter-clockwise on the screen, as Qt measures them.
    const bool radiusAtStart = start < 0;
    const bool radiusAtEnd = end < 0;
    const double a0 = std::fabs(start);
    double span = std::fabs(end) - a0;
    if (span < 0) span += kFullTurn;
    const QPointF c(p.v[0], p.v[1]);
    const bool pie = radiusAtStart && radiusAtEnd;

    if (pie && p.solidFill && p.lean && p.antialiased && p.dash == DashStyle::Solid &&
        p.color == p.fill && span <= kExactPi + 1e-12) {
        // The sector grown by half the pen width with round corners: the
        // union of the filled sector and its stroked outline, filled at once.
        const double reach = rp + p.penWidth * dpr_ + 2;
        if (c.x() < -reach || c.y() < -reach || c.x() > image_.width() + reach ||
            c.y() > image_.height() + reach)
            return;
        FillPie(target(), c, rp, a0, span, p.penWidth * dpr_ / 2, p.fill);
        return;
    }

    const QPainterPath path = ArcPath(c, rp, a0, span, radiusAtStart, radiusAtEnd);

    setPainterAntialiased(p.antialiased);
    applyPen({p.color, p.penWidth, p.dash, p.antialiased, p.lean});
    applyBrush(pie && p.solidFill, p.fill);
    painter().drawPath(path);
}

// ---- region redraw ----

void QtSurface::markPrim(TileMask& mask, const Prim& p) const {
    const double reach = p.penWidth * dpr_ / 2 + 3;
    if (p.kind == Kind::Line)
        mask.markLine(QPointF(p.v[0], p.v[1]), QPointF(p.v[2], p.v[3]), reach);
    else if (p.kind == Kind::Circle && !p.solidFill && p.v[2] > 2 * kTile)
        mask.markRing(QPointF(p.v[0], p.v[1]), p.v[2], reach);
    else
        mask.markRect(p.box);
}

void QtSurface::endPicture() {
    recording_ = false;
    drawBatch();
    TileMask& damage = damage_;
    damage.clear();
    if (!shownValid_ || pictureBack_ != shownBack_) {
        damage.markAll();
    } else {
        // Where the pictures differ: both places of every primitive that is
        // not the same, and whatever was drawn over the shown picture.
        const std::size_t n = std::max(picture_.size(), shown_.size());
        for (std::size_t i = 0; i < n && !damage.full(); ++i) {
            const bool inNew = i < picture_.size(), inOld = i < shown_.size();
            if (inNew && inOld && picture_[i].sameAs(shown_[i])) continue;
            if (inNew) markPrim(damage, picture_[i]);
            if (inOld) markPrim(damage, shown_[i]);
        }
        damage.add(drawnOver_);
    }
    if (damage.share() > kWholeShare) {
        replay(nullptr, {image_.rect()});
        unreported_.push_back(image_.rect());
    } else if (!damage.empty()) {
        const std::vector<QRect> rects = damage.rects();
        replay(&damage, rects);
        unreported_.insert(unreported_.end(), rects.begin(), rects.end());
    }
    shown_.swap(picture_);
    picture_.clear();
    shownBack_ = pictureBack_;
    shownValid_ = true;
    drawnOver_.clear();
}

void QtSurface::replay(const TileMask* damage, const std::vector<QRect>& rects) {
    const Color back = pictureBack_;
    for (const QRect& r : rects) {
        clip_ = r;
        FillClip(target(), back);
    }
    clip_ = image_.rect();
    if (damage) {
        damage->spans(spanMask_);
        spans_ = &spanMask_;
        clipRegion_ = RegionOf(rects);
        clipBox_ = clipRegion_.boundingRect();
    }
    applyClip();
    int batch = -1;
    for (const Prim& p : picture_) {
        if (damage && !damage->meets(p.box)) continue;
        // Lines of one batch are drawn together, as a full redraw does.
        if (p.kind == Kind::Line && p.batchFirst != batch) {
            drawBatch();
            std::vector<QLineF>& whole = wholeBatch_;
            whole.clear();
            for (int k = p.batchFirst; k <= p.batchLast; ++k) {
                const Prim& q = picture_[static_cast<std::size_t>(k)];
                whole.emplace_back(q.v[0], q.v[1], q.v[2], q.v[3]);
            }
            batchChain_ = IsLongChain(whole.data(), whole.size()) ? 1 : 0;
        }
        batch = p.kind == Kind::Line ? p.batchFirst : -1;
        rasterise(p);
    }
    drawBatch();
    batchChain_ = -1;
    spans_ = nullptr;
    applyClip();
}

void QtSurface::report(const QRect& deviceRect) { unreported_.push_back(deviceRect); }

void QtSurface::flush() {
    if ((recording_ || painting_) && extra_ && !inExtra_) {
        inExtra_ = true;
        extra_(*this);
        inExtra_ = false;
    }
    painting_ = false;
    if (recording_) endPicture();
    drawBatch();
    endPainting();
    if (!region_) unreported_.assign(1, image_.rect());
    for (QRect& d : unreported_) {
        // Logical pixels holding the device rectangle.
        d = QRect(QPoint(static_cast<int>(std::floor(d.left() / dpr_)),
                         static_cast<int>(std::floor(d.top() / dpr_))),
                  QPoint(static_cast<int>(std::ceil((d.right() + 1) / dpr_)) - 1,
                         static_cast<int>(std::ceil((d.bottom() + 1) / dpr_)) - 1));
    }
    const QRegion change = RegionOf(unreported_);
    unreported_.clear();
    lastChange_ = change;
    if (changed_ && !change.isEmpty()) changed_(change);
}

}  // namespace tavolin
