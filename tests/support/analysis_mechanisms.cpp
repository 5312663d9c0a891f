// Generated mechanisms for the engine's benchmarks and plan comparisons.
//
// Every dyad of a chain is drawn with its rocker at (nearly) right angles to
// its link, so a joint moves about as far as the joint before it: with a
// crank of 3 every joint stays within about 6 of where it was drawn, well
// inside what each dyad can reach.
#include "analysis_mechanisms.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>

#include "mechanism_builder.h"
#include "core/model/format.h"

namespace tavolin::testing {

namespace {

constexpr double kCrank = 3;
// The rockers of the regular chains turn 80 degrees clockwise from their
// links. (At exactly 90 degrees, on whole-number coordinates, the dyad solver
// meets its half-angle formula's 0/0 case when the chain is numbered
// backwards.)
constexpr double kChainTurn = -80 * kPi / 180;

// One dyad driven by the joint `input`: a link of `link` in direction `dir`,
// a rocker of `rocker` turned by `turn` from it, ending on a new fixed pivot.
// Returns the new joint.
int AddDyad(MechanismBuilder& b, int input, double dir, double link, double rocker, double turn) {
    const PointRec& p = b.mechanism().Points[input];
    const double qx = p.X + link * std::cos(dir), qy = p.Y + link * std::sin(dir);
    const int q = b.AddPoint(qx, qy);
    b.AddBar(input, q);
    const double n = dir + turn;
    b.AddBar(q, b.AddFixedPoint(qx + rocker * std::cos(n), qy + rocker * std::sin(n)));
    return q;
}

// A driving crank from a new fixed pivot at (0, 0); returns its pin.
int AddCrank(MechanismBuilder& b) {
    const int o = b.AddFixedPoint(0, 0);
    const int a = b.AddPoint(kCrank, 0);
    b.MakeDriverBar(b.AddBar(o, a), 1, 0);
    return a;
}

}  // namespace

Mechanism DyadChain(int dyads) {
    Mechanism m;
    MechanismBuilder b(m);
    int joint = AddCrank(b);
    for (int k = 0; k < dyads; ++k) joint = AddDyad(b, joint, 0, 20, 20, kChainTurn);
    return m;
}

Mechanism CapacityPlanMechanism() {
    Mechanism m;
    // A fine tolerance keeps the 100 gears on one centre from meshing.
    MechanismBuilder b(m, 10.0);
    const int f = b.AddFixedPoint(0, 0);
    const int o = b.AddFixedPoint(50, 0);
    const int a = b.AddPoint(55, 0);
    b.MakeDriverBar(b.AddBar(o, a), 1, 0);
    // Joints on a circle of 40 about the common pivot, from 25 to 115
    // degrees: the pin's distance from the pivot (45 to 55) stays at least
    // 4.5 inside what every dyad reaches.
    int rockers[100];
    for (int k = 0; k < 100; ++k) {
        const double phi = (25 + 90.0 * k / 99) * kPi / 180;
        const double qx = 40 * std::cos(phi), qy = 40 * std::sin(phi);
        const int q = b.AddPoint(qx, qy);
        const int link = b.AddBar(a, q);
        rockers[k] = b.AddBar(q, f);
        b.AddArbPointAlong(link, 0.5 * m.Bars[link].Length);
        if (k < 97) {
            const int w = b.AddPoint(qx - 8 * std::sin(phi), qy + 8 * std::cos(phi));
            b.FixBars(rockers[k], b.AddBar(q, w));
        }
    }
    for (int k = 0; k < 100; ++k) b.FixGearToBar(b.AddGear(f, 1 + 0.25 * k), rockers[k]);
    b.AddBar(o, f);
    return m;
}

Mechanism CapacityChainMechanism() {
    Mechanism m = DyadChain(99);
    MechanismBuilder b(m);
    // Bar 1 is the crank, then every dyad its link (even) and rocker (odd).
    for (int k = 1; k <= 99; ++k) {
        const int rocker = 2 * k + 1;
        const PointRec& q = m.Points[m.Bars[rocker].EndA];
        b.FixBars(rocker, b.AddBar(m.Bars[rocker].EndA, b.AddPoint(q.X, q.Y + 5)));
    }
    // Radii of 1 to 3.5, far from meshing with the neighbours 20 away.
    b.FixGearToBar(b.AddGear(m.Bars[1].EndA, 1), 1);
    for (int k = 1; k <= 99; ++k) {
        const int rocker = 2 * k + 1;
        b.FixGearToBar(b.AddGear(m.Bars[rocker].EndB, 1 + 0.025 * k), rocker);
    }
    return m;
}

Mechanism TriangulatedChain(bool backwards, bool gearDriven) {
    Mechanism m;
    MechanismBuilder b(m, 400);
    const int n = 99;
    // Points O, A, then Q1..Qn on a zigzag strip, then the weld ends W1..Wn.
    struct Pt {
        double x, y;
        bool fixed;
    };
    std::vector<Pt> pts = {{0, 0, true}, {2, 1, false}};
    for (int i = 1; i <= n; ++i) pts.push_back({2.0 + 1.5 * i, (i % 2) ? 3.0 : 1.0, false});
    for (int i = 1; i <= n; ++i) pts.push_back({2.0 + 1.5 * i + 0.5, (i % 2) ? 5.0 : -1.0, false});
    std::vector<int> id(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) {
        const std::size_t i = backwards ? pts.size() - 1 - k : k;
        id[i] = pts[i].fixed ? b.AddFixedPoint(pts[i].x, pts[i].y) : b.AddPoint(pts[i].x, pts[i].y);
    }
    // Bars: the crank O-A, for each Qi the bars from Q(i-1) and Q(i-2), the weld Qi-Wi.
    std::vector<std::pair<int, int>> bars = {{0, 1}};
    for (int i = 1; i <= n; ++i) {
        bars.push_back({i, i + 1});
        bars.push_back({i - 1, i + 1});
    }
    for (int i = 1; i <= n; ++i) bars.push_back({i + 1, n + 1 + i});
    std::vector<int> bid(bars.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const std::size_t j = backwards ? bars.size() - 1 - k : k;
        bid[j] = b.AddBar(id[bars[j].first], id[bars[j].second]);
    }
    for (int i = 1; i <= n; ++i) b.FixBars(bid[2 * i - 1], bid[2 * n + i]);
    for (int i = 1; i <= n; ++i) b.AddArbPointAlong(bid[2 * i], 0.5 * m.Bars[bid[2 * i]].Length);
    if (gearDriven) {
        const int g = b.AddGear(id[1], 0.5);
        b.FixGearToBar(g, bid[0]);
        b.MakeDriverGear(g, 1, 0);
    } else {
        b.MakeDriverBar(bid[0], 1, 0);
    }
    return m;
}

Mechanism ProxyDrivenChain(int dyads) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int sun = b.AddGear(o, 1.8);
    const int pin = b.AddPoint(kCrank, 0);
    const int crank = b.AddBar(o, pin);
    const int planet = b.AddGear(pin, 1.2);  // meshes with the sun as drawn
    b.FixGearToBar(planet, crank);
    b.MakeDriverGear(sun, 1, 0);
    b.ConfirmGear(planet);
    int joint = pin;
    for (int k = 0; k < dyads; ++k) joint = AddDyad(b, joint, 0, 20, 20, kChainTurn);
    return m;
}

