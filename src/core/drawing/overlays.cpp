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
double TextHeight(double sw) { return OverlayTextHeight(sw); }
double Inset(double sw) { return sw / 200; }           // vectors stop this far inside the edge
double DotRadius(double sw) { return sw / 400; }        // a vector shorter than this is a dot
double HeadLength(double sw) { return sw / 60; }
double MarkerRadius(double sw) { return sw / 150; }
double EdgeMarkerLength(double sw) { return sw / 25; }

constexpr double kHeadAngle = 0.4;  // half the opening of an arrowhead, radians

std::string FormatNumber(double v) {
    char buf[32];
    // Three significant digits, with an exponent where the general format calls for one: 0.5 stays
    // 0.5 and 1234 becomes 1.23e+03. The output has no terminating zero, so the string is built up
    // to r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    return std::string(buf, r.ptr);
}

double TextWidth(const std::string& s, double h) { return OverlayTextWidth(s, h); }

UserRect Shrunk(const UserRect& r, double d) {
    return {r.Left + d, r.Bottom + d, r.Right - d, r.Top - d};
}

bool Inside(const UserRect& r, double x, double y) {
    return x >= r.Left && x <= r.Right && y >= r.Bottom && y <= r.Top;
}

// The fraction of (dx, dy) from (x0, y0), inside r, that stays inside r.
double StayFraction(const UserRect& r, double x0, double y0, double dx, double dy) {
    // Each direction of travel can only lower t, and a zero component sets no limit and is never
    // divided by. From x0 = 4 with dx = 12 and a right edge at 10, t is 0.5. The final maximum
    // turns a start beyond the edge into 0.
    double t = 1;
    if (dx > 0) t = std::min(t, (r.Right - x0) / dx);
    if (dx < 0) t = std::min(t, (r.Left - x0) / dx);
    if (dy > 0) t = std::min(t, (r.Top - y0) / dy);
    if (dy < 0) t = std::min(t, (r.Bottom - y0) / dy);
    return std::max(t, 0.0);
}

// Sets no colour, since the overlay calls pass theirs with each stroke. The changed width and
// styles last until DrawOverlays puts the old ones back.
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
    // Row 0 is the top line and each further row lies 1.8 text heights lower.
    const double y = v.Top - sw / 50 - row * 1.8 * h;
    const double cell = OverlayCellLength(sw);
    Pen(s, 2, DashStyle::Solid);
    // A sample exactly one cell long, with a tick at each end. Vectors are scaled by the same cell
    // length, so one as long as this sample has the magnitude perCell.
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
    // The second sample starts one text height after the estimated end of the first text, so a
    // longer translation of it moves the second along.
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
        // Converts a velocity to user units. With a cell of 4 units and 2 per cell, k is 2, and a
        // speed of 3 is drawn 6 long, or one and a half cells. The divisor must be positive, which
        // DrawOverlays ensures beforehand.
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
            // The parts are drawn before the total, so the solid arrow lies on top. A point for
            // which no parts can be found still gets its total arrow.
            if (o.AccelerationParts && AccelerationParts(m, p, nx, ny, tx, ty)) {
                Pen(s, 2, DashStyle::Dash);
                DrawArrow(s, pt.X, pt.Y, pt.X + k * nx, pt.Y + k * ny, colors::kNormalPart);
                DrawArrow(s, pt.X, pt.Y, pt.X + k * tx, pt.Y + k * ty, colors::kTangentialPart);
            }
            Pen(s, 2, DashStyle::Solid);
            DrawArrow(s, pt.X, pt.Y, pt.X + k * pt.Ax, pt.Y + k * pt.Ay, colors::kAccelerationVector);
        }
        // The row counter advances only for legends that are drawn, so this one moves to the top
        // when velocities are off.
        Legend(s, row++, o.Texts.AccelerationName, o.AccelerationPerCell, o.Texts.AccelerationUnit,
               o.Texts, colors::kAccelerationVector);
        if (o.AccelerationParts) PartsLegend(s, row++, o.Texts);
    }
    s.setDashStyle(DashStyle::Solid);
}

