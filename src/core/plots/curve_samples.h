// What the result windows read from the model: the three values a curve
// window samples for its element, and the lines of their numeric tables.
//
// An element number that names no record (none picked, or a record gone with
// a model reset) samples as zeros instead of reading outside the tables.
#pragma once

#include <array>
#include <string>

#include "core/model/mechanism.h"

namespace tavolin {

// Vx, Vy and the resultant sqrt(Vx^2 + Vy^2) of a point.
std::array<double, 3> PointVelocitySample(const Mechanism& m, int point);
// Ax, Ay and the resultant sqrt(Ax^2 + Ay^2) of a point.
std::array<double, 3> PointAccelerationSample(const Mechanism& m, int point);
// Angle in degrees (Angle * 180 / pi), Omega and Alpha of a bar.
std::array<double, 3> BarAngularSample(const Mechanism& m, int bar);
// Angle in degrees, Omega and Alpha of a gear.
std::array<double, 3> GearAngularSample(const Mechanism& m, int gear);

// True when the frame in the tables assembled and may be sampled: false on a
// frame that failed (strict mode) or on which the drivers turned round
// (reciprocating mode); such a frame is shown but its values are not data.
bool FrameIsData(const Mechanism& m);

// Position of a point, (0, 0) for no point.
void PointPosition(const Mechanism& m, int point, double& x, double& y);

// A table line: carriage return, line feed and the value as "0.00000".
std::string TableLine(double value);
// A table line of two values joined by the full-width comma "，".
std::string TableLine(double x, double y);

}  // namespace tavolin
