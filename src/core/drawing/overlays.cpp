// The teaching overlays: vectors, instant centres, Kennedy lines and the
// velocity polygon inset, drawn through the Surface over the mechanism.
#include "core/drawing/overlays.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/analysis/instant_centres.h"
#include "core/analysis/velocity_polygon.h"
#include "core/drawing/render.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// Sizes as fractions of the scale width sw.
double TextHeight(double sw) { return sw / 70; }
double Inset(double sw) { return sw / 200; }           // vectors stop this far inside the edge
double DotRadius(double sw) { return sw / 400; }        // a vector shorter than this is a dot
double HeadLength(double sw) { return sw / 60; }
double MarkerRadius(double sw) { return sw / 150; }
double EdgeMarkerLength(double sw) { return sw / 25; }

constexpr double kHeadAngle = 0.4;  // half the opening of an arrowhead, radians

std::string FormatNumber(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    return std::string(buf, r.ptr);
}

// Width of a UTF-8 text of the given height: a full width per wide character,
// six tenths per ASCII one.
double TextWidth(const std::string& s, double h) {
    double w = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        w += c < 0x80 ? 0.6 * h : h;
    }
    return w;
}

UserRect Shrunk(const UserRect& r, double d) {
    return {r.Left + d, r.Bottom + d, r.Right - d, r.Top - d};
}

bool Inside(const UserRect& r, double x, double y) {
    return x >= r.Left && x <= r.Right && y >= r.Bottom && y <= r.Top;
}

// The fraction of (dx, dy) from (x0, y0), inside r, that stays inside r.
double StayFraction(const UserRect& r, double x0, double y0, double dx, double dy) {
    double t = 1;
    if (dx > 0) t = std::min(t, (r.Right - x0) / dx);
    if (dx < 0) t = std::min(t, (r.Left - x0) / dx);
    if (dy > 0) t = std::min(t, (r.Top - y0) / dy);
    if (dy < 0) t = std::min(t, (r.Bottom - y0) / dy);
    return std::max(t, 0.0);
}

// Text kept inside the view, its box's upper-left corner at (x, y) when it fits.
void Label(Surface& s, double x, double y, const std::string& text, Color c) {
    const UserRect v = ViewOf(s);
    const double h = TextHeight(s.scaleWidth());
    x = std::clamp(x, v.Left, std::max(v.Left, v.Right - TextWidth(text, h)));
    y = std::clamp(y, std::min(v.Top, v.Bottom + h), v.Top);
    s.text(x, y, text, h, c);
}

void Pen(Surface& s, int width, DashStyle dash) {
    s.setPenWidth(width);
    s.setDashStyle(dash);
    s.setFillStyle(FillStyle::Transparent);
}

// ---- vectors ----

void Legend(Surface& s, int row, const std::string& name, double perCell, const std::string& unit,
            const OverlayTexts& t, Color c) {
    const double sw = s.scaleWidth();
    const UserRect v = ViewOf(s);
    const double h = TextHeight(sw);
    const double x = v.Left + sw / 50;
    const double y = v.Top - sw / 50 - row * 1.8 * h;
    const double cell = OverlayCellLength(sw);
    Pen(s, 2, DashStyle::Solid);
    s.line(x, y - h / 2, x + cell, y - h / 2, c);
    s.line(x, y - h / 4, x, y - 3 * h / 4, c);
    s.line(x + cell, y - h / 4, x + cell, y - 3 * h / 4, c);
    s.text(x + cell + h / 2, y, name + " " + t.CellIs + FormatNumber(perCell) + unit, h, c);
}

// The colours of the two parts, below the acceleration's legend.
void PartsLegend(Surface& s, int row, const OverlayTexts& t) {
    const double sw = s.scaleWidth();
    const double h = TextHeight(sw);
    const double x = ViewOf(s).Left + sw / 50;
    const double y = ViewOf(s).Top - sw / 50 - row * 1.8 * h;
    const double cell = OverlayCellLength(sw);
    Pen(s, 2, DashStyle::Dash);
    s.line(x, y - h / 2, x + cell / 2, y - h / 2, colors::kNormalPart);
    s.text(x + cell / 2 + h / 3, y, t.NormalPart, h, colors::kNormalPart);
    const double x2 = x + cell / 2 + h / 3 + TextWidth(t.NormalPart, h) + h;
    s.line(x2, y - h / 2, x2 + cell / 2, y - h / 2, colors::kTangentialPart);
    s.text(x2 + cell / 2 + h / 3, y, t.TangentialPart, h, colors::kTangentialPart);
    s.setDashStyle(DashStyle::Solid);
}

