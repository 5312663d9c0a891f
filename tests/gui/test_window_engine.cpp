// The main window driving the core's engine: a four-bar crank animates, a
// mechanism without driver is refused with the engine's message, and a crank
// that cannot turn round stops the animation and blinks, or runs back in
// reciprocating mode.
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "gui/mainwindow/main_window.h"
#include "core/model/mechanism_file.h"
#include "mechanism_builder.h"
#include "result_window_rig.h"

using namespace tavolin;

class TestWindowEngine : public QObject, private testing::ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp(Shown::No);
    }
    void cleanup() { tearDown(); }

    void crankTurnsByTheTimeStepEveryTick();
    void openedFourBarFileAnimatesOnF9();
    void mechanismWithoutDriverIsRefused();
    void lockedCrankStopsOrRunsBack();

private:
    // Crank A-B on pivot A, coupler B-C, rocker C-D on pivot D; the crank
    // turns with `omega`.
    void fourBar(double ax, double bx, double by, double cx, double cy, double dx, double omega) {
        testing::MechanismBuilder b(*m);
        const int a = b.AddFixedPoint(ax, 20);
        const int pb = b.AddPoint(bx, by);
        const int c = b.AddPoint(cx, cy);
        const int d = b.AddFixedPoint(dx, 20);
        const int crank = b.AddBar(a, pb);
        b.ConfirmBar(b.AddBar(pb, c));
        b.ConfirmBar(b.AddBar(c, d));
        if (omega != 0) b.MakeDriverBar(crank, omega, 0);
    }
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }

};

void TestWindowEngine::crankTurnsByTheTimeStepEveryTick() {
    fourBar(20, 30, 45, 110, 60, 120, 2);
    action("MS_JiSuan")->trigger();
    QVERIFY(prompt->asked.empty());
    QVERIFY(m->AnalysisOk);
    QVERIFY(w->timer(1)->isActive());
    // The only driver turns 1 degree per tick.
    QVERIFY(std::abs(m->TimeStep * 2 - kPi / 180) < 1e-12);
    const double start = m->Bars[1].Angle;
    for (int i = 0; i < 10; ++i) w->Timer1_Timer();
    QVERIFY(std::abs(m->Bars[1].Angle - (start + 10 * kPi / 180)) < 1e-9);
    // The coupler keeps its length.
    const PointRec& pb = m->Points[2];
    const PointRec& pc = m->Points[3];
    QVERIFY(std::abs(std::hypot(pc.X - pb.X, pc.Y - pb.Y) - m->Bars[2].Length) < 1e-9);
    QVERIFY(!w->timer(6)->isActive());
}

void TestWindowEngine::openedFourBarFileAnimatesOnF9() {
    // The four-bar written to a file and opened through "打开": what the file
    // brings back is planned and animated like the mechanism drawn.
    fourBar(20, 30, 45, 110, 60, 120, 2);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("four-bar.KMA"));
    QVERIFY(SaveMechanism(*m, QFile::encodeName(file).toStdString()).Ok);
    const double start = m->Bars[1].Angle;
    *m = Mechanism{};

    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    prompt->fileNames = {file};
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(m->Points.count(), 4);
    QCOMPARE(w->All_SaveFile, file);
    QTest::keyClick(w.get(), Qt::Key_F9);
    QVERIFY(prompt->asked.empty());
    QVERIFY(w->timer(1)->isActive());
    QVERIFY(w->FenXiStation);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(m->Bars[1].Angle - start) >= 5 * kPi / 180 - 1e-9, 2000);
    w->timer(1)->stop();
    // Every tick turns the crank by one degree.
    const double turned = (m->Bars[1].Angle - start) / (kPi / 180);
    QVERIFY(std::abs(turned - std::round(turned)) < 1e-9);
}

void TestWindowEngine::mechanismWithoutDriverIsRefused() {
    fourBar(20, 30, 45, 110, 60, 120, 0);
    w->findChild<QPushButton*>("Cmd_Finish")->click();
    QCOMPARE(prompt->transcript(), QStringList({"警告|缺少原动件"}));
    QVERIFY(!w->timer(1)->isActive());
    QVERIFY(!w->FenXiStation);
}

void TestWindowEngine::lockedCrankStopsOrRunsBack() {
    // A long crank on a short frame: it cannot turn round, the coupler and
    // rocker lock within the first half turn.
    fourBar(20, 20, 50, 45, 40, 50, 3);
    action("MS_JiSuan")->trigger();
    QVERIFY(m->AnalysisOk);
    int ticks = 0;
    while (w->timer(1)->isActive() && ticks < 400) {
        w->Timer1_Timer();
        ++ticks;
    }
    QVERIFY2(!w->timer(1)->isActive(), "the crank should lock");
    QVERIFY(w->timer(6)->isActive());
    QVERIFY(m->AssemblyFailed);
    QVERIFY(w->findChild<QPushButton*>("Cmd_Finish")->isEnabled());

    // Reciprocating mode: the animation runs back from the last good position.
    const double omega = m->Bars[1].Omega;
    action("MS_Turn")->trigger();
    QVERIFY(w->timer(1)->isActive());
    QVERIFY(!w->timer(6)->isActive());
    for (int i = 0; i < 5; ++i) w->Timer1_Timer();
    QVERIFY(w->timer(1)->isActive());
    QCOMPARE(m->Bars[1].Omega, -omega);
}

QTEST_MAIN(TestWindowEngine)
#include "test_window_engine.moc"
