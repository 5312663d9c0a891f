// The shared force analysis of the main window and the forces of the frame shown.
#include "gui/mainwindow/force_frames.h"

#include "core/analysis/forces.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

ForceFrames::ForceFrames(MainWindow& window)
    : QObject(&window), window_(window), result_(std::make_unique<ForceResult>()) {
    setObjectName(QStringLiteral("ForceFrames"));
    for (auto signal : {&MainWindow::mechanismEdited, &MainWindow::mechanismReplaced,
                        &MainWindow::mechanismAnalysed, &MainWindow::drawingDragged})
        connect(&window, signal, this, &ForceFrames::planChanged);
    // The drawing changed under the plan: an edit in input state (the tools
    // add, join and delete elements the plan refers to by number) or a point
    // dragged (the positions move, the velocities stay). Until "完 成"
    // analyses it again it has no frame of forces.
    connect(&window, &MainWindow::mechanismEdited, this, [this] {
        if (!window_.FenXiStation) drawingChanged_ = true;
    });
    connect(&window, &MainWindow::drawingDragged, this, [this] {
        if (window_.dragging()) drawingChanged_ = true;
    });
}

bool ForceFrames::drawingChanged() const { return drawingChanged_ || window_.dragging(); }

void ForceFrames::analysisRestarted() {
    drawingChanged_ = false;
    planChanged();
}

ForceFrames::~ForceFrames() = default;

const Mechanism* ForceFrames::source() const {
    // A motion stopped on a failure has no frame of forces: the model keeps
    // the frame that failed, and the copy shown then stands at the exact
    // limit, where the reactions are unbounded.
    const Mechanism& m = window_.model();
    if (!m.AnalysisOk || m.AssemblyFailed || drawingChanged()) return nullptr;
    if (window_.showsDisplayCopy()) {
        const Mechanism& c = window_.displayed();
        if (c.AnalysisOk && !c.AssemblyFailed) return &c;
    }
    return &m;
}

const ForceAnalysis* ForceFrames::analysis() {
    const Mechanism* m = source();
    if (!m) return nullptr;
    if (!analysisTried_) {
        analysisTried_ = true;
        analysis_ = std::make_unique<ForceAnalysis>(*m, m->Dyn);
    }
    return analysis_.get();
}

const Mechanism& ForceFrames::frame() const {
    const Mechanism* m = source();
    return m ? *m : window_.displayed();
}

const ForceResult* ForceFrames::result() {
    const ForceAnalysis* a = analysis();
    if (!a || !a->ok()) return nullptr;
    if (!solved_) {
        a->solve(frame(), *result_);  // into the kept result, reusing its storage
        solved_ = true;
        ++solves_;
    }
    return result_.get();
}

void ForceFrames::planChanged() {
    analysis_.reset();
    analysisTried_ = false;
    solved_ = false;
}

void ForceFrames::frameChanged() {
    solved_ = false;
    emit frameShown();
}

}  // namespace tavolin