double Speed(const PointRec& p) { return std::hypot(p.Vx, p.Vy); }
double AccelerationOf(const PointRec& p) { return std::hypot(p.Ax, p.Ay); }

void DrawVectors(const Mechanism& m, const OverlaySettings& o, Surface& s) {
    const double toUser = OverlayCellLength(s.scaleWidth());
    const std::vector<int> points = VectorPoints(m, o);
    int row = 0;
    if (o.Velocities) {
        const double k = toUser / o.VelocityPerCell;
        Pen(s, 2, DashStyle::Solid);
        for (int p : points) {
            const PointRec& pt = m.Points[p];
            DrawArrow(s, pt.X, pt.Y, pt.X + k * pt.Vx, pt.Y + k * pt.Vy, colors::kVelocityVector);
        }
        Legend(s, row++, o.Texts.VelocityName, o.VelocityPerCell, o.Texts.VelocityUnit, o.Texts,
               colors::kVelocityVector);
    }
    if (o.Accelerations) {
        const double k = toUser / o.AccelerationPerCell;
        for (int p : points) {
            const PointRec& pt = m.Points[p];
            double nx = 0, ny = 0, tx = 0, ty = 0;
            if (o.AccelerationParts && AccelerationParts(m, p, nx, ny, tx, ty)) {
                Pen(s, 2, DashStyle::Dash);
                DrawArrow(s, pt.X, pt.Y, pt.X + k * nx, pt.Y + k * ny, colors::kNormalPart);
                DrawArrow(s, pt.X, pt.Y, pt.X + k * tx, pt.Y + k * ty, colors::kTangentialPart);
            }
            Pen(s, 2, DashStyle::Solid);
            DrawArrow(s, pt.X, pt.Y, pt.X + k * pt.Ax, pt.Y + k * pt.Ay, colors::kAccelerationVector);
        }
        Legend(s, row++, o.Texts.AccelerationName, o.AccelerationPerCell, o.Texts.AccelerationUnit,
               o.Texts, colors::kAccelerationVector);
        if (o.AccelerationParts) PartsLegend(s, row++, o.Texts);
    }
    s.setDashStyle(DashStyle::Solid);
}

// ---- instant centres ----

void CentreMarker(Surface& s, double x, double y, const std::string& name, Color c) {
    const double r = MarkerRadius(s.scaleWidth());
    Pen(s, 2, DashStyle::Solid);
    s.circle(x, y, r, c);
    s.line(x - 1.6 * r, y, x + 1.6 * r, y, c);
    s.line(x, y - 1.6 * r, x, y + 1.6 * r, c);
    Label(s, x + 1.3 * r, y + 1.3 * r + TextHeight(s.scaleWidth()), name, c);
}

// A centre off the view (or at infinity): an arrow at the view's edge in the
// direction (dx, dy) seen from (bx, by), with its name beside it.
void EdgeMarker(Surface& s, double bx, double by, double dx, double dy, const std::string& name,
                Color c) {
    const double sw = s.scaleWidth();
    const UserRect v = Shrunk(ViewOf(s), Inset(sw));
    if (!Inside(v, bx, by)) {
        bx = (v.Left + v.Right) / 2;
        by = (v.Bottom + v.Top) / 2;
    }
    const double big = 4 * (std::fabs(s.scaleWidth()) + std::fabs(s.scaleHeight()));
    const double t = StayFraction(v, bx, by, dx * big, dy * big);
    const double ex = bx + t * big * dx, ey = by + t * big * dy;
    const double L = std::min(EdgeMarkerLength(sw), t * big);
    Pen(s, 2, DashStyle::Solid);
    DrawArrow(s, ex - L * dx, ey - L * dy, ex, ey, c);
    const double h = TextHeight(sw);
    Label(s, ex - 1.5 * L * dx - TextWidth(name, h) / 2, ey - 1.5 * L * dy + h / 2, name, c);
}

