// The main window at a tick that stopped or turned the motion: the exact limit
// position met is shown as a copy of the model, and the hint line says where
// it lies; a stop that is no limit is explained on the hint line.
#include <QLineEdit>

#include "core/analysis/explain.h"
#include "core/analysis/limits.h"
#include "core/analysis/structure.h"
#include "gui/common/engine_texts.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// The first driving member's speed, whose sign tells the sense of the motion.
double FirstDriverSpeed(const Mechanism& m, int kind, int index) {
    switch (kind) {
        case kDriverBar: return m.Bars[index].Omega;
        case kDriverSlider: return m.Sliders[index].Velocity;
        case kDriverGear: return m.Gears[index].Omega;
        default: return 0;
    }
}

}  // namespace

void MainWindow::showStop(StepOutcome outcome) {
    // A stop needs a complete plan to trace back on.
    if (!m_.AnalysisOk || m_.Plan.PlanLength == 0) return;
    const bool strict = outcome == StepOutcome::Failed;
    auto at = std::make_unique<Mechanism>();
    const LimitResult r = LimitOfStop(m_, strict ? +1 : -1, *at);
    if (!r.found) {
        if (strict) {
            textInfo_->setToolTip(QString());
            BZT(CoreText(ExplainFrameFailure(m_)));
        }
        return;
    }
    // The failure blink on the copy names the group at its limit.
    at->FailureRecord = r.group;
    const QString where = CoreText(DriverPositionText(*at, r.driverKind, r.driverIndex));
    textInfo_->setToolTip(CoreText(r.explanation));
    if (strict) {
        BZT(tr("运动到极限位置：") + where + tr("；") + CoreText(r.explanation));
    } else {
        // The drivers have turned round: the limit lay in the sense opposite
        // to their speeds now.
        const bool positive = FirstDriverSpeed(m_, r.driverKind, r.driverIndex) < 0;
        turnLimits_[positive ? 1 : 0] = where;
        if (!turnLimits_[0].isEmpty() && !turnLimits_[1].isEmpty())
            BZT(tr("往返于两个极限位置之间：%1；%2").arg(turnLimits_[0], turnLimits_[1]));
        else
            BZT(tr("运动到极限位置：") + where + tr("，往回运动"));
    }
    displayCopy_ = std::move(at);
}

void MainWindow::notePassedLimit() {
    // Only a good tick after a good tick is a step of the motion: a stop or
    // a reversal starts the watch again.
    if (!m_.AnalysisOk || m_.AssemblyFailed || m_.FrameReversed || m_.Plan.PlanLength == 0) {
        marginsTwoBack_.clear();
        marginsOneBack_.clear();
        return;
    }
    if (!passNamed_ && !marginsOneBack_.empty()) {
        const LimitPass pass = LimitPassedOnLastTick(m_, marginsTwoBack_, marginsOneBack_);
        if (pass.passed) {
            passNamed_ = true;
            textInfo_->setToolTip(CoreText(pass.explanation));
            BZT(CoreText(pass.explanation));
        }
    }
    marginsTwoBack_ = std::move(marginsOneBack_);
    marginsOneBack_ = ClosureMargins(m_);
}

void MainWindow::explainPlanFailure() {
    const MechanismStructure s = AnalyseStructure(m_);
    const Text text = ExplainPlan(m_, s);
    if (text.empty()) return;
    textInfo_->setToolTip(CoreText(text));
    BZT(CoreText(text));
}

}  // namespace tavolin
