// The rates a solver reports, checked against central differences of its own
// values: each sample time t is solved at t - h, t + h and t, in that order.
// Shared by the tests of solvers that keep no state from frame to frame
// beyond the angle continuity they are checked for.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin::testing {

// One quantity with its first and second time derivative as stored.
struct Channel {
    std::string what;
    std::function<double()> pos, vel, acc;
    bool angle = false;  // must also move continuously, no whole-turn jumps
};

inline void PointChannels(std::vector<Channel>& ch, const Mechanism& m, int p,
                          const std::string& name) {
    ch.push_back({name + ".x", [&m, p] { return m.Points[p].X; }, [&m, p] { return m.Points[p].Vx; },
                  [&m, p] { return m.Points[p].Ax; }});
    ch.push_back({name + ".y", [&m, p] { return m.Points[p].Y; }, [&m, p] { return m.Points[p].Vy; },
                  [&m, p] { return m.Points[p].Ay; }});
}

inline void SliderChannel(std::vector<Channel>& ch, const Mechanism& m, int s,
                          const std::string& name) {
    ch.push_back({name, [&m, s] { return m.Sliders[s].Position; },
                  [&m, s] { return m.Sliders[s].Velocity; }, [&m, s] { return m.Sliders[s].Accel; }});
}

inline void BarChannel(std::vector<Channel>& ch, const Mechanism& m, int b, const std::string& name) {
    ch.push_back({name, [&m, b] { return m.Bars[b].Angle; }, [&m, b] { return m.Bars[b].Omega; },
                  [&m, b] { return m.Bars[b].Alpha; }, true});
}

// How far a difference may be from the stored rate: `rate` for the first
// derivative, `secondRate` for the second, each times (1 + |stored value|)
// when `relative`, as they stand otherwise.
struct DerivativeTolerance {
    double rate, secondRate;
    bool relative;
};

// Runs frame(t) at t - h, t + h and t for `steps` + 1 sample times over
// [t0, t1] in order and compares each channel's velocity with the difference
// of its positions and its acceleration with the difference of its
// velocities. Angles must also move continuously from sample to sample
// (steps well below a turn). Stops at the first sample with a failure.
inline void CheckDerivatives(const std::function<void(double)>& frame, const std::vector<Channel>& ch,
                             double t0, double t1, int steps, const DerivativeTolerance& tol,
                             const std::string& label) {
    const double h = 1e-5;
    auto within = [&tol](double limit, double stored) {
        return tol.relative ? limit * (1 + std::fabs(stored)) : limit;
    };
    std::vector<double> last(ch.size(), std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        std::vector<double> pLo, vLo, pHi, vHi;
        frame(t - h);
        for (const Channel& c : ch) pLo.push_back(c.pos()), vLo.push_back(c.vel());
        frame(t + h);
        for (const Channel& c : ch) pHi.push_back(c.pos()), vHi.push_back(c.vel());
        frame(t);
        for (std::size_t k = 0; k < ch.size(); ++k) {
            const double v = ch[k].vel(), a = ch[k].acc();
            const double dv = (pHi[k] - pLo[k]) / (2 * h), da = (vHi[k] - vLo[k]) / (2 * h);
            EXPECT_NEAR(dv, v, within(tol.rate, v)) << label << " " << ch[k].what << " velocity, t " << t;
            EXPECT_NEAR(da, a, within(tol.secondRate, a))
                << label << " " << ch[k].what << " acceleration, t " << t;
            const double p = ch[k].pos();
            if (ch[k].angle && !std::isnan(last[k]))
                EXPECT_LT(std::fabs(p - last[k]), 0.5) << label << " " << ch[k].what << " jumps, t " << t;
            last[k] = p;
        }
        if (::testing::Test::HasFailure()) return;  // one failing sample says enough
    }
}

}  // namespace tavolin::testing
