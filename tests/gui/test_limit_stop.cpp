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

#include "gui/common/fonts.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "limit_mechanisms.h"
#include "mechanism_builder.h"
#include "scripted_prompt.h"

using namespace tavolin;

class TestLimitStop : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m = std::make_unique<Mechanism>();
        prompt = std::make_unique<testing::ScriptedPrompt>();
        w = std::make_unique<MainWindow>(*m, engine, *prompt);
        testing::DrawStoppingFourBar(*m);
    }
    void cleanup() {
        w.reset();
        prompt.reset();
        m.reset();
    }

    void strictModeShowsTheExactLimitAsACopy();
    void theCopyGoesWithTheNextTickFinishAndAClick();
    void reciprocatingModeNamesBothLimits();
    void aStopOnACheckIsExplained();
    void screenshotOfAStopAtALimit();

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

    CoreAnalysisEngine engine;
    std::unique_ptr<Mechanism> m;
    std::unique_ptr<testing::ScriptedPrompt> prompt;
    std::unique_ptr<MainWindow> w;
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
    QVERIFY(std::abs(std::hypot(pb.X - pd.X, pb.Y - pd.Y) - 45) < 1e-7);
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

// With TAVOLIN_SCREENSHOT_DIR set: the main window stopped at the limit.
void TestLimitStop::screenshotOfAStopAtALimit() {
    const QString dir = qEnvironmentVariable("TAVOLIN_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TAVOLIN_SCREENSHOT_DIR not set");
    InstallFontSubstitutions();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(0, 0, 1000, 640);
    QTest::qWait(100);
    runToStop();
    w->autoFit();       // framed on the stop, the copy drawn
    QTest::qWait(170);  // a second blink of the group, in red
    QVERIFY(w->grab().save(dir + "/limit_stop.png"));
}

QTEST_MAIN(TestLimitStop)
#include "test_limit_stop.moc"
