#include "editor/qt_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QPainterPath>

namespace tavolin {

namespace {

QColor ToQColor(Color c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

constexpr double kExactPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kExactPi;
constexpr double kFullTurn = 2 * kExactPi;

// Sprites are kept for circles up to this size in device pixels; larger ones
// (big gears when zoomed in) are drawn directly. When the cache grows past its
// budget it is emptied and refilled by what is drawn next.
constexpr int kMaxSpriteSide = 160;
constexpr std::size_t kSpriteBudgetBytes = 48u << 20;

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

// Antialiased flat-capped segments, rasterised straight into the RGB32 image.
// QPainter spends most of a redraw on slanted wide lines; here each pixel's
// coverage is computed exactly for the band across the line (the fraction of
// the pixel square between the two long edges) and multiplied by the same
// fraction for the two ends, which the round end discs cover anyway.

// Fraction of a unit pixel square lying below x along a direction whose
// components have absolute values p <= q: the projection of the square is a
// trapezoid of support (p + q) and a flat top of width (q - p).
class PixelProfile {
public:
    explicit PixelProfile(double a, double b)
        : p_(std::min(a, b)),
          q_(std::max(a, b)),
          half_((p_ + q_) / 2),
          flat_((q_ - p_) / 2),
          inv2pq_(p_ > 1e-12 ? 1 / (2 * p_ * q_) : 0) {}
    double below(double x) const {
        if (x <= -half_) return 0;
        if (x >= half_) return 1;
        if (x < -flat_) {
            const double t = x + half_;
            return t * t * inv2pq_;
        }
        if (x > flat_) {
            const double t = half_ - x;
            return 1 - t * t * inv2pq_;
        }
        return 0.5 + x / q_;
    }
    double reach() const { return half_; }

private:
    double p_, q_, half_, flat_, inv2pq_;
};

// Narrows [xlo, xhi] to the x where lo <= c0 + k x <= hi, for a linear
// function of slope k given with its inverse (0 when k is 0).
struct Linear {
    explicit Linear(double slope) : k(slope), inv(std::fabs(slope) < 1e-12 ? 0 : 1 / slope) {}
    void narrow(double c0, double lo, double hi, double& xlo, double& xhi) const {
        if (inv == 0) {
            if (c0 < lo || c0 > hi) xhi = xlo - 1;
            return;
        }
        double x1 = (lo - c0) * inv, x2 = (hi - c0) * inv;
        if (x1 > x2) std::swap(x1, x2);
        xlo = std::max(xlo, x1);
        xhi = std::min(xhi, x2);
    }
    double k, inv;
};

// Clips segment a-b to the rectangle [x0, x1] x [y0, y1]; false when nothing
// of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    auto edge = [&](double p, double q) {  // p t <= q
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, a.x() - x0) || !edge(dx, x1 - a.x()) || !edge(-dy, a.y() - y0) ||
        !edge(dy, y1 - a.y()))
        return false;
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}

