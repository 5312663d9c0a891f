// The main window's side of a designed mechanism: it replaces the drawing as
// "新建任务" and a drawing by hand would, in one undo step.
#include <memory>

#include <QPushButton>

#include "core/drawing/view_scale.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/overlay_menu.h"

namespace tavolin {

bool MainWindow::replaceWithDrawing(const Mechanism& drawing) {
    if (!askToSaveWork()) return false;
    const auto before = std::make_unique<Mechanism>(m_);
    const QString fileBefore = All_SaveFile;
    stopAllTimers();
    clearDisplayCopy();
    m_ = drawing;
    resetAnalysis();
    All_SaveFile.clear();
    recordEdit(*before, {true, fileBefore.toStdString(), std::string()});
    Editor = EditorState{};
    ShanHuaKuai = ShanGan = ShanChiLun = ShanDian = ShanGDian = ShanGuLian = NowGuLian = 0;
    overlays_->forgetSelection();
    // The new drawing waits for "完 成", as a drawing made by hand does.
    cmdFinish_->setEnabled(true);
    cmdWatch_->hide();
    autoFit();
    RedrawCanvas();
    All_Watch = false;
    // The windows that follow the mechanism see another one, as after an open.
    clearHint();
    emit mechanismReplaced();
    return true;
}

}  // namespace tavolin
