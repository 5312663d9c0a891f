// Teaching overlays drawn over the mechanism: velocity and acceleration
// vectors, the instant centres of the bars, the instant centres of a selected
// four-bar loop with the lines of three centres (Kennedy's theorem), and the
// velocity polygon of a selected two-bar group in an inset.
//
// Everything is computed from the current frame each time it is drawn, so the
// overlays follow the animation, paused or running. Sizes are fractions of the
// scale width like the mechanism's symbols; vectors share one scale per kind,
// given as the magnitude one cell (a twentieth of the scale width) stands for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/drawing/surface.h"
#include "core/model/mechanism.h"

namespace tavolin {

namespace colors {
constexpr Color kVelocityVector = 0x40FFFF;
constexpr Color kAccelerationVector = 0xFFB000;
constexpr Color kNormalPart = 0xFF80C0;
constexpr Color kTangentialPart = 0xB0A0FF;
constexpr Color kCentreMarker = 0xFFFFFF;
constexpr Color kKennedyLine = 0xC8C8C8;
constexpr Color kInsetBackground = 0xFFFFFF;
constexpr Color kInsetFrame = 0x808080;
constexpr Color kPolygonAbsolute = 0x0000C0;
constexpr Color kPolygonRelative = 0xC00000;
constexpr Color kInsetText = 0x000000;
}  // namespace colors

// The words drawn on the canvas; the window passes them in its language.
struct OverlayTexts {
    std::string CellIs = "1 格 = ";
    std::string VelocityName = "速度";
    std::string AccelerationName = "加速度";
    std::string VelocityUnit = " 长度/时间单位";
    std::string AccelerationUnit = " 长度/时间单位²";
    std::string NormalPart = "法向";
    std::string TangentialPart = "切向";
    std::string PolygonTitle = "速度多边形";
    std::string Pole = "p";
    std::string Infinity = "∞";
    // Element names as the window shows them, applied to every drawn text
    // that holds names of the mechanism (a bar's centre, the polygon's
    // vertices and title); none: as the file has them.
    std::function<std::string(const std::string&)> ShownNames;
};

struct OverlaySettings {
    bool Velocities = false;
    bool Accelerations = false;
    bool AccelerationParts = false;  // normal and tangential parts where a pivot defines them
    bool BarCentres = false;         // every moving bar's centre relative to the frame
    bool LoopCentres = false;        // the selected bar's loop by Kennedy's theorem
    bool VelocityPolygon = false;    // the selected bar's group
    // The free-body diagram of the selected bar's group: drawn from the
    // frame's forces by whoever holds them (DrawFreeBody), not by DrawOverlays.
    bool FreeBody = false;
    // Magnitudes one cell stands for; 0 or less: fitted when drawn.
    double VelocityPerCell = 0;
    double AccelerationPerCell = 0;
    // Points whose vectors are drawn; empty: every moving point.
    std::vector<int> PickedPoints;
    int SelectedBar = 0;  // the bar whose loop and group are shown
    OverlayTexts Texts;

    bool anyShown() const {
        return Velocities || Accelerations || BarCentres || LoopCentres || VelocityPolygon;
    }
};

// A cell's length in user units on a surface of scale width sw.
inline double OverlayCellLength(double sw) { return sw / 20; }

// The 1-2-5 number at or above `value` (> 0), and the next one up or down.
double NiceAtLeast(double value);
double NiceStep(double nice, int direction);

// The per-cell magnitudes, rounded up to a 1-2-5 number, that draw the
// largest velocity (acceleration) of the points shown at most two cells long;
// 1 when nothing moves.
double FitVelocityPerCell(const Mechanism& m, const OverlaySettings& o);
double FitAccelerationPerCell(const Mechanism& m, const OverlaySettings& o);

// Fills in the scales that are not set yet, from a frame where the points
// shown move (left unset otherwise).
void SettleOverlayScales(const Mechanism& m, OverlaySettings& o);

// The points whose vectors are shown: the picked points still in use, or every
// point in use that is not fixed (a still point shows a dot).
std::vector<int> VectorPoints(const Mechanism& m, const OverlaySettings& o);

// Draws every overlay switched on over what the surface holds, leaving the
// pen and fill as it found them; the caller flushes. Draws nothing when none
// is on or the mechanism has no points. One marker per centre (the names of
// the centres at one place joined); the centres' labels placed so that none
// covers another, a marker, the legend or the inset wherever one of a few
// candidate places allows; edge markers stop short of the legend and inset.
void DrawOverlays(const Mechanism& m, const OverlaySettings& o, Surface& s);

// The user-space rectangle (Left < Right, Bottom < Top).
struct UserRect {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

// The rectangles DrawOverlays covers on a surface with this view, each grown
// by `margin` user units for pen widths and smoothing; empty when none is on.
std::vector<UserRect> OverlayRegions(const Mechanism& m, const OverlaySettings& o,
                                     const Surface& view, double margin);

// ---- Pieces, shared with tests ----

// The view's visible rectangle.
UserRect ViewOf(const Surface& s);

// The height of the overlays' texts on a surface of scale width sw, and the
// width of a UTF-8 text of height h: a full width per wide character, six
// tenths per ASCII one.
inline double OverlayTextHeight(double sw) { return sw / 70; }
double OverlayTextWidth(const std::string& s, double h);

// An arrow from (x0, y0) to (x1, y1) in colour c: a dot when shorter than a
// point symbol's radius, cut at the view's edge with its head there when the
// tip lies outside; nothing when the tail lies outside the view.
void DrawArrow(Surface& s, double x0, double y0, double x1, double y1, Color c);

// Normal and tangential parts of point p's acceleration when p is carried by
// a bar that turns about one of its ends, a fixed point: false otherwise.
bool AccelerationParts(const Mechanism& m, int p, double& nx, double& ny, double& tx, double& ty);

}  // namespace tavolin
