// The free-body diagram of a group: its forces as arrows to one scale, its
// couples as curved arrows, their labels, and the corner with the scale bar,
// the key of the colours and the group's name (or why there are no numbers).
#include "core/drawing/free_body.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavolin {

namespace {

constexpr double kPi = 3.1415926535898;
constexpr double kHeadAngle = 0.4;  // half the opening of an arrowhead, radians
// A pixel wider than the vectors' arrows: a reaction along a bar (a rod that
// only pushes or pulls) still shows over the bar.
constexpr int kArrowWidth = 3;

double HeadLength(double sw) { return sw / 60; }
double CoupleRadius(double sw) { return OverlayCellLength(sw) * 0.6; }

Color ColourOf(DiagramLoad k) {
    switch (k) {
        case DiagramLoad::Reaction: return colors::kReactionForce;
        case DiagramLoad::Inertia: return colors::kInertiaForce;
        case DiagramLoad::Applied: return colors::kAppliedForce;
        case DiagramLoad::Balancing: return colors::kBalancingForce;
    }
    return colors::kDiagramText;
}

DashStyle DashOf(DiagramLoad k) { return k == DiagramLoad::Inertia ? DashStyle::Dash : DashStyle::Solid; }

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    return std::string(buf, r.ptr);
}

double Overlap(const UserRect& a, const UserRect& b) {
    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double h = std::min(a.Top, b.Top) - std::max(a.Bottom, b.Bottom);
    return w > 0 && h > 0 ? w * h : 0;
}

// The labels placed so far (and the corner): a new label keeps clear of them.
using Taken = std::vector<UserRect>;

// A label beside (x, y) on the side (dx, dy) points to, clear of the point:
// there if it covers no label placed before, else turned round the point a
// quarter, a half or three quarters, or pushed further out, wherever it
// covers least. Its box is taken.
void LabelBeside(Surface& s, Taken& taken, double x, double y, double dx, double dy, const std::string& text,
                 Color c) {
    if (text.empty()) return;
    const double h = OverlayTextHeight(s.scaleWidth());
    const double w = OverlayTextWidth(text, h);
    const double d = std::hypot(dx, dy);
    const double ux = d > 0 ? dx / d : 1, uy = d > 0 ? dy / d : 0;
    std::vector<UserRect> boxes;
    for (double gap : {0.35 * h, 1.6 * h})
        for (auto [cx, cy] : {std::pair{ux, uy}, std::pair{-uy, ux}, std::pair{uy, -ux}, std::pair{-ux, -uy}}) {
            // The box's side nearest the point faces it.
            const double left = x + gap * cx + (cx < -0.3 ? -w : std::fabs(cx) <= 0.3 ? -w / 2 : 0);
            const double top = y + gap * cy + (cy > 0.3 ? h : std::fabs(cy) <= 0.3 ? h / 2 : 0);
            boxes.push_back({left, top - h, left + w, top});
        }
    UserRect best{};
    double bestCover = -1;
    for (const UserRect& box : boxes) {
        double cover = 0;
        for (const UserRect& t : taken) cover += Overlap(box, t);
        if (bestCover < 0 || cover < bestCover) bestCover = cover, best = box;
        if (cover == 0) break;
    }
    // A y-down view names the box by its other corner.
    s.text(best.Left, s.scaleHeight() < 0 ? best.Top : best.Bottom, text, h, c);
    taken.push_back(best);
}

void Head(Surface& s, double tx, double ty, double ux, double uy, double head, Color c) {
    const double ca = std::cos(kHeadAngle), sa = std::sin(kHeadAngle);
    s.line(tx, ty, tx - head * (ux * ca - uy * sa), ty - head * (uy * ca + ux * sa), c);
    s.line(tx, ty, tx - head * (ux * ca + uy * sa), ty - head * (uy * ca - ux * sa), c);
}

void DrawForce(Surface& s, Taken& taken, const DiagramForce& f, double toUser) {
    const Color c = ColourOf(f.Kind);
    s.setPenWidth(kArrowWidth);
    s.setDashStyle(DashOf(f.Kind));
    const double x1 = f.X + toUser * f.Fx, y1 = f.Y + toUser * f.Fy;
    DrawArrow(s, f.X, f.Y, x1, y1, c);
    s.setDashStyle(DashStyle::Solid);
    // The label at the tip, kept inside the view where the arrow is cut.
    const UserRect v = ViewOf(s);
    const double h = OverlayTextHeight(s.scaleWidth());
    const double lx = std::clamp(x1, v.Left + h, v.Right - h), ly = std::clamp(y1, v.Bottom + h, v.Top - h);
    LabelBeside(s, taken, lx, ly, f.Fx, f.Fy, f.Label, c);
}

