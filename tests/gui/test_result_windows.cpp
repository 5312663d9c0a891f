// The result windows of watch state driven by a real analysis: a crank-rocker
// four-bar (and a pair of meshing gears for the gear window) is planned with
// the core's engine, the main window is put in watch state, and each window
// samples, steps and draws as its timer would.
//
// With TAVOLIN_SHOTS set to a directory, screenshots() writes a picture of
// every window after half a turn of the crank.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "editor/canvas_widget.h"
#include "editor/main_layout.h"
#include "editor/main_window.h"
#include "mechanism_builder.h"
#include "model/format.h"
#include "scripted_prompt.h"
#include "views/angular_curve_window.h"
#include "views/curve_samples.h"
#include "views/result_windows.h"
#include "views/trajectory_window.h"

using namespace tavolin;

namespace {

QString Fmt(double v, std::string_view pattern) {
    return QString::fromStdString(FormatNumber(v, pattern));
}

// Right-aligns the number in ten characters as the value labels do: 0 becomes "0.00" after six
// spaces, -3 becomes "-3.00" after five. Longer numbers stay whole.
QString Padded(double v) {
    QString s = Fmt(v, kLabelPattern);
    return s.size() < 10 ? QString(10 - s.size(), QLatin1Char(' ')) + s : s;
}

QPushButton* Button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

QLabel* Label(QWidget* w, const QString& name) { return w->findChild<QLabel*>(name); }

// isHidden() tells whether the label itself was hidden, whatever the state of its window;
// isVisible() would also turn false with a hidden parent.
int VisibleValueLabels(CurveWindow* w) {
    int n = 0;
    for (int k = 0; k < kValueLabelCount; ++k) n += w->valueLabel(k)->isHidden() ? 0 : 1;
    return n;
}

// Pixels of an image near a colour (antialiased lines blend at their edges).
int CountColour(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Each channel may be off by at most 39, so pure green 0x00FF00 takes red and blue up
            // to 39 and green from 216. Alpha is not compared, and the bool adds 0 or 1.
            n += std::abs(qRed(p) - qRed(c)) < 40 && std::abs(qGreen(p) - qGreen(c)) < 40 &&
                 std::abs(qBlue(p) - qBlue(c)) < 40;
        }
    return n;
}

}  // namespace

// The usual path of a test: build a mechanism in m, call watch(), open a result window, stop its
// timer and call tick() by hand, so that the number of steps is exact. A curve window's tick
// samples the element into w->Curves, which the curve windows share, and steps the mechanism
// through the main window; the checks then compare history, plot, labels and pixels with m. init()
// and cleanup() replace all but the engine between tests.
class TestResultWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void timeStepIsChosenWhenNoneIs();

    void barWindowShowsOneChannel();
    void barTableListsTheShownChannel();
    void gearWindowOfAMeshedGear();

    void trajectoryWindowTracesThePath();
    void trajectoryTableAndBack();
    void trajectoryFitAndPenWidth();
    void trajectoryToolTipFollowsTheMouse();

    void screenshots();

private:
    // Crank A(20, 20)-B(20, 40) at 2 rad per time unit, coupler B-C(70, 70),
    // rocker C-D(80, 20): the crank turns round.
    void buildFourBar();
    // Gear 1 (radius 10, driving at 1.5) meshing with gear 2 (radius 5).
    void buildGearPair();
    // Finish, then watch state.
    void watch();

    // Serves all tests; it comes before w because the main window refers to it and members are
    // destroyed in reverse order.
    CoreAnalysisEngine engine;
    std::unique_ptr<Mechanism> m;
    std::unique_ptr<testing::ScriptedPrompt> prompt;
    std::unique_ptr<MainWindow> w;
    int pointC = 0, coupler = 0;
};

