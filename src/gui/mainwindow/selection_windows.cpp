/*
 * Links the numbers of the elements last hit, which the main window holds, with the core's click
 * handling and the windows that show an element. Two functions copy the numbers out and back. Two
 * others open the window of a given kind, reading the numbers from the main window at the time of
 * the call, so these must be set first.
 */
#include "gui/mainwindow/selection_windows.h"

#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "gui/dialogs/gear_dialog.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/dialogs/slider_dialog.h"
#include "gui/mainwindow/main_window.h"
#include "gui/results/result_windows.h"

namespace tavolin {

// The counterpart of `SetHitVariables`: a variable copied in one and not in the other would be
// lost on the way through the core.
HitVariables HitVariablesOf(const MainWindow& w) {
    HitVariables h;
    h.ShanGan = w.ShanGan;
    h.ShanDian = w.ShanDian;
    h.ShanChiLun = w.ShanChiLun;
    h.ShanGuLian = w.ShanGuLian;
    h.ShanHuaKuai = w.ShanHuaKuai;
    h.ShanGDian = w.ShanGDian;
    return h;
}

void SetHitVariables(MainWindow& w, const HitVariables& h) {
    w.ShanGan = h.ShanGan;
    w.ShanDian = h.ShanDian;
    w.ShanChiLun = h.ShanChiLun;
    w.ShanGuLian = h.ShanGuLian;
    w.ShanHuaKuai = h.ShanHuaKuai;
    w.ShanGDian = h.ShanGDian;
}

// The kind decides which numbers count; the slider and fix browser windows need two. A kind
// without a case opens nothing.
void OpenParameterWindow(MainWindow& w, ParameterWindowKind kind) {
    switch (kind) {
    case ParameterWindowKind::None:
        break;
    case ParameterWindowKind::FixBrowser:
        OpenFixBrowser(w, w.ShanDian, w.ShanGuLian);
        break;
    case ParameterWindowKind::Point:
        OpenPointDialog(w, w.ShanDian);
        break;
    case ParameterWindowKind::Slider:
        OpenSliderDialog(w, w.ShanHuaKuai, w.ShanGan);
        break;
    case ParameterWindowKind::ArbPoint:
        OpenArbPointDialog(w, w.ShanGDian);
        break;
    case ParameterWindowKind::Track:
        OpenTrackDialog(w, w.ShanGan);
        break;
    case ParameterWindowKind::Bar:
        OpenBarDialog(w, w.ShanGan);
        break;
    case ParameterWindowKind::Gear:
        OpenGearDialog(w, w.ShanChiLun);
        break;
    }
}

// `None` is an ordinary outcome and leaves the windows as they are.
void OpenResultWindow(MainWindow& w, ResultWindowKind kind) {
    switch (kind) {
    case ResultWindowKind::None:
        break;
    case ResultWindowKind::Trajectory:
        OpenTrajectoryWindow(w, w.ShanDian);
        break;
    case ResultWindowKind::BarCurves:
        OpenBarCurveWindow(w, w.ShanGan);
        break;
    case ResultWindowKind::GearCurves:
        OpenGearCurveWindow(w, w.ShanChiLun);
        break;
    }
}

}  // namespace tavolin