void ShowCentre(Surface& s, const InstantCentre& c, double bx, double by, const std::string& name,
                const OverlayTexts& t, Color colour) {
    if (c.kind == InstantCentre::None) return;
    if (c.kind == InstantCentre::AtInfinity) {
        EdgeMarker(s, bx, by, c.DirX, c.DirY, name + " " + t.Infinity, colour);
        return;
    }
    // A marker that would be cut by the edge counts as off the view.
    if (Inside(Shrunk(ViewOf(s), 2 * MarkerRadius(s.scaleWidth())), c.X, c.Y)) {
        CentreMarker(s, c.X, c.Y, name, colour);
        return;
    }
    const double d = std::hypot(c.X - bx, c.Y - by);
    if (d > 0) EdgeMarker(s, bx, by, (c.X - bx) / d, (c.Y - by) / d, name, colour);
}

void DrawBarCentres(const Mechanism& m, const OverlaySettings& o, Surface& s) {
    for (int b = 1; b <= m.Bars.count(); ++b) {
        const PointRec* a = PointAt(m, m.Bars[b].EndA);
        const PointRec* e = PointAt(m, m.Bars[b].EndB);
        if (!a || !e) continue;
        ShowCentre(s, BarCentre(m, b), (a->X + e->X) / 2, (a->Y + e->Y) / 2, m.Bars[b].Name,
                   o.Texts, colors::kCentreMarker);
    }
}

// The whole line through (x, y) along (dx, dy) across the view.
void LineAcrossView(Surface& s, double x, double y, double dx, double dy, Color c) {
    const UserRect v = ViewOf(s);
    const double n = std::hypot(dx, dy);
    if (!(n > 0)) return;
    dx /= n;
    dy /= n;
    double lo = -1e300, hi = 1e300;
    auto clip = [&](double p0, double d, double min, double max) {
        if (d == 0) {
            if (p0 < min || p0 > max) lo = 1, hi = 0;
            return;
        }
        double t0 = (min - p0) / d, t1 = (max - p0) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    clip(x, dx, v.Left, v.Right);
    clip(y, dy, v.Bottom, v.Top);
    if (lo < hi) s.line(x + lo * dx, y + lo * dy, x + hi * dx, y + hi * dy, c);
}

// The line of three centres: through the two finite ones farthest apart, or
// through one along the direction of one at infinity.
void KennedyLine(Surface& s, const std::array<const InstantCentre*, 3>& c) {
    const InstantCentre* a = nullptr;
    const InstantCentre* b = nullptr;
    const InstantCentre* far = nullptr;
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        if (c[i]->kind == InstantCentre::AtInfinity) far = c[i];
        for (int j = i + 1; j < 3; ++j)
            if (c[i]->kind == InstantCentre::Finite && c[j]->kind == InstantCentre::Finite) {
                const double d = std::hypot(c[i]->X - c[j]->X, c[i]->Y - c[j]->Y);
                if (d > best) best = d, a = c[i], b = c[j];
            }
    }
    if (a && best > 0) {
        LineAcrossView(s, a->X, a->Y, b->X - a->X, b->Y - a->Y, colors::kKennedyLine);
        return;
    }
    if (!far) return;
    for (const InstantCentre* x : c)
        if (x->kind == InstantCentre::Finite) {
            LineAcrossView(s, x->X, x->Y, far->DirX, far->DirY, colors::kKennedyLine);
            return;
        }
}

void DrawLoopCentres(const Mechanism& m, const OverlaySettings& o, Surface& s) {
    const FourBarLoop loop = FindLoopOfBar(m, o.SelectedBar);
    if (!loop.found) return;
    const std::array<InstantCentre, 6> centres = LoopCentres(m, loop);
    Pen(s, 1, DashStyle::Dash);
    for (const auto& t : KennedyTriples()) {
        auto at = [&](int i, int j) { return &centres[static_cast<std::size_t>(KennedyIndex(i, j))]; };
        KennedyLine(s, {at(t[0], t[1]), at(t[0], t[2]), at(t[1], t[2])});
    }
    s.setDashStyle(DashStyle::Solid);
    // Edge markers point from the middle of the loop's finite centres.
    double bx = 0, by = 0;
    int n = 0;
    for (const InstantCentre& c : centres)
        if (c.kind == InstantCentre::Finite && Inside(ViewOf(s), c.X, c.Y)) bx += c.X, by += c.Y, ++n;
    if (n > 0) bx /= n, by /= n;
    else bx = by = 1e300;  // the view's centre
    // Centres at one place (I24 on the pin I23 when the crank stands across
    // a slider's guide) share one marker, their names joined.
    std::array<std::string, 6> names;
    const double same = MarkerRadius(s.scaleWidth()) / 4;
    for (int k = 0; k < 6; ++k) {
        int i = 0, j = 0;
        KennedyPair(k, i, j);
        const std::string name = "I" + std::to_string(i) + std::to_string(j);
        int at = k;
        const InstantCentre& c = centres[static_cast<std::size_t>(k)];
        for (int e = 0; e < k && at == k && c.kind == InstantCentre::Finite; ++e) {
            const InstantCentre& d = centres[static_cast<std::size_t>(e)];
            if (d.kind == InstantCentre::Finite && std::hypot(c.X - d.X, c.Y - d.Y) <= same) at = e;
        }
        std::string& joined = names[static_cast<std::size_t>(at)];
        joined += (joined.empty() ? "" : ", ") + name;
    }
    for (int k = 0; k < 6; ++k)
        if (!names[static_cast<std::size_t>(k)].empty())
            ShowCentre(s, centres[static_cast<std::size_t>(k)], bx, by, names[static_cast<std::size_t>(k)],
                       o.Texts, colors::kCentreMarker);
}