// The mechanism and the prompt come first because the main window is built on references to both.
void TestResultWindows::init() {
    m = std::make_unique<Mechanism>();
    prompt = std::make_unique<testing::ScriptedPrompt>();
    w = std::make_unique<MainWindow>(*m, engine, *prompt);
    w->setWindowState(Qt::WindowNoState);
    w->resize(900, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

// The main window goes first: it and the result windows that are its children still use the
// mechanism and the prompt.
void TestResultWindows::cleanup() {
    w.reset();
    prompt.reset();
    m.reset();
}

// The order of the calls fixes the indices the tests use: point 2 is the crank pin and bar 1 the
// crank. The lengths are 20 for the crank, about 58.3 and 51 for coupler and rocker and 60 between
// the fixed points; shortest plus longest, 80, is below the other two's 109.3, so the crank can
// make full turns.
void TestResultWindows::buildFourBar() {
    testing::MechanismBuilder b(*m);
    const int a = b.AddFixedPoint(20, 20);
    const int pb = b.AddPoint(20, 40);
    pointC = b.AddPoint(70, 70);
    const int d = b.AddFixedPoint(80, 20);
    const int crank = b.AddBar(a, pb);
    coupler = b.AddBar(pb, pointC);
    b.ConfirmBar(coupler);
    b.ConfirmBar(b.AddBar(pointC, d));
    // The driver starts at 90 degrees, pointing up, with speed 2 and no angular acceleration, so
    // equal time steps turn it by equal angles.
    b.MakeDriverBar(crank, 2, 0);
}

void TestResultWindows::buildGearPair() {
    testing::MechanismBuilder b(*m);
    const int g1 = b.AddGear(b.AddFixedPoint(50, 50), 10);
    // The centres are 15 apart, the sum of the radii 10 and 5, which is what makes the pair touch.
    const int g2 = b.AddGear(b.AddFixedPoint(65, 50), 5);
    QVERIFY(b.MakeDriverGear(g1, 1.5, 0));
    QVERIFY(b.ConfirmGear(g2));
}

// Planning has to succeed before watch state is entered. The main window's own timer must then be
// idle: were it running, it would step the mechanism between the ticks that a test counts.
void TestResultWindows::watch() {
    w->Cmd_Finish_Click();
    QVERIFY(m->AnalysisOk);
    w->Cmd_Watch_Click();
    QVERIFY(w->All_Watch);
    QVERIFY(!w->timer(1)->isActive());
}

// ---- point windows ----

void TestResultWindows::velocityWindowControls() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    QCOMPARE(v->objectName(), QStringLiteral("suduquxian"));
    QCOMPARE(v->windowTitle(), QStringLiteral("速度曲线图"));
    QCOMPARE(v->size(), QSize(628, 579));
    QCOMPARE(v->picture()->geometry(), QRect(128, 8, 467, 467));
    // The layout is given in twips, 15 to a pixel: the corner 6120, 120 falls at 408, 8.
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
        QVERIFY2(Button(v, name), name);
        QCOMPARE(Button(v, name)->text(), QString::fromUtf8(caption));
    }
    QCOMPARE(Button(v, "Command2")->geometry(), TwipsToPixels(QRect(8160, 7320, 1215, 495)));
    // Swatches 0, 1 and 2 belong to X, Y and the resultant, and colours are written red, green,
    // blue: X is green, Y blue, the resultant red.
    QCOMPARE(v->swatchColor(0), Color(0x00FF00));
    QCOMPARE(v->swatchColor(1), Color(0x0000FF));
    QCOMPARE(v->swatchColor(2), Color(0xFF0000));
    QCOMPARE(Label(v, "LabAll")->geometry(), TwipsToPixels(QRect(360, 4920, 372, 372)));

    PointCurveWindow* a = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
    QCOMPARE(a->windowTitle(), QStringLiteral("加速度曲线图"));
    QCOMPARE(Button(a, "Command5")->text(), QStringLiteral("速度曲线"));
    QCOMPARE(a->table()->toPlainText(), QStringLiteral("X方向加速度，Y方向加速度:"));
    QCOMPARE(a->swatchColor(0), Color(0x0000C0));
    QCOMPARE(a->swatchColor(1), Color(0xFFC080));
    QCOMPARE(Label(a, "LabY")->geometry(), TwipsToPixels(QRect(360, 2760, 372, 372)));
}