void FillSegment(QImage& img, QPointF a, QPointF b, double width, Color color) {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    // Only the part near the image matters (far ends, when zoomed in, lie
    // beyond the image and keep their coverage out of it).
    const double margin = width + 4;
    if (!ClipSegment(a, b, -margin, -margin, img.width() + margin, img.height() + margin)) return;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    if (!(len > 1e-9)) return;
    const double ux = dx / len, uy = dy / len;  // along
    const double nx = -uy, ny = ux;             // across
    const double hw = width / 2;
    const PixelProfile profile(std::fabs(ux), std::fabs(uy));  // the same both ways
    const double reach = profile.reach();
    const Linear across(nx), along(ux);
    const double m = reach + 0.01;
    // With both extents wider than a pixel's reach, only the nearer edge of
    // each pair cuts a pixel: one profile value per direction.
    const bool wide = hw >= reach && len >= 2 * reach;

    const int w = img.width(), h = img.height();
    const double ymin = std::min(a.y(), b.y()) - hw - 1, ymax = std::max(a.y(), b.y()) + hw + 1;
    const int j0 = std::max(0, static_cast<int>(std::floor(ymin)));
    const int j1 = std::min(h - 1, static_cast<int>(std::ceil(ymax)));
    if (j0 > j1) return;

    const QRgb src = static_cast<QRgb>(color) | 0xFF000000u;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();

    auto coverage = [&](double s, double t) {
        if (wide) {
            const double band = profile.below(hw - std::fabs(s));
            const double end = std::min(t, len - t);
            return end >= reach ? band : band * profile.below(end);
        }
        return (profile.below(hw - s) - profile.below(-hw - s)) *
               (profile.below(len - t) - profile.below(-t));
    };
    // Source over with 8-bit coverage, red and blue in one multiply.
    const std::uint32_t srb = src & 0xFF00FFu, sgg = src & 0x00FF00u;
    auto blend = [&](QRgb& px, double cov) {
        if (!(cov > 0)) return;
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(cov, 1.0) * 256 + 0.5);
        if (alpha == 0) return;
        if (alpha >= 256) {
            px = src;
            return;
        }
        const std::uint32_t ia = 256 - alpha, d = px;
        const std::uint32_t rb = ((srb * alpha + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
        const std::uint32_t g = ((sgg * alpha + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
        px = 0xFF000000u | rb | g;
    };

    for (int j = j0; j <= j1; ++j) {
        const double yc = j + 0.5 - a.y();
        // s = (x - a.x) nx + yc ny across, t = (x - a.x) ux + yc uy along.
        const double s0 = -a.x() * nx + yc * ny, t0 = -a.x() * ux + yc * uy;
        double xlo = 0, xhi = w;
        across.narrow(s0, -hw - m, hw + m, xlo, xhi);
        along.narrow(t0, -m, len + m, xlo, xhi);
        if (xlo > xhi) continue;
        const int i0 = std::max(0, static_cast<int>(std::ceil(xlo - 0.5)));
        const int i1 = std::min(w - 1, static_cast<int>(std::floor(xhi - 0.5)));
        if (i0 > i1) continue;
        // The run of wholly covered pixels.
        int in0 = i1 + 1, in1 = i1;
        if (wide) {
            double ilo = xlo, ihi = xhi;
            across.narrow(s0, -(hw - reach), hw - reach, ilo, ihi);
            along.narrow(t0, reach, len - reach, ilo, ihi);
            if (ilo <= ihi) {
                const int c0 = std::max(i0, static_cast<int>(std::ceil(ilo - 0.5)));
                const int c1 = std::min(i1, static_cast<int>(std::floor(ihi - 0.5)));
                if (c0 <= c1) {
                    in0 = c0;
                    in1 = c1;
                }
            }
        }
        QRgb* row = reinterpret_cast<QRgb*>(bits + j * bpl);
        for (int i = i0; i < in0; ++i) blend(row[i], coverage(s0 + (i + 0.5) * nx, t0 + (i + 0.5) * ux));
        for (int i = in0; i <= in1; ++i) row[i] = src;
        for (int i = std::max(in1 + 1, i0); i <= i1 && in0 <= in1; ++i)
            blend(row[i], coverage(s0 + (i + 0.5) * nx, t0 + (i + 0.5) * ux));
    }
}

// A filled pie sector grown by a margin d, rasterised straight into the
// RGB32 image: the points within d of the sector centred at c with radius r
// from angle a0 over span (at most a half turn; radians counter-clockwise on
// the screen, y down in pixels). Each pixel takes its coverage from its
// centre's distance to the sector, over a ramp one pixel wide.
void FillPie(QImage& img, QPointF c, double r, double a0, double span, double d, Color color) {
    const double a1 = a0 + span;
    const double u0x = std::cos(a0), u0y = -std::sin(a0);  // along the radii
    const double u1x = std::cos(a1), u1y = -std::sin(a1);
    // Inward normals of the two radial edges: the sector lies where both
    // e0 = v.n0 and e1 = v.n1 are positive (v from the centre).
    const double n0x = u0y, n0y = -u0x;
    const double n1x = -u1y, n1y = u1x;
    const double reach = d + 1;  // beyond this distance nothing is covered
    const double outer = r + reach;

    // Rows: from the centre and the arc's ends, and its top or bottom when
    // the arc passes straight up (a quarter turn) or down (three quarters).
    double top = std::min({0.0, r * u0y, r * u1y}), bottom = std::max({0.0, r * u0y, r * u1y});
    auto within = [a0, span](double a) {
        const double k = std::ceil((a0 - a) / kFullTurn);  // the turn of a at or after a0
        return a + k * kFullTurn - a0 <= span;
    };
    if (within(kExactPi / 2)) top = -r;
    if (within(3 * kExactPi / 2)) bottom = r;
    const int w = img.width(), h = img.height();
    const int j0 = std::max(0, static_cast<int>(std::floor(c.y() + top - reach)));
    const int j1 = std::min(h - 1, static_cast<int>(std::ceil(c.y() + bottom + reach)));
    if (j0 > j1) return;
    const QRgb src = static_cast<QRgb>(color) | 0xFF000000u;
    const std::uint32_t srb = src & 0xFF00FFu, sgg = src & 0x00FF00u;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();

    // Distance from v to the radial segment from the centre along (ux, uy).
    auto toRadius = [r](double vx, double vy, double ux, double uy) {
        const double t = std::clamp(vx * ux + vy * uy, 0.0, r);
        const double ex = vx - t * ux, ey = vy - t * uy;
        return std::sqrt(ex * ex + ey * ey);
    };
    const Linear edge0(n0x), edge1(n1x);
    for (int j = j0; j <= j1; ++j) {
        const double vy = j + 0.5 - c.y();
        const double chord2 = outer * outer - vy * vy;
        if (chord2 < 0) continue;
        const double chord = std::sqrt(chord2);
        // x of the pixel centres, relative to the centre, that may be covered.
        double xlo = -chord, xhi = chord;
        edge0.narrow(vy * n0y, -reach, 1e300, xlo, xhi);
        edge1.narrow(vy * n1y, -reach, 1e300, xlo, xhi);
        if (xlo > xhi) continue;
        // And those wholly covered: inside both edges and the arc.
        double ilo = xlo, ihi = xhi;
        const double inner = r + d - 0.5;
        const double inner2 = inner * inner - vy * vy;
        if (inner2 > 0) {
            const double ic = std::sqrt(inner2);
            ilo = std::max(ilo, -ic);
            ihi = std::min(ihi, ic);
            const double keep = std::max(0.0, 0.5 - d);
            edge0.narrow(vy * n0y, keep, 1e300, ilo, ihi);
            edge1.narrow(vy * n1y, keep, 1e300, ilo, ihi);
        } else {
            ihi = ilo - 1;
        }
        const int i0 = std::max(0, static_cast<int>(std::ceil(c.x() + xlo - 0.5)));
        const int i1 = std::min(w - 1, static_cast<int>(std::floor(c.x() + xhi - 0.5)));
        int in0 = i1 + 1, in1 = i1;
        if (ilo <= ihi) {
            in0 = std::max(i0, static_cast<int>(std::ceil(c.x() + ilo - 0.5)));
            in1 = std::min(i1, static_cast<int>(std::floor(c.x() + ihi - 0.5)));
            if (in0 > in1) {
                in0 = i1 + 1;
                in1 = i1;
            }
        }
        QRgb* row = reinterpret_cast<QRgb*>(bits + j * bpl);
        auto edgePixel = [&](int i) {
            const double vx = i + 0.5 - c.x();
            const double e0 = vx * n0x + vy * n0y, e1 = vx * n1x + vy * n1y;
            double dist;
            if (e0 >= 0 && e1 >= 0)
                dist = std::max({std::sqrt(vx * vx + vy * vy) - r, -e0, -e1});
            else
                dist = std::min(toRadius(vx, vy, u0x, u0y), toRadius(vx, vy, u1x, u1y));
            const double cov = d + 0.5 - dist;
            if (!(cov > 0)) return;
            if (cov >= 1) {
                row[i] = src;
                return;
            }
            const std::uint32_t alpha = static_cast<std::uint32_t>(cov * 256 + 0.5), ia = 256 - alpha;
            const std::uint32_t px = row[i];
            const std::uint32_t rb = ((srb * alpha + (px & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
            const std::uint32_t g = ((sgg * alpha + (px & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
            row[i] = 0xFF000000u | rb | g;
        };
        for (int i = i0; i <= i1 && i < in0; ++i) edgePixel(i);
        for (int i = in0; i <= in1; ++i) row[i] = src;
        for (int i = std::max(i0, in1 + 1); i <= i1 && in0 <= in1; ++i) edgePixel(i);
    }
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

void QtSurface::setLeanDrawing(bool on) {
    drawBatch();
    lean_ = on;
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
    pen_.setWidthF(key.width * dpr_);
    pen_.setStyle(key.dash == DashStyle::Dot    ? Qt::DotLine
                  : key.dash == DashStyle::Dash ? Qt::DashLine
                                                : Qt::SolidLine);
    pen_.setCapStyle(Qt::RoundCap);
    if (dpr_ != 1 && key.dash == DashStyle::Dash) {
        // Above one device pixel per logical pixel a dashed line is wider than
        // a device pixel and QPainter strokes every dash: round caps make each
        // a curved shape, many times slower to fill. Flat dashes as long as
        // the round-capped ones (4 + 1 pen widths, gaps of 1, starting half a
        // width early) look the same.
        pen_.setCapStyle(Qt::FlatCap);
        pen_.setDashPattern({5, 1});
        pen_.setDashOffset(0.5);
    }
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
    // A solid line wider than a device pixel: flat caps plus end discs make
    // the round-capped line. Thin and dotted lines take QPainter's own fast
    // paths (a 1-pixel line at a pixel density of 2 is 2 device pixels wide:
    // QPainter would stroke it with round caps, many times slower).
    if (leanNow() && batchPen_.dash == DashStyle::Solid && batchPen_.width > 1) {
        painter();  // the image is the painter's, unshared, from here on
        const double width = batchPen_.width * dpr_;
        for (const QLineF& l : batch_) FillSegment(image_, l.p1(), l.p2(), width, batchPen_.color);
        drawEndDiscs(batchPen_.color, batchPen_.width);
    } else {
        applyPen(batchPen_);
        painter().drawLines(batch_.data(), static_cast<int>(batch_.size()));
        // QPainter leaves out a line of no length; the round pen makes a dot.
        for (const QLineF& l : batch_)
            if (l.p1() == l.p2()) painter().drawPoint(l.p1());
    }
    batch_.clear();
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
    // Copied pixel for pixel.
    painter().drawImage(QPoint(ix - sp.margin, iy - sp.margin), sp.image);
    return true;
}

void QtSurface::clear() {
    batch_.clear();
    endPainting();
    image_.fill(ToQColor(back_));
}

void QtSurface::line(double xa, double ya, double xb, double yb, Color c) {
    // A segment with an end at no real place has nothing to show.
    if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb)) return;
    const PenKey key{c, penWidth_, dash_};
    if (!batch_.empty() && !(batchPen_ == key)) drawBatch();
    batchPen_ = key;
    batch_.emplace_back(toDevice(xa, ya), toDevice(xb, yb));
}

void QtSurface::circle(double cx, double cy, double r, Color outline) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    drawBatch();
    const QPointF c = toDevice(cx, cy);
    const double rp = radiusPixels(r) * dpr_;
    const bool solid = fill_ == FillStyle::Solid;
    if (leanNow() && dash_ == DashStyle::Solid) {
        // A circle of radius 0 leaves a dot of the pen's width, unfilled.
        const bool drawn = rp == 0
                               ? drawCircleSprite(c, penWidth_ * dpr_ / 2, 0, outline, true, outline)
                               : drawCircleSprite(c, rp, penWidth_, outline, solid, fillColor_);
        if (drawn) return;
    }
    applyPen({outline, penWidth_, dash_});
    if (rp == 0) {
        painter().drawPoint(c);
        return;
    }
    applyBrush(solid, fillColor_);
    painter().drawEllipse(c, rp, rp);
}

// The pie sector from a0 over span (radians, counter-clockwise on the screen)
// grown by half the pen width with round corners: the union of the filled
// sector and its stroked outline, filled at once. Only for a convex sector.
bool QtSurface::drawPieAsShape(QPointF c, double r, double a0, double span) {
    // Far outside the image there is nothing to draw; the sector cannot reach in.
    const double reach = r + penWidth_ * dpr_ + 2;
    if (c.x() < -reach || c.y() < -reach || c.x() > image_.width() + reach ||
        c.y() > image_.height() + reach)
        return true;
    painter();  // the image is the painter's, unshared, from here on
    FillPie(image_, c, r, a0, span, penWidth_ * dpr_ / 2, fillColor_);
    return true;
}

void QtSurface::arc(double cx, double cy, double r, double start, double end, Color outline) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(start) ||
        !std::isfinite(end))
        return;
    drawBatch();
    const double rp = radiusPixels(r) * dpr_;
    if (rp == 0) return;
    // A negative angle carries a radius to that end; the angles themselves are
    // counter-clockwise on the screen, as Qt measures them.
    const bool radiusAtStart = start < 0;
    const bool radiusAtEnd = end < 0;
    const double a0 = std::fabs(start);
    double span = std::fabs(end) - a0;
    if (span < 0) span += kFullTurn;
    const QPointF c = toDevice(cx, cy);
    const bool pie = radiusAtStart && radiusAtEnd;
    const bool solid = fill_ == FillStyle::Solid;

    if (pie && solid && leanNow() && dash_ == DashStyle::Solid && outline == fillColor_ &&
        span <= kExactPi + 1e-12 && drawPieAsShape(c, rp, a0, span))
        return;

    const QRectF box(c.x() - rp, c.y() - rp, 2 * rp, 2 * rp);
    QPainterPath path;
    if (radiusAtStart)
        path.moveTo(c);
    else
        path.arcMoveTo(box, a0 * kDegreesPerRadian);
    path.arcTo(box, a0 * kDegreesPerRadian, span * kDegreesPerRadian);
    if (radiusAtEnd) path.lineTo(c);
    if (pie) path.closeSubpath();

    applyPen({outline, penWidth_, dash_});
    applyBrush(pie && solid, fillColor_);
    painter().drawPath(path);
}

void QtSurface::flush() {
    drawBatch();
    endPainting();
    if (changed_) changed_();
}

}  // namespace tavolin
