// Four-bars that guide a body through given positions (motion generation)
// and four-bars whose output angle follows a function of the input angle
// (function generation by Freudenstein's equation), as the textbooks
// construct them. Every result is checked on the mechanism itself: the
// positions are reached in their order on one continuous branch, the
// precision points are met.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin {

struct PlanePoint {
    double X = 0, Y = 0;
};

// One position of the body: two of its points.
struct BodyPosition {
    PlanePoint P, Q;
};

// A four-bar in the plane: fixed pivots A and D, moving pivots B and C in the
// first position (B on the crank AB, C on the rocker DC, BC on the body).
struct FourBarLayout {
    PlanePoint A, B, C, D;
};

struct MotionDesign {
    bool Ok = false;
    std::string Refusal;       // why there is none (Chinese), when !Ok
    FourBarLayout Layout;      // in the body's first position
    double Crank = 0, Coupler = 0, Rocker = 0, Frame = 0;
    // The crank angles (radians, continuous from the first) at which the
    // mechanism, driven by its crank on the branch it is drawn on, holds the
    // body in each position; empty where a position is not reached.
    std::vector<double> CrankAngles;
    // What the check of the motion found: the positions reached in their
    // order on one branch without passing a limit.
    bool InOrder = false;
    std::string OrderNote;  // when !InOrder: what went wrong (Chinese)
};

// The body's moving pivots B1 and C1 are given in its first position. With
// three positions the fixed pivots are the centres of the circles through
// B1, B2, B3 and C1, C2, C3 (where the perpendicular bisectors meet); with
// two, they lie on the bisectors of B1B2 and C1C2 at the signed distances
// `alongB` and `alongC` from the chords' midpoints (positive to the left of
// B1→B2). Refused for fewer than two or more than three positions, for
// coincident points of the body, for positions the body does not keep its
// shape through, and for collinear moving-pivot positions.
MotionDesign DesignForPositions(const std::vector<BodyPosition>& positions, PlanePoint b1,
                                PlanePoint c1, double alongB = 0, double alongC = 0);

// Where the body's point given in its first position lies in position k.
PlanePoint CarryBodyPoint(const std::vector<BodyPosition>& positions, PlanePoint p, int k);

struct FunctionRequest {
    std::function<double(double)> F;
    double X0 = 0, X1 = 1;               // the range of x
    double PhiStart = 0, PhiRange = 0;   // input angle at X0 and its travel (radians)
    double PsiStart = 0, PsiRange = 0;   // output angle at X0 and its travel (radians)
    std::vector<double> PrecisionX;      // three points of the range; empty: Chebyshev spacing
    double Frame = 1;                    // the frame length (the result's scale)
};

struct FunctionDesign {
    bool Ok = false;
    std::string Refusal;
    double Crank = 0, Coupler = 0, Rocker = 0, Frame = 0;
    // Freudenstein's coefficients: R1·cos ψ − R2·cos φ + R3 = cos(φ − ψ),
    // R1 = d/a, R2 = d/c, R3 = (a² − b² + c² + d²)/(2ac), with the input
    // angle φ of the crank AB at A and the output angle ψ of the link DC at D,
    // both from the frame line A→D. A negative a or c stands for the link
    // pointing the other way: its drawn angle is then φ + 180° (ψ + 180°).
    double R1 = 0, R2 = 0, R3 = 0;
    bool CrankReversed = false, RockerReversed = false;
    int Branch = 1;  // the assembly the precision points lie on (see FourBarOutputAngle)
    std::vector<double> PrecisionX;
    // The structural error over the range: the output angle the linkage
    // gives minus the one the function asks for (radians), at Samples
    // equally spaced x from X0 to X1, and its largest magnitude.
    std::vector<double> SampleX, Error;
    double MaxError = 0, MaxErrorAt = 0;
};

// The three Chebyshev points of [x0, x1].
std::vector<double> ChebyshevPoints(double x0, double x1);

// Refused when the function is undefined on the range, a precision point
// lies outside it, the three equations are singular, or the lengths found
// make no linkage.
FunctionDesign DesignForFunction(const FunctionRequest& request, int samples = 201);

// The output angle ψ of a four-bar (A at the origin, D at (d, 0)) at input
// angle φ, on the branch with the sign `branch` (+1: C to the left of B→D);
// false where the loop does not close.
bool FourBarOutputAngle(double a, double b, double c, double d, double phi, int branch, double& psi);

// The linkage of a function design drawn into `m` with the editor's tools:
// A at the origin, D on +x, the crank as bar 1 at the input's start angle
// and the driver; the output on the branch the precision points lie on.
bool BuildFunctionMechanism(Mechanism& m, const FunctionDesign& d, const FunctionRequest& request,
                            const std::string& remark, double speed = 1);
// A motion design drawn into `m` in the body's first position, the crank
// as bar 1 and the driver. Both turn their crank at `speed` rad per time
// unit, in the sense that meets the positions (the input's range) in order.
bool BuildMotionMechanism(Mechanism& m, const MotionDesign& d, const std::string& remark,
                          double speed = 1);

}  // namespace tavolin