void TestResultWindows::velocityWindowSamplesBeforeTheStep() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    const double crankStart = m->Bars[1].Angle;
    std::vector<std::array<double, 3>> before;
    for (int t = 0; t < 3; ++t) {
        // p refers into the mechanism, so its values are copied out before tick() overwrites them
        // with those of the next position.
        const PointRec& p = m->Points[pointC];
        before.push_back({p.Vx, p.Vy, std::hypot(p.Vx, p.Vy)});
        v->tick();
    }
    // Each tick stepped the mechanism once through the main window.
    QVERIFY(std::abs(m->Bars[1].Angle - (crankStart + 3 * kPi / 180)) < 1e-9);
    // Slots 0 to 2 are filled and the index names the next one to write. QCOMPARE needs equal
    // types, hence the explicit int16_t.
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(3));
    double max = 0;
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(w->Curves.Samples[c][t], before[t][c]);
            max = std::max(max, std::abs(before[t][c]));
        }
    QCOMPARE(w->Curves.Samples[0][3], 0.0);
    // The scale runs from -max to +max, with max the largest absolute value among the three
    // curves, so zero lies in the middle.
    QCOMPARE(v->plot().Max, max);
    // Five lines each side: eleven labels, -max at the bottom, +max on top,
    // 900 twips from the left and centred on their lines.
    QCOMPARE(VisibleValueLabels(v), 11);
    QCOMPARE(v->valueLabel(0)->text(), Padded(-max));
    QCOMPARE(v->valueLabel(5)->text(), Padded(0));
    QCOMPARE(v->valueLabel(10)->text(), Padded(max));
    // The lines span 620 to 6620 twips, so eleven of them lie 600 apart. A label is 250 high and
    // starts 125 above its line to be centred on it; y grows downwards, which puts label 0 at the
    // bottom.
    QCOMPARE(v->valueLabel(0)->geometry(), TwipsToPixels(QRect(900, 6620 - 125, 980, 250)));
    QCOMPARE(v->valueLabel(10)->geometry(), TwipsToPixels(QRect(900, 620 - 125, 980, 250)));
    // After some more ticks the three curves are on the picture.
    for (int t = 0; t < 60; ++t) v->tick();
    const QImage img = v->picture()->surface().image();
    QVERIFY(CountColour(img, 0x00FF00) > 0);
    QVERIFY(CountColour(img, 0x0000FF) > 0);
    QVERIFY(CountColour(img, 0xFF0000) > 0);
}

void TestResultWindows::pointTableListsTheValuesAfterTheStep() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
    v->timer()->stop();
    // Ticks add lines to the table while it is shown, so it has to be opened before the values are
    // gathered.
    Button(v, "Command12")->click();
    QVERIFY(!v->table()->isHidden());
    QCOMPARE(Button(v, "Command12")->text(), QStringLiteral("取消数值解"));
    QString expected = QStringLiteral("X方向加速度，Y方向加速度:");
    for (int t = 0; t < 3; ++t) {
        v->tick();
        // Read after tick(): the table lists the values of the new position, while the curve
        // sample of the same tick holds those before the step.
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
    v->tick();
    QCOMPARE(v->table()->toPlainText(), QStringLiteral("X方向加速度，Y方向加速度:"));
}

