// The trajectory window on a running four-bar: its start view from the main
// canvas, the path traced and its bounding box, the table view and back, the
// fitted view, the pen width, the run/stop button and the coordinate tip.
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
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestTrajectoryWindow : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void trajectoryWindowTracesThePath();
    void trajectoryTableAndBack();
    void trajectoryFitAndPenWidth();
    void trajectoryToolTipFollowsTheMouse();
};

void TestTrajectoryWindow::trajectoryWindowTracesThePath() {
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
    QVERIFY(std::abs(s.scaleTop() - (c.scaleTop() + (c.scaleHeight() + c.scaleWidth()) / 2)) < 1e-9);
    QVERIFY(std::abs(s.scaleHeight() + c.scaleWidth()) < 1e-9);
    QCOMPARE(t->path().PathMinX, 20.0);
    QCOMPARE(t->path().PathMaxY, 40.0);

    for (int i = 0; i < 90; ++i) t->tick();
    // A quarter turn from the top: the pin went left to (0, 20).
    QVERIFY(std::abs(t->path().PathMinX - 0) < 1e-9);
    QVERIFY(std::abs(t->path().PathMinY - 20) < 1e-9);
    QCOMPARE(t->path().PathMaxX, 20.0);
    // The path's previous point is where the last tick found the pin, a
    // step behind it: the crank of 20 turns a degree a tick, 0.35 of a unit.
    QVERIFY(std::abs(t->path().PrevX - m->Points[2].X) < 0.5);
    QVERIFY(CountColour(t->picture()->surface().image(), 0xFF0000) > 100);
}

void TestTrajectoryWindow::trajectoryTableAndBack() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, pointC);
    t->timer()->stop();
    t->tick();
    const int red = CountColour(t->picture()->surface().image(), 0xFF0000);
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

void TestTrajectoryWindow::trajectoryFitAndPenWidth() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, 2);
    t->timer()->stop();
    Surface& s = t->picture()->surface();
    // Nothing has moved yet: the view stays.
    const double left = s.scaleLeft(), width = s.scaleWidth();
    Button(t, "Command8")->click();
    QCOMPARE(s.scaleLeft(), left);
    QCOMPARE(s.scaleWidth(), width);

    for (int i = 0; i < 360; ++i) t->tick();
    Button(t, "Command8")->click();
    // The pin's circle (radius 20 about (20, 20)) fills a square view.
    QVERIFY(std::abs(s.scaleLeft() - 0) < 1e-9);
    QVERIFY(std::abs(s.scaleWidth() - 40) < 1e-9);
    QVERIFY(std::abs(s.scaleTop() - 40) < 1e-9);
    QVERIFY(std::abs(s.scaleHeight() + 40) < 1e-9);
    QCOMPARE(CountColour(t->picture()->surface().image(), 0xFF0000), 0);
    t->tick();
    QVERIFY(CountColour(t->picture()->surface().image(), 0xFF0000) > 0);

    QCOMPARE(s.penWidth(), 2);
    Button(t, "Command6")->click();
    Button(t, "Command6")->click();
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

void TestTrajectoryWindow::trajectoryToolTipFollowsTheMouse() {
    buildFourBar();
    watch();
    TrajectoryWindow* t = OpenTrajectoryWindow(*w, 2);
    t->timer()->stop();
    for (int i = 0; i < 30; ++i) t->tick();
    for (int fit = 0; fit < 2; ++fit) {
        if (fit) Button(t, "Command8")->click();
        const QPoint at(100, 250);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), t->picture()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t->picture(), &move);
        const QPointF u = t->picture()->toUser(QPointF(at));
        QCOMPARE(t->picture()->toolTip(),
                 QString::fromStdString(CoordinateTip(static_cast<float>(u.x()),
                                                      static_cast<float>(u.y()))));
    }
}

QTEST_MAIN(TestTrajectoryWindow)
#include "test_trajectory_window.moc"