// ---- the velocity polygon ----

// The vertices' names, each on the side away from the polygon's middle;
// vertices at one place (a still joint at the pole) share one label.
void PolygonLabels(Surface& s, const VelocityPolygon& p, const UserRect& box, double ox, double oy,
                   double k, double h) {
    double cx = 0, cy = 0;
    for (const PolygonVertex& x : p.Vertices) cx += x.Vx / p.Vertices.size(), cy += x.Vy / p.Vertices.size();
    const std::size_t n = p.Vertices.size();
    std::vector<std::string> names(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PolygonVertex& x = p.Vertices[i];
        std::size_t same = i;
        for (std::size_t j = 0; j < i && same == i; ++j)
            if (std::hypot(x.Vx - p.Vertices[j].Vx, x.Vy - p.Vertices[j].Vy) * k < h / 4) same = j;
        names[same] += (names[same].empty() ? "" : ", ") + x.Name;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (names[i].empty()) continue;
        const PolygonVertex& x = p.Vertices[i];
        double dx = x.Vx - cx, dy = x.Vy - cy;
        const double d = std::hypot(dx, dy);
        dx = d > 0 ? dx / d : 1, dy = d > 0 ? dy / d : 0;
        const double tw = TextWidth(names[i], h);
        const double tx = std::clamp(ox + k * x.Vx + 0.6 * h * dx - (dx < 0 ? tw : 0),
                                     box.Left + h / 4, box.Right - h / 4 - tw);
        const double ty = std::clamp(oy + k * x.Vy + 0.6 * h * dy + (dy > 0 ? h : 0),
                                     box.Bottom + 1.25 * h, box.Top - 1.5 * h);
        s.text(tx, ty, names[i], h, colors::kInsetText);
    }
}

void DrawPolygonInset(const Mechanism& m, const OverlaySettings& o, Surface& s) {
    const VelocityPolygon p = GroupVelocityPolygon(m, o.SelectedBar, o.Texts.Pole);
    if (!p.Found) return;
    const double sw = s.scaleWidth();
    const UserRect v = ViewOf(s);
    const double h = TextHeight(sw);
    const double w = sw * 0.3, ht = w * 0.8, gap = sw / 50;
    const UserRect box{v.Right - gap - w, v.Bottom + gap, v.Right - gap, v.Bottom + gap + ht};
    s.fillRect(box.Left, box.Bottom, box.Right, box.Top, colors::kInsetBackground);
    Pen(s, 1, DashStyle::Solid);
    s.line(box.Left, box.Bottom, box.Right, box.Bottom, colors::kInsetFrame);
    s.line(box.Right, box.Bottom, box.Right, box.Top, colors::kInsetFrame);
    s.line(box.Right, box.Top, box.Left, box.Top, colors::kInsetFrame);
    s.line(box.Left, box.Top, box.Left, box.Bottom, colors::kInsetFrame);
    s.text(box.Left + h / 2, box.Top - h / 2, o.Texts.PolygonTitle + " " + p.Title, h,
           colors::kInsetText);

    // One scale for every vector, fitting the polygon into the box below the title.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (const PolygonVertex& x : p.Vertices) {
        xmin = std::min(xmin, x.Vx), xmax = std::max(xmax, x.Vx);
        ymin = std::min(ymin, x.Vy), ymax = std::max(ymax, x.Vy);
    }
    const double pad = 2.5 * h;
    const double areaW = w - 2 * pad, areaH = ht - 2 * pad - h;
    const double span = std::max({(xmax - xmin) / areaW, (ymax - ymin) / areaH, 1e-300});
    const double k = 1 / span;
    const double ox = box.Left + w / 2 - k * (xmin + xmax) / 2;
    const double oy = box.Bottom + (ht - h) / 2 - k * (ymin + ymax) / 2;
    for (const PolygonEdge& e : p.Edges) {
        const PolygonVertex& from = p.Vertices[static_cast<std::size_t>(e.From)];
        const double x0 = ox + k * from.Vx, y0 = oy + k * from.Vy;
        Pen(s, 2, e.Relative ? DashStyle::Dash : DashStyle::Solid);
        DrawArrow(s, x0, y0, x0 + k * e.Vx, y0 + k * e.Vy,
                  e.Relative ? colors::kPolygonRelative : colors::kPolygonAbsolute);
    }
    s.setDashStyle(DashStyle::Solid);
    PolygonLabels(s, p, box, ox, oy, k, h);
}