// ---- instant centres ----

// The text box of a label whose corner nearest the view's upper-left corner
// is at (x, y).
UserRect TextBox(const Surface& s, double x, double y, double w, double h) {
    return s.scaleHeight() < 0 ? UserRect{x, y - h, x + w, y} : UserRect{x, y, x + w, y + h};
}

double OverlapArea(const UserRect& a, const UserRect& b) {
    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double h = std::min(a.Top, b.Top) - std::max(a.Bottom, b.Bottom);
    return w > 0 && h > 0 ? w * h : 0;
}

// What the labels of the centres keep clear of: the legend, the inset, the
// markers and the labels already placed.
struct Taken {
    std::vector<UserRect> Areas;  // the legend and the inset: edge markers stop short of them
    std::vector<UserRect> Boxes;  // everything, the areas included

    double covered(const UserRect& r) const {
        double a = 0;
        for (const UserRect& b : Boxes) a += OverlapArea(r, b);
        return a;
    }
};

// Places a label at the first of the candidate corners (x, y) whose box lies
// inside the view and covers nothing taken; when every one covers something,
// at the one that covers least. The box is taken.
void PlaceLabel(Surface& s, Taken& taken, const std::vector<std::pair<double, double>>& corners,
                const std::string& text, Color c) {
    const UserRect v = ViewOf(s);
    const double h = TextHeight(s.scaleWidth());
    const double w = TextWidth(text, h);
    const bool up = s.scaleHeight() < 0;
    UserRect best{};
    double bestCover = -1;
    double bx = 0, by = 0;
    for (auto [x, y] : corners) {
        // Kept inside the view, as far as it fits.
        x = std::clamp(x, v.Left, std::max(v.Left, v.Right - w));
        y = up ? std::clamp(y, std::min(v.Top, v.Bottom + h), v.Top)
               : std::clamp(y, v.Bottom, std::max(v.Bottom, v.Top - h));
        const UserRect box = TextBox(s, x, y, w, h);
        const double cover = taken.covered(box);
        if (bestCover < 0 || cover < bestCover) bestCover = cover, best = box, bx = x, by = y;
        if (cover == 0) break;
    }
    if (bestCover < 0) return;
    s.text(bx, by, text, h, c);
    taken.Boxes.push_back(best);
}

// A centre as it is shown: a marker where it lies in the view, else an arrow
// at the edge of the view (short of the legend and the inset) pointing at it
// from (bx, by); with every name of the centres at that place.
struct ShownCentre {
    InstantCentre c;
    double bx = 0, by = 0;
    std::string name;
    bool marker = false;
    double ex = 0, ey = 0, dx = 0, dy = 0, length = 0;  // the edge arrow
};