// Three quarters of a circle round the body's point, the head at the end the
// couple turns towards: counter-clockwise for a positive moment.
void DrawCouple(Surface& s, Taken& taken, const DiagramCouple& k, const FreeBodyTexts& t) {
    if (!(k.M != 0) || !std::isfinite(k.M)) return;
    const double sw = s.scaleWidth();
    const double r = CoupleRadius(sw);
    const Color c = ColourOf(k.Kind);
    const double start = kPi / 4, end = start + 1.5 * kPi;
    s.setPenWidth(kArrowWidth);
    s.setDashStyle(DashOf(k.Kind));
    s.setFillStyle(FillStyle::Transparent);
    s.arc(k.X, k.Y, r, start, end, c);
    s.setDashStyle(DashStyle::Solid);
    const double head = std::min(HeadLength(sw), 0.8 * r);
    if (k.M > 0)
        Head(s, k.X + r * std::cos(end), k.Y + r * std::sin(end), -std::sin(end), std::cos(end), head, c);
    else
        Head(s, k.X + r * std::cos(start), k.Y + r * std::sin(start), std::sin(start), -std::cos(start), head, c);
    // Couples are not drawn to the force scale: their label says how large.
    LabelBeside(s, taken, k.X + r * std::cos(kPi / 4), k.Y + r * std::sin(kPi / 4), 1, 1,
                k.Label + " = " + Number(k.M) + t.NewtonMetre, c);
}

// The corner, from the bottom up: the scale bar, the key, the group's name;
// the reason in place of the bar and the key when there are no numbers.
void DrawCorner(Surface& s, const FreeBodyDiagram& d, double newtonsPerCell, const FreeBodyTexts& t) {
    const double sw = s.scaleWidth();
    const UserRect v = ViewOf(s);
    const double h = OverlayTextHeight(sw);
    const double x = v.Left + sw / 50;
    double y = v.Bottom + sw / 50 + h;  // the top of the lowest row (y up)
    const double row = 1.8 * h;
    s.setPenWidth(2);
    s.setDashStyle(DashStyle::Solid);
    auto text = [&](double at, const std::string& words, Color c) {
        s.text(at, s.scaleHeight() < 0 ? y : y - h, words, h, c);
    };
    if (!d.Why.empty()) {
        text(x, d.Why, colors::kDiagramText);
        y += row;
    } else if (!d.Forces.empty()) {
        const double cell = OverlayCellLength(sw);
        const double mid = y - h / 2;
        s.line(x, mid, x + cell, mid, colors::kDiagramText);
        s.line(x, mid + h / 4, x, mid - h / 4, colors::kDiagramText);
        s.line(x + cell, mid + h / 4, x + cell, mid - h / 4, colors::kDiagramText);
        text(x + cell + h / 2, t.Scale + ForceScaleText(newtonsPerCell) + t.Newton, colors::kDiagramText);
        y += row;
        double at = x;
        for (auto [kind, name] : {std::pair{DiagramLoad::Reaction, &t.Reaction},
                                  std::pair{DiagramLoad::Inertia, &t.Inertia},
                                  std::pair{DiagramLoad::Applied, &t.Applied},
                                  std::pair{DiagramLoad::Balancing, &t.Balancing}}) {
            const bool present = std::any_of(d.Forces.begin(), d.Forces.end(),
                                             [kind = kind](const DiagramForce& f) { return f.Kind == kind; }) ||
                                 std::any_of(d.Couples.begin(), d.Couples.end(),
                                             [kind = kind](const DiagramCouple& k) { return k.Kind == kind; });
            if (!present) continue;
            s.setDashStyle(DashOf(kind));
            s.line(at, y - h / 2, at + h * 1.5, y - h / 2, ColourOf(kind));
            s.setDashStyle(DashStyle::Solid);
            text(at + h * 1.8, *name, ColourOf(kind));
            at += h * 2.8 + OverlayTextWidth(*name, h);
        }
        y += row;
    }
    if (!d.Title.empty()) text(x, d.Title, colors::kDiagramText);
}

double LargestForce(const FreeBodyDiagram& d) {
    double top = 0;
    for (const DiagramForce& f : d.Forces) {
        const double size = std::hypot(f.Fx, f.Fy);
        if (std::isfinite(size)) top = std::max(top, size);
    }
    return top;
}

}  // namespace

double FitNewtonsPerCell(const FreeBodyDiagram& d, double kept) {
    const double top = LargestForce(d);
    if (!(top > 0)) return kept > 0 ? kept : 1;
    if (kept > 0 && top / kept >= 1 && top / kept <= 5) return kept;
    return NiceAtLeast(top / 3);
}

std::string ForceScaleText(double newtonsPerCell) { return Number(newtonsPerCell); }

void DrawFreeBody(const FreeBodyDiagram& d, double newtonsPerCell, const FreeBodyTexts& t, Surface& s) {
    if (d.empty()) return;
    DrawKeepingState(s, [&] {
        if (d.Why.empty() && newtonsPerCell > 0) {
            const double toUser = OverlayCellLength(s.scaleWidth()) / newtonsPerCell;
            Taken taken;
            // The largest forces' labels first: they take the best places.
            std::vector<const DiagramForce*> order;
            for (const DiagramForce& f : d.Forces) order.push_back(&f);
            std::stable_sort(order.begin(), order.end(), [](const DiagramForce* a, const DiagramForce* b) {
                return std::hypot(a->Fx, a->Fy) > std::hypot(b->Fx, b->Fy);
            });
            for (const DiagramForce* f : order) DrawForce(s, taken, *f, toUser);
            for (const DiagramCouple& k : d.Couples) DrawCouple(s, taken, k, t);
        }
        DrawCorner(s, d, newtonsPerCell, t);
    });
}

}  // namespace tavolin
