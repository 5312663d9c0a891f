/*
 * Steps through the fixed connections at one point, reloading record and angle after each move,
 * and writes a typed angle back to the table.
 */
#include "core/editing/fix_browser.h"

#include <algorithm>
#include <cmath>

#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// An ordinal outside 1..Count shows nothing and gives angle 0, which covers a point without
// connections.
void ShowConnection(const Mechanism& m, FixBrowserState& b) {
    b.Shown = b.FixOrdinal >= 1 && b.FixOrdinal <= b.Count
                  ? FindFixAtPoint(m, b.Point, b.FixOrdinal)
                  : 0;
    b.EditAngle = m.BarFixes.inUse(b.Shown) ? m.BarFixes[b.Shown].FixAngle : 0;
    b.AngleNegative = b.EditAngle < 0;
}

}  // namespace

FixBrowserState OpenFixBrowserAt(const Mechanism& m, int point, int count) {
    FixBrowserState b;
    b.Point = point;
    // Ordinal 0 asks FindFixAtPoint for the number of connections instead of a record.
    b.Count = std::clamp(count, 0, FindFixAtPoint(m, point, 0));
    b.FixOrdinal = 1;
    ShowConnection(m, b);
    return b;
}

std::string FixAngleText(const FixBrowserState& b) {
    return FormatNumber(std::abs(b.EditAngle) * 180 / kPi, kReadOnlyPattern);
}

FixStep NextFix(const Mechanism& m, FixBrowserState& b) {
    if (b.FixOrdinal >= b.Count) return FixStep::NoNext;
    ++b.FixOrdinal;
    ShowConnection(m, b);
    return FixStep::Moved;
}

FixStep PreviousFix(const Mechanism& m, FixBrowserState& b) {
    if (b.FixOrdinal < 2) return FixStep::IsFirst;
    --b.FixOrdinal;
    ShowConnection(m, b);
    return FixStep::Moved;
}

EditResult ConfirmFixAngleField(Mechanism& m, FixBrowserState& b, const std::string& degrees) {
    double value = 0;
    if (!ReadNumberField(degrees, value)) return EditResult::MissingInput;
    if (!m.BarFixes.inUse(b.Shown)) return EditResult::Done;  // nothing on display to write
    // For a stored angle of -0.5 the box shows about 28.65; typing 30 writes -30 * pi / 180, about
    // -0.524.
    b.EditAngle = (b.AngleNegative ? -value : value) * kPi / 180;
    m.BarFixes[b.Shown].FixAngle = b.EditAngle;
    return EditResult::Done;
}

}  // namespace tavolin
