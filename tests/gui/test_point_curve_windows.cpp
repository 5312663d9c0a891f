// The point velocity and acceleration windows on a running four-bar: what
// they sample and when, the table of values after the step, the curve
// buttons and the scale, zoom, grid lines, colours, a failed frame, the wrap
// of the history, the way between the windows and closing on lost focus.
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
#include "core/plots/curve_samples.h"
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

// Runs the point curve windows against a four-bar mechanism and checks them from outside, through
// widgets, plot state and the shared model. Most tests build the mechanism, open a window for
// pointC, stop its 20 ms timer and call tick() by hand, so the number of steps is exact. A tick
// reads the point's motion into the sample history in w->Curves, steps the mechanism through the
// main window and redraws. That history belongs to the main window, not to the curve window, so
// several tests check that it is emptied when windows close or change.
class TestPointCurveWindows : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    // QtTest runs init() before and cleanup() after each test function, even after a failed check,
    // so the rig is set up and torn down once per test.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void velocityWindowControls();
    void velocityWindowSamplesBeforeTheStep();
    void pointTableListsTheValuesAfterTheStep();
    void hiddenCurvesLeaveTheScale();
    void failedFrameStopsTheTimer();
    void historyWrapsAfter721Ticks();
    void zoomAndGridButtons();
    void swatchesTakeTheChosenColour();
    void pointWindowsLeadToEachOther();
    void losingTheFocusClosesAndClearsTheHistory();
    void oneResultWindowAtATime();
    void timeStepIsChosenWhenNoneIs();
};

// Pins down the initial layout, captions and colours of both variants of the window. The two share
// one class, so the acceleration part checks only what differs: title, table header, swatches, a
// swatch position and the button leading to the other quantity.
void TestPointCurveWindows::velocityWindowControls() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    QCOMPARE(v->objectName(), QStringLiteral("suduquxian"));
    QCOMPARE(v->windowTitle(), QStringLiteral("速度曲线图"));
    QCOMPARE(v->size(), QSize(628, 579));
    QCOMPARE(v->picture()->geometry(), QRect(128, 8, 467, 467));
    QCOMPARE(v->table()->geometry(), TwipsToPixels(QRect(6120, 120, 2772, 6972)));
    QVERIFY(v->table()->isHidden());
    QCOMPARE(v->table()->toPlainText(), QStringLiteral("X方向速度，Y方向速度:"));
    QCOMPARE(v->timer()->interval(), 20);
    QVERIFY(v->timer()->isActive());
    QCOMPARE(v->y(), 0);
    const std::pair<const char*, const char*> captions[] = {
        {"Command8", "增加标注线"}, {"Command9", "减少标注线"}, {"Command1", "X方向运动"},
        {"Command4", "位移曲线"},   {"Command3", "Y方向运动"},  {"Command5", "加速度曲线"},
        {"Command7", "合成运动"},   {"Command6", "运行/暂停"},  {"Command10", "拉  宽"},
        {"Command11", "变  窄"},    {"Command2", "关闭"},       {"Command12", "数值解"}};
    for (const auto& [name, caption] : captions) {
        // Passing the name as the message tells which button is missing, and the early return of
        // QVERIFY2 keeps the next line from using a null pointer.
        QVERIFY2(Button(v, name), name);
        QCOMPARE(Button(v, name)->text(), QString::fromUtf8(caption));
    }
    QCOMPARE(Button(v, "Command2")->geometry(), TwipsToPixels(QRect(8160, 7320, 1215, 495)));
    QCOMPARE(v->swatchColor(0), Color(0x00FF00));
    QCOMPARE(v->swatchColor(1), Color(0x0000FF));
    QCOMPARE(v->swatchColor(2), Color(0xFF0000));
    QCOMPARE(Label(v, "LabAll")->geometry(), TwipsToPixels(QRect(360, 4920, 372, 372)));

    // Opening this window closes the velocity one, so v must not be used from here on.
    PointCurveWindow* a = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
    QCOMPARE(a->windowTitle(), QStringLiteral("加速度曲线图"));
    QCOMPARE(Button(a, "Command5")->text(), QStringLiteral("速度曲线"));
    QCOMPARE(a->table()->toPlainText(), QStringLiteral("X方向加速度，Y方向加速度:"));
    QCOMPARE(a->swatchColor(0), Color(0x0000C0));
    QCOMPARE(a->swatchColor(1), Color(0xFFC080));
    QCOMPARE(Label(a, "LabY")->geometry(), TwipsToPixels(QRect(360, 2760, 372, 372)));
}

