// The canvas surface's own rasterisers.
#include "gui/canvas/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tavolin {

namespace {

constexpr double kExactPi = 3.14159265358979323846;
constexpr double kFullTurn = 2 * kExactPi;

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

// std::floor and std::ceil to an int, for values far inside the int range
// (held there), without the library's rounding round trip.
inline int FloorToInt(double v) {
    v = std::clamp(v, -1e9, 1e9);
    const int i = static_cast<int>(v);
    return i - (v < i);
}
inline int CeilToInt(double v) {
    v = std::clamp(v, -1e9, 1e9);
    const int i = static_cast<int>(v);
    return i + (v > i);
}

// Source over with a coverage of alpha / 256 (0 < alpha < 256), red and
// blue in one multiply.
inline void BlendAlpha(QRgb& px, std::uint32_t srb, std::uint32_t sgg, std::uint32_t alpha) {
    const std::uint32_t ia = 256 - alpha, d = px;
    const std::uint32_t rb = ((srb * alpha + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const std::uint32_t g = ((sgg * alpha + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
    px = 0xFF000000u | rb | g;
}

// Source over with an 8-bit coverage, red and blue in one multiply.
inline void Blend(QRgb& px, std::uint32_t srb, std::uint32_t sgg, double cov) {
    if (!(cov > 0)) return;
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(cov, 1.0) * 256 + 0.5);
    if (alpha == 0) return;
    if (alpha >= 256) {
        px = 0xFF000000u | srb | sgg;
        return;
    }
    const std::uint32_t ia = 256 - alpha, d = px;
    const std::uint32_t rb = ((srb * alpha + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const std::uint32_t g = ((sgg * alpha + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
    px = 0xFF000000u | rb | g;
}

}  // namespace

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

// A filled pie sector grown by a margin d, rasterised straight into the
// RGB32 image: the points within d of the sector centred at c with radius r
// from angle a0 over span (at most a half turn; radians counter-clockwise on
// the screen, y down in pixels). Each pixel takes its coverage from its
// centre's distance to the sector, over a ramp one pixel wide.
void FillPie(const RasterTarget& img, QPointF c, double r, double a0, double span, double d,
             Color color) {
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
    const int j0 = std::max(img.clip.top(), FloorToInt(c.y() + top - reach));
    const int j1 = std::min(img.clip.bottom(), CeilToInt(c.y() + bottom + reach));
    if (j0 > j1) return;
    const QRgb src = static_cast<QRgb>(color) | 0xFF000000u;
    const std::uint32_t srb = src & 0xFF00FFu, sgg = src & 0x00FF00u;

    // Distance from v to the radial segment from the centre along (ux, uy).
    auto toRadius = [r](double vx, double vy, double ux, double uy) {
        const double t = std::clamp(vx * ux + vy * uy, 0.0, r);
        const double ex = vx - t * ux, ey = vy - t * uy;
        return std::sqrt(ex * ex + ey * ey);
    };
    const Linear edge0(n0x), edge1(n1x);
    for (int j = j0; j <= j1; ++j) {
        if (img.rowIdle(j)) continue;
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
        const int i0 = std::max(img.clip.left(), CeilToInt(c.x() + xlo - 0.5));
        const int i1 = std::min(img.clip.right(), FloorToInt(c.x() + xhi - 0.5));
        int in0 = i1 + 1, in1 = i1;
        if (ilo <= ihi) {
            in0 = std::max(i0, CeilToInt(c.x() + ilo - 0.5));
            in1 = std::min(i1, FloorToInt(c.x() + ihi - 0.5));
            if (in0 > in1) {
                in0 = i1 + 1;
                in1 = i1;
            }
        }
        QRgb* row = img.row(j);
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
        for (RasterTarget::SpanCursor part = img.spansOf(j, i0, i1); part.next();) {
            const int lo = part.lo, hi = part.hi;
            for (int i = lo; i <= hi && i < in0; ++i) edgePixel(i);
            for (int i = std::max(in0, lo); i <= std::min(in1, hi); ++i) row[i] = src;
            for (int i = std::max(lo, in1 + 1); i <= hi && in0 <= in1; ++i) edgePixel(i);
        }
    }
}

namespace {

// A ring's coverage table, by radius and half width.
struct RingKey {
    double r, hw;
    bool operator==(const RingKey& o) const { return r == o.r && hw == o.hw; }
};
struct RingKeyHash {
    std::size_t operator()(const RingKey& k) const {
        return std::hash<double>()(k.r) * 31 + std::hash<double>()(k.hw);
    }
};

}  // namespace

void FillRing(const RasterTarget& t, QPointF c, double r, double width, Color outline,
              bool filled, Color fill) {
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r)) return;
    const double hw = width / 2;
    const double outer = r + hw + 1;  // beyond this distance nothing is covered
    const int j0 = std::max(t.clip.top(), FloorToInt(c.y() - outer));
    const int j1 = std::min(t.clip.bottom(), CeilToInt(c.y() + outer));
    if (j0 > j1) return;
    const std::uint32_t orb = outline & 0xFF00FFu, og = outline & 0x00FF00u;
    const std::uint32_t frb = fill & 0xFF00FFu, fg = fill & 0x00FF00u;
    const QRgb fillPixel = 0xFF000000u | fill;
    // Pixel centres nearer than `hole` take nothing from the outline; those
    // nearer than `solid` are wholly inside the disc.
    const double hole = r - hw - 0.5, solid = r - 0.5;
    const double inside = std::min(hole, solid);
    // An outline alone takes its coverage from a table over the squared
    // distance, which needs no root per pixel; its steps are a few
    // thousandths of a pixel apart in distance.
    constexpr int kSteps = 1024;
    const double lo2 = std::max(0.0, hole) * std::max(0.0, hole), hi2 = (r + hw + 0.5) * (r + hw + 0.5);
    const double inv = kSteps / (hi2 - lo2);
    const bool table = !filled && width > 0 && r > 32;
    auto ringAlpha = [&](double d) {
        const double cov = std::clamp(r + hw + 0.5 - d, 0.0, 1.0) - std::clamp(r - hw + 0.5 - d, 0.0, 1.0);
        return cov > 0 ? static_cast<std::uint32_t>(std::min(cov, 1.0) * 256 + 0.5) : 0u;
    };
    // The table depends on the radius and the width alone: the rings of a
    // picture (the gears) come back with the same ones every tick, and a
    // table takes a thousand square roots to make.
    const std::uint32_t* lut = nullptr;
    if (table) {
        thread_local std::unordered_map<RingKey, std::vector<std::uint32_t>, RingKeyHash> tables;
        const RingKey key{r, hw};
        auto it = tables.find(key);
        if (it == tables.end()) {
            if (tables.size() >= 1024) tables.clear();
            std::vector<std::uint32_t> made(kSteps + 1);
            for (int k = 0; k <= kSteps; ++k) made[static_cast<std::size_t>(k)] = ringAlpha(std::sqrt(lo2 + (k + 0.5) / inv));
            it = tables.emplace(key, std::move(made)).first;
        }
        lut = it->second.data();
    }
    for (int j = j0; j <= j1; ++j) {
        if (t.rowIdle(j)) continue;
        const double vy = j + 0.5 - c.y();
        const double o2 = outer * outer - vy * vy;
        if (o2 < 0) continue;
        const double xo = std::sqrt(o2);
        // The run of centres nearer than `inside`: skipped or filled at once.
        double xi = -1;
        if (inside > 0 && inside * inside > vy * vy) xi = std::sqrt(inside * inside - vy * vy);
        const int a0 = std::max(t.clip.left(), CeilToInt(c.x() - xo - 0.5));
        const int a1 = std::min(t.clip.right(), FloorToInt(c.x() + xo - 0.5));
        int in0 = a1 + 1, in1 = a1;
        if (xi >= 0) {
            in0 = std::max(a0, CeilToInt(c.x() - xi - 0.5));
            in1 = std::min(a1, FloorToInt(c.x() + xi - 0.5));
            if (in0 > in1) {
                in0 = a1 + 1;
                in1 = a1;
            }
        }
        QRgb* row = t.row(j);
        auto edge = [&](int i) {
            const double vx = i + 0.5 - c.x();
            if (table) {
                const double k = (vx * vx + vy * vy - lo2) * inv;
                if (k < 0 || k >= kSteps) return;
                const std::uint32_t alpha = lut[static_cast<int>(k)];
                if (alpha >= 256)
                    row[i] = 0xFF000000u | outline;
                else if (alpha > 0)
                    BlendAlpha(row[i], orb, og, alpha);
                return;
            }
            const double d = std::sqrt(vx * vx + vy * vy);
            if (filled) Blend(row[i], frb, fg, r + 0.5 - d);
            if (width > 0)
                Blend(row[i], orb, og,
                      std::clamp(r + hw + 0.5 - d, 0.0, 1.0) - std::clamp(r - hw + 0.5 - d, 0.0, 1.0));
        };
        for (RasterTarget::SpanCursor part = t.spansOf(j, a0, a1); part.next();) {
            const int lo = part.lo, hi = part.hi;
            for (int i = lo; i <= hi && i < in0; ++i) edge(i);
            if (filled)
                for (int i = std::max(in0, lo); i <= std::min(in1, hi); ++i) row[i] = fillPixel;
            for (int i = std::max(lo, in1 + 1); i <= hi && in0 <= in1; ++i) edge(i);
        }
    }
}

void FillClip(const RasterTarget& t, Color color) {
    const QRgb px = 0xFF000000u | color;
    for (int y = t.clip.top(); y <= t.clip.bottom(); ++y)
        std::fill_n(t.row(y) + t.clip.left(), t.clip.width(), px);
}

}  // namespace tavolin

namespace tavolin {

namespace {

// d[j] lowered to the squared distance, clamped to reach2, of the pixel
// centre (px relative to the segment's start, j + 0.5) from the segment
// (ay its start's y, dx dy its run, inv the inverse of its squared length),
// for rows j0..j1: the distance of the row-wise pass, term for term.
#if defined(__x86_64__) && defined(__GNUC__)
#define TAVOLIN_NEAREST_AVX2 1
// Four rows at a time, where the processor has AVX2: the same operations in
// the same order on every row, so the same distances.
__attribute__((target("avx2"))) int NearestSquaredAvx2(double* d, int j0, int j1, double px, double ay,
                                                       double dx, double dy, double inv, double reach2) {
    const __m256d vpx = _mm256_set1_pd(px), vay = _mm256_set1_pd(ay), vdx = _mm256_set1_pd(dx),
                  vdy = _mm256_set1_pd(dy), vinv = _mm256_set1_pd(inv), vr2 = _mm256_set1_pd(reach2),
                  half = _mm256_set1_pd(0.5), zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d pxdx = _mm256_mul_pd(vpx, vdx);
    int j = j0;
    for (; j + 3 <= j1; j += 4) {
        const __m256d py = _mm256_sub_pd(_mm256_add_pd(_mm256_set_pd(j + 3, j + 2, j + 1, j), half), vay);
        __m256d s = _mm256_mul_pd(_mm256_add_pd(pxdx, _mm256_mul_pd(py, vdy)), vinv);
        s = _mm256_min_pd(_mm256_max_pd(s, zero), one);
        const __m256d ex = _mm256_sub_pd(vpx, _mm256_mul_pd(s, vdx));
        const __m256d ey = _mm256_sub_pd(py, _mm256_mul_pd(s, vdy));
        const __m256d d2 =
            _mm256_min_pd(_mm256_add_pd(_mm256_mul_pd(ex, ex), _mm256_mul_pd(ey, ey)), vr2);
        _mm256_storeu_pd(d + j, _mm256_min_pd(_mm256_loadu_pd(d + j), d2));
    }
    return j;
}
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

inline void NearestSquared(double* d, int j0, int j1, double px, double ay, double dx, double dy,
                           double inv, double reach2) {
    int j = j0;
#if defined(TAVOLIN_NEAREST_AVX2)
    if (kHasAvx2 && j1 - j0 >= 3) j = NearestSquaredAvx2(d, j0, j1, px, ay, dx, dy, inv, reach2);
#endif
#if defined(__SSE2__)
    const __m128d vpx = _mm_set1_pd(px), vay = _mm_set1_pd(ay), vdx = _mm_set1_pd(dx),
                  vdy = _mm_set1_pd(dy), vinv = _mm_set1_pd(inv), vr2 = _mm_set1_pd(reach2),
                  half = _mm_set1_pd(0.5), zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0);
    const __m128d pxdx = _mm_mul_pd(vpx, vdx);
    for (; j < j1; j += 2) {
        const __m128d py = _mm_sub_pd(_mm_add_pd(_mm_set_pd(j + 1, j), half), vay);
        __m128d s = _mm_mul_pd(_mm_add_pd(pxdx, _mm_mul_pd(py, vdy)), vinv);
        s = _mm_min_pd(_mm_max_pd(s, zero), one);
        const __m128d ex = _mm_sub_pd(vpx, _mm_mul_pd(s, vdx));
        const __m128d ey = _mm_sub_pd(py, _mm_mul_pd(s, vdy));
        const __m128d d2 = _mm_min_pd(_mm_add_pd(_mm_mul_pd(ex, ex), _mm_mul_pd(ey, ey)), vr2);
        _mm_storeu_pd(d + j, _mm_min_pd(_mm_loadu_pd(d + j), d2));
    }
#endif
    for (; j <= j1; ++j) {
        const double py = j + 0.5 - ay;
        const double s = std::min(std::max((px * dx + py * dy) * inv, 0.0), 1.0);
        const double ex = px - s * dx, ey = py - s * dy;
        d[j] = std::min(d[j], std::min(ex * ex + ey * ey, reach2));
    }
}

// The union of round-capped segments worked out column by column, for a
// target without a span mask: each column gathers, in one buffer of squared
// distances, the nearest segment of every pixel within the reach, then
// composites each pixel once. The same distances, clamped and looked up in
// the same table as the row-wise pass below: the largest coverage any
// segment gives a pixel is the coverage of its smallest distance, so both
// passes leave identical pixels. A curve's segments are narrow and steep: a
// column holds a handful of them, each over a short run of rows, and that
// run is one loop without branches, two rows at a time.
void FillSegmentsUnionByColumns(const RasterTarget& t, const QLineF* lines, int n, double reach,
                                const std::uint16_t* lut, double toStep, Color color) {
    const double reach2 = reach * reach, cut = reach + 1e-3;
    struct Seg {
        double ax, ay, dx, dy, inv, invDx;
        int c0, c1;
    };
    std::vector<Seg> segs;
    segs.reserve(static_cast<std::size_t>(n));
    const int left = t.clip.left(), right = t.clip.right();
    const int top = t.clip.top(), bottom = t.clip.bottom();
    for (int k = 0; k < n; ++k) {
        const QLineF& l = lines[k];
        Seg q;
        q.ax = l.x1();
        q.ay = l.y1();
        q.dx = l.x2() - q.ax;
        q.dy = l.y2() - q.ay;
        const double len2 = q.dx * q.dx + q.dy * q.dy;
        q.inv = len2 > 1e-18 ? 1 / len2 : 0;
        q.invDx = std::fabs(q.dx) > 1e-12 ? 1 / q.dx : 0;
        const double xmin = std::min(l.x1(), l.x2()), xmax = std::max(l.x1(), l.x2());
        const double ymin = std::min(l.y1(), l.y2()), ymax = std::max(l.y1(), l.y2());
        // Columns and rows whose centres lie within the reach of its box.
        q.c0 = std::max(left, CeilToInt(xmin - cut - 0.5));
        q.c1 = std::min(right, FloorToInt(xmax + cut - 0.5));
        if (q.c0 > q.c1 || CeilToInt(ymin - cut - 0.5) > bottom || FloorToInt(ymax + cut - 0.5) < top)
            continue;
        segs.push_back(q);
    }
    if (segs.empty()) return;
    // Segments in the order of their first column.
    // (A curve's come in that order already.)
    const auto byColumn = [](const Seg& a, const Seg& b) { return a.c0 < b.c0; };
    if (!std::is_sorted(segs.begin(), segs.end(), byColumn)) std::stable_sort(segs.begin(), segs.end(), byColumn);
    std::vector<double> dist(static_cast<std::size_t>(t.height) + 1, reach2);
    std::vector<int> active;
    const std::uint32_t srb = color & 0xFF00FFu, sgg = color & 0x00FF00u;
    const QRgb src = 0xFF000000u | color;
    std::size_t next = 0;
    for (int i = segs.front().c0; i <= right; ++i) {
        for (; next < segs.size() && segs[next].c0 <= i; ++next) active.push_back(static_cast<int>(next));
        for (std::size_t a = 0; a < active.size();) {
            if (segs[static_cast<std::size_t>(active[a])].c1 < i) {
                active[a] = active.back();
                active.pop_back();
            } else {
                ++a;
            }
        }
        if (active.empty()) {
            if (next == segs.size()) break;
            i = segs[next].c0 - 1;
            continue;
        }
        const double cx = i + 0.5;
        int jlo = bottom + 1, jhi = top - 1;
        for (const int a : active) {
            const Seg& q = segs[static_cast<std::size_t>(a)];
            // The part of the segment within the reach across of this
            // column's centre: a pixel's nearest point of the segment lies
            // there, and the pixel within the reach of it.
            double ylo, yhi;
            if (q.invDx != 0) {
                double s0 = (cx - cut - q.ax) * q.invDx, s1 = (cx + cut - q.ax) * q.invDx;
                if (s0 > s1) std::swap(s0, s1);
                s0 = std::max(s0, 0.0);
                s1 = std::min(s1, 1.0);
                if (s0 > s1) continue;
                const double y0 = q.ay + s0 * q.dy, y1 = q.ay + s1 * q.dy;
                ylo = std::min(y0, y1);
                yhi = std::max(y0, y1);
            } else {
                ylo = std::min(q.ay, q.ay + q.dy);
                yhi = std::max(q.ay, q.ay + q.dy);
            }
            const int j0 = std::max(top, CeilToInt(ylo - cut - 0.5));
            const int j1 = std::min(bottom, FloorToInt(yhi + cut - 0.5));
            if (j0 > j1) continue;
            jlo = std::min(jlo, j0);
            jhi = std::max(jhi, j1);
            NearestSquared(dist.data(), j0, j1, cx - q.ax, q.ay, q.dx, q.dy, q.inv, reach2);
        }
        for (int j = jlo; j <= jhi; ++j) {
            const std::uint32_t alpha = lut[static_cast<int>(dist[static_cast<std::size_t>(j)] * toStep)];
            dist[static_cast<std::size_t>(j)] = reach2;
            if (alpha == 0) continue;
            QRgb& px = t.row(j)[i];
            if (alpha >= 256)
                px = src;
            else
                BlendAlpha(px, srb, sgg, alpha);
        }
    }
}

}  // namespace

void FillSegmentsUnion(const RasterTarget& t, const QLineF* lines, int n, double width, Color color,
                       std::vector<std::uint16_t>& scratch) {
    const double hw = width / 2, reach = hw + 0.5;
    // A pixel whose centre lies farther than the reach from a segment takes
    // the coverage of the clamped distance, which is none: such pixels are
    // left out, row by row, when that holds (a sliver of margin keeps the
    // cut clear of rounding). What is left is worked out as for every pixel.
    constexpr int kSteps = 512;
    std::uint16_t lut[kSteps + 1];
    const double reach2 = reach * reach, toStep = kSteps / reach2;
    for (int k = 0; k < kSteps; ++k) {
        const double cov = reach - std::sqrt((k + 0.5) / toStep);
        lut[k] = static_cast<std::uint16_t>(std::clamp(cov, 0.0, 1.0) * 256 + 0.5);
    }
    lut[kSteps] = 0;
    const bool trim = lut[std::min(kSteps, static_cast<int>(reach2 * toStep))] == 0;
    if (!t.spans && trim) {
        FillSegmentsUnionByColumns(t, lines, n, reach, lut, toStep, color);
        return;
    }
    // The scratch holds a coverage per image pixel and is all zero between
    // calls: every pixel set below is composited and cleared again.
    const std::size_t size = static_cast<std::size_t>(t.width) * t.height;
    if (scratch.size() != size) scratch.assign(size, 0);
    std::uint16_t* cover = scratch.data();
    const double cut = reach + 1e-3;
    // Each segment's box of pixels, and the band around its line that holds
    // every pixel within the reach: on row j its columns run from
    // ceil(c - half) to floor(c + half), c = (j + 0.5) * slope + shift.
    struct Piece {
        int i0, i1, j0, j1;
        double slope, shift, half;
        bool banded;
        void span(int j, int& lo, int& hi) const {
            lo = i0;
            hi = i1;
            if (!banded) return;
            const double c = (j + 0.5) * slope + shift;
            lo = std::max(lo, CeilToInt(c - half));
            hi = std::min(hi, FloorToInt(c + half));
        }
    };
    std::vector<Piece> pieces(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const QLineF& l = lines[k];
        Piece& q = pieces[static_cast<std::size_t>(k)];
        const double ymin = std::min(l.y1(), l.y2()), ymax = std::max(l.y1(), l.y2());
        q.i0 = std::max(t.clip.left(), FloorToInt(std::min(l.x1(), l.x2()) - reach));
        q.i1 = std::min(t.clip.right(), CeilToInt(std::max(l.x1(), l.x2()) + reach));
        q.j0 = std::max(t.clip.top(), FloorToInt(ymin - reach));
        q.j1 = std::min(t.clip.bottom(), CeilToInt(ymax + reach));
        const double dx = l.x2() - l.x1(), dy = l.y2() - l.y1();
        q.banded = trim && std::fabs(dy) > 1e-6;
        if (trim) {
            // Rows whose centres lie beyond the reach above or below.
            q.j0 = std::max(q.j0, CeilToInt(ymin - cut - 0.5));
            q.j1 = std::min(q.j1, FloorToInt(ymax + cut - 0.5));
        }
        if (q.banded) {
            q.slope = dx / dy;
            q.shift = l.x1() - 0.5 - l.y1() * q.slope;
            q.half = cut * std::sqrt(dx * dx + dy * dy) / std::fabs(dy);
        }
    }
    for (int k = 0; k < n; ++k) {
        const QLineF& l = lines[k];
        const Piece& q = pieces[static_cast<std::size_t>(k)];
        const double ax = l.x1(), ay = l.y1(), dx = l.x2() - ax, dy = l.y2() - ay;
        const double len2 = dx * dx + dy * dy;
        const double inv = len2 > 1e-18 ? 1 / len2 : 0;
        for (int j = q.j0; j <= q.j1; ++j) {
            const double py = j + 0.5 - ay;
            std::uint16_t* row = cover + static_cast<std::size_t>(j) * t.width;
            int i0, i1;
            q.span(j, i0, i1);
            for (int i = i0; i <= i1; ++i) {
                const double px = i + 0.5 - ax;
                const double s = std::clamp((px * dx + py * dy) * inv, 0.0, 1.0);
                const double ex = px - s * dx, ey = py - s * dy;
                const double d2 = std::min(ex * ex + ey * ey, reach2);
                const std::uint16_t alpha = lut[static_cast<int>(d2 * toStep)];
                row[i] = std::max(row[i], alpha);
            }
        }
    }
    // Composited once each, segment by segment, and cleared.
    const std::uint32_t srb = color & 0xFF00FFu, sgg = color & 0x00FF00u;
    const QRgb src = 0xFF000000u | color;
    for (int k = 0; k < n; ++k) {
        const Piece& q = pieces[static_cast<std::size_t>(k)];
        for (int j = q.j0; j <= q.j1; ++j) {
            int i0, i1;
            q.span(j, i0, i1);
            if (i0 > i1) continue;
            std::uint16_t* row = cover + static_cast<std::size_t>(j) * t.width;
            QRgb* px = t.row(j);
            if (!t.rowIdle(j))
                for (RasterTarget::SpanCursor part = t.spansOf(j, i0, i1); part.next();)
                    for (int i = part.lo; i <= part.hi; ++i) {
                        const std::uint32_t alpha = row[i];
                        if (alpha >= 256)
                            px[i] = src;
                        else if (alpha > 0)
                            BlendAlpha(px[i], srb, sgg, alpha);
                        row[i] = 0;
                    }
            std::fill(row + i0, row + i1 + 1, std::uint16_t{0});
        }
    }
}

}  // namespace tavolin