// Records the extent of everything drawn, for the region the overlays cover.
class BoundsSurface : public KeptStateSurface {
public:
    BoundsSurface(const Surface& view, double margin) : margin_(margin) {
        setScale(view.scaleLeft(), view.scaleTop(), view.scaleLeft() + view.scaleWidth(),
                 view.scaleTop() + view.scaleHeight());
    }
    std::vector<UserRect> rects;

    void clear() override {}

    void line(double xa, double ya, double xb, double yb, Color) override { add(xa, ya, xb, yb); }
    void circle(double cx, double cy, double r, Color) override {
        add(cx - r, cy - r, cx + r, cy + r);
    }
    void arc(double cx, double cy, double r, double, double, Color) override {
        add(cx - r, cy - r, cx + r, cy + r);
    }
    void text(double x, double y, const std::string& s, double h, Color) override {
        add(x, y, x + TextWidth(s, h), height_ < 0 ? y - h : y + h);
    }
    void fillRect(double x1, double y1, double x2, double y2, Color) override { add(x1, y1, x2, y2); }

private:
    void add(double x1, double y1, double x2, double y2) {
        rects.push_back({std::min(x1, x2) - margin_, std::min(y1, y2) - margin_,
                         std::max(x1, x2) + margin_, std::max(y1, y2) + margin_});
    }
    double margin_;
};

}  // namespace

double NiceAtLeast(double value) {
    if (!(value > 0) || !std::isfinite(value)) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * decade >= value * (1 - 1e-12)) return f * decade;
    return 10 * decade;
}

double NiceStep(double nice, int direction) {
    const double n = NiceAtLeast(nice);
    const double decade = std::pow(10.0, std::floor(std::log10(n) + 1e-9));
    const double f = std::round(n / decade);
    if (direction > 0) return f == 1 ? 2 * decade : f == 2 ? 5 * decade : 10 * decade;
    return f == 1 ? decade / 2 : f == 2 ? decade : 2 * decade;
}

std::vector<int> VectorPoints(const Mechanism& m, const OverlaySettings& o) {
    std::vector<int> out;
    if (!o.PickedPoints.empty()) {
        for (int p : o.PickedPoints)
            if (m.Points.inUse(p)) out.push_back(p);
        return out;
    }
    const double still = 1e-12 * MechanismSpeedScale(m);
    for (int p = 1; p <= m.Points.count(); ++p) {
        const PointRec& pt = m.Points[p];
        if (!pt.IsFixed && (Speed(pt) > still || AccelerationOf(pt) > still)) out.push_back(p);
    }
    return out;
}

namespace {

double Largest(const Mechanism& m, const OverlaySettings& o, double (*size)(const PointRec&)) {
    double top = 0;
    for (int p : VectorPoints(m, o)) top = std::max(top, size(m.Points[p]));
    return top;
}

}  // namespace

double FitVelocityPerCell(const Mechanism& m, const OverlaySettings& o) {
    return NiceAtLeast(Largest(m, o, Speed) / 2);
}

double FitAccelerationPerCell(const Mechanism& m, const OverlaySettings& o) {
    return NiceAtLeast(Largest(m, o, AccelerationOf) / 2);
}

void SettleOverlayScales(const Mechanism& m, OverlaySettings& o) {
    // Only a frame that moves fixes a scale: one fitted to a mechanism at rest
    // (still being drawn) would say nothing about its motion.
    if (!(o.VelocityPerCell > 0) && Largest(m, o, Speed) > 0)
        o.VelocityPerCell = FitVelocityPerCell(m, o);
    if (!(o.AccelerationPerCell > 0) && Largest(m, o, AccelerationOf) > 0)
        o.AccelerationPerCell = FitAccelerationPerCell(m, o);
}