// Checks that a tick stores the values the point had before the mechanism moved, then that the
// scale and labels follow from the stored samples.
void TestPointCurveWindows::velocityWindowSamplesBeforeTheStep() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    const double crankStart = m->Bars[1].Angle;
    std::vector<std::array<double, 3>> before;
    for (int t = 0; t < 3; ++t) {
        const PointRec& p = m->Points[pointC];
        // The expected values are taken before tick(), because the tick moves the point on. The
        // order matches the history: X, Y, then resultant.
        before.push_back({p.Vx, p.Vy, std::hypot(p.Vx, p.Vy)});
        v->tick();
    }
    // Each tick stepped the mechanism once through the main window.
    QVERIFY(std::abs(m->Bars[1].Angle - (crankStart + 3 * kPi / 180)) < 1e-9);
    // The index names the next slot to write: after three ticks slots 0 to 2 are filled and slot 3
    // is still zero.
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(3));
    double max = 0;
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(w->Curves.Samples[c][t], before[t][c]);
            // The scale is symmetric about zero, so the largest absolute value over all three
            // curves counts, whatever its sign.
            max = std::max(max, std::abs(before[t][c]));
        }
    QCOMPARE(w->Curves.Samples[0][3], 0.0);
    QCOMPARE(v->plot().Max, max);
    // Five lines each side: eleven labels, -max at the bottom, +max on top,
    // 900 twips from the left and centred on their lines.
    QCOMPARE(VisibleValueLabels(v), 11);
    QCOMPARE(v->valueLabel(0)->text(), Padded(-max));
    QCOMPARE(v->valueLabel(5)->text(), Padded(0));
    QCOMPARE(v->valueLabel(10)->text(), Padded(max));
    // The label is 250 twips high, so starting 125 above the line at 6620 centres it there. The
    // top line lies at 620, which leaves 6000 twips for the ten gaps between eleven lines.
    QCOMPARE(v->valueLabel(0)->geometry(), TwipsToPixels(QRect(900, 6620 - 125, 980, 250)));
    QCOMPARE(v->valueLabel(10)->geometry(), TwipsToPixels(QRect(900, 620 - 125, 980, 250)));
    // After some more ticks the three curves are on the picture.
    for (int t = 0; t < 60; ++t) v->tick();
    const QImage img = v->picture()->surface().image();
    QVERIFY(CountColour(img, 0x00FF00) > 0);
    QVERIFY(CountColour(img, 0x0000FF) > 0);
    QVERIFY(CountColour(img, 0xFF0000) > 0);
}

// The table differs from the plotted history: each row holds the components after the step, so
// they are read from the model once tick() has returned. The resultant is not listed.
void TestPointCurveWindows::pointTableListsTheValuesAfterTheStep() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
    v->timer()->stop();
    Button(v, "Command12")->click();
    QVERIFY(!v->table()->isHidden());
    QCOMPARE(Button(v, "Command12")->text(), QStringLiteral("取消数值解"));
    QString expected = QStringLiteral("X方向加速度，Y方向加速度:");
    for (int t = 0; t < 3; ++t) {
        v->tick();
        const PointRec& p = m->Points[pointC];
        expected += "\n" + Fmt(p.Ax, kTablePattern) + QStringLiteral("，") + Fmt(p.Ay, kTablePattern);
    }
    QCOMPARE(v->table()->toPlainText(), expected);
    QCOMPARE(v->table()->toPlainText().count('\n'), 3);
    // Hidden again: the text is back to its header.
    Button(v, "Command12")->click();
    QVERIFY(v->table()->isHidden());
    QCOMPARE(Button(v, "Command12")->text(), QStringLiteral("数值解"));
    QCOMPARE(v->table()->toPlainText(), QStringLiteral("X方向加速度，Y方向加速度:"));
    // A tick with the table hidden must add no row, so showing it again does not bring up values
    // from the hidden time.
    v->tick();
    QCOMPARE(v->table()->toPlainText(), QStringLiteral("X方向加速度，Y方向加速度:"));
}

// Checks that the vertical scale is taken from the visible curves alone, while the samples of
// hidden ones stay in the history.
void TestPointCurveWindows::hiddenCurvesLeaveTheScale() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    for (int t = 0; t < 40; ++t) v->tick();
    double mx[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) mx[c] = std::max(mx[c], std::abs(s));
    // The resultant is never smaller than either component, so while it is shown it sets the
    // scale.
    QCOMPARE(v->plot().Max, mx[2]);
    Button(v, "Command7")->click();  // the resultant hidden
    QVERIFY(!v->ShowResultant());
    // The scale is compared after a new tick, and that tick also adds a sample, so the loop below
    // folds it into the maxima.
    v->tick();
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) mx[c] = std::max(mx[c], std::abs(s));
    QCOMPARE(v->plot().Max, std::max(mx[0], mx[1]));
    QVERIFY(CountColour(v->picture()->surface().image(), 0xFF0000) == 0);
    Button(v, "Command1")->click();
    Button(v, "Command3")->click();
    v->tick();
    // With all three curves hidden there is no maximum to divide by. The scale factor is then 1
    // and each label reads zero.
    QCOMPARE(v->plot().Max, 0.0);
    QCOMPARE(v->plot().PlotScaleY, 1.0);
    for (int k = 0; k <= 10; ++k) QCOMPARE(v->valueLabel(k)->text(), QStringLiteral("      0.00"));
}

