// Small helpers shared by the engine tests: the drawn positions of a
// mechanism and the recorded steps of its plan.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin::testing {

inline std::vector<std::pair<double, double>> Positions(const Mechanism& m) {
    std::vector<std::pair<double, double>> v;
    for (const PointRec& p : m.Points) v.emplace_back(p.X, p.Y);
    return v;
}

// Every point where it was drawn (the planned first frame reproduces the
// drawing). The builder keeps a bar's length to six decimals, as its window
// writes it, so a joint lands up to about 5e-7 per bar of its chain from
// where it was drawn: 1e-6 by default. Mechanisms whose lengths are the
// drawn distances themselves give the drawing to rounding and pass 1e-9.
inline void ExpectAtDrawnPositions(const Mechanism& m,
                                   const std::vector<std::pair<double, double>>& drawn,
                                   double tol = 1e-6) {
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(m.Points.count()));
    for (int i = 1; i <= m.Points.count(); ++i) {
        EXPECT_NEAR(m.Points[i].X, drawn[i - 1].first, tol) << "point " << i;
        EXPECT_NEAR(m.Points[i].Y, drawn[i - 1].second, tol) << "point " << i;
    }
}

// The kinds of the recorded steps in order.
inline std::vector<int> PlanKinds(const Mechanism& m) {
    std::vector<int> v;
    for (int n = 1; n <= m.Plan.PlanLength; ++n) v.push_back(m.Plan.PlanKinds[n]);
    return v;
}

// Distance between two points.
inline double Dist(const Mechanism& m, int p, int q) {
    return std::hypot(m.Points[p].X - m.Points[q].X, m.Points[p].Y - m.Points[q].Y);
}

}  // namespace tavolin::testing
