// Blink ticks of the selected bar, fixed connection, point, slider and gear.
// Each tick picks its colour from the pen colour left on the surface.
#include "core/drawing/blink.h"

#include "core/drawing/render.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// The pen becomes `second` when it holds `first`, else `first`.
Color Toggle(const Surface& s, Color first, Color second) {
    return s.penColor() == first ? second : first;
}

}  // namespace

void BlinkBar(const Mechanism& m, Surface& s, int bar) {
    if (!m.Bars.inUse(bar)) return;
    const BarRec& b = m.Bars[bar];
    s.setPenWidth(5);
    if (s.penColor() == colors::kYellow)
        s.setPenColor(b.IsTrack ? colors::kMagenta : colors::kGreen);
    else
        s.setPenColor(colors::kYellow);
    LineBetweenPoints(m, s, b.EndA, b.EndB);
    s.flush();
}

void BlinkFixedConnection(const Mechanism& m, Surface& s, int fix) {
    if (!m.BarFixes.inUse(fix)) return;
    const BarFixRec& f = m.BarFixes[fix];
    s.setPenWidth(5);
    s.setPenColor(Toggle(s, colors::kYellow, colors::kGreen));
    LineBetweenPoints(m, s, f.FarA, f.Point);
    LineBetweenPoints(m, s, f.FarB, f.Point);
    s.flush();
}

void BlinkBarTick(const Mechanism& m, Surface& s, int shanGan, int shanGuLian, int nowGuLian) {
    if (shanGan > 0) BlinkBar(m, s, shanGan);
    if (shanGuLian > 0) BlinkFixedConnection(m, s, nowGuLian);
}

void BlinkPoint(const Mechanism& m, Surface& s, int point) {
    const PointRec* p = PointAt(m, point);
    if (!p) return;
    if (p->IsFixed) {
        s.setPenWidth(2);
        s.setPenColor(Toggle(s, colors::kYellow, colors::kRed));
        s.circle(p->X, p->Y, PointSymbolRadius(s.scaleWidth()));
        DrawGroundPivotLines(s, p->X, p->Y, s.penColor());
    } else {
        s.setPenColor(Toggle(s, colors::kYellow, colors::kGreen));
        s.setPenWidth(4);
        // Only a point carried by a bar has something to show: the part of the
        // bar its distance is measured along.
        const int arb = FindArbPoint(m, point);
        if (arb >= 1) LineBetweenPoints(m, s, point, m.ArbPoints[arb].RefPoint);
    }
    s.flush();
}

void BlinkSlider(const Mechanism& m, Surface& s, int slider) {
    if (!m.Sliders.inUse(slider)) return;
    const SliderRec& sl = m.Sliders[slider];
    s.setPenWidth(3);
    s.setPenColor(Toggle(s, colors::kOrange, colors::kYellow));
    DrawSliderBlock(m, s, slider, s.penColor());
    LineBetweenPoints(m, s, sl.Point, sl.ExtPoint);
    s.flush();
}

void BlinkGear(const Mechanism& m, Surface& s, int gear) {
    if (!m.Gears.inUse(gear)) return;
    const GearRec& g = m.Gears[gear];
    const PointRec* c = PointAt(m, g.Center);
    if (!c) return;
    s.setPenWidth(3);
    s.setPenColor(Toggle(s, colors::kOrange, colors::kYellow));
    s.circle(c->X, c->Y, g.Radius);
    s.flush();
}

}  // namespace tavolin
