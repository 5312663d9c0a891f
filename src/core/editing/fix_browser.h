// The fixed-connection browser: it steps through the bar-bar fixed
// connections that share one point and edits the angle between the two bars
// of the connection on display. The user types the angle's magnitude in
// degrees; the stored angle keeps its sign, the turning sense from the first
// bar to the second.
#pragma once

#include <string>

#include "core/editing/parameter_edits.h"
#include "core/model/mechanism.h"

namespace tavolin {

struct FixBrowserState {
    int Point = 0;             // the point whose connections are browsed
    int Count = 0;             // how many connections it has
    int FixOrdinal = 0;        // position (from 1) of the connection on display
    int Shown = 0;             // its BarFixes record; 0 = none
    double EditAngle = 0;      // its FixAngle, radians
    bool AngleNegative = false;  // that angle is negative
};

// The browser on the first of the connections at the point. `count` is how
// many the click found there; it is held to the number the table has.
FixBrowserState OpenFixBrowserAt(const Mechanism& m, int point, int count);

// The angle box: the magnitude of EditAngle in degrees, with two to six
// decimals ("0.00####").
std::string FixAngleText(const FixBrowserState& b);

enum class FixStep {
    Moved,    // the next or previous connection is on display
    NoNext,   // the last one was on display already
    IsFirst,  // the first one was on display already
};

// "后一个" and "前一个": a refused step leaves the display as it was.
FixStep NextFix(const Mechanism& m, FixBrowserState& b);
FixStep PreviousFix(const Mechanism& m, FixBrowserState& b);

// "确  定": the typed magnitude, with the sign of the stored angle, becomes
// the FixAngle (radians) of the connection on display. MissingInput, nothing
// written, when the box is empty or holds no number.
EditResult ConfirmFixAngleField(Mechanism& m, FixBrowserState& b, const std::string& degrees);

}  // namespace tavolin
