// The program used the way a student uses it: a mechanism drawn with real
// clicks on the canvas, its bars given their parameters in the windows the
// analysis-state clicks open, "完 成" pressed and the motion left to run on
// the window's own timer, then a result window opened by a watch-state click.
// The numbers are checked against what can be worked out independently: the
// crank's step per tick, central differences of the positions, the closed
// form of a slider-crank, the ratio of a gear pair, the first frame of a
// saved and reopened file, and a four-bar that cannot turn round swinging
// between its limits in reciprocating mode.
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/parameter_window.h"
#include "gui/dialogs/slider_dialog.h"
#include "gui/canvas/canvas_widget.h"
#include "student_flow.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestEndToEnd : public QObject, private StudentFlow {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void fourBarDrawnDrivenAndWatched();
    void sliderCrankFollowsItsClosedForm();
    void savedMechanismReopensOnTheSameFirstFrame();
    void reciprocatingModeSwingsAFourBarThatCannotTurnRound();
    void gearPairTurnsByTheRatioOfItsRadii();
};

void TestEndToEnd::fourBarDrawnDrivenAndWatched() {
    drawFourBar();
    giveFourBarItsParameters();

    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    QVERIFY(w->timer(1)->isActive());
    QVERIFY(!child<QPushButton>("Cmd_Finish")->isEnabled());
    // The only driver turns 1 degree per tick.
    QCOMPARE(m->TimeStep, kPi / 180);

    const int n = 40;
    const std::vector<Frame> f = run(w->timer(1), n, C, crank);
    QCOMPARE(int(f.size()), n + 1);
    QVERIFY(!m->AssemblyFailed);
    const double dt = m->TimeStep;
    for (int k = 1; k <= n; ++k)
        QVERIFY2(std::abs(f[k].crank - f[k - 1].crank - dt) < 1e-12, qPrintable(QString::number(k)));

    ExpectRatesAreCentralDifferences(f, dt, 1, n);
    double vmax = 0;
    for (const Frame& k : f) vmax = std::max(vmax, std::hypot(k.vx, k.vy));
    QVERIFY(vmax > 1);  // C really moves
    // C stays on the rocker's circle about D.
    for (const Frame& k : f)
        QVERIFY(std::abs(std::hypot(k.x - m->Points[D].X, k.y - m->Points[D].Y) -
                         m->Bars[rocker].Length) < 1e-9);

    // Watch state stops the window's animation; a click on C opens its path,
    // and the path window's "速度曲线" its velocity curves.
    press("Cmd_Watch");
    QVERIFY(w->All_Watch);
    QVERIFY(!w->timer(1)->isActive());
    clickPoint(C);
    QCOMPARE(w->ShanDian, C);
    QPointer<TrajectoryWindow> path = OpenWindow<TrajectoryWindow>(*w, "yundongguiji");
    QVERIFY(path);
    QVERIFY(path->timer()->isActive());
    pressIn(path, "Command4");
    QTRY_VERIFY(!path);
    QPointer<PointCurveWindow> v = OpenWindow<PointCurveWindow>(*w, "suduquxian");
    QVERIFY(v);
    QVERIFY(v->timer()->isActive());
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));

    // Each tick samples C before it steps the mechanism: slot k holds what
    // tick k found, the tables after tick k - 1.
    const double before = m->Bars[crank].Angle;
    const int ticks = 30;
    const std::vector<Frame> g = run(v->timer(), ticks, C, crank);
    QCOMPARE(int(g.size()), ticks + 1);
    QVERIFY(std::abs(g[ticks].crank - before - ticks * dt) < 1e-9);
    for (int k = 0; k < ticks; ++k) {
        QCOMPARE(w->Curves.Samples[0][std::size_t(k)], g[k].vx);
        QCOMPARE(w->Curves.Samples[1][std::size_t(k)], g[k].vy);
        QCOMPARE(w->Curves.Samples[2][std::size_t(k)], std::hypot(g[k].vx, g[k].vy));
    }
}

