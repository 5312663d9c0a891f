// The main window's drag of the drawing: a left press with Ctrl (or any left
// press in "拖动模式") on a point moves it with the mouse, in input and
// analysis state; Escape puts it back; the whole drag is one undo step.
// Pointer moves are coalesced: a move only notes the cursor, and one step
// for the latest position runs when the event loop is next idle, so a slow
// step never builds a queue behind the hand.
//
// Ctrl+right click on a bar locks its length for the drags (a small mark on
// the bar). The locks are part of the mechanism: saved in its file, carried
// by the undo snapshots, following their bars through deletion.
//
// The whole-cycle paths of the moving points (menu "显示", Ctrl+6) are drawn
// thinly under the mechanism and worked out again after every drag step and
// every edit; while a point is dragged, the hint line shows the loop figures
// and the lengths that change.
#include <cmath>
#include <functional>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "core/analysis/cycle.h"
#include "core/analysis/engine.h"
#include "core/editing/hit_tests.h"
#include "core/model/format.h"
#include "core/plots/live_paths.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/engine_texts.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

constexpr Color kLockColor = colors::kYellow;

// Escape while a point is dragged, wherever the keyboard focus is: the mouse
// holds the canvas, the key goes to whichever control has the focus.
class DragEscape : public QObject {
public:
    DragEscape(QObject* parent, std::function<void()> cancel) : QObject(parent), cancel_(std::move(cancel)) {}
    void setEnabled(bool on) {
        if (on == on_) return;
        on_ = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> cancel_;
    bool on_ = false;
};

}  // namespace

void MainWindow::buildDragActions() {
    auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("M_BianJi"));
    auto* show = menuBar()->findChild<QMenu*>(QStringLiteral("M_XianShi"));
    if (edit) {
        edit->addSeparator()->setObjectName(QStringLiteral("jianTuoDong"));
        dragMode_ = edit->addAction(tr("拖动模式"));
        dragMode_->setObjectName(QStringLiteral("MS_TuoDong"));
        dragMode_->setShortcut(QKeySequence(Qt::Key_F10));
        dragMode_->setCheckable(true);
        connect(dragMode_, &QAction::toggled, this, [this](bool on) {
            BZT(on ? tr("拖动模式：按下左键拖动固定点或铰链点，按 Esc 键取消本次拖动")
                   : tr("拖动模式已关闭：按住 Ctrl 键拖动点"));
        });
    }
    if (show) {
        show->addSeparator()->setObjectName(QStringLiteral("jianZhengZhou"));
        livePathsAction_ = show->addAction(tr("整周轨迹"));
        livePathsAction_->setObjectName(QStringLiteral("MS_ZhengZhou"));
        livePathsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_6));
        livePathsAction_->setCheckable(true);
        connect(livePathsAction_, &QAction::toggled, this, [this](bool) {
            updateLivePaths();
            RedrawCanvas();
        });
    }
    dragEscape_ = new DragEscape(this, [this] { cancelDrag(); });
    connect(this, &MainWindow::mechanismEdited, this, [this] {
        if (!dragging()) updateLivePaths();
    });
    connect(this, &MainWindow::mechanismReplaced, this, [this] {
        if (dragging()) {  // another mechanism came while the mouse held a point
            drag_.end();
            static_cast<DragEscape*>(dragEscape_)->setEnabled(false);
        }
        updateLivePaths();
    });
    connect(this, &MainWindow::mechanismAnalysed, this, [this] { updateLivePaths(); });
}

bool MainWindow::dragMode() const { return dragMode_ && dragMode_->isChecked(); }
void MainWindow::setDragMode(bool on) {
    if (dragMode_) dragMode_->setChecked(on);
}
bool MainWindow::livePathsShown() const { return livePathsAction_ && livePathsAction_->isChecked(); }
void MainWindow::setLivePathsShown(bool on) {
    if (livePathsAction_) livePathsAction_->setChecked(on);
}

// ---- locks ----

