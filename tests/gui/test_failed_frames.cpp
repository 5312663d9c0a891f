// A frame that failed to assemble is never given out as data: on the
// slider-driven mechanism in the reciprocating mode the block turns round on
// a frame that failed, and the curve history, the tables and the trajectory
// hold only the frames that assembled, the same ones the engine gives when it
// is run on a copy of the model.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <vector>

#include "core/analysis/engine.h"
#include "core/model/mechanism_file.h"
#include "result_window_rig.h"
#include "gui/results/angular_curve_window.h"
#include "core/plots/curve_samples.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

namespace {
// Enough ticks to pass both reversals of the block (ticks 116 and 312).
constexpr int kTicks = 330;
}  // namespace

class TestFailedFrames : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp();
        QVERIFY(LoadMechanism(*m, std::string(TAVOLIN_EXAMPLES_DIR) + "/slider_driven.KMA").Ok);
        m->ReciprocatingMode = true;
        watch();
        start_ = std::make_unique<Mechanism>(*m);
    }
    void cleanup() {
        start_.reset();
        tearDown();
    }

    void curveHistoryAndTableHoldOnlyAssembledFrames();
    void barTableListsOnlyAssembledFrames();
    void trajectorySkipsTheReversalFrames();

private:
    // The frames from the start that assembled (the first included), with the
    // number of reversals met within `ticks` steps of the engine on a copy.
    std::vector<Mechanism> assembledFrames(int ticks, int& reversals) const {
        std::vector<Mechanism> frames{*start_};
        Mechanism copy = *start_;
        reversals = 0;
        for (int t = 0; t < ticks; ++t) {
            if (StepMotion(copy) == StepOutcome::Reversed) ++reversals;
            else frames.push_back(copy);
        }
        return frames;
    }

    std::unique_ptr<Mechanism> start_;
};

void TestFailedFrames::curveHistoryAndTableHoldOnlyAssembledFrames() {
    const int point = m->Sliders[1].Point;
    PointCurveWindow* v = OpenPointCurveWindow(*w, point, PointQuantity::Velocity);
    v->timer()->stop();
    Button(v, "Command12")->click();  // the table of values after each step
    for (int t = 0; t < kTicks; ++t) v->tick();
    int reversals = 0;
    const std::vector<Mechanism> frames = assembledFrames(kTicks, reversals);
    QCOMPARE(reversals, 2);
    // One sample per assembled frame before the last step, in order.
    const int stored = kTicks - reversals;
    QCOMPARE(int(w->Curves.CurveSampleIndex), stored);
    for (int i = 0; i < stored; ++i) {
        const auto want = PointVelocitySample(frames[static_cast<std::size_t>(i)], point);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(w->Curves.Samples[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)],
                     want[static_cast<std::size_t>(c)]);
    }
    // The table lists every assembled frame after the first.
    const QStringList lines = v->table()->toPlainText().split('\n');
    QCOMPARE(lines.size() - 1, int(frames.size()) - 1);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const PointRec& p = frames[i].Points[point];
        QCOMPARE(lines[int(i)], Fmt(p.Vx, kTablePattern) + QStringLiteral("，") + Fmt(p.Vy, kTablePattern));
    }
}

void TestFailedFrames::barTableListsOnlyAssembledFrames() {
    AngularCurveWindow* b = OpenBarCurveWindow(*w, 2);
    b->timer()->stop();
    Button(b, "Command12")->click();
    for (int t = 0; t < kTicks; ++t) b->tick();
    int reversals = 0;
    const std::vector<Mechanism> frames = assembledFrames(kTicks - 1, reversals);
    const QStringList lines = b->table()->toPlainText().split('\n');
    QCOMPARE(lines.size() - 1, int(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i)
        QCOMPARE(lines[int(i) + 1], Fmt(frames[i].Bars[2].Angle * 180 / kPi, kTablePattern));
}

void TestFailedFrames::trajectorySkipsTheReversalFrames() {
    // Each moving point's box is that of its assembled positions; on at
    // least one point the frames that failed lie outside it.
    int reversals = 0;
    const std::vector<Mechanism> frames = assembledFrames(kTicks, reversals);
    bool failedFrameOutside = false;
    for (int point = 1; point <= m->Points.count(); ++point) {
        if (m->Points[point].IsFixed) continue;
        w->Curves.clear();
        *m = *start_;
        TrajectoryWindow* t = OpenTrajectoryWindow(*w, point);
        t->timer()->stop();
        for (int i = 0; i < kTicks; ++i) t->tick();
        double minX = frames[0].Points[point].X, maxX = minX;
        double minY = frames[0].Points[point].Y, maxY = minY;
        for (const Mechanism& f : frames) {
            minX = std::min(minX, f.Points[point].X);
            maxX = std::max(maxX, f.Points[point].X);
            minY = std::min(minY, f.Points[point].Y);
            maxY = std::max(maxY, f.Points[point].Y);
        }
        QCOMPARE(t->path().PathMinX, minX);
        QCOMPARE(t->path().PathMaxX, maxX);
        QCOMPARE(t->path().PathMinY, minY);
        QCOMPARE(t->path().PathMaxY, maxY);
        // The frames the copy turned round on, against that box.
        Mechanism copy = *start_;
        for (int i = 0; i < kTicks; ++i) {
            if (StepMotion(copy) != StepOutcome::Reversed) continue;
            const PointRec& p = copy.Points[point];
            failedFrameOutside |= p.X < minX - 1e-9 || p.X > maxX + 1e-9 || p.Y < minY - 1e-9 ||
                                  p.Y > maxY + 1e-9;
        }
        t->close();
    }
    QVERIFY(failedFrameOutside);
}

QTEST_MAIN(TestFailedFrames)
#include "test_failed_frames.moc"