// Track along y = 35, block on it at C(70, 35), crank A(20, 40)-B(20, 55),
// coupler B-C. Along the track from the foot of A, the block is at
// x = r cos θ + sqrt(l² − (r sin θ − e)²) with e the track's height above A.
void TestEndToEnd::sliderCrankFollowsItsClosedForm() {
    drawSliderCrank();
    const int track = 1, pin = 3, a = 4, crankBar = 2, coupler = 3;

    press("Cmd_MoHu");
    confirmBar(20.3, 47, crankBar, true);
    confirmBar(45, 45.4, coupler, false);
    // The block's window, opened from its pin: an ordinary block on a track.
    clickPoint(pin);
    QPointer<SliderDialog> s = OpenWindow<SliderDialog>(*w, "ShuRuHuakuai");
    QVERIFY(s);
    QCOMPARE(s->EditSlider, 1);
    pressIn(s, "Command1");
    QTRY_VERIFY(!s);
    QVERIFY(prompt->asked.empty());

    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    const std::vector<Frame> f = run(w->timer(1), 370, pin, crankBar);
    QCOMPARE(int(f.size()), 370 + 1);
    QVERIFY(!m->AssemblyFailed);

    const PointRec& pa = m->Points[a];
    const BarRec& tr = m->Bars[track];
    const double e = m->Points[tr.EndA].Y - pa.Y;  // the track is level
    QCOMPARE(tr.Angle, 0.0);
    const double r = m->Bars[crankBar].Length, l = m->Bars[coupler].Length;
    QVERIFY(std::abs(e - -5) < 0.5 && std::abs(r - 15) < 0.5);
    for (std::size_t k = 0; k < f.size(); ++k) {
        const double th = f[k].crank;
        const double x = r * std::cos(th) + std::sqrt(l * l - std::pow(r * std::sin(th) - e, 2));
        QVERIFY2(std::abs(f[k].x - pa.X - x) < 1e-9,
                 qPrintable(QStringLiteral("tick %1: %2 vs %3").arg(k).arg(f[k].x - pa.X).arg(x)));
        QVERIFY(std::abs(f[k].y - (pa.Y + e)) < 1e-9);
    }
    // A whole turn and more went by.
    QVERIFY(f.back().crank - f.front().crank > 2 * kPi);
}

void TestEndToEnd::savedMechanismReopensOnTheSameFirstFrame() {
    drawFourBar();
    giveFourBarItsParameters();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("four-bar.KMA"));
    prompt->fileNames.push_back(path);
    child<QAction>("MS_BaoCun")->trigger();
    QCOMPARE(prompt->dialogs, QStringList{QStringLiteral("save:保存")});
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(w->All_SaveFile, path);

    press("Cmd_Finish");
    QVERIFY(m->AnalysisOk);
    const Mechanism first = *m;

    // A new task: the motion since the save is no change, so only the start
    // afresh is asked.
    prompt->clear();
    prompt->answers = {PromptAnswer::Yes};
    child<QAction>("MS_New")->trigger();
    QCOMPARE(prompt->transcript(),
             (QStringList{QStringLiteral("提示|初始化将放弃以前的计算结果，重新开始计算。真的要初始化吗？")}));
    QCOMPARE(m->Points.count(), 0);
    QVERIFY(w->All_SaveFile.isEmpty());

    prompt->clear();
    prompt->fileNames.push_back(path);
    child<QAction>("MS_Open")->trigger();
    QVERIFY(prompt->asked.empty());  // nothing to save in an empty task
    QCOMPARE(m->Points.count(), 4);
    QVERIFY(!w->FenXiStation);
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    QVERIFY(w->timer(1)->isActive());

    for (int p = 1; p <= 4; ++p) {
        const PointRec &x = first.Points[p], &y = m->Points[p];
        for (auto [u, v] : {std::pair{x.X, y.X}, {x.Y, y.Y}, {x.Vx, y.Vx}, {x.Vy, y.Vy},
                            {x.Ax, y.Ax}, {x.Ay, y.Ay}})
            QVERIFY2(std::abs(u - v) < 1e-9,
                     qPrintable(QStringLiteral("point %1: %2 vs %3").arg(p).arg(u).arg(v)));
    }
    for (int b = 1; b <= 3; ++b) {
        const BarRec &x = first.Bars[b], &y = m->Bars[b];
        for (auto [u, v] : {std::pair{x.Angle, y.Angle}, {x.Omega, y.Omega}, {x.Alpha, y.Alpha},
                            {x.Length, y.Length}})
            QVERIFY2(std::abs(u - v) < 1e-9,
                     qPrintable(QStringLiteral("bar %1: %2 vs %3").arg(b).arg(u).arg(v)));
    }
    QCOMPARE(m->TimeStep, first.TimeStep);
    QCOMPARE(m->DriverBars.count(), 1);
}

