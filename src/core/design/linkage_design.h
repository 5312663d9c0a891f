// Linkages designed from what they must do: the textbook syntheses from the
// time-ratio coefficient K (a crank-rocker from its rocker's length and
// swing, an offset slider-crank from its stroke and offset, a swinging-guide
// quick return from its frame), each solved as the construction a student
// draws (the extreme positions and the θ-circle through them, on which the
// crank pivot lies) and checked against the loop's own closed forms before it
// is offered. A design is then drawn into a mechanism with the editor's own
// tools, the crank as bar 1 and the driver, so that the analysis verifies it.
#pragma once

#include <string>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin {

// The extreme-position angle θ = 180°·(K − 1)/(K + 1), in radians.
double LimitAngleFromTimeRatio(double k);

enum class DesignKind { CrankRocker, SliderCrank, QuickReturn };

// One designed linkage; lengths in the drawing's length unit, angles in
// radians. Fields that do not apply to the kind are 0.
struct LinkageDesign {
    DesignKind Kind = DesignKind::CrankRocker;
    double Crank = 0;
    double Coupler = 0;  // crank-rocker and slider-crank
    double Rocker = 0;   // crank-rocker
    double Frame = 0;    // crank-rocker: crank pivot to rocker pivot; quick return: to the guide's pivot
    double Offset = 0;   // slider-crank: the line of stroke lies this far below the crank pivot
    double Guide = 0;    // quick return: the guide bar's drawn length
    // What the lengths really give, from the loop's closed forms: θ, the
    // rocker's swing or the slider's stroke, and the least transmission angle.
    double LimitAngle = 0;
    double Swing = 0;
    double Stroke = 0;
    double TransmissionMin = 0;
    // The crank pivot on the θ-circle, in the construction's frame (the
    // rocker pivot or the chord's midpoint at the origin); the preview draws it.
    double PivotX = 0, PivotY = 0;
};

struct DesignOutcome {
    bool Ok = false;
    std::string Refusal;  // why the requirement has no solution (Chinese), when !Ok
    std::vector<LinkageDesign> Solutions;  // the best first (largest least transmission angle)
};

// Crank-rocker from the rocker's length c, its swing ψ (radians, in (0, π))
// and K >= 1, with the frame length d given: the crank pivot A lies where
// the circle of radius d about the rocker pivot meets the θ-circle, and
// a = (AC2 − AC1)/2, b = (AC2 + AC1)/2.
DesignOutcome DesignCrankRocker(double rocker, double swing, double k, double frame);

// The same with A chosen on the θ-circle's arcs so that the least
// transmission angle is as large as it can be.
DesignOutcome DesignCrankRockerBestTransmission(double rocker, double swing, double k);

// Offset slider-crank from the stroke H, K > 1 and the offset e (the line of
// stroke e below the crank pivot; a negative e lies above it): A on the
// θ-circle of the chord C1C2 at distance |e| from the line of stroke.
DesignOutcome DesignSliderCrank(double stroke, double k, double offset);

// Swinging-guide quick return from K > 1 and the frame length d: the guide
// swings through ψ = θ, and the crank is a = d·sin(ψ/2).
DesignOutcome DesignQuickReturn(double k, double frame);

// Closed forms of a crank-rocker (crank a, coupler b, rocker c, frame d):
// θ, ψ and the least transmission angle; false when the lengths are no
// crank-rocker (the crank does not turn fully or the rocker would too).
bool CrankRockerFigures(double a, double b, double c, double d, double& theta, double& swing,
                        double& gammaMin);
// Of an offset slider-crank (crank a, coupler b, offset e): θ, the stroke and
// the least transmission angle; false when the crank cannot turn fully.
bool SliderCrankFigures(double a, double b, double e, double& theta, double& stroke,
                        double& gammaMin);

// The design drawn into `m` (emptied first) with the editor's tools: the
// crank pivot at the origin, the crank as bar 1 along +x and the driver at
// `omega` (1 rad per time unit unless given); the rocker pivot on +x at the frame length with the
// coupler above the frame line; the line of stroke parallel to x at the
// offset below the crank pivot; the guide's pivot on −y at the frame length.
// `remark` becomes the mechanism's remark; the crank turns at `omega` rad
// per time unit. False when the editor refused a step (never for a design
// this file produced).
bool BuildDesignedMechanism(Mechanism& m, const LinkageDesign& design, const std::string& remark,
                            double omega = 1);

}  // namespace tavolin
