// Clearing the model for a new task.
#include "core/model/model_reset.h"

namespace tavolin {

// Empties the mechanism in place, element tables and driver lists first, then the state that goes
// with them.
void ClearMechanism(Mechanism& m) {
    m.Points.clear();
    m.ArbPoints.clear();
    m.Bars.clear();
    m.Sliders.clear();
    m.BarFixes.clear();
    m.Gears.clear();
    m.GearFixes.clear();
    m.GearMeshes.clear();
    m.DriverBars.clear();
    m.DriverSliders.clear();
    m.DriverGears.clear();

    m.ProxyDrive = ProxyDriveState{};
    m.ProxyGearCopy = GearRec{};
    m.Plan = SolvePlan{};
    m.RemarkText.clear();
    m.Dyn = Dynamics{};
    // Locks are held as bar numbers, so one left behind would apply to whichever new bar took that
    // number.
    m.LockedBars.clear();
    m.KeptExtensions.clear();

    m.ReciprocatingMode = false;
    m.AnalysisOk = false;
    m.AssemblyFailed = false;
    m.FrameReversed = false;
    m.MaxDriverSpeed = 0;
    m.FailureRecord.Kind = 0;
}

}  // namespace tavolin