void MainWindow::toggleBarLock(int bar) {
    if (!m_.Bars.inUse(bar)) return;
    const std::vector<Ref> before = m_.LockedBars;
    const bool locked = !IsBarLocked(m_, bar);
    SetBarLocked(m_, bar, locked);
    // One undo step; the snapshot is the mechanism as it was, locks and all.
    Mechanism previous = m_;
    previous.LockedBars = before;
    recordEdit(previous);
    const QString name = CoreText(NameText(m_.Bars[bar].Name));
    BZT(locked ? tr("%1 的长度已锁定，拖动时保持不变").arg(name) : tr("%1 的长度已解锁").arg(name));
    RedrawCanvas();
    emit drawingDragged();
}

bool MainWindow::lockClick(double x, double y) {
    const int b = HitBar(m_, x, y, Tol50(canvas_->surface().scaleWidth()));
    if (b < 1 || m_.Bars[b].IsTrack) return false;
    toggleBarLock(b);
    return true;
}

// ---- the drag ----

bool MainWindow::dragPress(double x, double y, int shift) {
    const bool ctrl = (shift & kCtrlMask) != 0;
    if (!ctrl && !dragMode()) return false;
    if (All_Watch) return false;
    const DragStart start = drag_.begin(m_, LocksOf(m_), x, y, Tol50(canvas_->surface().scaleWidth()));
    if (start == DragStart::TwoLocks) {
        BZT(tr("这个点上有两根或更多锁定长度的杆，不能单独拖动；Ctrl+右键点击杆可以解锁"));
        return true;
    }
    if (start == DragStart::NoPoint) return dragMode();  // drag mode: a press elsewhere does nothing
    // The drawing changes under the analysis: its motion stops, and "完 成"
    // plans the new drawing.
    if (FenXiStation) {
        stopAllTimers();
        Curves.CurveSampleIndex = 0;
        cmdFinish_->setEnabled(true);
        cmdWatch_->hide();
    }
    clearDisplayCopy();
    branches_ = DrawnBranches(m_);
    branchNote_ = Text{};
    static_cast<DragEscape*>(dragEscape_)->setEnabled(true);
    dragX_ = x;
    dragY_ = y;
    showDragFigures();
    return true;
}

void MainWindow::dragMoveTo(double x, double y) {
    dragX_ = x;
    dragY_ = y;
    if (dragStepQueued_) return;
    dragStepQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        dragStepQueued_ = false;
        applyDragStep();
    });
}

void MainWindow::applyDragStep() {
    if (pull_) {
        pullTo(dragX_, dragY_);
        return;
    }
    if (!drag_.active()) return;
    drag_.moveTo(m_, dragX_, dragY_);
    // Every group keeps the branch it had at the press: past the position
    // where a group's branches meet, the paths stay those of the last step
    // before it.
    branchNote_ = BranchChange(branches_, m_);
    if (branchNote_.empty()) updateLivePaths();
    RedrawCanvas();
    showDragFigures();
    emit drawingDragged();
}

void MainWindow::finishDrag() {
    if (!drag_.active()) return;
    applyDragStep();  // the last position, even when its step is still queued
    static_cast<DragEscape*>(dragEscape_)->setEnabled(false);
    const std::unique_ptr<Mechanism> before = drag_.end();
    if (before) recordEdit(*before);
    updateLivePaths();
    RedrawCanvas();
    emit drawingDragged();
}

void MainWindow::cancelDrag() {
    if (!drag_.active()) return;
    drag_.cancel(m_);
    static_cast<DragEscape*>(dragEscape_)->setEnabled(false);
    updateLivePaths();
    RedrawCanvas();
    BZT(tr("拖动已取消，机构恢复原样"));
    emit drawingDragged();
}

void MainWindow::canvasMouseUp(double, double, int button, int) {
    if (button != kLeftButton) return;
    if (pull_) {
        pullTo(dragX_, dragY_);
        pull_.reset();
        return;
    }
    finishDrag();
}

// ---- grab and pull ----

