// The main window's canvas mouse handling: input-state clicks go to the
// canvas tools of the core, analysis-state clicks open the parameter window
// of the element hit, watch-state clicks its result window; mouse moves draw
// their rubber bands and show the position as the canvas tooltip.
#include <QCheckBox>
#include <QRadioButton>

#include "gui/common/engine_texts.h"
#include "gui/dialogs/gear_dialog.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/mainwindow/selection_windows.h"

namespace tavolin {

ToolSelection MainWindow::toolSelection() const {
    ToolSelection t;
    const std::pair<QRadioButton*, InputTool> tools[] = {
        {optGuDing_, InputTool::FixedPoint}, {optLianGan_, InputTool::Bar},
        {optHuaKuai_, InputTool::Slider},    {optHuaDao_, InputTool::Track},
        {optRenYi_, InputTool::ArbPoint},    {optChiLun_, InputTool::Gear}};
    for (const auto& [button, tool] : tools)
        if (button->isChecked()) t.Tool = tool;
    t.DeleteMode = checkDel_->isChecked();
    t.FixMode = checkGuLian_->isChecked();
    t.SliderWithBar = optWG_->isChecked();
    return t;
}

void MainWindow::canvasMouseDown(double x, double y, int button, int shift) {
    // Whatever the click does (an edit, a parameter or result window), the
    // model is drawn again, not a copy of it.
    if (displayCopy_) {
        clearDisplayCopy();
        RedrawCanvas();
    }
    ShanGan = ShanDian = ShanChiLun = ShanGuLian = 0;
    if (drag_.active() || pulling()) return;  // another button during a drag
    if (All_Watch && button == kLeftButton && pullPress(x, y, shift)) return;
    if (!All_Watch && button == kLeftButton && dragPress(x, y, shift)) return;
    if (!All_Watch && button == kRightButton && shift == kCtrlMask && lockClick(x, y)) return;
    if (All_Watch)
        watchStateClick(x, y, button, shift);
    else if (FenXiStation)
        analysisStateClick(x, y, button, shift);
    else
        inputStateClick(x, y, button, shift);
}

void MainWindow::inputStateClick(double x, double y, int button, int shift) {
    const MechanismEdit edit(*this);
    const ClickOutcome out = InputMouseDown(m_, Editor, toolSelection(), button, shift, x, y,
                                            canvas_->surface().scaleWidth());
    if (out.SliderVariantSwitched) (optWG_->isChecked() ? optG_ : optWG_)->setChecked(true);
    if (!out.Hint.empty()) BZT(EngineText(out.Hint));
    if (out.Redraw) RedrawCanvas();
}

void MainWindow::analysisStateClick(double x, double y, int button, int) {
    const MechanismEdit edit(*this);
    AnalysisClickContext c;
    // A box left ticked from input state but disabled (no connections to
    // browse) does not keep the points from opening their windows.
    c.FixBrowsing = checkGuLian_->isEnabled() && checkGuLian_->isChecked();
    c.PickingGearReference = Editor.PickingGearReference;
    c.ReferenceGear = GearWindowGear(*this);
    const AnalysisClickOutcome out = AnalysisMouseDown(m_, HitVariablesOf(*this), c, button, x, y,
                                                       canvas_->surface().scaleWidth());
    SetHitVariables(*this, out.Hits);
    if (out.ReturnToGearWindow) ReturnToGearWindow(*this);
    OpenParameterWindow(*this, out.Window);
    if (out.Redraw) RedrawCanvas();
}

void MainWindow::watchStateClick(double x, double y, int, int shift) {
    // Shift picks the points and the bar the overlays show, while one is on.
    if ((shift & 1) && overlays_ &&
        overlays_->shiftClick(m_, x, y, canvas_->surface().scaleWidth()))
        return;
    const WatchClickOutcome out =
        WatchMouseDown(m_, HitVariablesOf(*this), x, y, canvas_->surface().scaleWidth());
    SetHitVariables(*this, out.Hits);
    OpenResultWindow(*this, out.Window);
}

void MainWindow::canvasMouseMove(double x, double y, int buttons, int) {
    // A release the canvas did not pass on (it went to a pan begun with the
    // middle button, or to another window) ends the drag at the next move.
    if ((drag_.active() || pulling()) && (buttons & kLeftButton) == 0) {
        canvasMouseUp(x, y, kLeftButton, 0);
        return;
    }
    if (drag_.active() || pulling()) {
        dragMoveTo(x, y);
        canvas_->setToolTip(QString::fromStdString(MousePositionTip(x, y)));
        return;
    }
    ToolSelection tools = toolSelection();
    // A block waiting for its extension bar follows the mouse only while the
    // mechanism is drawn: in analysis state it would move a mechanism that is
    // being analysed or animated.
    if (FenXiStation) tools.SliderWithBar = false;
    PreviewMouseMove(m_, Editor, tools, canvas_->surface(), x, y);
    canvas_->setToolTip(QString::fromStdString(MousePositionTip(x, y)));
}

}  // namespace tavolin
