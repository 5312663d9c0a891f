// Dragging a point of the drawing with the mouse: a fixed pivot, a joint, a
// point carried by a bar or a slider's block, moved as plain numbers.
//
// A drag starts at a point, moves it to the cursor step by step and ends or
// is cancelled. Every step is worked out from the drawing as it was at the
// start, so a long drag gathers no drift: the point goes exactly under the
// cursor, every bar on it takes the distance of its ends as its length (as
// "取屏幕参数" takes them), a point carried by such a bar keeps its distance
// from its reference end along the bar, and a block keeps its distance along
// a guide whose end moves. A block dragged itself slides along its guide and
// a carried point along its bar. A bar whose length is locked keeps it: a
// point on one locked bar moves on the circle about the bar's other end; a
// point on two or more cannot move alone, and the drag is refused.
//
// The drag never merges points: ending over another point leaves both.
#pragma once

#include <memory>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin {

// Bars whose length a drag keeps, by bar number (index 0 unused).
using BarLocks = std::vector<bool>;
bool BarLocked(const BarLocks& locks, int bar);
// The mechanism's locked bars, indexed by bar number.
BarLocks LocksOf(const Mechanism& m);

enum class DragStart {
    Started,
    NoPoint,      // nothing to drag under the press
    TwoLocks,     // the point is held by two or more locked bars
};

class PointDrag {
public:
    // Starts dragging the point within `tol` of (x, y). Nothing is changed
    // yet; the drawing at the press is kept for the steps and for cancel.
    DragStart begin(const Mechanism& m, const BarLocks& locks, double x, double y, double tol);

    bool active() const { return point_ > 0; }
    int point() const { return point_; }
    // The locked bar the point turns about (0: none).
    int lockedBar() const { return lockedBar_; }
    // The bars whose length the drag changes.
    const std::vector<int>& changedBars() const { return bars_; }

    // Moves the dragged point to the cursor (x, y) as its constraint allows.
    void moveTo(Mechanism& m, double x, double y) const;
    // Puts back the drawing as it was at the press; the drag ends.
    void cancel(Mechanism& m);
    // Ends the drag where the last step left the drawing. The drawing at the
    // press is handed back (for the change history); null when none.
    std::unique_ptr<Mechanism> end();

    // The drawing at the press (null when no drag is active).
    const Mechanism* before() const { return before_.get(); }

private:
    std::unique_ptr<Mechanism> before_;
    int point_ = 0;
    int lockedBar_ = 0, pivot_ = 0;  // the single locked bar and its other end
    double radius_ = 0;
    int slideBar_ = 0;  // the guide of a dragged block, the bar of a carried point
    std::vector<int> bars_;      // bars with an end at the point
    std::vector<int> carried_;   // ArbPoints records on those bars
    std::vector<int> blocks_;    // sliders on those bars as guides (their block not the point)
    std::vector<int> sliders_;   // sliders whose block or extension end is the point
};

}  // namespace tavolin
