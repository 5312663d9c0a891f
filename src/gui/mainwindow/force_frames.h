// The mechanism's force analysis as the windows share it: one ForceAnalysis
// per plan, made when a window first asks for forces and dropped when the
// plan or the dynamics data change (an edit, an undo, "完 成", a restart, a
// drag, another mechanism); and the forces of the frame shown on the canvas,
// solved once per frame and only when a user of them (the force panel, the
// free-body diagram) asks. While neither is shown, a tick computes nothing.
#pragma once

#include <memory>
#include <string>

#include <QObject>

namespace tavolin {

class ForceAnalysis;
class MainWindow;
struct ForceResult;
struct Mechanism;

class ForceFrames : public QObject {
    Q_OBJECT
public:
    explicit ForceFrames(MainWindow& window);
    ~ForceFrames() override;

    // The analysis of the current plan; null while no frame with a plan that
    // assembled is shown, and while the drawing was changed under the plan.
    // It may refuse the mechanism (ok() false).
    const ForceAnalysis* analysis();
    // The forces at the frame shown: null where analysis() is null or
    // refuses; else the solution, which may have no numbers (Ok false, its
    // Message saying why).
    const ForceResult* result();
    // The mechanism result() is for: the copy drawn on the canvas when it
    // carries the plan (a cycle diagram's cursor), else the model.
    const Mechanism& frame() const;

    // Frames solved since the window opened: the tests see that nothing is
    // computed while no user is shown.
    long solves() const { return solves_; }

    // The plan or the dynamics data changed: the analysis is made again when
    // next asked for.
    void planChanged();
    // The window's analysis was reset (for "完 成", a restart, another
    // mechanism): an edited drawing is its drawing again.
    void analysisRestarted();
    // The drawing was edited in input state or dragged since it was analysed:
    // no frame of forces until "完 成".
    bool drawingChanged() const;
    // Another frame is shown (a tick, a paused frame drawn again, the copy):
    // its forces are solved when next asked for; frameShown() tells the users.
    void frameChanged();

signals:
    void frameShown();

private:
    // The frame with a plan that assembled shown now; null when there is none.
    const Mechanism* source() const;

    MainWindow& window_;
    std::unique_ptr<ForceAnalysis> analysis_;
    bool analysisTried_ = false;
    std::unique_ptr<ForceResult> result_;
    bool solved_ = false;
    long solves_ = 0;
    bool drawingChanged_ = false;
};

}  // namespace tavolin
