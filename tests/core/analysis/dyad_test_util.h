// Builders, a central-difference checker and a table comparison shared by the
// dyad solver tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mechanism_builder.h"
#include "core/model/mechanism.h"
#include "table_records.h"

namespace tavolin {
namespace dyadtest {

inline std::unique_ptr<Mechanism> NewMechanism() { return std::make_unique<Mechanism>(); }

inline int AddPoint(Mechanism& m, double x, double y, bool known = false) {
    const int i = testing::AppendPoint(m, x, y, true, false, known);
    m.Points[i].Name = "点 " + std::to_string(i);
    return i;
}

// The angle of a new bar as the editor draws it, EndA -> EndB, in (-pi/2, 3pi/2).
inline double DrawnAngle(const Mechanism& m, int a, int b) {
    const PointRec &A = m.Points[a], &B = m.Points[b];
    return testing::NewBarAngle(A.X, A.Y, B.X, B.Y);
}

// A bar between two points, its length and angle taken from the drawing unless
// a length is given.
inline int AddBar(Mechanism& m, int a, int b, double length = -1) {
    BarRec r;
    r.EndA = static_cast<Ref>(a);
    r.EndB = static_cast<Ref>(b);
    const double dx = m.Points[b].X - m.Points[a].X, dy = m.Points[b].Y - m.Points[a].Y;
    r.Length = length >= 0 ? length : std::sqrt(dx * dx + dy * dy);
    r.LengthKnown = true;
    r.Angle = DrawnAngle(m, a, b);
    const int i = m.Bars.append(r);
    m.Bars[i].Id = static_cast<Ref>(i);
    m.Bars[i].Name = "杆 " + std::to_string(i);
    return i;
}

using testing::AppendArbPoint;

// A slider on `guide` with its block at `block`; with an extension its pin is
// `ext` and its extension bar runs from the block to the pin, as the editor
// draws it, and carries the slider's name.
inline int AddSlider(Mechanism& m, int block, int ext, int guide) {
    SliderRec s;
    s.Point = static_cast<Ref>(block);
    s.ExtPoint = static_cast<Ref>(ext);
    s.Guide = static_cast<Ref>(guide);
    s.GuideName = m.Bars[guide].Name;
    const int i = m.Sliders.append(s);
    SliderRec& r = m.Sliders[i];
    r.Id = static_cast<Ref>(i);
    r.Name = "滑块 " + std::to_string(i);
    if (ext != block) {
        const int e = AddBar(m, block, ext);
        m.Bars[e].Name = r.Name;
        m.Bars[e].IsExtension = true;
        r.HasExtension = true;
        r.ExtLength = m.Bars[e].Length;
        r.ExtLengthKnown = true;
    }
    return i;
}

inline void SetPointMotion(Mechanism& m, int p, const std::array<double, 6>& s) {
    PointRec& r = m.Points[p];
    r.X = s[0];
    r.Y = s[1];
    r.Vx = s[2];
    r.Vy = s[3];
    r.Ax = s[4];
    r.Ay = s[5];
    r.Known = true;
}

// Position, velocity and acceleration of c + radius (cos phi, sin phi) for an
// angle phi with rate w and acceleration a.
inline std::array<double, 6> OnCircle(double cx, double cy, double radius, double phi, double w,
                                      double a) {
    const double c = std::cos(phi), s = std::sin(phi);
    return {cx + radius * c,
            cy + radius * s,
            -radius * w * s,
            radius * w * c,
            -radius * w * w * c - radius * a * s,
            -radius * w * w * s + radius * a * c};
}

// A quantity and its first and second time derivatives as the solvers report
// them, read from the tables.
struct Channel {
    std::string name;
    std::function<std::array<double, 3>()> read;
    bool angle = false;  // checked for continuity as well
};

inline std::vector<Channel> PointChannels(const Mechanism& m, int p) {
    const std::string n = "point " + std::to_string(p);
    return {{n + " x", [&m, p] { const PointRec& r = m.Points[p]; return std::array<double, 3>{r.X, r.Vx, r.Ax}; }},
            {n + " y", [&m, p] { const PointRec& r = m.Points[p]; return std::array<double, 3>{r.Y, r.Vy, r.Ay}; }}};
}

inline Channel BarChannel(const Mechanism& m, int b) {
    return {"bar " + std::to_string(b) + " angle",
            [&m, b] { const BarRec& r = m.Bars[b]; return std::array<double, 3>{r.Angle, r.Omega, r.Alpha}; },
            true};
}

inline Channel SliderChannel(const Mechanism& m, int s) {
    return {"slider " + std::to_string(s) + " position", [&m, s] {
                const SliderRec& r = m.Sliders[s];
                return std::array<double, 3>{r.Position, r.Velocity, r.Accel};
            }};
}

// Runs `frame(t)` at t0, t0 + h, ..., t1 in order (so each angle is unwrapped
// against the frame before, as in the animation) and compares every channel's
// reported rate with the central difference of its value, and its reported
// second rate with that of its rate. Angles must not jump between frames. No
// frame may fail to assemble.
inline void CheckAlongMotion(Mechanism& m, const std::function<void(double)>& frame,
                             const std::vector<Channel>& channels, double t0, double t1,
                             double h = 1e-3, double tol = 2e-5) {
    const int n = static_cast<int>(std::ceil((t1 - t0) / h));
    std::vector<std::vector<std::array<double, 3>>> rows(channels.size());
    for (int k = 0; k <= n; ++k) {
        frame(t0 + k * h);
        ASSERT_FALSE(m.AssemblyFailed) << "frame " << k << " failed, kind " << m.FailureRecord.Kind;
        for (std::size_t c = 0; c < channels.size(); ++c) rows[c].push_back(channels[c].read());
    }
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const auto& r = rows[c];
        for (int k = 1; k < n; ++k) {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(std::isfinite(r[k][i])) << channels[c].name;
            const double rate = (r[k + 1][0] - r[k - 1][0]) / (2 * h);
            const double rate2 = (r[k + 1][1] - r[k - 1][1]) / (2 * h);
            const double t = t0 + k * h;
            ASSERT_NEAR(rate, r[k][1], tol * (1 + std::fabs(r[k][1])))
                << channels[c].name << " rate at t " << t;
            ASSERT_NEAR(rate2, r[k][2], tol * (1 + std::fabs(r[k][2])))
                << channels[c].name << " second rate at t " << t;
            if (channels[c].angle)
                ASSERT_LT(std::fabs(r[k][0] - r[k - 1][0]), 0.2) << channels[c].name << " jumps at t " << t;
        }
    }
}

// Every field the solvers may touch, compared exactly between two mechanisms.
inline void ExpectSameTables(const Mechanism& a, const Mechanism& b) {
    ASSERT_EQ(a.Points.count(), b.Points.count());
    for (int i = 1; i <= a.Points.count(); ++i) {
        const PointRec &u = a.Points[i], &v = b.Points[i];
        EXPECT_TRUE(u.X == v.X && u.Y == v.Y && u.Vx == v.Vx && u.Vy == v.Vy && u.Ax == v.Ax &&
                    u.Ay == v.Ay && u.Known == v.Known)
            << "point " << i;
    }
    ASSERT_EQ(a.Bars.count(), b.Bars.count());
    for (int i = 1; i <= a.Bars.count(); ++i) {
        const BarRec &u = a.Bars[i], &v = b.Bars[i];
        EXPECT_TRUE(u.Angle == v.Angle && u.Omega == v.Omega && u.Alpha == v.Alpha &&
                    u.Length == v.Length && u.AngleKnown == v.AngleKnown &&
                    u.OmegaKnown == v.OmegaKnown && u.AlphaKnown == v.AlphaKnown &&
                    u.Solved == v.Solved && u.LengthKnown == v.LengthKnown &&
                    u.GuideLocked == v.GuideLocked && u.IsExtension == v.IsExtension)
            << "bar " << i;
    }
    ASSERT_EQ(a.Sliders.count(), b.Sliders.count());
    for (int i = 1; i <= a.Sliders.count(); ++i) {
        const SliderRec &u = a.Sliders[i], &v = b.Sliders[i];
        EXPECT_TRUE(u.Position == v.Position && u.Velocity == v.Velocity && u.Accel == v.Accel &&
                    u.ExtLength == v.ExtLength && u.Known == v.Known)
            << "slider " << i;
    }
}

}  // namespace dyadtest
}  // namespace tavolin
