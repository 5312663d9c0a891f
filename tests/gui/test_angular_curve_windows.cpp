// The bar and gear angular curve windows on a running four-bar and a pair of
// meshing gears: one channel at a time, captions and buttons, the bar
// window's table, and straight and flat lines of uniform motion.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>

#include "gui/canvas/canvas_widget.h"
#include "gui/common/main_layout.h"
#include "result_window_rig.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/result_windows.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestAngularCurveWindows : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void barWindowShowsOneChannel();
    void barTableListsTheShownChannel();
    void gearWindowOfAMeshedGear();
    void gearWindowMovesAfterTheAnimationWasPaused();
};

void TestAngularCurveWindows::barWindowShowsOneChannel() {
    buildFourBar();
    watch();
    AngularCurveWindow* b = OpenBarCurveWindow(*w, 1);  // the crank
    b->timer()->stop();
    QCOMPARE(b->objectName(), QStringLiteral("JiaoWeiYiQuXian"));
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角位移曲线"));
    QCOMPARE(b->size(), QSize(650, 570));
    QCOMPARE(b->picture()->geometry(), TwipsToPixels(QRect(1200, 240, 7440, 6180)));
    QVERIFY(!Button(b, "Command4")->isEnabled());
    QVERIFY(Button(b, "Command1")->isEnabled());
    QVERIFY(Button(b, "Command3")->isEnabled());
    QCOMPARE(Button(b, "Command3")->geometry(), TwipsToPixels(QRect(7680, 7920, 1692, 492)));
    QCOMPARE(Label(b, "Label3")->text(), QStringLiteral("角加速度曲线"));
    QCOMPARE(b->swatchColor(1), Color(0xC00000));

    // A driving crank without angular acceleration: a sloping straight line
    // in degrees, one degree per tick.
    const double start = m->Bars[1].Angle * 180 / kPi;
    for (int t = 0; t < 10; ++t) b->tick();
    for (int t = 0; t < 10; ++t) QVERIFY(std::abs(w->Curves.Samples[0][t] - (start + t)) < 1e-9);
    QCOMPARE(b->plot().Max, start + 9);
    QCOMPARE(b->valueLabel(0)->geometry().left(), 12);  // 180 twips

    Button(b, "Command1")->click();
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角速度曲线"));
    QVERIFY(!Button(b, "Command1")->isEnabled());
    QVERIFY(Button(b, "Command4")->isEnabled());
    QCOMPARE(b->shownChannel(), 1);
    b->tick();
    QCOMPARE(b->plot().Max, 2.0);
    QCOMPARE(b->plot().PlotScaleY, 15.0);
    QCOMPARE(b->valueLabel(10)->text(), QStringLiteral("      2.00"));
    Button(b, "Command3")->click();
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角加速度曲线"));
    b->tick();
    QCOMPARE(b->plot().PlotScaleY, 1.0);  // alpha stays 0
}

void TestAngularCurveWindows::barTableListsTheShownChannel() {
    buildFourBar();
    watch();
    AngularCurveWindow* b = OpenBarCurveWindow(*w, coupler);
    b->timer()->stop();
    QVERIFY(b->table()->isHidden());
    QCOMPARE(b->table()->toPlainText(), QStringLiteral("角位移大小："));
    Button(b, "Command12")->click();
    QCOMPARE(Button(b, "Command12")->text(), QStringLiteral("取消数值解"));
    QString expected = QStringLiteral("角位移大小：");
    for (int t = 0; t < 2; ++t) {
        // The value listed is the sample, taken before the step.
        expected += "\n" + Fmt(m->Bars[coupler].Angle * 180 / kPi, kTablePattern);
        b->tick();
    }
    QCOMPARE(b->table()->toPlainText(), expected);
    // Hiding keeps the text.
    Button(b, "Command12")->click();
    QVERIFY(b->table()->isHidden());
    QCOMPARE(Button(b, "Command12")->text(), QStringLiteral("数值解"));
    QCOMPARE(b->table()->toPlainText(), expected);
    // A channel button resets it, shown or not.
    Button(b, "Command12")->click();
    Button(b, "Command3")->click();
    QVERIFY(!b->table()->isHidden());
    QCOMPARE(b->table()->toPlainText(), QStringLiteral("角加速度大小:"));
    // A failed frame is no data: nothing is listed, and the timer stops.
    m->AssemblyFailed = true;
    b->timer()->start();
    b->tick();
    QVERIFY(!b->timer()->isActive());
    QCOMPARE(b->table()->toPlainText(), QStringLiteral("角加速度大小:"));
}

void TestAngularCurveWindows::gearWindowOfAMeshedGear() {
    buildGearPair();
    watch();
    AngularCurveWindow* g = OpenGearCurveWindow(*w, 2);
    g->timer()->stop();
    QCOMPARE(g->objectName(), QStringLiteral("ChiLunXinXi"));
    QCOMPARE(g->windowTitle(), QStringLiteral("齿轮的角位移曲线"));
    QCOMPARE(g->size(), QSize(649, 570));
    QVERIFY(!g->table());
    QVERIFY(!Button(g, "Command12"));
    QCOMPARE(g->swatchColor(0), Color(0x000000));
    QCOMPARE(g->swatchColor(2), Color(0x8080FF));
    // Gear 1 turns one degree per tick; gear 2, half its radius, turns two
    // degrees the other way at omega -1.5 * 10 / 5.
    for (int t = 0; t < 6; ++t) g->tick();
    for (int t = 1; t < 6; ++t)
        QVERIFY(std::abs(w->Curves.Samples[0][t] - w->Curves.Samples[0][t - 1] + 2) < 1e-9);
    Button(g, "Command1")->click();
    QCOMPARE(g->windowTitle(), QStringLiteral("齿轮的角速度曲线"));
    g->tick();
    QVERIFY(std::abs(g->plot().Max - 3) < 1e-12);
    QCOMPARE(g->valueLabel(0)->text(), QStringLiteral("     -3.00"));
    Button(g, "Command3")->click();
    QCOMPARE(g->windowTitle(), QStringLiteral("齿轮的角加速度曲线"));
    g->tick();
    QCOMPARE(g->plot().PlotScaleY, 1.0);
}

void TestAngularCurveWindows::gearWindowMovesAfterTheAnimationWasPaused() {
    buildGearPair();
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    // "显示/暂停动画" pauses the animation and drops the step; watch state can
    // still be entered, and a gear clicked there must still turn.
    w->cmd_Show_Click();
    QCOMPARE(m->TimeStep, 0.0);
    w->Cmd_Watch_Click();
    QVERIFY(w->All_Watch);
    AngularCurveWindow* g = OpenGearCurveWindow(*w, 1);
    g->timer()->stop();
    QVERIFY(std::abs(m->TimeStep - kPi / 180 / 1.5) < 1e-15);
    const double start = m->Gears[1].Angle;
    g->tick();
    QVERIFY(std::abs(m->Gears[1].Angle - start - kPi / 180) < 1e-12);
}

QTEST_MAIN(TestAngularCurveWindows)
#include "test_angular_curve_windows.moc"
