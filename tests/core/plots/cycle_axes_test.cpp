// What the cycle diagram's axes and numbers make of its curves: one unit to
// a value axis, in the order the curves come, and rounding noise shown as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/plots/cycle_table.h"

namespace tavolin {
namespace {

using E = CycleElement;
using Q = CycleQuantity;

TEST(CycleAxes, EveryUnitHasItsOwnAxisInTheOrderItFirstComes) {
    struct Case {
        const char* name;
        std::vector<CycleChannel> channels;
        std::vector<int> axes;
    };
    const Case cases[] = {
        {"angle and angular velocity", {{E::Bar, 3, Q::Angle}, {E::Bar, 3, Q::Omega}}, {0, 1}},
        // a slider position beside them is a length: a third axis, not the degrees'
        {"a third unit", {{E::Bar, 3, Q::Angle}, {E::Bar, 3, Q::Omega}, {E::Slider, 1, Q::Position}}, {0, 1, 2}},
        // the same unit from another element and another quantity shares the axis
        {"lengths together",
         {{E::Point, 2, Q::X}, {E::Slider, 1, Q::Position}, {E::Point, 2, Q::Vx}, {E::Point, 3, Q::Y}},
         {0, 0, 1, 0}},
        {"speeds of points and sliders", {{E::Point, 2, Q::V}, {E::Slider, 1, Q::Velocity}}, {0, 0}},
        {"angles of bars and gears", {{E::Gear, 1, Q::Omega}, {E::Bar, 1, Q::Omega}, {E::Gear, 1, Q::Alpha}},
         {0, 0, 1}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValueAxesOfChannels(c.channels), c.axes);
    }
}

TEST(CycleAxes, ValuesBelowATrillionthOfTheirCurvesRangeAreNoise) {
    // The rod's angular velocity of a slider-crank across the guide, as the
    // engine gives it: 1.7457e-15 where the curve spans about 0.82.
    const std::vector<double> omega = {1.7457e-15, 0.2, 0.41, -0.41, -0.2};
    const double range = CurveRange(omega);
    EXPECT_DOUBLE_EQ(range, 0.82);
    struct Case {
        double value, range, shown;
    };
    const Case cases[] = {
        {1.7457e-15, range, 0},
        {-8.1e-13, range, 0},          // just below 1e-12 of 0.82
        {8.3e-13, range, 8.3e-13},     // just above: data
        {0.2, range, 0.2},
        {1e-15, 0, 1e-15},             // a curve with no range keeps its values
        {2.4869e-14, 22.5063, 0},      // a point's velocity through zero
        {-3e-11, 22.5063, -3e-11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.range));
        EXPECT_EQ(WithoutNoise(c.value, c.range), c.shown);
    }
    // The range runs from the lowest to the highest value, 0 included, and
    // skips what is not a number.
    EXPECT_DOUBLE_EQ(CurveRange({5, 7, 6}), 7);
    EXPECT_DOUBLE_EQ(CurveRange({-3, -1}), 3);
    EXPECT_DOUBLE_EQ(CurveRange({1, std::nan(""), INFINITY, 2}), 2);
    EXPECT_EQ(CurveRange({}), 0);
    EXPECT_EQ(FormatSignificant(WithoutNoise(1.7457e-15, range)), "0");
}

}  // namespace
}  // namespace tavolin
