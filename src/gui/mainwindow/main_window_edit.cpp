// The main window's menu "编辑": undo and redo over the change history.
//
// An undo or redo puts back a whole mechanism, so everything that referred
// to elements of the one shown goes: pending clicks, the hit variables, the
// windows open on an element, the animation (F9 plans the restored mechanism).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "gui/dialogs/parameter_window.h"
#include "gui/dialogs/remarks_window.h"
#include "gui/mainwindow/main_window.h"
#include "gui/results/curve_window.h"
#include "gui/results/trajectory_window.h"

namespace tavolin {

void MainWindow::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(tr("编辑"));
    edit->setObjectName(QStringLiteral("M_BianJi"));
    undo_ = edit->addAction(tr("撤销"));
    undo_->setObjectName(QStringLiteral("MS_CheXiao"));
    undo_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    redo_ = edit->addAction(tr("重做"));
    redo_->setObjectName(QStringLiteral("MS_ChongZuo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(undo_, &QAction::triggered, this, &MainWindow::undoCommand);
    connect(redo_, &QAction::triggered, this, &MainWindow::redoCommand);
    // The animation and the watch state change without telling the menu: it
    // looks again whenever it opens, and greys the items while they are
    // refused. Closed, the items follow the history alone, so that their keys
    // always reach the commands, which refuse with a hint when they must.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        editMenuOpen_ = true;
        updateEditActions();
    });
    connect(edit, &QMenu::aboutToHide, this, [this] {
        editMenuOpen_ = false;
        updateEditActions();
    });
    updateEditActions();
}

bool MainWindow::historyStepsAllowed() const {
    // (The menus are built before the timers.)
    return !(timer(1) && timer(1)->isActive()) && !All_Watch;
}

void MainWindow::updateEditActions() {
    if (!undo_) return;
    const bool allowed = !editMenuOpen_ || historyStepsAllowed();
    undo_->setEnabled(allowed && history_.canUndo());
    redo_->setEnabled(allowed && history_.canRedo());
}

void MainWindow::recordEdit(const Mechanism& before, EditHistory::FileChange file) {
    if (!file.Changed && SameTables(before, m_)) return;
    history_.record(before, std::move(file));
    updateEditActions();
    updateWindowTitle();
    emit mechanismEdited();
}

void MainWindow::undoCommand() { stepHistory(true); }

void MainWindow::redoCommand() { stepHistory(false); }

void MainWindow::stepHistory(bool back) {
    // A key pressed while a point is dragged: the drag goes back first.
    if (dragging()) cancelDrag();
    // A shortcut may come before the menu has looked at the state again.
    if (!historyStepsAllowed()) {
        BZT(tr("动画运行时和查看状态下不能撤销或重做。"));
        updateEditActions();
        return;
    }
    std::string file = All_SaveFile.toStdString();
    if (!(back ? history_.undo(m_, file) : history_.redo(m_, file))) return;
    All_SaveFile = QString::fromStdString(file);

    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isWindow() &&
            (qobject_cast<ParameterWindow*>(w) || qobject_cast<RemarksWindow*>(w) ||
             qobject_cast<CurveWindow*>(w) || qobject_cast<TrajectoryWindow*>(w)))
            w->close();
    }
    // The restored tables are given back exactly, with the analysis state
    // they had; only what the window runs on them stops.
    stopAllTimers();
    clearDisplayCopy();
    Curves.CurveSampleIndex = 0;
    Editor = EditorState{};
    ShanHuaKuai = ShanGan = ShanChiLun = ShanDian = ShanGDian = ShanGuLian = NowGuLian = 0;
    // The restored mechanism has no plan: "完 成" computes it again, and the
    // watch state waits for it.
    cmdFinish_->setEnabled(true);
    cmdWatch_->hide();
    RedrawCanvas();
    BZT(back ? tr("已撤销上一步修改。") : tr("已重做上一步修改。"));
    updateEditActions();
    updateWindowTitle();
    emit mechanismEdited();
}

}  // namespace tavolin
