/*
 * Speeds up batches of opaque lines that return unchanged from picture to picture, by keeping the
 * coverage of their pixels and blending the colour straight into the target's rows. draw() looks a
 * batch up by hash and full comparison, and has record() capture it once the previous picture held
 * it too. record() takes the coverage from QPainter's own output and accepts it only if blending
 * it reproduces QPainter's colours over test patterns. endPicture() has to follow each picture, as
 * it turns the hashes just seen into those the next picture is checked against.
 */
#include "gui/canvas/line_coverage.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <QPainter>

namespace tavolin {

namespace {

constexpr std::size_t kEntries = 4;

// x (four 8-bit channels) times a / 255, rounded as QPainter rounds it.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    // Two channels are worked at once, each in a 16-bit lane; 255 * 255 plus the rounding terms
    // still fits, so no carry reaches the neighbour. For a channel of 200 and a = 128: 25600 + 100
    // + 128 = 25828, and >> 8 gives 100.
    std::uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

// The solid colour c (opaque, premultiplied) over a pixel with coverage a,
// in the two ways QPainter rounds it: the colour's and the pixel's parts
// rounded apart (its span blending), or their sum rounded once (its thin
// lines' own pixel blending).
inline QRgb BlendApart(QRgb px, std::uint32_t c, std::uint32_t a) {
    return a == 255 ? c : ByteMul(c, a) + ByteMul(px, 255 - a);
}
inline QRgb BlendOnce(QRgb px, std::uint32_t c, std::uint32_t a) {
    // The weights a and b sum to 255, so each lane's sum stays within 255 * 255. The two roundings
    // can differ by one: colour 3 over pixel 2 at coverage 51 gives 1 + 2 = 3 apart, but 561 / 255
    // rounds to 2 here.
    const std::uint32_t b = 255 - a;
    std::uint32_t t = (c & 0xFF00FFu) * a + (px & 0xFF00FFu) * b;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    std::uint32_t x = ((c >> 8) & 0xFF00FFu) * a + ((px >> 8) & 0xFF00FFu) * b;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}
inline QRgb Blend(bool once, QRgb px, std::uint32_t c, std::uint32_t a) {
    return once ? BlendOnce(px, c, a) : BlendApart(px, c, a);
}

std::size_t Mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Leaves out the image format, the image's own ratio and the dash pattern, so batches differing
// only there share a hash; matches() tells them apart.
std::size_t HashOf(const std::vector<QLineF>& lines, const QPen& pen, bool antialiased, QSize size,
                   double ratio) {
    std::size_t h = std::hash<double>()(pen.widthF());
    h = Mix(h, static_cast<std::size_t>(pen.style()) * 31 + static_cast<std::size_t>(pen.capStyle()));
    h = Mix(h, std::hash<double>()(pen.dashOffset()));
    h = Mix(h, static_cast<std::size_t>(antialiased));
    h = Mix(h, pen.color().rgba());
    h = Mix(h, static_cast<std::size_t>(size.width()) << 16 ^ static_cast<std::size_t>(size.height()));
    h = Mix(h, std::hash<double>()(ratio));
    for (const QLineF& l : lines) {
        h = Mix(h, std::hash<double>()(l.x1()));
        h = Mix(h, std::hash<double>()(l.y1()));
        h = Mix(h, std::hash<double>()(l.x2()));
        h = Mix(h, std::hash<double>()(l.y2()));
    }
    return h;
}

// The lines drawn as the surface's painter draws them.
void Paint(QImage& image, double ratio, const std::vector<QLineF>& lines, const QPen& pen,
           bool antialiased) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    // A painter on an image with a device pixel ratio scales by that ratio; this scale cancels it
    // when the two are equal, leaving the lines in device pixels.
    if (ratio != 1) p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    p.setPen(pen);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// Fixed patterns of colours, different in every channel from pixel to pixel.
QRgb PatternAt(int x, int y, std::uint32_t seed) {
    std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u ^ seed;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return 0xFF000000u | (v & 0xFFFFFFu);
}

}  // namespace

// The hash is compared first as a cheap way out. Equal hashes do not prove equal batches, so the
// rest is compared too, with the lines, the longest part, last.
bool RepeatedLineCache::matches(const Entry& e, std::size_t hash, QImage::Format format, QSize size,
                                qreal imageRatio, double ratio, const std::vector<QLineF>& lines,
                                const QPen& pen, bool antialiased) const {
    return e.hash == hash && e.format == format && e.size == size && e.imageRatio == imageRatio &&
           e.ratio == ratio && e.antialiased == antialiased && e.pen.widthF() == pen.widthF() &&
           e.pen.color() == pen.color() &&
           e.pen.style() == pen.style() && e.pen.capStyle() == pen.capStyle() &&
           e.pen.dashPattern() == pen.dashPattern() && e.pen.dashOffset() == pen.dashOffset() &&
           e.lines == lines;
}

// Returns true when the batch has been blended into `t`. On false nothing was written, and the
// caller has to draw the lines itself.
bool RepeatedLineCache::draw(const RasterTarget& t, QImage::Format format, QSize size,
                             qreal imageRatio, double ratio, const std::vector<QLineF>& lines,
                             const QPen& pen, bool antialiased) {
    // The blending knows coverage only, not a pen's own transparency, so it holds for opaque
    // colours alone.
    if (lines.empty() || pen.color().alpha() != 255) return false;
    const std::size_t hash = HashOf(lines, pen, antialiased, size, ratio);
    // Noted even for a batch already cached, so that one pushed out of the cache can be recorded
    // again in the next picture.
    seen_.push_back(hash);
    Entry* e = nullptr;
    for (Entry& c : entries_)
        if (matches(c, hash, format, size, imageRatio, ratio, lines, pen, antialiased)) e = &c;
    if (!e) {
        // Recorded only once it has come back: most batches of a moving
        // picture are drawn once.
        if (std::find(seenBefore_.begin(), seenBefore_.end(), hash) == seenBefore_.end()) return false;
        if (entries_.size() < kEntries) {
            entries_.emplace_back();
            e = &entries_.back();
        } else {
            // With the cache full, the entry unused for longest gives way, and is emptied so that
            // nothing of its old recording remains.
            e = &*std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            *e = Entry();
        }
        e->hash = hash;
        e->lines = lines;
        e->pen = pen;
        e->antialiased = antialiased;
        e->format = format;
        e->size = size;
        e->imageRatio = imageRatio;
        e->ratio = ratio;
        // Reads the lines, pen, size, format and ratios from the entry, so they must be filled in
        // before this call.
        record(*e);
    }
    e->lastUse = ++clock_;
    // A batch that failed its check keeps its entry, which spares repeating the costly recording
    // each time it comes back.
    if (!e->usable) return false;
    const std::uint32_t c = pen.color().rgba() | 0xFF000000u;
    for (const Run& r : e->runs) {
        if (r.y < t.clip.top() || r.y > t.clip.bottom() || t.rowIdle(r.y)) continue;
        // Both ends are inclusive: a run at x = 10 of length 5 covers 10 to 14, and a clip
        // starting at 12 leaves 12 to 14.
        const int lo = std::max(r.x, t.clip.left()), hi = std::min(r.x + r.len - 1, t.clip.right());
        if (lo > hi) continue;
        QRgb* row = t.row(r.y);
        // Shifted so that it is indexed by the pixel's x: with r.at = 100 and r.x = 10, cov[12] is
        // cover[102].
        const std::uint8_t* cov = e->cover.data() + r.at - r.x;
        for (RasterTarget::SpanCursor part = t.spansOf(r.y, lo, hi); part.next();)
            for (int i = part.lo; i <= part.hi; ++i) row[i] = Blend(r.once, row[i], c, cov[i]);
    }
    return true;
}

// The entry is marked unusable first and usable only at the very end, so each early return leaves
// the batch to QPainter.
void RepeatedLineCache::record(Entry& e) const {
    e.usable = false;
    e.runs.clear();
    e.cover.clear();
    // White on black: each channel of a pixel is its coverage.
    QImage probe(e.size, e.format);
    probe.setDevicePixelRatio(e.imageRatio);
    probe.fill(0xFF000000u);
    QPen white = e.pen;
    white.setColor(Qt::white);
    Paint(probe, e.ratio, e.lines, white, e.antialiased);
    for (int y = 0; y < probe.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width();) {
            if ((row[x] & 0xFFFFFFu) == 0) {
                ++x;
                continue;
            }
            // A run starts with length 0 at the current end of the shared coverage array; the
            // inner loop adds one byte and one to the length per pixel, and moves x on for the
            // outer loop as well.
            Run r{y, x, 0, e.cover.size()};
            for (; x < probe.width() && (row[x] & 0xFFFFFFu) != 0; ++x) {
                const std::uint32_t v = row[x] & 0xFFu;
                // Grey, or not a single blend of white.
                if (((row[x] >> 8) & 0xFFu) != v || ((row[x] >> 16) & 0xFFu) != v) return;
                e.cover.push_back(static_cast<std::uint8_t>(v));
                ++r.len;
            }
            e.runs.push_back(r);
        }
    }
    // The coverage blended over patterns must give what QPainter gives, run
    // by run in one of its two roundings.
    std::vector<int> apart(e.runs.size(), 0), once(e.runs.size(), 0);
    const std::uint32_t c = e.pen.color().rgba() | 0xFF000000u;
    // Several patterns make it unlikely that a wrong rounding matches by chance. apart[k] and
    // once[k] count the patterns a run matched in full, so 3 means all of them.
    for (const std::uint32_t seed : {0u, 0x5bd1e995u, 0x27d4eb2fu}) {
        QImage pattern(e.size, e.format);
        for (int y = 0; y < pattern.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(pattern.scanLine(y));
            for (int x = 0; x < pattern.width(); ++x) row[x] = PatternAt(x, y, seed);
        }
        QImage painted = pattern.copy();
        painted.setDevicePixelRatio(e.imageRatio);
        Paint(painted, e.ratio, e.lines, e.pen, e.antialiased);
        // Nothing but the recorded pixels may change.
        std::size_t covered = 0;
        for (const Run& r : e.runs) covered += static_cast<std::size_t>(r.len);
        std::size_t changed = 0;
        for (int y = 0; y < painted.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
            for (int x = 0; x < painted.width(); ++x) changed += (a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu);
        }
        if (changed > covered) return;
        for (std::size_t k = 0; k < e.runs.size(); ++k) {
            const Run& r = e.runs[k];
            const QRgb* want = reinterpret_cast<const QRgb*>(painted.constScanLine(r.y));
            const QRgb* under = reinterpret_cast<const QRgb*>(pattern.constScanLine(r.y));
            bool a = true, o = true;
            for (int i = r.x; i < r.x + r.len; ++i) {
                const std::uint32_t cov = e.cover[r.at + static_cast<std::size_t>(i - r.x)];
                // Alpha is masked off on both sides; only the three colour channels are compared.
                const QRgb w = want[i] & 0xFFFFFFu;
                a = a && (BlendApart(under[i], c, cov) & 0xFFFFFFu) == w;
                o = o && (BlendOnce(under[i], c, cov) & 0xFFFFFFu) == w;
            }
            apart[k] += a;
            once[k] += o;
        }
    }
    // The rounding is chosen per run, and rounding apart wins when both fit. A single run that
    // fits neither rejects the whole batch.
    for (std::size_t k = 0; k < e.runs.size(); ++k) {
        if (apart[k] == 3)
            e.runs[k].once = false;
        else if (once[k] == 3)
            e.runs[k].once = true;
        else
            return;
    }
    e.usable = true;
}

// A batch first drawn in picture 1 is refused there, then recorded and replayed in picture 2.
// Repeats within one picture do not count, since draw() searches only seenBefore_.
void RepeatedLineCache::endPicture() {
    seenBefore_.swap(seen_);
    seen_.clear();
}

// Forgets the sightings as well, so a batch must again appear in two successive pictures before it
// is recorded.
void RepeatedLineCache::clear() {
    entries_.clear();
    seen_.clear();
    seenBefore_.clear();
}

}  // namespace tavolin
