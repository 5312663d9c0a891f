// Lengths taken from the drawing: distances of the drawn points, 3-4-5 triangles.
#include <gtest/gtest.h>

#include "core/editing/take_lengths.h"

namespace tavolin {
namespace {

TEST(TakeLengthsFromDrawing, MeasuresBarsArbitraryPointsAndKnownSliders) {
    Mechanism m;
    // The value append returns is kept as the Ref by which the later records name this point.
    auto point = [&](double x, double y) {
        PointRec p;
        p.X = x;
        p.Y = y;
        return static_cast<Ref>(m.Points.append(p));
    };
    // Drawn distances: a to b is hypot(3, 4) = 5, a to c is hypot(6, 8) = 10, c to d is 8 straight
    // up.
    const Ref a = point(0, 0), b = point(3, 4), c = point(6, 8), d = point(6, 0);
    BarRec bar;
    bar.EndA = a;
    bar.EndB = c;
    // Differs from the drawn 10, so the check passes only if the length is rewritten.
    bar.Length = 1;
    m.Bars.append(bar);
    m.ArbPoints.append(ArbPointRec{b, 1, 0, a});
    SliderRec known;
    known.Point = d;
    known.ExtPoint = c;
    known.Known = true;
    m.Sliders.append(known);
    // Same two points, also drawn 8 apart, so only the Known flag can explain a different result.
    SliderRec free = known;
    free.Known = false;
    free.ExtLength = 2;
    m.Sliders.append(free);

    TakeLengthsFromDrawing(m);

    // Tables count from 1: the first record appended is number 1.
    EXPECT_DOUBLE_EQ(m.Bars[1].Length, 10);
    EXPECT_DOUBLE_EQ(m.ArbPoints[1].Distance, 5);
    EXPECT_DOUBLE_EQ(m.Sliders[1].ExtLength, 8);
    EXPECT_DOUBLE_EQ(m.Sliders[2].ExtLength, 2);  // not Known: untouched
}

}  // namespace
}  // namespace tavolin
