// Samples and table lines of the result windows.
#include "core/plots/curve_samples.h"

#include <cmath>

#include "core/model/format.h"

namespace tavolin {

namespace {

// Degrees as the windows write them: the angle times 180, then divided by pi.
double Degrees(double radians) { return radians * 180 / kPi; }

}  // namespace

std::array<double, 3> PointVelocitySample(const Mechanism& m, int point) {
    // The test must come before the lookup below, which has no check of its own.
    if (!m.Points.inUse(point)) return {0, 0, 0};
    const PointRec& p = m.Points[point];
    // The resultant carries no sign: components 3 and -4 give 3, -4 and 5.
    return {p.Vx, p.Vy, std::sqrt(p.Vx * p.Vx + p.Vy * p.Vy)};
}

std::array<double, 3> PointAccelerationSample(const Mechanism& m, int point) {
    if (!m.Points.inUse(point)) return {0, 0, 0};
    const PointRec& p = m.Points[point];
    return {p.Ax, p.Ay, std::sqrt(p.Ax * p.Ax + p.Ay * p.Ay)};
}

std::array<double, 3> BarAngularSample(const Mechanism& m, int bar) {
    if (!m.Bars.inUse(bar)) return {0, 0, 0};
    const BarRec& b = m.Bars[bar];
    // Only the angle is converted, so pi / 2 becomes 90; it is not wrapped, and Omega and Alpha
    // pass through as stored.
    return {Degrees(b.Angle), b.Omega, b.Alpha};
}

std::array<double, 3> GearAngularSample(const Mechanism& m, int gear) {
    if (!m.Gears.inUse(gear)) return {0, 0, 0};
    const GearRec& g = m.Gears[gear];
    return {Degrees(g.Angle), g.Omega, g.Alpha};
}

// Either flag alone rules the frame out.
bool FrameIsData(const Mechanism& m) { return !m.AssemblyFailed && !m.FrameReversed; }

void PointPosition(const Mechanism& m, int point, double& x, double& y) {
    // Set before the test so that an early return leaves no stale caller values; the result then
    // looks like a point at the origin.
    x = y = 0;
    if (!m.Points.inUse(point)) return;
    x = m.Points[point].X;
    y = m.Points[point].Y;
}

// The break leads, so appended lines leave none at the end.
std::string TableLine(double value) { return "\r\n" + FormatNumber(value, kTablePattern); }

std::string TableLine(double x, double y) {
    return "\r\n" + FormatNumber(x, kTablePattern) + "，" + FormatNumber(y, kTablePattern);
}

}  // namespace tavolin
