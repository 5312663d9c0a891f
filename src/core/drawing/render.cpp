// Mechanism and gear drawing. The layers are drawn bottom to top: gears, the
// arcs of fixed connections, bars, point symbols, sliders; later layers cover
// earlier ones.
#include "core/drawing/render.h"

#include <cmath>
#include <utility>

#include "core/model/queries.h"

namespace tavolin {

namespace {

// 2 pi and pi as the arc computation holds them, in single precision.
constexpr float kTwoPiF = 6.2831855f;
constexpr float kPiF = 3.1415927f;

// Below this extent a fixed-connection pie gets radius 0 (no visible arc).
constexpr double kMinPieSpan = 4 * kPi / 180;

// Brings an angle into [0, 2 pi] by whole turns of the single-precision 2 pi,
// adding first or subtracting first as the caller asks (the order decides on
// which side of the interval an angle of exactly 0 or 2 pi ends up). An angle
// of many thousands of turns is first reduced in one step, so that a corrupt or
// extreme value cannot keep the loop turning.
float NormaliseTurns(float a, bool addFirst) {
    if (!std::isfinite(a)) return 0;
    if (std::fabs(a) > 1e5f) a = std::fmod(a, kTwoPiF);
    auto add = [&] { while (a < 0) a += kTwoPiF; };
    auto subtract = [&] { while (a > kTwoPiF) a -= kTwoPiF; };
    if (addFirst) {
        add();
        subtract();
    } else {
        subtract();
        add();
    }
    return a;
}

}  // namespace

const PointRec* PointAt(const Mechanism& m, int ref) {
    return m.Points.inUse(ref) ? &m.Points[ref] : nullptr;
}

void LineBetweenPoints(const Mechanism& m, Surface& s, int p, int q) {
    const PointRec* a = PointAt(m, p);
    const PointRec* b = PointAt(m, q);
    if (a && b) s.line(a->X, a->Y, b->X, b->Y);
}

void RedrawMechanism(const Mechanism& m, Surface& s) {
    s.clear();
    // Gears are drawn unfilled; the fill is transparent after every symbol.
    s.setFillStyle(FillStyle::Transparent);
    for (int g = 1; g <= m.Gears.count(); ++g) DrawGear(m, s, g);
    for (int f = 1; f <= m.BarFixes.count(); ++f) DrawFixArc(m, s, f);
    for (int b = 1; b <= m.Bars.count(); ++b) DrawBar(m, s, b);
    for (const PointRec& p : m.Points) {
        // A fixed point is a joint too; it gets only the fixed-point symbol.
        // Track end points (neither) get none.
        if (p.IsFixed)
            DrawGroundPivot(s, p.X, p.Y);
        else if (p.IsJoint)
            DrawJoint(s, p.X, p.Y);
    }
    for (int i = 1; i <= m.Sliders.count(); ++i) DrawSlider(m, s, i);
    s.flush();
}

void DrawGroundPivotLines(Surface& s, double x, double y, Color c) {
    const double r = PointSymbolRadius(s.scaleWidth());
    // Legs and base: the symbol hangs below the point (y grows upwards).
    s.line(x - r, y, x - 2 * r, y - 4 * r, c);
    s.line(x + r, y, x + 2 * r, y - 4 * r, c);
    s.line(x - 4 * r, y - 4 * r, x + 4 * r, y - 4 * r, c);
    for (int i = -4; i <= 4; i += 2)
        s.line(x - i * r, y - 4 * r, x - (i + 1) * r, y - 5 * r, c);
}

void DrawGroundPivot(Surface& s, double x, double y) {
    s.setPenColor(colors::kRed);
    s.setPenWidth(2);
    s.setFillColor(colors::kRed);
    s.setFillStyle(FillStyle::Solid);
    s.circle(x, y, PointSymbolRadius(s.scaleWidth()), colors::kRed);
    s.setFillStyle(FillStyle::Transparent);
    DrawGroundPivotLines(s, x, y, colors::kRed);
}

void DrawJoint(Surface& s, double x, double y) {
    s.setPenWidth(3);
    s.setFillColor(colors::kRed);
    s.setFillStyle(FillStyle::Solid);
    s.circle(x, y, PointSymbolRadius(s.scaleWidth()), colors::kRed);
    s.setFillStyle(FillStyle::Transparent);
    s.setPenColor(colors::kBlue);
}

void DrawBar(const Mechanism& m, Surface& s, int bar) {
    if (!m.Bars.inUse(bar)) return;
    const BarRec& b = m.Bars[bar];
    const PointRec* a = PointAt(m, b.EndA);
    const PointRec* e = PointAt(m, b.EndB);
    if (!a || !e) return;
    if (IsDriverBar(m, bar)) {
        s.setPenColor(colors::kYellow);
        s.setPenWidth(5);
    } else if (a->IsJoint || e->IsJoint) {
        if (b.IsExtension) return;  // drawn by its slider
        if (InGearBarFix(m, bar, 1))
            s.setPenColor(colors::kSilver);
        else if (BarInFix(m, bar))
            s.setPenColor(colors::kBrown);
        else
            s.setPenColor(colors::kGreen);
        s.setPenWidth(5);
    } else {
        // A track: neither end takes connections.
        s.setPenColor(colors::kMagenta);
        s.setPenWidth(3);
        s.setFillColor(colors::kMagenta);
        s.setFillStyle(FillStyle::Solid);
        s.circle(a->X, a->Y, TrackEndRadius(s.scaleWidth()));
        s.setFillStyle(FillStyle::Transparent);
    }
    s.line(a->X, a->Y, e->X, e->Y);
}

void DrawSliderBlock(const Mechanism& m, Surface& s, int slider, Color c) {
    const SliderRec& sl = m.Sliders[slider];
    const PointRec* p = PointAt(m, sl.Point);
    if (!p) return;
    const double theta = m.Bars.inUse(sl.Guide) ? m.Bars[sl.Guide].Angle : 0.0;
    const double sw = s.scaleWidth();
    const double h = SliderHalfLength(sw);
    const double w = SliderHalfWidth(sw);
    const double ux = std::cos(theta), uy = std::sin(theta);
    const double nx = std::cos(theta + kHalfPi), ny = std::sin(theta + kHalfPi);
    // Axis ends Q1, Q2 along the guide; corners C1..C4 across it.
    const double q1x = p->X - h * ux, q1y = p->Y - h * uy;
    const double q2x = p->X + h * ux, q2y = p->Y + h * uy;
    const double c1x = q1x + w * nx, c1y = q1y + w * ny;
    const double c2x = q1x - w * nx, c2y = q1y - w * ny;
    const double c3x = q2x + w * nx, c3y = q2y + w * ny;
    const double c4x = q2x - w * nx, c4y = q2y - w * ny;
    s.line(c2x, c2y, c1x, c1y, c);
    s.line(c1x, c1y, c3x, c3y, c);
    s.line(c4x, c4y, c3x, c3y, c);
    s.line(c4x, c4y, c2x, c2y, c);
}

void DrawSlider(const Mechanism& m, Surface& s, int slider) {
    if (!m.Sliders.inUse(slider)) return;
    const SliderRec& sl = m.Sliders[slider];
    const PointRec* p = PointAt(m, sl.Point);
    if (!p) return;
    const double sw = s.scaleWidth();
    const double theta = m.Bars.inUse(sl.Guide) ? m.Bars[sl.Guide].Angle : 0.0;
    const double h = SliderHalfLength(sw);
    const double ux = std::cos(theta), uy = std::sin(theta);

    // A wide stroke in the background colour hides the guide inside the block.
    s.setPenColor(s.backColor());
    s.setPenWidth(10);
    s.line(p->X - h * ux, p->Y - h * uy, p->X + h * ux, p->Y + h * uy);

    s.setPenWidth(3);
    s.setPenColor(IsDriverSlider(m, slider) ? colors::kYellow : colors::kOrange);
    DrawSliderBlock(m, s, slider, s.penColor());
    s.circle(p->X, p->Y, PointSymbolRadius(sw));
    if (sl.HasExtension)
        if (const PointRec* ext = PointAt(m, sl.ExtPoint)) s.line(ext->X, ext->Y, p->X, p->Y);
}

void DrawGear(const Mechanism& m, Surface& s, int gear) {
    if (!m.Gears.inUse(gear)) return;
    const GearRec& g = m.Gears[gear];
    const PointRec* c = PointAt(m, g.Center);
    if (!c) return;
    Color circleColor = colors::kPink, lineColor = colors::kCyan;
    if (IsDriverGear(m, gear)) {
        circleColor = colors::kYellow;
        lineColor = colors::kLightBlue;
    } else if (InGearBarFix(m, gear, 0)) {
        circleColor = colors::kSilver;
    }
    s.setPenWidth(3);
    s.setPenColor(circleColor);
    s.circle(c->X, c->Y, g.Radius);
    s.setPenColor(lineColor);
    s.line(c->X, c->Y, c->X + g.Radius * std::cos(g.Angle), c->Y + g.Radius * std::sin(g.Angle));
}

FixArc FixArcAngles(const Mechanism& m, int fix) {
    FixArc arc;
    if (!m.BarFixes.inUse(fix)) return arc;
    const BarFixRec& f = m.BarFixes[fix];
    if (!m.Bars.inUse(f.BarA)) return arc;
    const BarRec& a = m.Bars[f.BarA];
    // The direction of bar a seen from the connection point.
    float start = static_cast<float>(a.Angle);
    if (f.Point == a.EndB) start = static_cast<float>(start + kPi);
    start = NormaliseTurns(start, true);
    float end = NormaliseTurns(static_cast<float>(start + f.FixAngle), false);
    if (end < start) std::swap(start, end);
    arc.start = start;
    arc.end = end;
    arc.large = end - start > kPiF;
    return arc;
}

double FixPieRadius(float span, double r0) {
    if (span < kMinPieSpan) return 0;
    // Sector area span r^2 / 2 = pi r0^2 / 4 whatever the span.
    return std::sqrt(kPi * r0 * r0 / (2 * static_cast<double>(span)));
}

void DrawFixArc(const Mechanism& m, Surface& s, int fix) {
    if (!m.BarFixes.inUse(fix)) return;
    const PointRec* p = PointAt(m, m.BarFixes[fix].Point);
    if (!p || !m.Bars.inUse(m.BarFixes[fix].BarA)) return;
    const FixArc a = FixArcAngles(m, fix);
    const double r0 = FixArcReferenceRadius(s.scaleWidth());
    s.setPenWidth(2);
    s.setFillColor(colors::kTipYellow);
    s.setFillStyle(FillStyle::Solid);
    // An angle of 0 cannot be negated into a radius, so a pie that starts
    // there starts at -1e-8 instead: just as closed, just as filled.
    if (!a.large) {
        const double r = FixPieRadius(a.end - a.start, r0);
        const double from = a.start > 0 ? -static_cast<double>(a.start) : -1e-8;
        s.arc(p->X, p->Y, r, from, -static_cast<double>(a.end), colors::kTipYellow);
    } else {
        // The smaller angle lies on the other side, across the +x direction:
        // one pie from 0 up to start and one from end up to 2 pi. A part of
        // zero extent (start at 0 or end at 2 pi) is left out; drawn, its arc
        // would run the whole way round.
        const double r = FixPieRadius(kTwoPiF - a.end + a.start, r0);
        if (a.start > 0)
            s.arc(p->X, p->Y, r, -1e-8, -static_cast<double>(a.start), colors::kTipYellow);
        if (a.end < kTwoPiF)
            s.arc(p->X, p->Y, r, -static_cast<double>(a.end), -static_cast<double>(kTwoPiF),
                  colors::kTipYellow);
    }
    s.setPenWidth(2);
    // Later symbols expect a transparent fill.
    s.setFillStyle(FillStyle::Transparent);
}

}  // namespace tavolin
