// Small mechanisms written straight into the tables, for the drawing tests.
#pragma once

#include <cmath>

#include "model/mechanism.h"

namespace tavolin::testing {

struct Scene {
    Mechanism m;

    int point(double x, double y, bool joint = true, bool fixed = false) {
        PointRec p;
        p.X = x;
        p.Y = y;
        p.IsJoint = joint;
        p.IsFixed = fixed;
        const int i = m.Points.append(p);
        m.Points[i].Id = static_cast<Ref>(i);
        return i;
    }

    // A bar from a to b with its Angle and Length taken from the points.
    int bar(int a, int b) {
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

    int track(int a, int b) {
        const int i = bar(a, b);
        m.Bars[i].IsTrack = true;
        return i;
    }

    // Rigid connection of bars a and b at their common point p; the angle is
    // counter-clockwise from bar a to bar b as seen from p.
    int barFix(int a, int b, int p, double fixAngle) {
        BarFixRec f;
        f.BarA = static_cast<Ref>(a);
        f.BarB = static_cast<Ref>(b);
        f.Point = static_cast<Ref>(p);
        f.FarA = m.Bars[a].EndA == p ? m.Bars[a].EndB : m.Bars[a].EndA;
        f.FarB = m.Bars[b].EndA == p ? m.Bars[b].EndB : m.Bars[b].EndA;
        f.FixAngle = fixAngle;
        return m.BarFixes.append(f);
    }

    int gear(int center, double radius, double angle = 0) {
        GearRec g;
        g.Center = static_cast<Ref>(center);
        g.Radius = radius;
        g.Angle = angle;
        const int i = m.Gears.append(g);
        m.Gears[i].Id = static_cast<Ref>(i);
        return i;
    }

    int gearFix(int gear, int bar) {
        GearFixRec f;
        f.Gear = static_cast<Ref>(gear);
        f.Bar = static_cast<Ref>(bar);
        f.Point = m.Bars[bar].EndA;
        return m.GearFixes.append(f);
    }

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