UserRect ViewOf(const Surface& s) {
    const double x1 = s.scaleLeft(), x2 = s.scaleLeft() + s.scaleWidth();
    const double y1 = s.scaleTop(), y2 = s.scaleTop() + s.scaleHeight();
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void DrawArrow(Surface& s, double x0, double y0, double x1, double y1, Color c) {
    const double sw = s.scaleWidth();
    const UserRect v = Shrunk(ViewOf(s), Inset(sw));
    if (!Inside(v, x0, y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    double dx = x1 - x0, dy = y1 - y0;
    const double full = std::hypot(dx, dy);
    if (full < DotRadius(sw)) {
        const FillStyle before = s.fillStyle();
        s.setFillColor(c);
        s.setFillStyle(FillStyle::Solid);
        s.circle(x0, y0, DotRadius(sw), c);
        s.setFillStyle(before);
        return;
    }
    const double t = StayFraction(v, x0, y0, dx, dy);
    dx *= t;
    dy *= t;
    const double len = full * t;
    s.line(x0, y0, x0 + dx, y0 + dy, c);
    if (len <= 0) return;
    const double head = std::min(HeadLength(sw), 0.35 * len);
    const double ux = dx / len, uy = dy / len;
    const double ca = std::cos(kHeadAngle), sa = std::sin(kHeadAngle);
    const double tx = x0 + dx, ty = y0 + dy;
    const DashStyle before = s.dashStyle();
    s.setDashStyle(DashStyle::Solid);
    s.line(tx, ty, tx - head * (ux * ca - uy * sa), ty - head * (uy * ca + ux * sa), c);
    s.line(tx, ty, tx - head * (ux * ca + uy * sa), ty - head * (uy * ca - ux * sa), c);
    s.setDashStyle(before);
}

bool AccelerationParts(const Mechanism& m, int p, double& nx, double& ny, double& tx, double& ty) {
    if (!m.Points.inUse(p) || m.Points[p].IsFixed) return false;
    const PointRec& pt = m.Points[p];
    for (int b = 1; b <= m.Bars.count(); ++b) {
        if (!PointOnBar(m, p, b)) continue;
        for (int end : {m.Bars[b].EndA, m.Bars[b].EndB}) {
            const PointRec* o = PointAt(m, end);
            if (!o || !o->IsFixed || end == p) continue;
            const double ex = o->X - pt.X, ey = o->Y - pt.Y;
            const double r = std::hypot(ex, ey);
            if (!(r > 0)) continue;
            // The normal part points at the pivot; the rest is tangential.
            const double an = (pt.Ax * ex + pt.Ay * ey) / r;
            nx = an * ex / r;
            ny = an * ey / r;
            tx = pt.Ax - nx;
            ty = pt.Ay - ny;
            return true;
        }
    }
    return false;
}

void DrawOverlays(const Mechanism& m, const OverlaySettings& settings, Surface& s) {
    if (!settings.anyShown() || m.Points.empty()) return;
    OverlaySettings o = settings;
    if (!(o.VelocityPerCell > 0)) o.VelocityPerCell = FitVelocityPerCell(m, o);
    if (!(o.AccelerationPerCell > 0)) o.AccelerationPerCell = FitAccelerationPerCell(m, o);
    const Color pen = s.penColor(), fill = s.fillColor();
    const int width = s.penWidth();
    const DashStyle dash = s.dashStyle();
    const FillStyle fillStyle = s.fillStyle();
    if (o.BarCentres) DrawBarCentres(m, o, s);
    if (o.LoopCentres) DrawLoopCentres(m, o, s);
    if (o.Velocities || o.Accelerations) DrawVectors(m, o, s);
    if (o.VelocityPolygon) DrawPolygonInset(m, o, s);
    // The blink timers read the pen back: leave it as the mechanism left it.
    s.setPenColor(pen);
    s.setPenWidth(width);
    s.setDashStyle(dash);
    s.setFillColor(fill);
    s.setFillStyle(fillStyle);
}

std::vector<UserRect> OverlayRegions(const Mechanism& m, const OverlaySettings& o,
                                     const Surface& view, double margin) {
    BoundsSurface b(view, margin);
    DrawOverlays(m, o, b);
    return b.rects;
}

}  // namespace tavolin
