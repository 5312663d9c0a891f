// The gear proxy drive: a driving gear whose motion the gear relations cannot
// pass on is driven instead through a bar pivoted at a fixed point. Planning
// chooses the bar; on every tick the bar's angular velocity and acceleration
// are calibrated so that the gear follows the motion the user gave it.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

class PlanIndex;

// Copies the gear's record into ProxyGearCopy (the target motion), then tries
// the bars in order (EndA fixed, or not driving and EndB fixed) until a plan
// with that bar as driver determines everything. Returns that bar, or -1 when
// none serves; the gear's IsRelative is then given back from the copy.
int FindGearProxyBar(Mechanism& m, int gear);
int FindGearProxyBar(Mechanism& m, const PlanIndex& index, int gear);

// Plans again from a reset with `bar` as a driving bar and the gear's own
// motion unknown; true when the plan determines every point and gear.
bool TryPlanWithDriverBar(Mechanism& m, int bar, int gear);
bool TryPlanWithDriverBar(Mechanism& m, const PlanIndex& index, int bar, int gear);

// Finds by probing replays the bar's Omega and Alpha that give the gear its
// target motion, then advances the bar by one time step. Sets AssemblyFailed
// (FailureRecord kind 7) when the gear does not respond to the bar, leaving
// the bar's speeds as they were, and AssemblyFailed alone when the bar would
// turn more than 5 degrees per tick.
void CalibrateProxyBar(Mechanism& m, int bar, int gear);

// The calibration once right after planning: the same Omega and Alpha, then a
// replay, so that the first frame holds the calibrated motion (the probes
// leave their own accelerations behind) at the drawn positions. The step
// guard and the bar's advance wait for the first tick: this run's time step
// is chosen only after planning, and the one in the model is an earlier run's.
void CalibrateProxyBarForPlan(Mechanism& m, int bar, int gear);

}  // namespace tavolin
