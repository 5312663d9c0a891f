// Mouse-downs on the canvas in analysis and watch state: which element a
// click selects and which window the main window is to open on it. In
// analysis state that is the element's parameter window (or, while the gear
// window waits for its reference bar, the return to that window); in watch
// state the element's result window.
//
// The element under the mouse is found in a fixed priority: points before
// bars, bars before gears, and among elements of one kind the lowest number.
// A point that has no window of its own in the current state passes the click
// on to the bar test, so a click on a joint opens the window of a bar through
// it.
//
// Plain numbers in, plain numbers out: the window copies the hit variables
// back and opens the window named, which reads its element from them.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// The main window's record of the elements last hit; the other windows read
// it to know what to edit, blink or plot. Values below 1 mean none; a search
// that found nothing leaves -1.
struct HitVariables {
    int ShanGan = 0;      // bar
    int ShanDian = 0;     // point
    int ShanChiLun = 0;   // gear
    int ShanGuLian = 0;   // number of bar-bar fixed connections at ShanDian
    int ShanHuaKuai = 0;  // slider
    int ShanGDian = 0;    // ArbPoints record
};

// The parameter window an analysis-state click opens, and where its element is.
enum class ParameterWindowKind {
    None,
    FixBrowser,  // the ShanGuLian fixed connections at point ShanDian
    Point,       // fixed point ShanDian
    Slider,      // slider ShanHuaKuai, from its extension bar ShanGan (0: from its pin)
    ArbPoint,    // ArbPoints record ShanGDian
    Track,       // track ShanGan
    Bar,         // bar ShanGan
    Gear,        // gear ShanChiLun
};

// The window's state that an analysis-state click depends on.
struct AnalysisClickContext {
    bool FixBrowsing = false;           // "固 连" ticked: a point click browses its connections
    bool PickingGearReference = false;  // the gear window is hidden, waiting for a bar
    int ReferenceGear = 0;              // the gear that window edits; 0 when it is not open
};

struct AnalysisClickOutcome {
    HitVariables Hits;                // as the click leaves them
    bool ReturnToGearWindow = false;  // the reference pick is over: show the gear window again
    ParameterWindowKind Window = ParameterWindowKind::None;  // opened after the return, if both
    bool Redraw = false;              // nothing was opened: a full redraw
};

// A mouse-down in analysis state (button 1 left, 2 right), at user
// coordinates taken in single precision; `scaleWidth` is the canvas width in
// user units. ShanGan, ShanDian, ShanChiLun and ShanGuLian start from 0;
// ShanDian, ShanGan and ShanChiLun are stored only on a hit, ShanHuaKuai and
// ShanGDian as their searches return (-1 for none).
AnalysisClickOutcome AnalysisMouseDown(const Mechanism& m, const HitVariables& before,
                                       const AnalysisClickContext& context, int button, double x,
                                       double y, double scaleWidth);

// The result window a watch-state click opens.
enum class ResultWindowKind {
    None,
    Trajectory,  // point ShanDian: a slider pin or a moving joint
    BarCurves,   // bar ShanGan (not a track)
    GearCurves,  // gear ShanChiLun
};

struct WatchClickOutcome {
    HitVariables Hits;  // the hit tests as they returned (-1 for a miss)
    ResultWindowKind Window = ResultWindowKind::None;
};

// A mouse-down in watch state, any button. Nothing is redrawn in watch state.
WatchClickOutcome WatchMouseDown(const Mechanism& m, const HitVariables& before, double x,
                                 double y, double scaleWidth);

// The slider whose extension bar `bar` is: the first slider with the bar's
// Name whose pin and far end are the bar's ends, else the first with its Name;
// -1 when no slider has it.
int FindSliderOfExtensionBar(const Mechanism& m, int bar);

}  // namespace tavolin
