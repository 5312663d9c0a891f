// The main window's animation export ("导出动画...", menu "系统参数",
// Ctrl+Shift+E): one whole cycle of the mechanism from the position shown, in
// the canvas's view and colours, as GIF or MP4.
#include <QAction>

#include <memory>
#include <QMenu>

#include "core/drawing/view_navigation.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/export/animation_dialog.h"
#include "gui/export/animation_export.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"

namespace tavolin {

void MainWindow::addAnimationCommand(QMenu* start) {
    QAction* item = start->addAction(tr("导出动画..."));
    item->setObjectName(QStringLiteral("MS_ExportAnimation"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(item, &QAction::triggered, this, &MainWindow::exportAnimationCommand);
}

void MainWindow::exportAnimationCommand() {
    const QString name = prompt_.saveFileName(this, tr("导出动画"),
                                              tr("GIF 动画(*.gif)|*.gif|MP4 视频(*.mp4)|*.mp4"));
    if (name.isEmpty()) return;
    if (AnimationKindOf(name) == AnimationKind::Unknown) {
        prompt_.ask(this, tr("导出动画失败：") + tr("动画只能保存为 .gif 或 .mp4 文件：") + name, tr("警告！"),
                    PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    if (!confirmOverwrite(name)) return;
    const Surface& s = canvas_->surface();
    AnimationOptions defaults;
    // The look of the canvas: its background, its overlays, the print style.
    defaults.Look.Background = s.backColor();
    if (overlays_) {
        defaults.Look.Overlays = overlays_->settings();
        defaults.Look.FreeBodyAt = overlays_->freeBodyOfFrames();
    }
    defaults.Look.Print = printStyle_ && printStyle_->isChecked();
    if (livePathsShown() && livePaths()) defaults.Look.Paths = std::make_shared<const LivePaths>(*livePaths());
    AnimationDialog dialog(this, name, defaults);
    if (dialog.exec() != QDialog::Accepted) return;
    const AnimationOptions options = dialog.options();
    // The cycle from the position shown, in the canvas's view (another
    // ratio shows at least as much, centred as there).
    AnimationFrames frames;
    QString error;
    if (!AnimationCycle(displayed(), options.Cycles, frames, error)) {
        prompt_.ask(this, tr("导出动画失败：") + error, tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    const ViewRect view =
        ViewWithRatio(CurrentView(s), static_cast<double>(options.Size.width()) / options.Size.height());
    dialog.setModal(true);
    dialog.show();
    const AnimationResult r = dialog.run(frames, view);
    dialog.hide();
    if (r.Ok) {
        BZT(tr("动画已导出：") + name);
    } else if (r.Cancelled) {
        BZT(tr("已取消导出动画，没有写入文件。"));
    } else {
        prompt_.ask(this, tr("导出动画失败：") + r.Error, tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
    }
}

}  // namespace tavolin