// A four-bar whose crank cannot turn round (crank 30 and frame 60 add up to
// more than coupler and rocker): the motion stops at the limit and the failed
// group blinks; "往返模式" then runs it back from its last good frame, and it
// swings between its two limits.
void TestEndToEnd::reciprocatingModeSwingsAFourBarThatCannotTurnRound() {
    tool("Opt_GuDing");
    click(20, 20);
    click(80, 20);
    tool("Opt_LianGan");
    click(20, 20);
    click(20, 50);
    click(60, 60);
    click(80, 20);
    click(100, 80, Qt::RightButton);
    press("Cmd_MoHu");
    confirmBar(20.3, 35, crank, true);
    press("Cmd_Finish");
    QVERIFY(m->AnalysisOk);

    std::vector<Frame> f{frameOf(C, crank)};
    QMetaObject::Connection c = connect(w->timer(1), &QTimer::timeout, this,
                                        [&] { f.push_back(frameOf(C, crank)); });
    QTRY_VERIFY_WITH_TIMEOUT(!w->timer(1)->isActive(), 60000);
    QVERIFY(m->AssemblyFailed);
    QVERIFY(w->timer(6)->isActive());
    QVERIFY(child<QPushButton>("Cmd_Finish")->isEnabled());
    QVERIFY(f.size() > 10);
    const double dt = m->TimeStep;
    // The failed tick turned the crank on but left C where it was.
    const Frame good = f[f.size() - 2], failed = f.back();
    QVERIFY(std::abs(failed.crank - good.crank - dt) < 1e-12);
    QCOMPARE(failed.x, good.x);
    QCOMPARE(failed.y, good.y);

    // Run back from the last good frame: the restart puts the mechanism there
    // with the crank still turning forwards; the next tick meets the limit
    // again and turns the crank round, one step on the far side.
    f.clear();
    child<QAction>("MS_Turn")->trigger();
    QVERIFY(m->ReciprocatingMode);
    QVERIFY(w->timer(1)->isActive());
    QVERIFY(!w->timer(6)->isActive());
    QVERIFY(!m->AssemblyFailed);
    QVERIFY(std::abs(m->Bars[crank].Angle - good.crank) < 1e-12);
    QCOMPARE(m->Bars[crank].Omega, 1.0);
    QVERIFY(std::abs(m->Points[C].X - good.x) < 1e-9 && std::abs(m->Points[C].Y - good.y) < 1e-9);

    static_cast<void>(QTest::qWaitFor([&] { return f.size() > 400; }, 60000));
    disconnect(c);
    QVERIFY(f.size() > 400);
    QVERIFY(std::abs(f[0].crank - (good.crank - dt)) < 1e-12);
    QCOMPARE(f[0].x, good.x);
    // Backwards one step a tick down to the other limit, then forwards again.
    std::size_t k = 1;
    for (; k < f.size() && f[k].crank < f[k - 1].crank; ++k)
        QVERIFY(std::abs(f[k - 1].crank - f[k].crank - dt) < 1e-12);
    QVERIFY(k > 100 && k < f.size() - 50);
    const double low = f[k - 1].crank;
    for (std::size_t i = k + 1; i < f.size(); ++i) {
        QVERIFY(f[i].crank > low);
        QVERIFY(f[i].crank <= good.crank + 1e-12);
    }
    // The velocities hold on the way back as on the way out, 20 ticks clear
    // of either limit: towards a limit C's speed per crank turn grows without
    // bound, and two steps from it the difference was 0.9 % off, at the
    // tolerance itself.
    ExpectRatesAreCentralDifferences(f, dt, 20, k - 20, false);
    QVERIFY(prompt->asked.empty());
}

// Two gears drawn with the gear tool about two fixed points: the second one
// snaps to mesh with the first; the first drives at 1 rad per time unit, and
// the second turns the other way, faster by the ratio of the radii.
void TestEndToEnd::gearPairTurnsByTheRatioOfItsRadii() {
    tool("Opt_GuDing");
    click(40, 50);
    click(70.5, 50);
    tool("Opt_ChiLun");
    click(40, 50);
    click(60, 50);  // radius 20
    click(70.5, 50);
    click(80, 50);  // about 10, made to mesh
    QCOMPARE(m->Gears.count(), 2);
    QCOMPARE(m->GearMeshes.count(), 1);
    QVERIFY(m->GearMeshes[1].External);
    const double r1 = m->Gears[1].Radius, r2 = m->Gears[2].Radius;
    const PointRec &c1 = m->Points[m->Gears[1].Center], &c2 = m->Points[m->Gears[2].Center];
    QVERIFY(std::abs(std::hypot(c2.X - c1.X, c2.Y - c1.Y) - (r1 + r2)) < 1e-9);

    press("Cmd_MoHu");
    // Each gear's window opened from its pitch circle.
    const auto pitch = [&](int g) {
        return QPointF(m->Points[m->Gears[g].Center].X, m->Points[m->Gears[g].Center].Y + m->Gears[g].Radius);
    };
    confirmGear(pitch(1).x(), pitch(1).y(), 1, "1");
    confirmGear(pitch(2).x(), pitch(2).y(), 2);
    QVERIFY(prompt->asked.empty());
    press("Cmd_Finish");
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    // The windows wrote the radii back as they showed them, to six decimals.
    QVERIFY(std::abs(m->Gears[1].Radius - r1) < 1e-6 && std::abs(m->Gears[2].Radius - r2) < 1e-6);
    const double ratio = m->Gears[1].Radius / m->Gears[2].Radius;
    QCOMPARE(m->Gears[2].Omega, -ratio);

    const double a1 = m->Gears[1].Angle, a2 = m->Gears[2].Angle, dt = m->TimeStep;
    const int n = 30;
    QCOMPARE(int(run(w->timer(1), n, m->Gears[1].Center, 1).size()), n + 1);
    QVERIFY(std::abs(m->Gears[1].Angle - a1 - n * dt) < 1e-12);
    QVERIFY(std::abs(m->Gears[2].Angle - a2 + n * dt * ratio) < 1e-9);
}

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