// A frame whose assembly failed must neither store a sample nor turn the crank, and it stops the
// timer. The sample index therefore stays at 1, left by the one good tick.
void TestPointCurveWindows::failedFrameStopsTheTimer() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->tick();
    m->AssemblyFailed = true;
    const double crank = m->Bars[1].Angle;
    v->tick();
    QVERIFY(!v->timer()->isActive());
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(1));
    QCOMPARE(m->Bars[1].Angle, crank);
    // "运行/暂停" restarts the timer, which stops again at once.
    Button(v, "Command6")->click();
    // The click only starts the timer. The failed frame is met at its first timeout, which needs
    // the event loop that QTRY_VERIFY runs.
    QVERIFY(v->timer()->isActive());
    QTRY_VERIFY(!v->timer()->isActive());
    QCOMPARE(m->Bars[1].Angle, crank);
    m->AssemblyFailed = false;
    Button(v, "Command6")->click();
    // With the flag cleared the run goes on from the kept history, so the index passes 1. The next
    // click finds the timer running and pauses it.
    QTRY_VERIFY(w->Curves.CurveSampleIndex > 1);
    Button(v, "Command6")->click();
    QVERIFY(!v->timer()->isActive());
}

// The history has 721 slots, 0 to 720. After 720 ticks the index stands on the last slot, still
// unwritten; tick 721 fills it, sets the index back to 0 and marks the history as wrapped.
void TestPointCurveWindows::historyWrapsAfter721Ticks() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    for (int t = 0; t < 720; ++t) v->tick();
    QVERIFY(!v->plot().HistoryWrapped);
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(720));
    v->tick();
    QVERIFY(v->plot().HistoryWrapped);
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));
    // Two full turns of the crank are in the history: every slot written.
    int zeros = 0;
    // The resultant is used for the count because a single component passes through zero as the
    // point turns back, while the resultant is zero only if the point stands still.
    for (double s : w->Curves.Samples[2]) zeros += s == 0;
    QCOMPARE(zeros, 0);
}

void TestPointCurveWindows::zoomAndGridButtons() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    Button(v, "Command11")->click();
    // One click reaches the lower limit, which gives the ten widenings below a known start: 71/720
    // is about 0.0986, and times 1.1 to the tenth it is about 0.2558.
    QCOMPARE(v->plot().PlotStepX, kNarrowestPlotStep);
    for (int i = 0; i < 10; ++i) Button(v, "Command10")->click();
    // The step is kept in single precision, as the window's own: ten
    // widenings of a value near 0.26 round it by some 1e-7, where one
    // widening too few or too many is off by 0.024.
    QVERIFY(std::abs(v->plot().PlotStepX - 71.0 / 720 * std::pow(1.1, 10)) < 1e-5);
    for (int i = 0; i < 10; ++i) Button(v, "Command8")->click();
    v->tick();
    // Labels number twice the lines per side plus one. Ten clicks from 5 would give 15 lines, but
    // the count stops at 12, hence 25 labels.
    QCOMPARE(VisibleValueLabels(v), 25);
    for (int i = 0; i < 20; ++i) Button(v, "Command9")->click();
    v->tick();
    // Twenty clicks from 12 end at the lower limit of one line per side: three labels, with index
    // 1 the zero line in the middle.
    QCOMPARE(VisibleValueLabels(v), 3);
    QCOMPARE(v->valueLabel(1)->text(), QStringLiteral("      0.00"));
}

void TestPointCurveWindows::swatchesTakeTheChosenColour() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    auto clickSwatch = [&](const char* name) {
        QTest::mouseClick(Label(v, QString::fromLatin1(name)), Qt::LeftButton);
    };
    // The rig's prompt answers from this list instead of a user, and -1 stands for a cancelled
    // dialog.
    prompt->colours = {-1};  // cancelled before any choice
    clickSwatch("LabX");
    QCOMPARE(v->swatchColor(0), Color(0x00FF00));
    prompt->colours = {0x123456};
    clickSwatch("LabX");
    QCOMPARE(v->swatchColor(0), Color(0x123456));
    // The colour value is read as 0xRRGGBB, and the swatch label itself is repainted too.
    QCOMPARE(Label(v, "LabX")->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    prompt->colours = {-1};  // cancelled: the last choice applies again
    clickSwatch("LabY");
    QCOMPARE(v->swatchColor(1), Color(0x123456));
    prompt->colours = {0};  // black is never applied
    clickSwatch("LabAll");
    QCOMPARE(v->swatchColor(2), Color(0xFF0000));
    // Each of the four clicks asked for a colour, including those that changed nothing.
    QCOMPARE(prompt->dialogs.count(QStringLiteral("colour")), 4);
    for (int t = 0; t < 60; ++t) v->tick();
    QVERIFY(CountColour(v->picture()->surface().image(), 0x123456) > 0);
    // These windows close on losing focus, so the colour prompts must not have closed this one.
    QVERIFY(v->isVisible());
}