void TestResultWindows::hiddenCurvesLeaveTheScale() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    for (int t = 0; t < 40; ++t) v->tick();
    double mx[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) mx[c] = std::max(mx[c], std::abs(s));
    // The resultant is the length of (Vx, Vy) and so at least as large as either part, as 5 is for
    // 3 and 4: its maximum sets the scale.
    QCOMPARE(v->plot().Max, mx[2]);
    Button(v, "Command7")->click();  // the resultant hidden
    QVERIFY(!v->ShowResultant());
    // The tick redraws without the resultant, but it also adds a sample, so the maxima have to be
    // gathered again before comparing.
    v->tick();
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) mx[c] = std::max(mx[c], std::abs(s));
    QCOMPARE(v->plot().Max, std::max(mx[0], mx[1]));
    QVERIFY(CountColour(v->picture()->surface().image(), 0xFF0000) == 0);
    Button(v, "Command1")->click();
    Button(v, "Command3")->click();
    v->tick();
    // With no curve shown there is no range to divide by: the scale factor falls back to 1 and the
    // labels read 0.
    QCOMPARE(v->plot().Max, 0.0);
    QCOMPARE(v->plot().PlotScaleY, 1.0);
    for (int k = 0; k <= 10; ++k) QCOMPARE(v->valueLabel(k)->text(), QStringLiteral("      0.00"));
}

void TestResultWindows::failedFrameStopsTheTimer() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->tick();
    // Set by hand to stand for a position that cannot be assembled. The tick then stops the timer
    // and neither samples nor steps, so the index stays 1 and the crank keeps its angle.
    m->AssemblyFailed = true;
    const double crank = m->Bars[1].Angle;
    v->tick();
    QVERIFY(!v->timer()->isActive());
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(1));
    QCOMPARE(m->Bars[1].Angle, crank);
    // "运行/暂停" restarts the timer, which stops again at once.
    Button(v, "Command6")->click();
    // Still active here because no event has been handled since the click; the wait below lets the
    // timer fire and stop itself.
    QVERIFY(v->timer()->isActive());
    QTRY_VERIFY(!v->timer()->isActive());
    QCOMPARE(m->Bars[1].Angle, crank);
    m->AssemblyFailed = false;
    Button(v, "Command6")->click();
    QTRY_VERIFY(w->Curves.CurveSampleIndex > 1);
    Button(v, "Command6")->click();
    QVERIFY(!v->timer()->isActive());
}

void TestResultWindows::historyWrapsAfter721Ticks() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    // The history has 721 slots, 0 to 720. After 720 ticks slot 720 is next and nothing is
    // overwritten yet; the next tick fills it and sends the index back to 0.
    for (int t = 0; t < 720; ++t) v->tick();
    QVERIFY(!v->plot().HistoryWrapped);
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(720));
    v->tick();
    QVERIFY(v->plot().HistoryWrapped);
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));
    // Two full turns of the crank are in the history: every slot written.
    int zeros = 0;
    // An unwritten slot holds 0. The resultant suits this test, being 0 only where both parts of
    // C's velocity are.
    for (double s : w->Curves.Samples[2]) zeros += s == 0;
    QCOMPARE(zeros, 0);
}

void TestResultWindows::zoomAndGridButtons() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    Button(v, "Command11")->click();
    // One press reaches the lower limit, about 71 / 720.
    QCOMPARE(v->plot().PlotStepX, kNarrowestPlotStep);
    for (int i = 0; i < 10; ++i) Button(v, "Command10")->click();
    // Each press widens the step by a tenth: 0.0986 x 1.1^10 is about 0.2558.
    QVERIFY(std::abs(v->plot().PlotStepX - 71.0 / 720 * std::pow(1.1, 10)) < 1e-5);
    for (int i = 0; i < 10; ++i) Button(v, "Command8")->click();
    v->tick();
    // n lines on each side make 2n + 1 labels. Five plus ten presses would give 31, but the count
    // stops at 12 a side, or 25; going down it stops at one a side, or 3. The labels are counted
    // after a tick, which lays them out.
    QCOMPARE(VisibleValueLabels(v), 25);
    for (int i = 0; i < 20; ++i) Button(v, "Command9")->click();
    v->tick();
    QCOMPARE(VisibleValueLabels(v), 3);
    QCOMPARE(v->valueLabel(1)->text(), QStringLiteral("      0.00"));
}

