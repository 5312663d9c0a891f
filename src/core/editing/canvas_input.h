// Mouse input on the canvas in input state: which tool a mouse-down goes to,
// the right-button cancel, delete mode, the rubber-band previews of mouse
// moves and the position shown as the canvas tooltip.
//
// Events arrive as plain numbers: user coordinates (taken in single
// precision, as the canvas delivers them), the button (1 left, 2 right) and
// the modifier mask (1 Shift, 2 Ctrl, 4 Alt). The window says which tool is
// selected; the result says what the window is to do.
#pragma once

#include <string>

#include "core/drawing/surface.h"
#include "core/editing/editor_state.h"
#include "core/model/mechanism.h"

namespace tavolin {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

enum class InputTool { None, FixedPoint, Bar, Slider, Track, ArbPoint, Gear };

// The tool frame as the canvas sees it.
struct ToolSelection {
    InputTool Tool = InputTool::None;
    bool DeleteMode = false;     // "删 除" ticked: every click deletes, as with Alt
    bool FixMode = false;        // "固 连" ticked: the bar and gear tools fix
    bool SliderWithBar = false;  // "有外伸杆" selected, else "无外伸杆"
};

// What the window does after a mouse-down.
struct ClickOutcome {
    bool Redraw = true;              // a full redraw of the mechanism
    std::string Hint;                // a text for the hint line; empty: none
    bool SliderVariantSwitched = false;  // select the other slider variant
};

// A mouse-down in input state. `scaleWidth` is the canvas width in user
// units, from which the hit tolerances derive.
ClickOutcome InputMouseDown(Mechanism& m, EditorState& e, const ToolSelection& tools, int button,
                            int shift, double x, double y, double scaleWidth);

// The rubber bands of a mouse move: the bar or track being drawn, the block
// of a slider waiting for its extension bar, the gear being drawn. They
// depend only on the tool and the pending state, not on the window's state.
// Each redraws the mechanism on the surface before drawing its band. True
// when something was drawn.
bool PreviewMouseMove(Mechanism& m, const EditorState& e, const ToolSelection& tools, Surface& s,
                      double x, double y);

// The canvas tooltip of a mouse position: "(" x "," y ")", each number in
// single precision with a blank in the place of a plus sign: "( 12.5,-3)".
std::string MousePositionTip(double x, double y);

}  // namespace tavolin
