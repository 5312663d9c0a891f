// Builds mechanisms in a few lines, the way the editor's canvas tools and the
// parameter windows make them: the same names, Ids and flags at creation, the
// new-bar angle rule, lengths equal to the drawn distances, sliders attached
// to the bars drawn through them, automatic gear meshing, fixed connections
// with their reference points, and the fields a confirmed parameter window
// writes (Confirmed, the driver lists, a gear's radius as half the diameter).
//
// Every call stands for one finished canvas action or one confirmed window.
// New points are made where asked: the caller names existing elements
// explicitly instead of clicking on them. A call the editor would refuse, or
// one that meets a full table, returns -1 and changes nothing.
#pragma once

#include <string>

#include "core/model/mechanism.h"

namespace tavolin::testing {

// The name the editor gives a new element: the kind word, a blank (the sign
// position of the number) and the record number, e.g. "点 7".
std::string ElementName(const char* kindWord, int number);

// Direction of a new bar from (x1, y1) to (x2, y2), in (-pi/2, 3pi/2):
// atan of the slope, plus pi when the bar runs to -x; +-pi/2 when vertical.
double NewBarAngle(double x1, double y1, double x2, double y2);

class MechanismBuilder {
public:
    // `scaleWidth` is the canvas width in user units; the hit tolerances of
    // the tools derive from it (t50 = width / 50, t100 = width / 100). The
    // default is the initial view of a typical main window (100 x 1.8).
    explicit MechanismBuilder(Mechanism& m, double scaleWidth = 180.0);

    Mechanism& mechanism() { return m_; }
    double t50() const { return scaleWidth_ / 50.0; }
    double t100() const { return scaleWidth_ / 100.0; }

    // ---- Points ----

    // Fixed pivot ("固定点" on an empty place): Known, IsJoint, IsFixed.
    int AddFixedPoint(double x, double y);
    // Fixed pivot placed on a bar: snapped onto it and carried by it.
    int AddFixedPointOnBar(int bar, double x, double y);
    // "固定点" on an existing joint: it becomes a fixed pivot in place.
    // False for a track end point.
    bool FixPoint(int point);
    // Moving joint (a bar or gear click on an empty place).
    int AddPoint(double x, double y);
    // Moving joint carried by a bar ("任意点", or a bar click on a bar): the
    // click (x, y) is projected onto the bar along its dominant axis.
    int AddArbPoint(int bar, double x, double y);
    // The same at `distance` from the bar's EndA along the bar.
    int AddArbPointAlong(int bar, double distance);

    // ---- Bars and tracks ----

    // Bar from p to q ("连 杆"): "杆 m", Length = the drawn distance, Angle by
    // the new-bar rule, LengthKnown and GuideLocked set; then every slider
    // still without a guide whose point is near the bar takes it. Refused when
    // p == q, a bar already carries both points, or either is the pin of a
    // slider carrying an extension bar.
    int AddBar(int p, int q);
    // Track ("滑 道") between two new end points (Known, not joints): "道 m",
    // every flag set except Confirmed and IsExtension.
    int AddTrack(double x1, double y1, double x2, double y2);

    // ---- Sliders ----

    // Block without extension bar on a guide (any bar): its pin is a new joint
    // at the click projected onto the guide, not carried by it.
    int AddSlider(int guide, double x, double y);
    // Block placed on an existing joint: no guide until a bar or track is
    // drawn through its point.
    int AddSliderAtPoint(int point);
    // Block with extension bar ("有外伸杆"): the block is put on the guide as
    // for AddSlider; while the mouse travels to the far end the block follows
    // it along the guide to the foot of the perpendicular from the mouse, so
    // the pin ends at the foot from the far end and the extension bar leaves
    // the guide at a right angle. The far end is an existing point, or a new
    // joint at (ex, ey). Returns the slider; its extension bar is the last bar.
    int AddSliderWithExtension(int guide, double x, double y, int farPoint);
    int AddSliderWithExtension(int guide, double x, double y, double ex, double ey);
    // The extension bar of a slider (-1 when it has none).
    int ExtensionBar(int slider) const;

    // ---- Gears ----

    // Gear on an existing joint with the radius drawn ("齿 轮": centre, then a
    // point on the pitch circle). It meshes automatically with the existing
    // gear it nearly touches (externally or internally, within t100), taking
    // the radius that makes the pair mesh exactly. Refused on a track end.
    int AddGear(int centre, double radius);
    // The mesh that a gear made when it was drawn (-1 when none).
    int MeshOf(int gear) const;

    // ---- Fixed connections ("固 连") ----

    // Two bars welded at their common point; FixAngle is the angle between
    // them as drawn. Refused when they are already fixed or share no point.
    int FixBars(int barA, int barB);
    // A gear fixed to a bar through its centre. Refused when already fixed or
    // when the centre is not on the bar.
    int FixGearToBar(int gear, int bar);

    // ---- Parameter windows ----

    // The windows show every value with "0.######" and store what they show,
    // so confirming a value "as drawn" stores it rounded to six decimals.

    // Bar window, ordinary bar, confirmed with `length` (default: as drawn).
    void ConfirmBar(int bar);
    void ConfirmBar(int bar, double length);
    // Bar window, driving bar: angular velocity and acceleration; the length
    // stays as drawn unless given. Appended to DriverBars once.
    void MakeDriverBar(int bar, double omega, double alpha);
    void MakeDriverBar(int bar, double omega, double alpha, double length);
    // Track window confirmed with its values as drawn.
    void ConfirmTrack(int track);
    // Slider window, not driving (extension length as drawn). The window is
    // opened from the extension bar when the slider has one (that bar's Length
    // and Confirmed are written too), else from the pin; false, nothing
    // written, when the window cannot be opened (a block on a plain bar
    // without extension bar).
    bool ConfirmSlider(int slider);
    // Slider window, driving: Position from the pin's distance to the guide's
    // EndA, Velocity, Accel; appended to DriverSliders once. Only a slider on
    // a track can be made a driver (false otherwise, nothing written).
    bool MakeDriverSlider(int slider, double velocity, double accel);
    // Gear window, not driving, with the diameter (default: as drawn). Every
    // gear confirmation re-meshes the gear with its partners as the window
    // does; when that is impossible the call returns false and nothing is
    // changed.
    bool ConfirmGear(int gear);
    bool ConfirmGear(int gear, double diameter);
    // Gear window, driving relative to the ground (diameter as drawn).
    bool MakeDriverGear(int gear, double omega, double alpha);
    // Gear window, driving relative to a bar that carries its centre (false
    // when the bar does not, nothing written).
    bool MakeDriverGearRelative(int gear, int refBar, double relOmega, double relAlpha);

    // Remarks window.
    void SetRemark(const std::string& text) { m_.RemarkText = text; }

private:
    int NewPoint(double x, double y, bool known, bool joint, bool fixed);
    bool ProjectOnBar(int bar, double& x, double& y) const;
    bool PointNearBar(int point, int bar) const;
    void AttachSlidersToTrack(int bar);
    void ConfirmExtension(int slider);
    void FinishExtension(int slider, int far);

    Mechanism& m_;
    double scaleWidth_;
};

}  // namespace tavolin::testing