void TestResultWindows::swatchesTakeTheChosenColour() {
    buildFourBar();
    watch();
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    auto clickSwatch = [&](const char* name) {
        QTest::mouseClick(Label(v, QString::fromLatin1(name)), Qt::LeftButton);
    };
    // The answers the scripted prompt gives: -1 stands for a cancelled dialog, the other numbers
    // are colours.
    prompt->colours = {-1};  // cancelled before any choice
    clickSwatch("LabX");
    QCOMPARE(v->swatchColor(0), Color(0x00FF00));
    prompt->colours = {0x123456};
    clickSwatch("LabX");
    QCOMPARE(v->swatchColor(0), Color(0x123456));
    QCOMPARE(Label(v, "LabX")->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    prompt->colours = {-1};  // cancelled: the last choice applies again
    clickSwatch("LabY");
    // Y takes the colour chosen for X, although its own dialog was cancelled: the last choice is
    // kept across swatches.
    QCOMPARE(v->swatchColor(1), Color(0x123456));
    prompt->colours = {0};  // black is never applied
    clickSwatch("LabAll");
    QCOMPARE(v->swatchColor(2), Color(0xFF0000));
    QCOMPARE(prompt->dialogs.count(QStringLiteral("colour")), 4);
    for (int t = 0; t < 60; ++t) v->tick();
    QVERIFY(CountColour(v->picture()->surface().image(), 0x123456) > 0);
    QVERIFY(v->isVisible());
}

void TestResultWindows::pointWindowsLeadToEachOther() {
    buildFourBar();
    watch();
    // Held weakly because each of these buttons closes and destroys its window as it opens the
    // next.
    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    for (int t = 0; t < 5; ++t) v->tick();
    Button(v, "Command5")->click();
    QTRY_VERIFY(v.isNull());
    // Both quantities share one class, so the object name is what tells the acceleration window
    // apart.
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

void TestResultWindows::losingTheFocusClosesAndClearsTheHistory() {
    buildFourBar();
    watch();
    QPointer<PointCurveWindow> v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    // A window has to be active before it can lose the focus, which is what closes it.
    QVERIFY(QTest::qWaitForWindowActive(v));
    v->timer()->stop();
    for (int t = 0; t < 4; ++t) v->tick();
    // Makes sure there is something to clear; otherwise the zeros checked below would prove
    // nothing.
    QVERIFY(w->Curves.Samples[0][1] != 0);
    w->activateWindow();
    QTRY_VERIFY(v.isNull());
    QCOMPARE(w->Curves.CurveSampleIndex, std::int16_t(0));
    for (int c = 0; c < 3; ++c)
        for (double s : w->Curves.Samples[c]) QCOMPARE(s, 0.0);
    // The mechanism stands still.
    const double crank = m->Bars[1].Angle;
    QTest::qWait(60);
    QCOMPARE(m->Bars[1].Angle, crank);

    QPointer<TrajectoryWindow> t = OpenTrajectoryWindow(*w, pointC);
    QVERIFY(QTest::qWaitForWindowActive(t));
    w->activateWindow();
    QTRY_VERIFY(t.isNull());
}

void TestResultWindows::timeStepIsChosenWhenNoneIs() {
    buildFourBar();
    watch();
    m->TimeStep = 0;  // as after pausing the animation
    OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity)->close();
    // The step is chosen so that the driver turns one degree a tick: pi / 180 divided by its speed
    // 2 is pi / 360.
    QVERIFY(std::abs(m->TimeStep - kPi / 360) < 1e-15);
    m->TimeStep = 0;
    OpenTrajectoryWindow(*w, pointC)->close();
    QVERIFY(std::abs(m->TimeStep - kPi / 360) < 1e-15);
    m->TimeStep = 0.5;  // a step chosen is kept
    OpenBarCurveWindow(*w, coupler)->close();
    QCOMPARE(m->TimeStep, 0.5);
}

// ---- bar and gear windows ----

void TestResultWindows::barWindowShowsOneChannel() {
    buildFourBar();
    watch();
    AngularCurveWindow* b = OpenBarCurveWindow(*w, 1);  // the crank
    b->timer()->stop();
    QCOMPARE(b->objectName(), QStringLiteral("JiaoWeiYiQuXian"));
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角位移曲线"));
    QCOMPARE(b->size(), QSize(650, 570));
    QCOMPARE(b->picture()->geometry(), TwipsToPixels(QRect(1200, 240, 7440, 6180)));
    // The button of the channel on show is disabled; Command4 stands for the angular displacement,
    // with which the window opens.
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
    // The crank starts at 90 degrees and each sample is taken before its step, so the values run
    // 90, 91 and so on up to 99, and the largest is start + 9.
    for (int t = 0; t < 10; ++t) QVERIFY(std::abs(w->Curves.Samples[0][t] - (start + t)) < 1e-9);
    QCOMPARE(b->plot().Max, start + 9);
    QCOMPARE(b->valueLabel(0)->geometry().left(), 12);  // 180 twips

    Button(b, "Command1")->click();
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角速度曲线"));
    QVERIFY(!Button(b, "Command1")->isEnabled());
    QVERIFY(Button(b, "Command4")->isEnabled());
    QCOMPARE(b->shownChannel(), 1);
    // One tick is needed to plot the new channel. The speed is 2 throughout, so Max is 2 and the
    // factor 15 brings it to 30 plot units.
    b->tick();
    QCOMPARE(b->plot().Max, 2.0);
    QCOMPARE(b->plot().PlotScaleY, 15.0);
    QCOMPARE(b->valueLabel(10)->text(), QStringLiteral("      2.00"));
    Button(b, "Command3")->click();
    QCOMPARE(b->windowTitle(), QStringLiteral("杆的角加速度曲线"));
    b->tick();
    QCOMPARE(b->plot().PlotScaleY, 1.0);  // alpha stays 0
}

void TestResultWindows::barTableListsTheShownChannel() {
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
    // On a failed frame the line is still listed, then the timer stops.
    m->AssemblyFailed = true;
    const double alpha = m->Bars[coupler].Alpha;
    b->timer()->start();
    b->tick();
    QVERIFY(!b->timer()->isActive());
    QCOMPARE(b->table()->toPlainText(), QStringLiteral("角加速度大小:\n") + Fmt(alpha, kTablePattern));
}

void TestResultWindows::gearWindowOfAMeshedGear() {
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
    // Starts at 1 because it compares neighbours: every difference must be -2, so adding 2 leaves
    // 0.
    for (int t = 1; t < 6; ++t)
        QVERIFY(std::abs(w->Curves.Samples[0][t] - w->Curves.Samples[0][t - 1] + 2) < 1e-9);
    Button(g, "Command1")->click();
    QCOMPARE(g->windowTitle(), QStringLiteral("齿轮的角速度曲线"));
    g->tick();
    // The speed is -3; Max takes its absolute value, and the bottom label shows -3.00.
    QVERIFY(std::abs(g->plot().Max - 3) < 1e-12);
    QCOMPARE(g->valueLabel(0)->text(), QStringLiteral("     -3.00"));
    Button(g, "Command3")->click();
    QCOMPARE(g->windowTitle(), QStringLiteral("齿轮的角加速度曲线"));
    g->tick();
    QCOMPARE(g->plot().PlotScaleY, 1.0);
}

// ---- trajectory ----

void TestResultWindows::trajectoryWindowTracesThePath() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, 2);  // the crank pin
    t->timer()->stop();
    QCOMPARE(t->windowTitle(), QStringLiteral("运动轨迹图"));
    QCOMPARE(t->size(), QSize(517, 427));
    QCOMPARE(t->picture()->geometry(), QRect(8, 8, 400, 400));
    QVERIFY(t->table()->isHidden());
    QCOMPARE(t->timer()->interval(), 20);
    QCOMPARE(Button(t, "Command8")->text(), QStringLiteral("调  整"));
    QCOMPARE(Button(t, "Command5")->geometry(), TwipsToPixels(QRect(6240, 4152, 1455, 495)));
    // The picture shows the canvas's x range in a square about its centre.
    const Surface& c = w->canvas()->surface();
    const Surface& s = t->picture()->surface();
    QCOMPARE(s.scaleLeft(), c.scaleLeft());
    QCOMPARE(s.scaleWidth(), c.scaleWidth());
    // The heights are negative because y grows upwards. For a canvas with top 80, height -80 and
    // width 120, the centre is at 40 and the square's top at 80 + (-80 + 120) / 2 = 100, with the
    // bottom at -20.
    QVERIFY(std::abs(s.scaleTop() - (c.scaleTop() + (c.scaleHeight() + c.scaleWidth()) / 2)) < 1e-9);
    QVERIFY(std::abs(s.scaleHeight() + c.scaleWidth()) < 1e-9);
    QCOMPARE(t->path().PathMinX, 20.0);
    QCOMPARE(t->path().PathMaxY, 40.0);

    for (int i = 0; i < 90; ++i) t->tick();
    // A quarter turn from the top: the pin went left to (0, 20).
    QVERIFY(std::abs(t->path().PathMinX - 0) < 1e-9);
    QVERIFY(std::abs(t->path().PathMinY - 20) < 1e-9);
    QCOMPARE(t->path().PathMaxX, 20.0);
    // The last point of the path may trail the pin by one step, an arc of 20 x pi / 180, about
    // 0.35, hence the tolerance of 0.5.
    QVERIFY(std::abs(t->path().PrevX - m->Points[2].X) < 0.5);
    QVERIFY(CountColour(t->picture()->surface().image(), 0xFF0000) > 100);
}

