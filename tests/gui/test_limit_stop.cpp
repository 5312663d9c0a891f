// The main window at a limit position: strict mode stops and shows the exact
// limit as a copy with its place on the hint line, the reciprocating mode
// shows the copy at each turn and both limits once met; the copy goes with
// the next tick, "完 成", a canvas click and a new task, and the model stays
// as the stepping left it.
#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "result_window_rig.h"

using namespace tavolin;

class TestLimitStop : public QObject, private testing::ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp(Shown::No);
        testing::DrawStoppingFourBar(*m);
    }
    void cleanup() { tearDown(); }

    void strictModeShowsTheExactLimitAsACopy();
    void theCopyGoesWithTheNextTickFinishAndAClick();
    void reciprocatingModeNamesBothLimits();
    void aStopOnACheckIsExplained();
    void aLimitPassedInsideTheToleranceIsNamedOnce();

private:
    QString hint() const { return w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->text(); }
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    // Ticks until the animation stops (strict) or `turns` reversals happened.
    void runToStop() {
        action("MS_JiSuan")->trigger();
        QVERIFY(m->AnalysisOk);
        for (int i = 0; i < 1000 && w->timer(1)->isActive(); ++i) w->Timer1_Timer();
        QVERIFY(!w->timer(1)->isActive());
    }
    static QString Deg(double radians) { return QString::number(radians * 180 / kPi, 'f', 4) + "°"; }
};

void TestLimitStop::strictModeShowsTheExactLimitAsACopy() {
    runToStop();
    const double limit = std::acos(4.75 / 24);
    QVERIFY(w->showsDisplayCopy());
    QCOMPARE(hint(), QStringLiteral("运动到极限位置：杆 1 转角 ") + Deg(limit) +
                         QStringLiteral("；RRR 二级杆组（杆 2、杆 3）：杆 2 与杆 3 长度之和 45.000 "
                                        "等于两端点距离 45.000（拉直共线）"));
    QVERIFY(std::abs(w->displayed().Bars[1].Angle - limit) < 1e-9);
    // Coupler and rocker in line in the copy: |B D| = 20 + 25.
    const PointRec& pb = w->displayed().Points[3];
    const PointRec& pd = w->displayed().Points[2];
    QVERIFY(std::abs(std::hypot(pb.X - pd.X, pb.Y - pd.Y) - 45) < 1e-9);
    // The model stays at the tick that failed, past the limit.
    QVERIFY(m->AssemblyFailed);
    QVERIFY(m->Bars[1].Angle > limit);
    // The failure blink names the group on the copy.
    QVERIFY(w->timer(6)->isActive());
    QCOMPARE(w->displayed().FailureRecord.Kind, std::int16_t(kFailDyadRRR));
}

void TestLimitStop::theCopyGoesWithTheNextTickFinishAndAClick() {
    runToStop();
    QVERIFY(w->showsDisplayCopy());
    action("MS_JiSuan")->trigger();
    QVERIFY(!w->showsDisplayCopy());
    w->showDisplayCopy(*m);
    QVERIFY(w->showsDisplayCopy());
    w->Timer1_Timer();
    QVERIFY(!w->showsDisplayCopy());
    w->showDisplayCopy(*m);
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!w->showsDisplayCopy());
    w->showDisplayCopy(*m);
    w->ResetModel();
    QVERIFY(!w->showsDisplayCopy());
    QCOMPARE(&w->displayed(), m.get());
}

void TestLimitStop::reciprocatingModeNamesBothLimits() {
    action("MS_Turn")->trigger();
    action("MS_JiSuan")->trigger();
    QVERIFY(m->AnalysisOk);
    const double limit = std::acos(4.75 / 24);
    int turns = 0;
    for (int i = 0; i < 1000 && turns < 2; ++i) {
        const double before = m->Bars[1].Omega;
        w->Timer1_Timer();
        if (m->Bars[1].Omega == before) {
            QVERIFY(!w->showsDisplayCopy());
            continue;
        }
        ++turns;
        QVERIFY(w->showsDisplayCopy());
        const double expected = turns == 1 ? limit : -limit;
        QVERIFY(std::abs(w->displayed().Bars[1].Angle - expected) < 1e-9);
        if (turns == 1)
            QCOMPARE(hint(), QStringLiteral("运动到极限位置：杆 1 转角 ") + Deg(limit) +
                                 QStringLiteral("，往回运动"));
    }
    QCOMPARE(turns, 2);
    QCOMPARE(hint(), QStringLiteral("往返于两个极限位置之间：杆 1 转角 ") + Deg(2 * kPi - limit) +
                         QStringLiteral("；杆 1 转角 ") + Deg(limit));
}

// A bar between the fixed pivots drawn 4 long but given 5: the bar-length
// check stops the crank-rocker on its first tick, and the hint line says
// which bar by how much, and where the crank stands.
void TestLimitStop::aStopOnACheckIsExplained() {
    *m = testing::FourBarFromCrank(1, 3.5, 3, 40);
    testing::MechanismBuilder b(*m);
    b.ConfirmBar(b.AddBar(1, 2), 5);
    runToStop();
    QVERIFY(!w->showsDisplayCopy());
    QCOMPARE(hint(), QStringLiteral("杆长检查：杆 4 长度 5.000 与两端点距离 4.000 相差 25.00%，超过 0.1%；"
                                    "此时杆 1 转角 41.0000°"));
}

// Crank 20, coupler 50, rocker 30 - 1e-4, frame 60: the dyad cannot close
// within about 0.21 degrees of 180, where the distance from the rocker pivot
// to the crank pin exceeds coupler + rocker = 79.9999 by at most 1e-4 (at 180
// degrees, 80). Drawn at 0.5 degrees the ticks straddle that stretch; drawn at
// 0 the tick at 180 lies on it and assembles inside the tolerance. The motion
// goes on, and the hint line names the limit once: the crank at the cosine
// rule's angle, 79.9999^2 = 20^2 + 60^2 - 2 * 20 * 60 cos(theta), the group
// (79.9999 to three decimals) and the 1e-4 it was exceeded by.
void TestLimitStop::aLimitPassedInsideTheToleranceIsNamedOnce() {
    const double L = 50 + (30 - 1e-4);
    const double theta = std::acos((400 + 3600 - L * L) / 2400);
    for (double drawn : {0.5, 0.0}) {
        w->ResetModel();
        *m = testing::FourBarFromCrank(20, 50, 30 - 1e-4, drawn, 60);
        action("MS_JiSuan")->trigger();
        QVERIFY(m->AnalysisOk);
        QString named;
        for (int i = 0; i < 200; ++i) {
            w->Timer1_Timer();
            QVERIFY(w->timer(1)->isActive());
            if (named.isEmpty() && hint().startsWith(QStringLiteral("运动越过极限位置"))) named = hint();
        }
        QCOMPARE(named, QStringLiteral("运动越过极限位置：杆 1 转角 ") + Deg(theta) +
                            QStringLiteral("；RRR 二级杆组（杆 2、杆 3）：杆 2 与杆 3 长度之和 80.000 等于两端点距离 "
                                           "80.000（拉直共线）；超出 0.0001，仍在装配容差之内，继续运动"));
        // Once: another turn says nothing more.
        w->findChild<QLineEdit*>(QStringLiteral("Text_Info"))->setText(QStringLiteral("-"));
        for (int i = 0; i < 360; ++i) w->Timer1_Timer();
        QCOMPARE(hint(), QStringLiteral("-"));
    }
}

QTEST_MAIN(TestLimitStop)
#include "test_limit_stop.moc"