Mechanism RandomDyadChain(int dyads, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(rng()) / 4294967296.0);
    };
    Mechanism m;
    MechanismBuilder b(m);
    int joint = AddCrank(b);
    for (int k = 0; k < dyads; ++k) {
        const double dir = uniform(-40, 40) * kPi / 180;
        const double turn = rng() % 2 ? kHalfPi : -kHalfPi;
        joint = AddDyad(b, joint, dir, uniform(15, 30), uniform(15, 30), turn);
    }
    std::vector<int> points(static_cast<size_t>(m.Points.count()));
    std::vector<int> bars(static_cast<size_t>(m.Bars.count()));
    std::iota(points.begin(), points.end(), 1);
    std::iota(bars.begin(), bars.end(), 1);
    std::shuffle(points.begin(), points.end(), rng);
    std::shuffle(bars.begin(), bars.end(), rng);
    return Renumbered(m, points, bars);
}

Mechanism Renumbered(const Mechanism& m, const std::vector<int>& pointOrder,
                     const std::vector<int>& barOrder) {
    std::vector<Ref> newPoint(static_cast<size_t>(m.Points.count()) + 1, 0);
    std::vector<Ref> newBar(static_cast<size_t>(m.Bars.count()) + 1, 0);
    for (size_t i = 0; i < pointOrder.size(); ++i)
        newPoint[static_cast<size_t>(pointOrder[i])] = static_cast<Ref>(i + 1);
    for (size_t i = 0; i < barOrder.size(); ++i)
        newBar[static_cast<size_t>(barOrder[i])] = static_cast<Ref>(i + 1);
    auto P = [&](Ref& r) { r = r > 0 ? newPoint[static_cast<size_t>(r)] : r; };
    auto B = [&](Ref& r) { r = r > 0 ? newBar[static_cast<size_t>(r)] : r; };

    Mechanism out = m;
    for (int i = 1; i <= m.Points.count(); ++i) {
        PointRec& p = out.Points[i];
        p = m.Points[pointOrder[static_cast<size_t>(i - 1)]];
        p.Id = static_cast<Ref>(i);
        p.Name = tavolin::ElementName(kPointWord, i);
    }
    for (int i = 1; i <= m.Bars.count(); ++i) {
        BarRec& b = out.Bars[i];
        b = m.Bars[barOrder[static_cast<size_t>(i - 1)]];
        b.Id = static_cast<Ref>(i);
        if (!b.IsExtension) b.Name = tavolin::ElementName(b.IsTrack ? kTrackWord : kBarWord, i);
        P(b.EndA);
        P(b.EndB);
    }
    for (ArbPointRec& r : out.ArbPoints) {
        P(r.Point);
        B(r.Bar);
        P(r.RefPoint);
    }
    for (SliderRec& s : out.Sliders) {
        P(s.ExtPoint);
        P(s.Point);
        B(s.Guide);
        if (s.Guide > 0) s.GuideName = out.Bars[s.Guide].Name;
    }
    for (BarFixRec& f : out.BarFixes) {
        B(f.BarA);
        B(f.BarB);
        P(f.Point);
        P(f.FarA);
        P(f.FarB);
    }
    for (GearRec& g : out.Gears) {
        P(g.Center);
        if (g.IsRelative) B(g.RefBar);
    }
    for (GearFixRec& f : out.GearFixes) {
        B(f.Bar);
        P(f.Point);
    }
    for (Ref& d : out.DriverBars) B(d);
    return out;
}

Mechanism Reversed(const Mechanism& m) {
    std::vector<int> points(static_cast<size_t>(m.Points.count()));
    std::vector<int> bars(static_cast<size_t>(m.Bars.count()));
    std::iota(points.rbegin(), points.rend(), 1);
    std::iota(bars.rbegin(), bars.rend(), 1);
    return Renumbered(m, points, bars);
}

}  // namespace tavolin::testing