void TestResultWindows::trajectoryTableAndBack() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, pointC);
    t->timer()->stop();
    t->tick();
    const int red = CountColour(t->picture()->surface().image(), 0xFF0000);
    // The button switches between picture and table, and its caption names the view it leads to.
    QPushButton* toggle = Button(t, "Command7");
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("数值解"));
    QVERIFY(t->picture()->isHidden());
    QVERIFY(!t->table()->isHidden());
    QString expected = QStringLiteral("X坐标，Y坐标:");
    for (int i = 0; i < 2; ++i) {
        t->tick();
        const PointRec& p = m->Points[pointC];
        expected += "\n" + Fmt(p.X, kTablePattern) + QStringLiteral("，") + Fmt(p.Y, kTablePattern);
    }
    QCOMPARE(t->table()->toPlainText(), expected);
    // No segment was drawn meanwhile.
    QCOMPARE(CountColour(t->picture()->surface().image(), 0xFF0000), red);
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("轨迹图"));
    QVERIFY(!t->picture()->isHidden());
    QVERIFY(t->table()->isHidden());
    QCOMPARE(t->table()->toPlainText(), QStringLiteral("X坐标，Y坐标:"));
}

void TestResultWindows::trajectoryFitAndPenWidth() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, 2);
    t->timer()->stop();
    Surface& s = t->picture()->surface();
    // Nothing has moved yet: the view stays.
    const double left = s.scaleLeft(), width = s.scaleWidth();
    // The path's bounds are still a single point, which gives no width to fit, so the button must
    // leave the view alone.
    Button(t, "Command8")->click();
    QCOMPARE(s.scaleLeft(), left);
    QCOMPARE(s.scaleWidth(), width);

    // One full turn at a degree a tick, so the bounds reach 0 and 40 in both directions.
    for (int i = 0; i < 360; ++i) t->tick();
    Button(t, "Command8")->click();
    // The pin's circle (radius 20 about (20, 20)) fills a square view.
    QVERIFY(std::abs(s.scaleLeft() - 0) < 1e-9);
    QVERIFY(std::abs(s.scaleWidth() - 40) < 1e-9);
    QVERIFY(std::abs(s.scaleTop() - 40) < 1e-9);
    QVERIFY(std::abs(s.scaleHeight() + 40) < 1e-9);
    // Fitting clears the picture, as the old trace was drawn to another scale; the next tick
    // starts a new one.
    QCOMPARE(CountColour(t->picture()->surface().image(), 0xFF0000), 0);
    t->tick();
    QVERIFY(CountColour(t->picture()->surface().image(), 0xFF0000) > 0);

    QCOMPARE(s.penWidth(), 2);
    Button(t, "Command6")->click();
    Button(t, "Command6")->click();
    // The second press is held at the lower limit of 1; three presses up then give 4.
    QCOMPARE(s.penWidth(), 1);
    for (int i = 0; i < 3; ++i) Button(t, "Command3")->click();
    QCOMPARE(s.penWidth(), 4);
    // "停止/运动" runs and stops the timer.
    Button(t, "Command1")->click();
    QVERIFY(t->timer()->isActive());
    Button(t, "Command1")->click();
    QVERIFY(!t->timer()->isActive());
    m->AssemblyFailed = true;
    Button(t, "Command1")->click();
    QTRY_VERIFY(!t->timer()->isActive());
}

