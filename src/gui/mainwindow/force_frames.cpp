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
}

ForceFrames::~ForceFrames() = default;

const ForceAnalysis* ForceFrames::analysis() {
    const Mechanism& m = window_.model();
    if (!m.AnalysisOk || m.AssemblyFailed) return nullptr;
    if (!analysisTried_) {
        analysisTried_ = true;
        analysis_ = std::make_unique<ForceAnalysis>(m, m.Dyn);
    }
    return analysis_.get();
}

const Mechanism& ForceFrames::frame() const {
    return window_.showsDisplayCopy() && window_.displayed().AnalysisOk ? window_.displayed() : window_.model();
}

const ForceResult* ForceFrames::result() {
    const ForceAnalysis* a = analysis();
    if (!a || !a->ok()) return nullptr;
    if (!solved_) {
        *result_ = a->solve(frame());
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