bool MainWindow::pullPress(double x, double y, int shift) {
    if ((shift & kCtrlMask) == 0 && !dragMode()) return false;
    if (timer(1)->isActive()) return false;  // only while the motion is paused
    const int p = HitPoint(m_, x, y, Tol50(canvas_->surface().scaleWidth()));
    if (p < 1 || m_.Points[p].IsFixed) return dragMode();
    CycleRequest request;
    request.Channels = {{CycleElement::Point, p, CycleQuantity::X}, {CycleElement::Point, p, CycleQuantity::Y}};
    // Only the first driver moves: the others stay where they are.
    Mechanism held = m_;
    HoldOtherDrivers(held);
    auto cycle = std::make_unique<CycleResult>(ComputeCycle(held, request));
    if (!cycle->Ok || cycle->count() < 1) {
        BZT(QString::fromStdString(cycle->Message.Text));
        return true;
    }
    clearDisplayCopy();
    pull_ = std::move(cycle);
    dragX_ = x;
    dragY_ = y;
    return true;
}

void MainWindow::pullTo(double x, double y) {
    const CycleResult& c = *pull_;
    int best = 0;
    double nearest = 0;
    for (int k = 0; k < c.count(); ++k) {
        const double dx = c.Values[0][static_cast<std::size_t>(k)] - x;
        const double dy = c.Values[1][static_cast<std::size_t>(k)] - y;
        const double d = dx * dx + dy * dy;
        if (k == 0 || d < nearest) {
            nearest = d;
            best = k;
        }
    }
    Mechanism frame;
    if (!PositionCopy(c, best, frame)) return;
    // The cycle ran with the other drivers held; the frame takes the
    // drivers' own speeds back and is solved again at its position, so that
    // its velocities and accelerations are those of the motion.
    TakeDriverSpeeds(frame, m_);
    ReplayPlan(frame);
    // The motion only: positions, velocities and accelerations of the frame;
    // the tables and the analysis state stay the model's.
    m_.Points = frame.Points;
    m_.Bars = frame.Bars;
    m_.Sliders = frame.Sliders;
    m_.Gears = frame.Gears;
    RedrawCanvas();
    QString where = QString::fromStdString(FormatNumber(c.Driver1[static_cast<std::size_t>(best)], "0.##"));
    if (c.Driver.Rotary) where += QStringLiteral("°");
    BZT(tr("拉动机构：主动件位于 %1").arg(where));
}

// ---- paths, figures, marks ----

void MainWindow::updateLivePaths() {
    if (!livePathsShown()) {
        live_.reset();
        return;
    }
    live_ = std::make_unique<LivePaths>(ComputeLivePaths(m_, LivePathStep(m_)));
}

void MainWindow::showDragFigures() {
    if (!drag_.active()) return;
    QStringList parts;
    for (int b : drag_.changedBars()) {
        if (!m_.Bars.inUse(b)) continue;
        parts << CoreText(NameText(m_.Bars[b].Name)) + QStringLiteral(" = ") +
                     QString::fromStdString(FormatNumber(m_.Bars[b].Length, "0.###"));
    }
    QString text = parts.join(QStringLiteral("，"));
    if (!branchNote_.empty()) text += QStringLiteral("；") + CoreText(branchNote_);
    if (live_) {
        const Text figures = LiveFiguresText(live_->Loops);
        if (!figures.empty()) text += QStringLiteral("；") + CoreText(figures);
        if (!live_->Ok)
            text += QStringLiteral("；") + CoreText(live_->Message);
        else if (live_->End == CycleEnd::Failed && !live_->EndExplanation.empty())
            text += QStringLiteral("；") + tr("轨迹到此为止：%1").arg(CoreText(live_->EndExplanation));
    }
    BZT(text);
}

void MainWindow::drawLivePathsUnder(Surface& s) {
    if (live_) DrawLivePaths(*live_, s, kLivePathColor);
}

void MainWindow::drawLiveExtras(Surface& s) {
    const Mechanism& m = displayed();
    const double r = std::abs(s.scaleWidth()) / 200;
    for (Ref b : m.LockedBars) {
        if (!m.Bars.inUse(b)) continue;
        const PointRec &a = m.Points[m.Bars[b].EndA], &e = m.Points[m.Bars[b].EndB];
        s.setPenWidth(2);
        s.setFillStyle(FillStyle::Transparent);
        s.circle((a.X + e.X) / 2, (a.Y + e.Y) / 2, r, kLockColor);
    }
}

}  // namespace tavolin
