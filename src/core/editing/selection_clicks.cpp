#include "core/editing/selection_clicks.h"

#include "core/editing/canvas_input.h"
#include "core/editing/hit_tests.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// A slider has a parameter window of its own only when it can be edited
// there: it runs on a fixed track (it may be a driver) or it carries an
// extension bar (its length can be given).
bool SliderHasWindow(const Mechanism& m, int slider) {
    if (!m.Sliders.inUse(slider)) return false;
    const SliderRec& s = m.Sliders[slider];
    return (m.Bars.inUse(s.Guide) && m.Bars[s.Guide].IsTrack) || s.HasExtension;
}

HitVariables ClearedHits(const HitVariables& before) {
    HitVariables h = before;
    h.ShanGan = h.ShanDian = h.ShanChiLun = h.ShanGuLian = 0;
    return h;
}

// The point under the click, by its kind. True when the click ends there.
bool PointClick(const Mechanism& m, bool fixBrowsing, int a, AnalysisClickOutcome& out) {
    HitVariables& h = out.Hits;
    h.ShanDian = a;
    if (fixBrowsing) {
        // Browsing fixed connections: only points are looked at.
        h.ShanGuLian = FindFixAtPoint(m, a, 0);
        if (h.ShanGuLian >= 1) out.Window = ParameterWindowKind::FixBrowser;
        return true;
    }
    if (m.Points[a].IsFixed) {
        out.Window = ParameterWindowKind::Point;
        return true;
    }
    h.ShanHuaKuai = FindSliderAtPoint(m, a);
    if (h.ShanHuaKuai > 0 && SliderHasWindow(m, h.ShanHuaKuai)) {
        out.Window = ParameterWindowKind::Slider;
        return true;
    }
    h.ShanGDian = FindArbPoint(m, a);
    if (h.ShanGDian > 0) {
        out.Window = ParameterWindowKind::ArbPoint;
        return true;
    }
    return false;  // a plain joint: the bars through it are tested next
}

// The bar under the click; the click ends here whatever the bar is.
void BarClick(const Mechanism& m, int b, AnalysisClickOutcome& out) {
    HitVariables& h = out.Hits;
    h.ShanGan = b;
    const BarRec& bar = m.Bars[b];
    if (bar.IsTrack) {
        out.Window = ParameterWindowKind::Track;
    } else if (!bar.IsExtension) {
        out.Window = ParameterWindowKind::Bar;
    } else {
        const int s = FindSliderOfExtensionBar(m, b);
        if (s >= 1 && SliderHasWindow(m, s)) {
            h.ShanHuaKuai = s;
            out.Window = ParameterWindowKind::Slider;
        }
    }
}

}  // namespace

int FindSliderOfExtensionBar(const Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar)) return -1;
    const BarRec& b = m.Bars[bar];
    int byName = -1;
    // Names are not renumbered when elements are deleted, so two sliders can
    // share one; the bar's own ends tell them apart.
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        const SliderRec& sl = m.Sliders[s];
        if (sl.Name != b.Name) continue;
        if (sl.Point == b.EndA && sl.ExtPoint == b.EndB) return s;
        if (byName < 0) byName = s;
    }
    return byName;
}

AnalysisClickOutcome AnalysisMouseDown(const Mechanism& m, const HitVariables& before,
                                       const AnalysisClickContext& context, int button,
                                       double xd, double yd, double scaleWidth) {
    const double x = static_cast<float>(xd), y = static_cast<float>(yd);
    const double t50 = Tol50(scaleWidth);
    AnalysisClickOutcome out;
    out.Hits = ClearedHits(before);

    // The gear window waits for the bar its gear turns relative to. Without
    // an open gear window there is nothing to wait for.
    if (context.PickingGearReference && m.Gears.inUse(context.ReferenceGear)) {
        if (button == kLeftButton) {
            const int b = HitBar(m, x, y, t50);
            if (b >= 1) {
                out.Hits.ShanGan = b;
                // Only a bar that carries the gear's centre can be its reference.
                out.ReturnToGearWindow = PointOnBar(m, m.Gears[context.ReferenceGear].Center, b);
            }
            return out;
        }
        if (button == kRightButton) {
            out.Hits.ShanGan = 0;  // the ground
            out.ReturnToGearWindow = true;
        }
        // The right (or another) button goes on as an ordinary click.
    }

    const int a = HitPoint(m, x, y, t50);
    if (a > 0 && PointClick(m, context.FixBrowsing, a, out)) return out;
    const int b = HitBar(m, x, y, t50);
    if (b > 0) {
        BarClick(m, b, out);
        return out;
    }
    const int c = HitGear(m, x, y, Tol100(scaleWidth));
    if (c > 0) {
        out.Hits.ShanChiLun = c;
        out.Window = ParameterWindowKind::Gear;
        return out;
    }
    out.Redraw = true;
    return out;
}

WatchClickOutcome WatchMouseDown(const Mechanism& m, const HitVariables& before, double xd,
                                 double yd, double scaleWidth) {
    const double x = static_cast<float>(xd), y = static_cast<float>(yd);
    const double t50 = Tol50(scaleWidth);
    WatchClickOutcome out;
    HitVariables& h = out.Hits;
    h = ClearedHits(before);

    // A point has a path only when it moves: a slider's pin or a moving joint.
    // Fixed points and track ends pass the click on to the bars.
    h.ShanDian = HitPoint(m, x, y, t50);
    if (h.ShanDian >= 1) {
        const PointRec& p = m.Points[h.ShanDian];
        if (FindSliderAtPoint(m, h.ShanDian) > 0 || (p.IsJoint && !p.IsFixed)) {
            out.Window = ResultWindowKind::Trajectory;
            return out;
        }
    }
    h.ShanGan = HitBar(m, x, y, t50);
    if (h.ShanGan > 0 && !m.Bars[h.ShanGan].IsTrack) {
        out.Window = ResultWindowKind::BarCurves;
        return out;
    }
    h.ShanChiLun = HitGear(m, x, y, Tol100(scaleWidth));
    if (h.ShanChiLun >= 1) out.Window = ResultWindowKind::GearCurves;
    return out;
}

}  // namespace tavolin
