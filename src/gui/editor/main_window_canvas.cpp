// The main window's canvas mouse handling: input-state clicks go to the
// canvas tools of the core, mouse moves draw their rubber bands and show the
// position as the canvas tooltip.
#include <QCheckBox>
#include <QRadioButton>

#include "editor/canvas_widget.h"
#include "editor/main_window.h"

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
    ShanGan = ShanDian = ShanChiLun = ShanGuLian = 0;
    if (All_Watch)
        watchStateClick(x, y, button, shift);
    else if (FenXiStation)
        analysisStateClick(x, y, button, shift);
    else
        inputStateClick(x, y, button, shift);
}

void MainWindow::inputStateClick(double x, double y, int button, int shift) {
    const ClickOutcome out = InputMouseDown(m_, Editor, toolSelection(), button, shift, x, y,
                                            canvas_->surface().scaleWidth());
    if (out.SliderVariantSwitched) (optWG_->isChecked() ? optG_ : optWG_)->setChecked(true);
    if (!out.Hint.empty()) BZT(QString::fromStdString(out.Hint));
    if (out.Redraw) RedrawCanvas();
}

void MainWindow::analysisStateClick(double, double, int, int) {}

void MainWindow::watchStateClick(double, double, int, int) {}

void MainWindow::canvasMouseMove(double x, double y, int, int) {
    ToolSelection tools = toolSelection();
    // A block waiting for its extension bar follows the mouse only while the
    // mechanism is drawn: in analysis state it would move a mechanism that is
    // being analysed or animated.
    if (FenXiStation) tools.SliderWithBar = false;
    PreviewMouseMove(m_, Editor, tools, canvas_->surface(), x, y);
    canvas_->setToolTip(QString::fromStdString(MousePositionTip(x, y)));
}

}  // namespace tavolin