void TestResultWindows::trajectoryToolTipFollowsTheMouse() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, 2);
    t->timer()->stop();
    for (int i = 0; i < 30; ++i) t->tick();
    // The tip is tested before and after fitting, because fitting changes the scale by which
    // pixels turn into coordinates.
    for (int fit = 0; fit < 2; ++fit) {
        if (fit) Button(t, "Command8")->click();
        const QPoint at(100, 250);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), t->picture()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t->picture(), &move);
        const QPointF u = t->picture()->toUser(QPointF(at));
        // The tip is made from single precision values, so the expected one is rounded to float
        // too.
        QCOMPARE(t->picture()->toolTip(),
                 QString::fromStdString(CoordinateTip(static_cast<float>(u.x()),
                                                      static_cast<float>(u.y()))));
    }
}

// ---- pictures ----

void TestResultWindows::screenshots() {
    const QString dir = qEnvironmentVariable("TAVOLIN_SHOTS");
    if (dir.isEmpty()) QSKIP("TAVOLIN_SHOTS names no directory");
    buildFourBar();
    watch();
    // The step comes in as a callable because the windows have different types with a tick() each.
    // The pending events are handled before the picture is taken, so that it shows the last tick.
    auto shoot = [&](QWidget* win, const QString& name, int ticks, auto tick) {
        for (int i = 0; i < ticks; ++i) tick();
        QCoreApplication::processEvents();
        QVERIFY(win->grab().save(dir + "/" + name + ".png"));
    };
    auto* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    v->timer()->stop();
    shoot(v, "suduquxian", 540, [&] { v->tick(); });
    Button(v, "Command12")->click();
    shoot(v, "suduquxian_table", 20, [&] { v->tick(); });
    // Closing clears the shared history, so the next window starts from an empty plot.
    v->close();
    auto* a = OpenPointCurveWindow(*w, pointC, PointQuantity::Acceleration);
    a->timer()->stop();
    shoot(a, "jiasuduquxian", 800, [&] { a->tick(); });
    a->close();
    auto* b = OpenBarCurveWindow(*w, coupler);
    b->timer()->stop();
    shoot(b, "JiaoWeiYiQuXian", 400, [&] { b->tick(); });
    Button(b, "Command1")->click();
    Button(b, "Command12")->click();
    shoot(b, "JiaoWeiYiQuXian_omega", 400, [&] { b->tick(); });
    b->close();
    auto* t = OpenTrajectoryWindow(*w, pointC);
    t->timer()->stop();
    shoot(t, "yundongguiji", 360, [&] { t->tick(); });
    Button(t, "Command8")->click();
    shoot(t, "yundongguiji_fitted", 360, [&] { t->tick(); });
    t->close();
    QVERIFY(w->grab().save(dir + "/Drawing.png"));

    // The gear window on its own mechanism.
    cleanup();
    // Leaves a new main window with an empty mechanism; pointers to the earlier windows are no
    // longer valid.
    init();
    buildGearPair();
    watch();
    auto* g = OpenGearCurveWindow(*w, 2);
    g->timer()->stop();
    Button(g, "Command1")->click();
    shoot(g, "ChiLunXinXi", 300, [&] { g->tick(); });
}

QTEST_MAIN(TestResultWindows)
#include "test_result_windows.moc"
