// Closed-form limit mechanisms, drawn with the mechanism builder.
#include "limit_mechanisms.h"

#include <cmath>

#include "mechanism_builder.h"

namespace tavolin::testing {

// Draws small linkages through a MechanismBuilder, at points given outright or found by
// intersecting two circles, so that the drawn distances are the wanted bar lengths. Five functions
// fill a local Mechanism and return it; DrawStoppingFourBar draws into the caller's and also
// confirms its bars. Points come before the bars that join them, since a bar takes their indices,
// and the driving member is marked once it exists.
Mechanism FourBarFromCrank(double crank, double coupler, double rocker, double startDeg,
                           double frame) {
    Mechanism m;
    MechanismBuilder b(m);
    const int o1 = b.AddFixedPoint(0, 0);
    const int o2 = b.AddFixedPoint(frame, 0);
    const double t = startDeg * kPi / 180;
    const double ax = crank * std::cos(t), ay = crank * std::sin(t);
    // B on the circles about A (coupler) and O2 (rocker), left of A -> O2.
    const double dx = frame - ax, dy = -ay, d = std::hypot(dx, dy);
    // Distance from A along A -> O2 to the foot of B. With crank 3, coupler 2, rocker 2.5 and
    // startDeg 0, d = 1 and along = (1 + 4 - 6.25) / 2 = -0.625, so h = 1.9 and B = (2.375, 1.9).
    const double along = (d * d + coupler * coupler - rocker * rocker) / (2 * d);
    // The start angle must let the two circles meet; otherwise the root is of a negative number
    // and B becomes NaN.
    const double h = std::sqrt(coupler * coupler - along * along);
    const int a = b.AddPoint(ax, ay);
    const int q = b.AddPoint(ax + along * dx / d - h * dy / d, ay + along * dy / d + h * dx / d);
    const int c = b.AddBar(o1, a);
    b.AddBar(a, q);
    b.AddBar(o2, q);
    b.MakeDriverBar(c, 1, 0);
    return m;
}

void DrawStoppingFourBar(Mechanism& m) {
    MechanismBuilder b(m);
    const int a = b.AddFixedPoint(20, 20), d = b.AddFixedPoint(60, 20);
    const double t = kPi / 6, bx = 20 + 30 * std::cos(t), by = 20 + 30 * std::sin(t);
    const double dx = 60 - bx, dy = 20 - by, dist = std::hypot(dx, dy);
    // 400 and 625 are the squares of coupler 20 and rocker 25. Here dist is about 20.53, along
    // 4.79 and h 19.42.
    const double along = (dist * dist + 400 - 625) / (2 * dist), h = std::sqrt(400 - along * along);
    const int pb = b.AddPoint(bx, by);
    const int c = b.AddPoint(bx + (along * dx - h * dy) / dist, by + (along * dy + h * dx) / dist);
    b.MakeDriverBar(b.AddBar(a, pb), 1, 0);
    b.ConfirmBar(b.AddBar(pb, c));
    b.ConfirmBar(b.AddBar(d, c));
}

Mechanism SliderPushedCrank() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int track = b.AddTrack(-100, 10, 100, 10);
    const int s = b.AddSlider(track, 50, 10);
    const int pin = m.Sliders[s].Point;
    // A on the circles of radius 30 about O and 50 about the pin (50, 10).
    const double d = std::hypot(50.0, 10.0), ux = 50 / d, uy = 10 / d;
    const double along = (d * d + 900 - 2500) / (2 * d), h = std::sqrt(900 - along * along);
    // The signs of h put A to the right of O -> pin, at about (15.18, -25.88).
    const int a = b.AddPoint(along * ux + h * uy, along * uy - h * ux);
    b.AddBar(o, a);
    b.AddBar(a, pin);
    b.MakeDriverSlider(s, 1, 0);
    return m;
}

Mechanism RodOnATrack() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int track = b.AddTrack(-20, -4, 20, -4);
    const int s = b.AddSlider(track, 6, -4);  // 5 from A: (3 + 3, 0 - 4)
    const int a = b.AddPoint(3, 0);
    b.MakeDriverBar(b.AddBar(o, a), 1, 0);
    b.AddBar(a, m.Sliders[s].Point);
    return m;
}

Mechanism RockingBlockWithOffset() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(0, 0);
    const int guide = b.AddBar(o, b.AddPoint(0, 20));
    const int c = b.AddFixedPoint(3, 4);
    const int j = b.AddPoint(3, 8);
    b.MakeDriverBar(b.AddBar(c, j), 1, 0);
    b.AddSliderWithExtension(guide, 0, 8, j);
    return m;
}

// Once A is known, p and q each still lie on one bar without a known point, so rule B of the
// literal planner finds no pair to solve.
Mechanism FiveBarWithOneDriver() {
    Mechanism m;
    MechanismBuilder b(m);
    const int o1 = b.AddFixedPoint(0, 0), o2 = b.AddFixedPoint(10, 0);
    const int a = b.AddPoint(2, 3), p = b.AddPoint(5, 6), q = b.AddPoint(9, 4);
    b.MakeDriverBar(b.AddBar(o1, a), 1, 0);
    b.AddBar(a, p);
    b.AddBar(p, q);
    b.AddBar(q, o2);
    return m;
}

}  // namespace tavolin::testing