// Where the ray from (x0, y0) along (dx, dy) first enters r; 1e300 when it
// does not (or starts inside).
double RayEnters(const UserRect& r, double x0, double y0, double dx, double dy) {
    if (Inside(r, x0, y0)) return 1e300;
    double lo = 0, hi = 1e300;
    auto clip = [&](double p0, double d, double min, double max) {
        if (d == 0) {
            if (p0 < min || p0 > max) lo = 1e300;
            return;
        }
        double t0 = (min - p0) / d, t1 = (max - p0) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    clip(x0, dx, r.Left, r.Right);
    clip(y0, dy, r.Bottom, r.Top);
    return lo <= hi ? lo : 1e300;
}

void PlaceEdgeArrow(const Surface& s, const Taken& taken, ShownCentre& c, double dx, double dy) {
    const double sw = s.scaleWidth();
    const UserRect v = Shrunk(ViewOf(s), Inset(sw));
    double bx = c.bx, by = c.by;
    if (!Inside(v, bx, by)) {
        bx = (v.Left + v.Right) / 2;
        by = (v.Bottom + v.Top) / 2;
    }
    const double big = 4 * (std::fabs(s.scaleWidth()) + std::fabs(s.scaleHeight()));
    double t = StayFraction(v, bx, by, dx * big, dy * big) * big;
    // Short of the legend and the inset, along the same direction.
    const double gap = TextHeight(sw) / 2;
    for (const UserRect& a : taken.Areas) {
        const double enters = RayEnters(Shrunk(a, -gap), bx, by, dx, dy);
        if (enters < t) t = enters;
    }
    c.ex = bx + t * dx;
    c.ey = by + t * dy;
    c.dx = dx;
    c.dy = dy;
    c.length = std::min(EdgeMarkerLength(sw), t);
}

void ArrangeCentre(const Surface& s, const Taken& taken, ShownCentre& c) {
    if (c.c.kind == InstantCentre::AtInfinity) {
        PlaceEdgeArrow(s, taken, c, c.c.DirX, c.c.DirY);
        return;
    }
    // A marker that would be cut by the edge counts as off the view, one
    // under the legend or the inset as hidden: an arrow at their border
    // points at it.
    const double r = 2 * MarkerRadius(s.scaleWidth());
    bool hidden = !Inside(Shrunk(ViewOf(s), r), c.c.X, c.c.Y);
    for (const UserRect& a : taken.Areas) hidden = hidden || Inside(Shrunk(a, -r), c.c.X, c.c.Y);
    if (!hidden) {
        c.marker = true;
        return;
    }
    const double d = std::hypot(c.c.X - c.bx, c.c.Y - c.by);
    if (d > 0) PlaceEdgeArrow(s, taken, c, (c.c.X - c.bx) / d, (c.c.Y - c.by) / d);
}

// Draws the centre's marker or arrow and takes its box.
void DrawCentreMark(Surface& s, Taken& taken, const ShownCentre& c, Color colour) {
    const double r = MarkerRadius(s.scaleWidth());
    Pen(s, 2, DashStyle::Solid);
    if (c.marker) {
        s.circle(c.c.X, c.c.Y, r, colour);
        s.line(c.c.X - 1.6 * r, c.c.Y, c.c.X + 1.6 * r, c.c.Y, colour);
        s.line(c.c.X, c.c.Y - 1.6 * r, c.c.X, c.c.Y + 1.6 * r, colour);
        taken.Boxes.push_back({c.c.X - 1.6 * r, c.c.Y - 1.6 * r, c.c.X + 1.6 * r, c.c.Y + 1.6 * r});
        return;
    }
    if (!(c.length > 0)) return;
    const double x0 = c.ex - c.length * c.dx, y0 = c.ey - c.length * c.dy;
    DrawArrow(s, x0, y0, c.ex, c.ey, colour);
    taken.Boxes.push_back({std::min(x0, c.ex) - r / 2, std::min(y0, c.ey) - r / 2,
                           std::max(x0, c.ex) + r / 2, std::max(y0, c.ey) + r / 2});
}

// The label's candidate corners: around the marker, or beyond the arrow's tail.
std::vector<std::pair<double, double>> LabelCorners(const Surface& s, const ShownCentre& c) {
    const double sw = s.scaleWidth();
    const double h = TextHeight(sw), r = MarkerRadius(sw);
    const double w = TextWidth(c.name, h);
    const double up = s.scaleHeight() < 0 ? 1 : -1;  // +1: y grows upwards
    // Corners for a box whose upper-left corner is (x, y) on a y-up view.
    auto at = [&](double left, double top) { return std::pair<double, double>(left, up > 0 ? top : top - h); };
    if (c.marker) {
        const double x = c.c.X, y = c.c.Y, o = 1.7 * r;
        return {at(x + o, y + o + h), at(x - o - w, y + o + h), at(x + o, y - o), at(x - o - w, y - o),
                at(x + 2 * o, y + h / 2), at(x - 2 * o - w, y + h / 2), at(x - w / 2, y + 2 * o + h),
                at(x - w / 2, y - 2 * o), at(x + o, y + o + 2.2 * h), at(x - o - w, y - o - 1.2 * h)};
    }
    const double L = std::max(c.length, h);
    const double x = c.ex - 1.5 * L * c.dx, y = c.ey - 1.5 * L * c.dy;
    const double nx = -c.dy, ny = c.dx;  // across the arrow
    std::vector<std::pair<double, double>> out;
    for (double k : {0.0, 1.2, -1.2, 2.4, -2.4, 3.6, -3.6})
        out.push_back(at(x + k * h * nx - w / 2, y + k * h * ny + h / 2));
    for (double k : {2.5, 3.5})
        out.push_back(at(c.ex - k * L * c.dx - w / 2, c.ey - k * L * c.dy + h / 2));
    return out;
}

// Adds a centre to the ones shown, joining its name to a centre already at
// its place (a finite one within `same`, one at infinity in the same sense).
void AddCentre(std::vector<ShownCentre>& shown, const InstantCentre& c, double bx, double by,
               const std::string& name, double same) {
    if (c.kind == InstantCentre::None) return;
    for (ShownCentre& x : shown) {
        const bool together =
            c.kind == InstantCentre::Finite
                ? x.c.kind == InstantCentre::Finite && std::hypot(c.X - x.c.X, c.Y - x.c.Y) <= same
                : x.c.kind == InstantCentre::AtInfinity &&
                      std::fabs(c.DirX * x.c.DirY - c.DirY * x.c.DirX) < 1e-9 &&
                      c.DirX * x.c.DirX + c.DirY * x.c.DirY > 0;
        if (together) {
            x.name += ", " + name;
            return;
        }
    }
    shown.push_back({c, bx, by, name});
}

std::string Shown(const OverlayTexts& t, const std::string& name) {
    return t.ShownNames ? t.ShownNames(name) : name;
}

void BarCentres(const Mechanism& m, const OverlaySettings& o, double same,
                std::vector<ShownCentre>& shown) {
    for (int b = 1; b <= m.Bars.count(); ++b) {
        const PointRec* a = PointAt(m, m.Bars[b].EndA);
        const PointRec* e = PointAt(m, m.Bars[b].EndB);
        if (!a || !e) continue;
        AddCentre(shown, BarCentre(m, b), (a->X + e->X) / 2, (a->Y + e->Y) / 2,
                  Shown(o.Texts, m.Bars[b].Name), same);
    }
}

// The whole line through (x, y) along (dx, dy) across the view.
void LineAcrossView(Surface& s, double x, double y, double dx, double dy, Color c) {
    const UserRect v = ViewOf(s);
    const double n = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is turned away along with a zero one.
    if (!(n > 0)) return;
    dx /= n;
    dy /= n;
    // The line is cut to the range of distances lo to hi that lies inside the view in both x and
    // y. Through (5, 5) along (1, 0) in a view from 0 to 10, x gives -5 to 5 and y sets no limit,
    // so it runs from (0, 5) to (10, 5).
    double lo = -1e300, hi = 1e300;
    auto clip = [&](double p0, double d, double min, double max) {
        if (d == 0) {
            // A line parallel to this pair of edges and outside them never enters the view. The
            // reversed range stays empty through a later clip, because that can only raise lo and
            // lower hi.
            if (p0 < min || p0 > max) lo = 1, hi = 0;
            return;
        }
        double t0 = (min - p0) / d, t1 = (max - p0) / d;
        // With a negative direction the far edge is met first, so the two distances are put in
        // order.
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
    // Starting below zero lets even a pair at distance 0 be recorded; the test after the loops
    // then rejects it, since coincident centres fix no direction. The farthest pair is taken
    // because it fixes the direction least sensitively to small errors.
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
    // Reached when fewer than two distinct finite centres exist. A line is then drawn only if one
    // centre is at infinity and another finite; three at infinity leave nothing to draw.
    if (!far) return;
    for (const InstantCentre* x : c)
        if (x->kind == InstantCentre::Finite) {
            LineAcrossView(s, x->X, x->Y, far->DirX, far->DirY, colors::kKennedyLine);
            return;
        }
}

// The Kennedy lines of the selected loop, and its six centres added to the
// ones shown. Centres at one place (I24 on the pin I23 when the crank stands
// across a slider's guide) share one marker, their names joined.
void LoopCentreSet(const Mechanism& m, const OverlaySettings& o, Surface& s, double same,
                   std::vector<ShownCentre>& shown) {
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
    for (int k = 0; k < 6; ++k) {
        int i = 0, j = 0;
        KennedyPair(k, i, j);
        AddCentre(shown, centres[static_cast<std::size_t>(k)], bx, by,
                  "I" + std::to_string(i) + std::to_string(j), same);
    }
}

// The centres switched on: the loop's and every bar's relative to the frame
// (a bar's centre on a loop centre joins it), all their marks first, then
// their labels placed clear of the marks, of each other and of `taken`.
void DrawCentres(const Mechanism& m, const OverlaySettings& o, Surface& s, Taken& taken) {
    const double same = MarkerRadius(s.scaleWidth()) / 4;
    std::vector<ShownCentre> shown;
    if (o.LoopCentres) LoopCentreSet(m, o, s, same, shown);
    if (o.BarCentres) BarCentres(m, o, same, shown);
    for (ShownCentre& c : shown) {
        if (c.c.kind == InstantCentre::AtInfinity) c.name += " " + o.Texts.Infinity;
        ArrangeCentre(s, taken, c);
        DrawCentreMark(s, taken, c, colors::kCentreMarker);
    }
    for (const ShownCentre& c : shown)
        if (c.marker || c.length > 0) PlaceLabel(s, taken, LabelCorners(s, c), c.name, colors::kCentreMarker);
}

// ---- the velocity polygon ----

// The vertices' names, each on the side away from the polygon's middle;
// vertices at one place (a still joint at the pole) share one label.
void PolygonLabels(Surface& s, const VelocityPolygon& p, const OverlayTexts& t, const UserRect& box,
                   double ox, double oy, double k, double h) {
    double cx = 0, cy = 0;
    for (const PolygonVertex& x : p.Vertices) cx += x.Vx / p.Vertices.size(), cy += x.Vy / p.Vertices.size();
    const std::size_t n = p.Vertices.size();
    std::vector<std::string> names(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PolygonVertex& x = p.Vertices[i];
        std::size_t same = i;
        for (std::size_t j = 0; j < i && same == i; ++j)
            if (std::hypot(x.Vx - p.Vertices[j].Vx, x.Vy - p.Vertices[j].Vy) * k < h / 4) same = j;
        names[same] += (names[same].empty() ? "" : ", ") + Shown(t, x.Name);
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

// The inset's place: the view's lower-right corner.
UserRect InsetBox(const Surface& s) {
    const double sw = s.scaleWidth();
    const UserRect v = ViewOf(s);
    const double w = sw * 0.3, ht = w * 0.8, gap = sw / 50;
    return {v.Right - gap - w, v.Bottom + gap, v.Right - gap, v.Bottom + gap + ht};
}

void DrawPolygonInset(const Mechanism& m, const OverlaySettings& o, Surface& s) {
    const VelocityPolygon p = GroupVelocityPolygon(m, o.SelectedBar, o.Texts.Pole);
    if (!p.Found) return;
    const double sw = s.scaleWidth();
    const double h = TextHeight(sw);
    const UserRect box = InsetBox(s);
    const double w = box.Right - box.Left, ht = box.Top - box.Bottom;
    s.fillRect(box.Left, box.Bottom, box.Right, box.Top, colors::kInsetBackground);
    Pen(s, 1, DashStyle::Solid);
    s.line(box.Left, box.Bottom, box.Right, box.Bottom, colors::kInsetFrame);
    s.line(box.Right, box.Bottom, box.Right, box.Top, colors::kInsetFrame);
    s.line(box.Right, box.Top, box.Left, box.Top, colors::kInsetFrame);
    s.line(box.Left, box.Top, box.Left, box.Bottom, colors::kInsetFrame);
    s.text(box.Left + h / 2, box.Top - h / 2, o.Texts.PolygonTitle + " " + Shown(o.Texts, p.Title), h,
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
    PolygonLabels(s, p, o.Texts, box, ox, oy, k, h);
}

// The rectangles of the vectors' legend and of the polygon inset, where they
// are drawn.
std::vector<UserRect> LegendAndInset(const Mechanism& m, const OverlaySettings& o, const Surface& s) {
    std::vector<UserRect> out;
    const double sw = s.scaleWidth();
    const double h = TextHeight(sw);
    const UserRect v = ViewOf(s);
    std::vector<std::string> rows;
    if (o.Velocities)
        rows.push_back(o.Texts.VelocityName + " " + o.Texts.CellIs + FormatNumber(o.VelocityPerCell) +
                       o.Texts.VelocityUnit);
    if (o.Accelerations) {
        rows.push_back(o.Texts.AccelerationName + " " + o.Texts.CellIs +
                       FormatNumber(o.AccelerationPerCell) + o.Texts.AccelerationUnit);
        if (o.AccelerationParts) rows.push_back(o.Texts.NormalPart + o.Texts.TangentialPart + "      ");
    }
    if (!rows.empty()) {
        double w = 0;
        for (const std::string& r : rows) w = std::max(w, TextWidth(r, h));
        const double x = v.Left + sw / 50, y = v.Top - sw / 50;
        out.push_back({x, y - (rows.size() - 1) * 1.8 * h - h, x + OverlayCellLength(sw) + h / 2 + w, y});
    }
    if (o.VelocityPolygon && GroupVelocityPolygon(m, o.SelectedBar, o.Texts.Pole).Found)
        out.push_back(InsetBox(s));
    return out;
}

// Records the extent of everything drawn, for the region the overlays cover.
class BoundsSurface : public KeptStateSurface {
public:
    BoundsSurface(const Surface& view, double margin) : margin_(margin) {
        // The overlays derive their sizes, clipping and label places from the scale, so it has to
        // equal the view's for the recorded extents to match the real drawing.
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
        // The whole circle is taken whatever the angles, which covers more than the arc but never
        // less.
        add(cx - r, cy - r, cx + r, cy + r);
    }
    void text(double x, double y, const std::string& s, double h, Color) override {
        // A negative height means that y grows upwards, so text hanging down from y ends at y - h;
        // otherwise it ends at y + h.
        add(x, y, x + TextWidth(s, h), height_ < 0 ? y - h : y + h);
    }
    void fillRect(double x1, double y1, double x2, double y2, Color) override { add(x1, y1, x2, y2); }

private:
    void add(double x1, double y1, double x2, double y2) {
        // Each drawing call adds one rectangle, widened by the margin on every side. They are not
        // merged and may overlap. Sorting the corners lets callers pass them in any order.
        rects.push_back({std::min(x1, x2) - margin_, std::min(y1, y2) - margin_,
                         std::max(x1, x2) + margin_, std::max(y1, y2) + margin_});
    }
    double margin_;
};

}  // namespace

// Rounds up to 1, 2 or 5 times a power of ten: 3.2 becomes 5, and 0.07 becomes 0.1. Zero,
// negative, NaN and infinite values give 1, so the result can be used as a divisor.
double NiceAtLeast(double value) {
    if (!(value > 0) || !std::isfinite(value)) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * decade >= value * (1 - 1e-12)) return f * decade;
    return 10 * decade;
}

double NiceStep(double nice, int direction) {
    const double n = NiceAtLeast(nice);
    // The small addition guards against a logarithm that comes out just under a whole number,
    // which would pick the decade below and spoil the factor f.
    const double decade = std::pow(10.0, std::floor(std::log10(n) + 1e-9));
    const double f = std::round(n / decade);
    // Upwards the steps run 1, 2, 5, 10 and downwards 5, 2, 1, 0.5. The input is first rounded up,
    // so 3 counts as 5 and a step up gives 10. A direction of 0 steps down.
    if (direction > 0) return f == 1 ? 2 * decade : f == 2 ? 5 * decade : 10 * decade;
    return f == 1 ? decade / 2 : f == 2 ? decade : 2 * decade;
}

std::vector<int> VectorPoints(const Mechanism& m, const OverlaySettings& o) {
    std::vector<int> out;
    // Picked points replace the automatic choice entirely, even fixed or resting ones. If none of
    // them is in use the result is empty; there is no return to the automatic choice.
    if (!o.PickedPoints.empty()) {
        for (int p : o.PickedPoints)
            if (m.Points.inUse(p)) out.push_back(p);
        return out;
    }
    // The limit grows with the mechanism's own speed scale, so rounding noise on a resting point
    // does not count as motion in large or small models.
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
    // Half the largest speed, rounded up, so the longest arrow spans at most about two cells. A
    // largest speed of 7 gives 3.5, then 5 per cell, and an arrow of 1.4 cells. With nothing
    // moving the result is 1.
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

double OverlayTextWidth(const std::string& s, double h) {
    double w = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        w += c < 0x80 ? 0.6 * h : h;
    }
    return w;
}

UserRect ViewOf(const Surface& s) {
    const double x1 = s.scaleLeft(), x2 = s.scaleLeft() + s.scaleWidth();
    const double y1 = s.scaleTop(), y2 = s.scaleTop() + s.scaleHeight();
    // The scale height may be negative when y grows upwards, so the edges are sorted. A top of 60
    // with height -60 gives Bottom 0 and Top 60.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void DrawArrow(Surface& s, double x0, double y0, double x1, double y1, Color c) {
    const double sw = s.scaleWidth();
    const UserRect v = Shrunk(ViewOf(s), Inset(sw));
    // An arrow starting outside the inset view is dropped whole, even if its tip would be visible.
    // A tip that is not finite is refused before it can reach the clipping.
    if (!Inside(v, x0, y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    double dx = x1 - x0, dy = y1 - y0;
    const double full = std::hypot(dx, dy);
    if (full < DotRadius(sw)) {
        const FillStyle before = s.fillStyle();
        s.setFillColor(c);
        s.setFillStyle(FillStyle::Solid);
        s.circle(x0, y0, DotRadius(sw), c);
        // Only the fill style is restored here; the fill colour stays changed until DrawOverlays
        // puts it back.
        s.setFillStyle(before);
        return;
    }
    // A vector that leaves the view is cut at the inset edge and keeps its head there. It still
    // shows the direction, but its length no longer gives the magnitude.
    const double t = StayFraction(v, x0, y0, dx, dy);
    dx *= t;
    dy *= t;
    const double len = full * t;
    s.line(x0, y0, x0 + dx, y0 + dy, c);
    // A start on the edge that points outwards is cut to nothing; the divisions below would then
    // be by zero.
    if (len <= 0) return;
    const double head = std::min(HeadLength(sw), 0.35 * len);
    const double ux = dx / len, uy = dy / len;
    const double ca = std::cos(kHeadAngle), sa = std::sin(kHeadAngle);
    const double tx = x0 + dx, ty = y0 + dy;
    const DashStyle before = s.dashStyle();
    // The head is solid even on a dashed shaft, where gaps could swallow its short strokes.
    s.setDashStyle(DashStyle::Solid);
    // The two strokes run back from the tip along the shaft's direction turned by plus and minus
    // kHeadAngle.
    s.line(tx, ty, tx - head * (ux * ca - uy * sa), ty - head * (uy * ca + ux * sa), c);
    s.line(tx, ty, tx - head * (ux * ca + uy * sa), ty - head * (uy * ca - ux * sa), c);
    s.setDashStyle(before);
}

bool AccelerationParts(const Mechanism& m, int p, double& nx, double& ny, double& tx, double& ty) {
    if (!m.Points.inUse(p) || m.Points[p].IsFixed) return false;
    const PointRec& pt = m.Points[p];
    for (int b = 1; b <= m.Bars.count(); ++b) {
        // The first bar that carries the point and has another, fixed end decides; later bars are
        // not looked at. The output arguments are written only when true is returned.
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
    if (o.BarCentres || o.LoopCentres) {
        Taken taken;
        taken.Areas = LegendAndInset(m, o, s);
        taken.Boxes = taken.Areas;
        DrawCentres(m, o, s, taken);
    }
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
    // A rehearsal of the real drawing on a surface that only records, so the regions follow any
    // change in the overlays by themselves. The settings and the mechanism's state must be the
    // same as for the drawing they are meant for.
    DrawOverlays(m, o, b);
    return b.rects;
}

}  // namespace tavolin
