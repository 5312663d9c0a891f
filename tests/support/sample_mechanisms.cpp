#include "sample_mechanisms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "table_records.h"

namespace tavolin::testing {

namespace {

struct Counts {
    int tracks;
    int slidersPerTrack;
    int extensionEvery;  // every n-th slider carries an extension bar
    int pivots;
    int joints;
    int bars;  // ordinary bars, besides tracks and extension bars
    int gears;
    int barFixes;
    int gearFixes;
    int driverBars, driverSliders, driverGears;
};

// A small linear congruential generator: the same numbers on every platform.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    double uniform(double lo, double hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * (state_ >> 8) / double(1u << 24);
    }

private:
    std::uint32_t state_;
};

SampleMechanism Build(const Counts& n, SampleView view, std::uint32_t seed) {
    Scene b;
    Mechanism& m = b.m;
    Lcg rnd(seed);
    const double w = view.x2 - view.x1, h = view.y1 - view.y2;
    const double margin = 0.05 * w;
    auto rx = [&] { return rnd.uniform(view.x1 + margin, view.x2 - margin); };
    auto ry = [&] { return rnd.uniform(view.y2 + margin, view.y1 - margin); };

    std::vector<int> connectable;  // points bars may join
    std::vector<int> trackOf(kMaxPoints + 1, 0);  // the track a slider point sits on
    int sliderCount = 0;
    for (int t = 0; t < n.tracks; ++t) {
        const double len = 0.25 * w, ang = rnd.uniform(-0.6, 0.6);
        const double x = rnd.uniform(view.x1 + margin, view.x2 - margin - len), y = ry();
        const int a = b.point(x, y, false);
        const int e = b.point(x + len * std::cos(ang), y + len * std::sin(ang), false);
        const int track = b.bar(a, e);
        m.Bars[track].IsTrack = true;
        for (int k = 1; k <= n.slidersPerTrack; ++k) {
            const double f = double(k) / (n.slidersPerTrack + 1);
            const int p = b.point(x + f * len * std::cos(ang), y + f * len * std::sin(ang), true);
            connectable.push_back(p);
            trackOf[p] = t + 1;
            SliderRec s;
            s.Point = static_cast<Ref>(p);
            s.ExtPoint = static_cast<Ref>(p);
            s.Guide = static_cast<Ref>(track);
            s.Position = f * len;
            if (sliderCount++ % n.extensionEvery == 0) {
                const double d = 0.04 * w, phi = rnd.uniform(0, kTwoPi);
                const int q = b.point(m.Points[p].X + d * std::cos(phi), m.Points[p].Y + d * std::sin(phi), true);
                connectable.push_back(q);
                const int ext = b.bar(p, q);
                m.Bars[ext].IsExtension = true;
                s.ExtPoint = static_cast<Ref>(q);
                s.HasExtension = true;
                s.ExtLength = m.Bars[ext].Length;
            }
            const int si = m.Sliders.append(s);
            m.Sliders[si].Id = static_cast<Ref>(si);
        }
    }
    for (int i = 0; i < n.pivots; ++i) connectable.push_back(b.point(rx(), ry(), true, true));
    for (int i = 0; i < n.joints; ++i) connectable.push_back(b.point(rx(), ry(), true));

    // Ordinary bars: each connectable point in turn to its nearest neighbours
    // not yet joined to it (but never two blocks on one track, a bar hidden
    // along the guide), until the count is reached.
    // Free joints and pivots come first, so that every part of the drawing
    // gets its bars before the count runs out.
    const std::vector<int> order(connectable.rbegin(), connectable.rend());
    std::set<std::pair<int, int>> joined;
    for (int round = 1; m.Bars.count() < m.Bars.kCapacity && round <= 6; ++round) {
        for (int a : order) {
            if (int(joined.size()) >= n.bars) break;
            std::vector<std::pair<double, int>> near;
            for (int c : connectable)
                if (c != a && !(trackOf[a] && trackOf[a] == trackOf[c]))
                    near.push_back({std::hypot(m.Points[c].X - m.Points[a].X, m.Points[c].Y - m.Points[a].Y), c});
            std::partial_sort(near.begin(), near.begin() + std::min<size_t>(near.size(), 8), near.end());
            for (int k = 0; k < int(near.size()) && k < 8; ++k) {
                const int c = near[k].second;
                if (joined.insert({std::min(a, c), std::max(a, c)}).second) {
                    b.bar(a, c);
                    break;
                }
            }
        }
        if (int(joined.size()) >= n.bars) break;
    }

    // Fixed connections between two ordinary bars sharing a point.
    for (int i = 1; i <= m.Bars.count() && m.BarFixes.count() < n.barFixes; ++i) {
        const BarRec& bi = m.Bars[i];
        if (bi.IsTrack || bi.IsExtension) continue;
        for (int j = i + 1; j <= m.Bars.count(); ++j) {
            const BarRec& bj = m.Bars[j];
            if (bj.IsTrack || bj.IsExtension) continue;
            int p = 0;
            if (bi.EndA == bj.EndA || bi.EndA == bj.EndB) p = bi.EndA;
            else if (bi.EndB == bj.EndA || bi.EndB == bj.EndB) p = bi.EndB;
            if (!p) continue;
            const int f = b.barFix(i, j, p, 0);
            const PointRec &P = m.Points[p], &A = m.Points[m.BarFixes[f].FarA],
                           &B = m.Points[m.BarFixes[f].FarB];
            double d = std::atan2(B.Y - P.Y, B.X - P.X) - std::atan2(A.Y - P.Y, A.X - P.X);
            if (d > kPi) d -= kTwoPi;
            if (d <= -kPi) d += kTwoPi;
            m.BarFixes[f].FixAngle = d;
            break;
        }
    }

    // Gears on connectable points, some fixed to a bar ending there.
    for (int g = 0; g < n.gears; ++g) {
        const int c = connectable[(g * 7) % connectable.size()];
        const double radius = rnd.uniform(0.01, 0.03) * w;
        const double angle = rnd.uniform(0, kTwoPi);
        const int gi = b.gear(c, radius, angle);
        if (m.GearFixes.count() >= n.gearFixes) continue;
        for (int k = 1; k <= m.Bars.count(); ++k) {
            const BarRec& bk = m.Bars[k];
            if (!bk.IsTrack && !bk.IsExtension && bk.EndA == c) {
                AppendGearFix(m, gi, k, c, bk.Angle - angle);
                break;
            }
        }
    }

    for (int i = 0; i < n.driverBars; ++i) {
        const int bar = 1 + (i * 13) % m.Bars.count();
        if (!m.Bars[bar].IsTrack && !m.Bars[bar].IsExtension) m.DriverBars.append(static_cast<Ref>(bar));
    }
    for (int i = 0; i < n.driverSliders && i < m.Sliders.count(); ++i)
        m.DriverSliders.append(static_cast<Ref>(1 + (i * 11) % m.Sliders.count()));
    for (int i = 0; i < n.driverGears && i < m.Gears.count(); ++i)
        m.DriverGears.append(static_cast<Ref>(1 + (i * 9) % m.Gears.count()));
    (void)h;
    return {std::move(m), view};
}

}  // namespace

SampleMechanism CapacityMechanism() {
    // tracks, sliders/track, ext every, pivots, joints, bars, gears, bar fixes,
    // gear fixes, driving bars, sliders, gears
    const Counts n{20, 7, 2, 25, 25, 210, 100, 150, 50, 20, 10, 10};
    return Build(n, {-480, 270, 480, -270}, 20260101u);
}

SampleMechanism ClassroomMechanism() {
    const Counts n{2, 2, 2, 4, 14, 26, 2, 3, 1, 1, 1, 1};
    return Build(n, {-160, 90, 160, -90}, 7u);
}

}  // namespace tavolin::testing
