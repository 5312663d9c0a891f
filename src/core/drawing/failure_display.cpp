// Drawing of the failing group named by FailureRecord.
#include "core/drawing/failure_display.h"

#include <cmath>

#include "core/drawing/render.h"

namespace tavolin {

namespace {

// A reference that names no bar in use draws nothing, which lets ShowFailure hand over optional
// references without testing them first.
void OutlineBar(const Mechanism& m, Surface& s, int bar) {
    if (m.Bars.inUse(bar)) LineBetweenPoints(m, s, m.Bars[bar].EndA, m.Bars[bar].EndB);
}

// A rectangle centred on the slider's point along its guide's direction, and
// the segment to its extension end.
void OutlineSlider(const Mechanism& m, Surface& s, int slider) {
    if (!m.Sliders.inUse(slider)) return;
    const SliderRec& sl = m.Sliders[slider];
    if (!m.Points.inUse(sl.Point)) return;
    // Without a guide in use the angle falls back to 0, so the block is still drawn, with its long
    // side along x.
    const double th = m.Bars.inUse(sl.Guide) ? m.Bars[sl.Guide].Angle : 0.0;
    // L and W are half the block's sides and follow the view's width: at a scale width of 45, L is
    // 1.2 and W is 0.72, a block of 2.4 by 1.44.
    const double L = 0.6 * 2 / 45 * s.scaleWidth();
    const double W = 0.6 * L;
    const double cx = m.Points[sl.Point].X, cy = m.Points[sl.Point].Y;
    const double ux = std::cos(th), uy = std::sin(th);  // along the guide
    const double vx = -uy, vy = ux;                     // across it
    // The corners run in order round the block, so joining each to the next, with the last
    // wrapping to the first, gives its four sides and no diagonal.
    const double corner[4][2] = {{L, W}, {-L, W}, {-L, -W}, {L, -W}};
    for (int k = 0; k < 4; ++k) {
        const double* a = corner[k];
        const double* b = corner[(k + 1) % 4];
        // Each corner is turned from guide axes into drawing axes: with the guide at 90 degrees,
        // (L, W) lands at (cx - W, cy + L).
        s.line(cx + a[0] * ux + a[1] * vx, cy + a[0] * uy + a[1] * vy,
               cx + b[0] * ux + b[1] * vx, cy + b[0] * uy + b[1] * vy);
    }
    LineBetweenPoints(m, s, sl.Point, sl.ExtPoint);
}

// Pitch circle and the radius line at the gear's angle.
void OutlineGear(const Mechanism& m, Surface& s, int gear) {
    if (!m.Gears.inUse(gear)) return;
    const GearRec& g = m.Gears[gear];
    if (!m.Points.inUse(g.Center)) return;
    const double cx = m.Points[g.Center].X, cy = m.Points[g.Center].Y;
    s.circle(cx, cy, g.Radius);
    s.line(cx, cy, cx + g.Radius * std::cos(g.Angle), cy + g.Radius * std::sin(g.Angle));
}

}  // namespace

void ShowFailure(const Mechanism& m, Surface& s) {
    // The pen colour left by the last tick is the only blink phase: any colour but black turns
    // black, and black turns red.
    s.setPenColor(s.penColor() != colors::kBlack ? colors::kBlack : colors::kRed);
    s.setPenWidth(5);
    s.setFillStyle(FillStyle::Transparent);
    const FailureRec& f = m.FailureRecord;
    // What a Ref field indexes depends on Kind: Ref1 is a mesh, bar, slider, gear or fixed
    // connection, so each case must pair its references with the matching table.
    switch (f.Kind) {
        case kFailGearMesh:
            if (m.GearMeshes.inUse(f.Ref1)) {
                OutlineGear(m, s, m.GearMeshes[f.Ref1].GearA);
                OutlineGear(m, s, m.GearMeshes[f.Ref1].GearB);
            }
            break;
        case kFailDyadRRR:
            // These references are points, with Ref4 shared by both lines.
            LineBetweenPoints(m, s, f.Ref3, f.Ref4);
            LineBetweenPoints(m, s, f.Ref4, f.Ref5);
            break;
        case kFailDyadRRP:
            OutlineBar(m, s, f.Ref1);
            OutlineBar(m, s, f.Ref3);
            OutlineSlider(m, s, f.Ref2);
            break;
        case kFailDyadRPR:
            OutlineBar(m, s, f.Ref2);
            OutlineBar(m, s, f.Ref3);
            OutlineSlider(m, s, f.Ref1);
            break;
        case kFailDyadPRP:
            OutlineSlider(m, s, f.Ref1);
            OutlineSlider(m, s, f.Ref2);
            OutlineBar(m, s, f.Ref3);
            OutlineBar(m, s, f.Ref4);
            break;
        case kFailDyadRPP:
            OutlineSlider(m, s, f.Ref1);
            OutlineSlider(m, s, f.Ref2);
            OutlineBar(m, s, f.Ref3);
            break;
        case kFailProxyBar:
            OutlineGear(m, s, f.Ref1);
            OutlineBar(m, s, f.Ref2);
            break;
        case kFailBarFix:
            if (m.BarFixes.inUse(f.Ref1)) {
                OutlineBar(m, s, m.BarFixes[f.Ref1].BarA);
                OutlineBar(m, s, m.BarFixes[f.Ref1].BarB);
            }
            break;
        case kFailBarLength:
            OutlineBar(m, s, f.Ref1);
            break;
        default:
            break;
    }
}

}  // namespace tavolin
