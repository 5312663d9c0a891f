// Records written straight into the tables, with none of the editor's rules:
// for tests that want a mechanism exactly as they lay it out, and for the
// generated drawing samples. Every function appends one record and returns
// its number; elements with an Id get their record number.
#pragma once

#include <cmath>

#include "core/model/mechanism.h"

namespace tavolin::testing {

inline int AppendPoint(Mechanism& m, double x, double y, bool joint, bool fixed,
                       bool known = false) {
    PointRec p;
    p.X = x;
    p.Y = y;
    p.IsJoint = joint;
    p.IsFixed = fixed;
    p.Known = known;
    const int i = m.Points.append(p);
    m.Points[i].Id = static_cast<Ref>(i);
    return i;
}

// A bar from a to b with its Length and Angle (atan2, EndA -> EndB) taken from
// the points.
inline int AppendBar(Mechanism& m, int a, int b) {
    BarRec r;
    r.EndA = static_cast<Ref>(a);
    r.EndB = static_cast<Ref>(b);
    const double dx = m.Points[b].X - m.Points[a].X, dy = m.Points[b].Y - m.Points[a].Y;
    r.Length = std::hypot(dx, dy);
    r.Angle = std::atan2(dy, dx);
    const int i = m.Bars.append(r);
    m.Bars[i].Id = static_cast<Ref>(i);
    return i;
}

// Point `point` carried by `bar` at `distance` from `refPoint`.
inline int AppendArbPoint(Mechanism& m, int point, int bar, double distance, int refPoint) {
    ArbPointRec r;
    r.Point = static_cast<Ref>(point);
    r.Bar = static_cast<Ref>(bar);
    r.Distance = distance;
    r.RefPoint = static_cast<Ref>(refPoint);
    return m.ArbPoints.append(r);
}

// Rigid connection of bars a and b at their common point p; the far points
// are the bars' other ends, the angle is counter-clockwise from bar a to bar b
// as seen from p.
inline int AppendBarFix(Mechanism& m, int a, int b, int p, double fixAngle) {
    BarFixRec f;
    f.BarA = static_cast<Ref>(a);
    f.BarB = static_cast<Ref>(b);
    f.Point = static_cast<Ref>(p);
    f.FarA = m.Bars[a].EndA == p ? m.Bars[a].EndB : m.Bars[a].EndA;
    f.FarB = m.Bars[b].EndA == p ? m.Bars[b].EndB : m.Bars[b].EndA;
    f.FixAngle = fixAngle;
    return m.BarFixes.append(f);
}

inline int AppendGear(Mechanism& m, int center, double radius, double angle = 0) {
    GearRec g;
    g.Center = static_cast<Ref>(center);
    g.Radius = radius;
    g.Angle = angle;
    const int i = m.Gears.append(g);
    m.Gears[i].Id = static_cast<Ref>(i);
    return i;
}

// Gear `gear` fixed to bar `bar` at `point` with the angle from the gear to
// the bar.
inline int AppendGearFix(Mechanism& m, int gear, int bar, int point, double fixAngle) {
    GearFixRec f;
    f.Gear = static_cast<Ref>(gear);
    f.Bar = static_cast<Ref>(bar);
    f.Point = static_cast<Ref>(point);
    f.FixAngle = fixAngle;
    return m.GearFixes.append(f);
}

// A small mechanism laid out record by record, for the drawing tests.
struct Scene {
    Mechanism m;

    int point(double x, double y, bool joint = true, bool fixed = false) {
        return AppendPoint(m, x, y, joint, fixed);
    }

    int bar(int a, int b) { return AppendBar(m, a, b); }

    int track(int a, int b) {
        const int i = bar(a, b);
        m.Bars[i].IsTrack = true;
        return i;
    }

    int barFix(int a, int b, int p, double fixAngle) { return AppendBarFix(m, a, b, p, fixAngle); }

    int gear(int center, double radius, double angle = 0) {
        return AppendGear(m, center, radius, angle);
    }

    // The gear fixed to the bar at the bar's EndA, angle 0.
    int gearFix(int gear, int bar) { return AppendGearFix(m, gear, bar, m.Bars[bar].EndA, 0); }

    // A slider at point p on guide bar `guide` (0: none), with an extension bar
    // to ext when ext is not 0.
    int slider(int p, int guide, int ext = 0) {
        SliderRec s;
        s.Point = static_cast<Ref>(p);
        s.Guide = static_cast<Ref>(guide);
        s.ExtPoint = static_cast<Ref>(ext ? ext : p);
        s.HasExtension = ext != 0;
        const int i = m.Sliders.append(s);
        if (ext) {
            const int e = bar(p, ext);
            m.Bars[e].IsExtension = true;
        }
        return i;
    }
};

}  // namespace tavolin::testing
