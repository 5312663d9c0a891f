// Antialiased shapes rasterised straight into an RGB32 image, for the canvas
// surface's lean drawing, where QPainter is several times slower: circle
// outlines too large for a sprite, one-colour pies, and a curve's wide
// segments drawn as one shape.
//
// Every function draws only inside the target's clip rectangle, and a pixel's
// value never depends on the clip: a part drawn within a clip is what the
// whole gives there, pixel for pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRect>

#include "core/drawing/surface.h"

namespace tavolin {

// Runs of pixels that drawing may change, the same for every row of a band
// of `bandHeight` rows: band b's runs are runs[first[b]] .. runs[first[b + 1] - 1],
// each (left, right) inclusive, left to right.
struct SpanMask {
    int bandHeight = 1;
    std::vector<int> first;
    std::vector<std::pair<int, int>> runs;

    // The band of row y (y >= 0), which every row of every primitive asks:
    // a shift for a height that is a power of two (the canvas's squares).
    int bandOf(int y) const {
        if ((bandHeight & (bandHeight - 1)) == 0)
            return y >> __builtin_ctz(static_cast<unsigned>(bandHeight));
        return y / bandHeight;
    }
};

// The pixels of an RGB32 (or premultiplied ARGB32) image and the part of it,
// in device pixels, that drawing may change: the clip rectangle and, when
// given, the runs of a span mask within it.
struct RasterTarget {
    explicit RasterTarget(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          stride(image.bytesPerLine() / 4),
          width(image.width()),
          height(image.height()),
          clip(0, 0, image.width(), image.height()) {}

    QRgb* row(int y) const { return bits + y * stride; }

    // True when row y takes nothing.
    bool rowIdle(int y) const {
        if (!spans) return false;
        const int b = spans->bandOf(y);
        return spans->first[b] == spans->first[b + 1];
    }
    // The parts of lo..hi on row y that may change, left to right:
    //     for (SpanCursor c = t.spansOf(y, lo, hi); c.next();) ... c.lo .. c.hi
    struct SpanCursor {
        const std::pair<int, int>* run;
        const std::pair<int, int>* end;
        int from, to;
        bool whole;  // no mask: from..to once
        int lo = 0, hi = -1;
        bool next() {
            if (whole) {
                whole = false;
                end = run;
                lo = from;
                hi = to;
                return from <= to;
            }
            for (; run != end; ++run) {
                if (run->second < from) continue;
                if (run->first > to) break;
                lo = std::max(run->first, from);
                hi = std::min(run->second, to);
                ++run;
                return true;
            }
            return false;
        }
    };
    SpanCursor spansOf(int y, int lo, int hi) const {
        if (!spans) return SpanCursor{nullptr, nullptr, lo, hi, true};
        const int b = spans->bandOf(y);
        const auto* base = spans->runs.data();
        const auto* end = base + spans->first[b + 1];
        // The band's runs lie left to right: in a band of many, the first
        // that reaches lo is found by a binary search.
        const auto* run = base + spans->first[b];
        if (end - run > 8)
            run = std::lower_bound(run, end, lo,
                                   [](const std::pair<int, int>& r, int x) { return r.second < x; });
        return SpanCursor{run, end, lo, hi, false};
    }

    QRgb* bits;
    qsizetype stride;  // pixels per row
    int width, height;
    QRect clip;  // within the image
    const SpanMask* spans = nullptr;
};

// Clips segment a-b to the rectangle [x0, x1] x [y0, y1]; false when nothing
// of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, double x0, double y0, double x1, double y1);

// Round-capped segments of the given width drawn as one shape (their union,
// each pixel composited once): a long polyline such as a curve.
void FillSegmentsUnion(const RasterTarget& t, const QLineF* lines, int n, double width, Color color,
                       std::vector<std::uint16_t>& scratch);

// A filled pie sector grown by a margin d: the points within d of the sector
// centred at c with radius r from angle a0 over span (at most a half turn;
// radians counter-clockwise on the screen).
void FillPie(const RasterTarget& t, QPointF c, double r, double a0, double span, double d,
             Color color);

// A circle of radius r about c with an outline of the given width (0: none)
// and, when filled, its disc in the fill colour beneath: as QPainter's
// ellipse with pen and brush, each pixel covered by how far its centre lies
// inside each shape, over a ramp one pixel wide.
void FillRing(const RasterTarget& t, QPointF c, double r, double width, Color outline,
              bool filled, Color fill);

// The clip rectangle filled with a colour.
void FillClip(const RasterTarget& t, Color color);

}  // namespace tavolin
