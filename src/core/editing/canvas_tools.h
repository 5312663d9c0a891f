// The canvas tools of input state: placing fixed points, bars, tracks,
// sliders (with and without extension bar), arbitrary points and gears, and
// making fixed connections. Each tool takes one click in user coordinates and
// its hit tolerance, edits the tables and the pending-click state, and
// reports through its result, never through a window.
//
// The tools never exceed a table's capacity: a click that would need a record
// beyond it is ignored.
#pragma once

#include <string>
#include <string_view>

#include "core/drawing/surface.h"
#include "core/editing/editor_state.h"
#include "core/model/mechanism.h"

namespace tavolin {

// Hint-line texts of the fixing tools.
namespace hints {
inline constexpr std::string_view kBarPicked = "选中了一根杆！";
inline constexpr std::string_view kBarsAlreadyFixed = "该两根杆已经固连,无需再固连！";
inline constexpr std::string_view kBarsFixed = "两根杆固连操作成功！";
inline constexpr std::string_view kGearPicked = "选中了一个齿轮！";
inline constexpr std::string_view kGearChanged = "你换了一个齿轮";
inline constexpr std::string_view kBarChanged = "你换了一根杆！";
// Refusals when the two are fixed already: picked gear first, picked bar first.
inline constexpr std::string_view kGearFirstAlreadyFixed = "该杆和齿轮已经固连！";
inline constexpr std::string_view kBarFirstAlreadyFixed = "该干和齿轮已经固连！";
inline constexpr std::string_view kCentreNotOnBar =
    "该杆和齿轮无法固连,只有齿轮的中心在杆上的情况才能固连！";
inline constexpr std::string_view kGearBarFixed = "操作成功！齿轮和杆已经固连！";
}  // namespace hints

// The placement tools return true when the click changed the tables or the
// pending state, false when it was ignored.

// "固定点": a new fixed pivot (snapped onto and carried by a bar under the
// click), or an existing joint made fixed in place; a track end stays as it is.
bool ClickFixedPoint(Mechanism& m, EditorState& e, double x, double y, double tol);

// "连 杆": the first click picks or makes the start point; every further click
// makes a bar from it. Ending on an existing point keeps the start (a fan),
// ending on a new point moves the start there (a chain).
bool ClickBar(Mechanism& m, EditorState& e, double x, double y, double tol);

// "滑 道": two clicks on empty places make the two end points and the track.
bool ClickTrack(Mechanism& m, EditorState& e, double x, double y, double tol);

// "任意点": a new joint on the bar under the click, carried by it.
bool ClickArbPoint(Mechanism& m, EditorState& e, double x, double y, double tol);

// A block without extension bar, on the joint under the click (no guide yet)
// or on a new pin on the bar under the click (that bar is its guide). Sets
// SliderCreated.
bool ClickSlider(Mechanism& m, EditorState& e, double x, double y, double tol);

// A block with extension bar: the first click places the block as
// ClickSlider does and waits; the second gives the extension bar's far end
// (the point under the click, or a new joint, snapped onto a bar under it).
bool ClickSliderWithBar(Mechanism& m, EditorState& e, double x, double y, double tol);

// "齿 轮" with tol = t100: the first click gives the centre (a joint, or a new
// joint snapped onto a bar within 2 tol), the second a point on the pitch
// circle. The new gear meshes with the existing gear it nearly touches.
bool ClickGear(Mechanism& m, EditorState& e, double x, double y, double tol);

// "连 杆" with "固 连": two bars with a common point are welded there. Returns
// the hint-line text, empty when the hint line keeps its text.
std::string ClickFixBars(Mechanism& m, EditorState& e, double x, double y, double tol);

// "齿 轮" with "固 连": a gear and a bar through its centre are fixed, picked
// in either order. Returns the hint-line text, empty when none.
std::string ClickFixGearBar(Mechanism& m, EditorState& e, double x, double y, double tol);

// Every slider still without a guide whose point is near the bar takes it.
void AttachSlidersToTrack(Mechanism& m, double tol, int bar);

// While the slider-with-extension tool waits for the far end: the last
// slider's block follows the mouse along its guide to the foot of the
// perpendicular from (x, y), the mechanism is redrawn and the future
// extension bar is drawn from the block to the mouse. False, nothing done,
// when the slider has no usable guide.
bool PreviewExtensionBar(Mechanism& m, Surface& s, double x, double y);

}  // namespace tavolin
