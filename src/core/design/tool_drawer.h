// Draws a designed linkage with the editor's own canvas tools, clicked at
// exact coordinates with a tolerance far below any length of the design, so
// that a click picks a point only where one was placed. A designed mechanism
// is then made exactly as a student's drawing is.
#pragma once

#include <initializer_list>

#include "core/editing/canvas_tools.h"
#include "core/editing/editor_state.h"
#include "core/model/mechanism.h"

namespace tavolin {

struct ToolPoint {
    double X = 0, Y = 0;
};

class ToolDrawer {
public:
    // `size`: the design's largest extent; the tolerance is 1e-7 of it.
    ToolDrawer(Mechanism& m, double size) : m_(m), tol_(1e-7 * size) {}
    bool fixed(ToolPoint p) { return ClickFixedPoint(m_, e_, p.X, p.Y, tol_); }
    // A chain of bars through the points, ended after the last one.
    bool chain(std::initializer_list<ToolPoint> pts) {
        bool ok = true;
        for (ToolPoint p : pts) ok = ok && ClickBar(m_, e_, p.X, p.Y, tol_);
        return end(ok);
    }
    bool track(ToolPoint a, ToolPoint b) {
        return end(ClickTrack(m_, e_, a.X, a.Y, tol_) && ClickTrack(m_, e_, b.X, b.Y, tol_));
    }
    bool slider(ToolPoint p) { return end(ClickSlider(m_, e_, p.X, p.Y, tol_)); }

private:
    bool end(bool ok) {
        e_ = EditorState{};  // the right click that ends a chain
        return ok;
    }
    Mechanism& m_;
    EditorState e_;
    double tol_;
};

}  // namespace tavolin
