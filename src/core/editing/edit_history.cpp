// The change history: snapshots of the mechanism, swapped in and out.
#include "core/editing/edit_history.h"

#include <utility>

namespace tavolin {

namespace {

// Field-by-field equality of the records. A field added to a record must be
// added here too, or an edit of only that field would not count as a change.
bool Same(const PointRec& a, const PointRec& b) {
    // Numbers are compared exactly, without a tolerance, so the smallest shift of a point counts
    // as a change.
    return a.Id == b.Id && a.Name == b.Name && a.X == b.X && a.Y == b.Y && a.Vx == b.Vx &&
           a.Vy == b.Vy && a.Ax == b.Ax && a.Ay == b.Ay && a.Known == b.Known &&
           a.IsJoint == b.IsJoint && a.IsFixed == b.IsFixed;
}

bool Same(const ArbPointRec& a, const ArbPointRec& b) {
    return a.Point == b.Point && a.Bar == b.Bar && a.Distance == b.Distance &&
           a.RefPoint == b.RefPoint && a.Confirmed == b.Confirmed;
}

bool Same(const BarRec& a, const BarRec& b) {
    return a.Id == b.Id && a.Name == b.Name && a.EndA == b.EndA && a.EndB == b.EndB &&
           a.Length == b.Length && a.Angle == b.Angle && a.Omega == b.Omega && a.Alpha == b.Alpha &&
           a.LengthKnown == b.LengthKnown && a.OmegaKnown == b.OmegaKnown &&
           a.AngleKnown == b.AngleKnown && a.AlphaKnown == b.AlphaKnown && a.Solved == b.Solved &&
           a.GuideLocked == b.GuideLocked && a.Confirmed == b.Confirmed &&
           a.IsTrack == b.IsTrack && a.IsExtension == b.IsExtension;
}

bool Same(const SliderRec& a, const SliderRec& b) {
    return a.Name == b.Name && a.Id == b.Id && a.ExtPoint == b.ExtPoint && a.Point == b.Point &&
           a.Position == b.Position && a.Velocity == b.Velocity && a.Accel == b.Accel &&
           a.ExtLength == b.ExtLength && a.Guide == b.Guide && a.GuideName == b.GuideName &&
           a.ExtLengthKnown == b.ExtLengthKnown && a.HasExtension == b.HasExtension &&
           a.Known == b.Known && a.Confirmed == b.Confirmed;
}

bool Same(const BarFixRec& a, const BarFixRec& b) {
    return a.BarA == b.BarA && a.BarB == b.BarB && a.FixAngle == b.FixAngle &&
           a.Point == b.Point && a.FarA == b.FarA && a.FarB == b.FarB;
}

bool Same(const GearRec& a, const GearRec& b) {
    return a.Id == b.Id && a.Center == b.Center && a.Spare1 == b.Spare1 && a.Spare2 == b.Spare2 &&
           a.Radius == b.Radius && a.Angle == b.Angle && a.Omega == b.Omega &&
           a.RelOmega == b.RelOmega && a.RelAlpha == b.RelAlpha && a.RefBar == b.RefBar &&
           a.Alpha == b.Alpha && a.Phase == b.Phase && a.OmegaKnown == b.OmegaKnown &&
           a.AlphaKnown == b.AlphaKnown && a.PhaseKnown == b.PhaseKnown &&
           a.IsRelative == b.IsRelative && a.Solved == b.Solved && a.Confirmed == b.Confirmed;
}

bool Same(const GearFixRec& a, const GearFixRec& b) {
    return a.Bar == b.Bar && a.Gear == b.Gear && a.FixAngle == b.FixAngle && a.Point == b.Point &&
           a.Spare == b.Spare;
}

bool Same(const GearMeshRec& a, const GearMeshRec& b) {
    return a.GearA == b.GearA && a.GearB == b.GearB && a.External == b.External &&
           a.Solved == b.Solved;
}

// Lets SameTable compare the driver lists, whose entries are plain references. The Same overloads
// must stand before the template, or its call would not find them.
bool Same(Ref a, Ref b) { return a == b; }

// Comparing the counts first keeps the index within both tables. Records are matched by position,
// so the same records in another order count as different.
template <class Rec, int N>
bool SameTable(const Table<Rec, N>& a, const Table<Rec, N>& b) {
    if (a.count() != b.count()) return false;
    for (int i = 1; i <= a.count(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

}  // namespace

// A table added to Mechanism has to be added here as well, or edits to it alone would go
// unnoticed.
bool SameTables(const Mechanism& a, const Mechanism& b) {
    return SameTable(a.Points, b.Points) && SameTable(a.ArbPoints, b.ArbPoints) &&
           SameTable(a.Bars, b.Bars) && SameTable(a.Sliders, b.Sliders) &&
           SameTable(a.BarFixes, b.BarFixes) && SameTable(a.Gears, b.Gears) &&
           SameTable(a.GearFixes, b.GearFixes) && SameTable(a.GearMeshes, b.GearMeshes) &&
           SameTable(a.DriverBars, b.DriverBars) && SameTable(a.DriverSliders, b.DriverSliders) &&
           SameTable(a.DriverGears, b.DriverGears) && a.RemarkText == b.RemarkText &&
           SameDynamics(a.Dyn, b.Dyn) && a.LockedBars == b.LockedBars;
}

// Call it after the edit, with a copy taken before it. Redo steps go because they lead on from a
// state that the new edit has left.
void EditHistory::record(const Mechanism& before, FileChange file) {
    redo_.clear();
    // state_ is still the serial of `before` here, so the step must be pushed before the new
    // serial is given out.
    undo_.push_back(Step{std::make_unique<Mechanism>(before), state_, std::move(file)});
    while (static_cast<int>(undo_.size()) > depth_) undo_.pop_front();
    // The first edit moves state 0 to 1. After an undo back to 0, the next edit gets 2 and not 1,
    // so a file saved at 1 is not mistaken for the new state.
    state_ = nextState_++;
}

// Swapping lets one Step serve both directions without another copy of the mechanism. Tables and
// serial must be swapped together, or modified() would judge the wrong state.
bool EditHistory::undo(Mechanism& current, std::string& file) {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The step's snapshot and the current mechanism trade places: the
    // current one becomes the redo step, with the state it had.
    std::swap(current, *step.Tables);
    std::swap(state_, step.State);
    if (step.File.Changed) file = step.File.Before;
    redo_.push_back(std::move(step));
    return true;
}

// The step goes back to undo_ directly, because record() would drop the remaining redo steps. No
// trimming is needed: undo and redo only move steps between the two lists, so their total stays
// within the depth.
bool EditHistory::redo(Mechanism& current, std::string& file) {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    std::swap(current, *step.Tables);
    std::swap(state_, step.State);
    if (step.File.Changed) file = step.File.After;
    undo_.push_back(std::move(step));
    return true;
}

// Only redo reads After; Before is left alone, so undo still gives the old name back. Call it
// while the step is still the last one in undo_.
void EditHistory::setLastFileAfter(const std::string& after) {
    if (!undo_.empty() && undo_.back().File.Changed) undo_.back().File.After = after;
}

// A file without a mark counts as modified. Saving at state 3 and editing gives 4, which is
// modified; undo returns to 3, which is not.
bool EditHistory::modified(const std::string& file) const {
    const auto it = saved_.find(file);
    return it == saved_.end() || it->second != state_;
}

// The serial counters run on, so states made later cannot match older ones. Marks of other files
// are dropped too.
void EditHistory::clear(const std::string& file) {
    undo_.clear();
    redo_.clear();
    saved_.clear();
    saved_[file] = state_;
}

}  // namespace tavolin