// Follows the buttons from velocity to acceleration, to the trajectory and back to acceleration.
// Each window must be destroyed on leaving, which the QPointers show by turning null, and the next
// one must keep the same point.
void TestPointCurveWindows::pointWindowsLeadToEachOther() {
    buildFourBar();
    watch();
    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    // These ticks leave samples behind, without which the check for an empty history below would
    // prove nothing.
    for (int t = 0; t < 5; ++t) v->tick();
    Button(v, "Command5")->click();
    QTRY_VERIFY(v.isNull());
    auto* a = w->findChild<PointCurveWindow*>(QStringLiteral("jiasuduquxian"));
    QVERIFY(a);
    QCOMPARE(a->CurveElement(), pointC);
    // The acceleration window starts from an empty history.
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));
    for (double s : w->Curves.Samples[0]) QCOMPARE(s, 0.0);

    QPointer<PointCurveWindow> ap = a;
    Button(a, "Command4")->click();
    QTRY_VERIFY(ap.isNull());
    auto* t = w->findChild<TrajectoryWindow*>(QStringLiteral("yundongguiji"));
    QVERIFY(t);
    QCOMPARE(t->CurveElement(), pointC);
    QPointer<TrajectoryWindow> tp = t;
    Button(t, "Command5")->click();
    QTRY_VERIFY(tp.isNull());
    QVERIFY(w->findChild<PointCurveWindow*>(QStringLiteral("jiasuduquxian")));
}

void TestPointCurveWindows::losingTheFocusClosesAndClearsTheHistory() {
    buildFourBar();
    watch();
    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    // The window must hold the focus first; otherwise activating the main window would take
    // nothing from it and it would stay open.
    QTRY_COMPARE(QGuiApplication::focusWindow(), v->windowHandle());
    v->timer()->stop();
    for (int t = 0; t < 4; ++t) v->tick();
    // A nonzero sample here shows that the zeros found after closing come from clearing.
    QVERIFY(w->Curves.Samples[0][1] != 0);
    w->activateWindow();
    QTRY_VERIFY(v.isNull());
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) QCOMPARE(s, 0.0);
    // The mechanism stands still.
    const double crank = m->Bars[1].Angle;
    // 60 ms is three timer intervals, long enough for a timer still running to turn the crank.
    QTest::qWait(60);
    QCOMPARE(m->Bars[1].Angle, crank);

    QPointer<TrajectoryWindow> t = OpenTrajectoryWindow(*w, pointC);
    // On a real display the main window's focus from the close above may
    // arrive late: wait until the window has the focus.
    QTRY_COMPARE(QGuiApplication::focusWindow(), t->windowHandle());
    w->activateWindow();
    QTRY_VERIFY(t.isNull());
}

// Opening a result window of another kind closes the current one and clears its samples, without
// any focus change made by the test.
void TestPointCurveWindows::oneResultWindowAtATime() {
    buildFourBar();
    watch();
    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->tick();
    QPointer<TrajectoryWindow> t = OpenTrajectoryWindow(*w, pointC);
    QTRY_VERIFY(v.isNull());
    QCOMPARE(w->Curves.Samples[0][0], 0.0);
    OpenBarCurveWindow(*w, coupler);
    QTRY_VERIFY(t.isNull());
}

// Opening a result window with a zero time step sets it to pi/360, about 0.0087, since a zero step
// would leave the mechanism standing. A nonzero step such as 0.5 is left alone.
void TestPointCurveWindows::timeStepIsChosenWhenNoneIs() {
    buildFourBar();
    watch();
    m->TimeStep = 0;  // as after pausing the animation
    OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity)->close();
    QVERIFY(std::abs(m->TimeStep - kPi / 360) < 1e-15);
    m->TimeStep = 0;
    OpenTrajectoryWindow(*w, pointC)->close();
    QVERIFY(std::abs(m->TimeStep - kPi / 360) < 1e-15);
    m->TimeStep = 0.5;  // a step chosen is kept
    OpenBarCurveWindow(*w, coupler)->close();
    QCOMPARE(m->TimeStep, 0.5);
}

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPointCurveWindows)
#include "test_point_curve_windows.moc"
