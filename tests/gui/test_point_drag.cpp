// Dragging points of the drawing on the main window's canvas: Ctrl+drag and
// drag mode move a point with the mouse as one undo step, Escape puts the
// drawing back, plain presses keep their meaning with drag mode off, locked
// bars hold a point on their circle or refuse the drag, the whole-cycle
// paths and figures follow a drag that turns a crank-rocker into a triple
// rocker, and in watch state a held coupler point pulls the mechanism along
// its cycle.

#include <QLabel>
#include <QtTest>

#include <cmath>
#include <memory>

#include "core/editing/edit_history.h"
#include "core/plots/live_paths.h"
#include "example_mechanisms.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/results/cycle_window.h"
#include "gui/results/structure_window.h"
#include "mechanism_builder.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::MechanismBuilder;
using tavolin::testing::WindowHarness;

class TestPointDrag : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<WindowHarness>();
        h->w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h->w));
        canvas = h->w.canvas();
    }
    void cleanup() { h.reset(); }

    void ctrlDragMovesAJointAsOneUndoStep();
    void escapePutsTheDrawingBack();
    void pressesKeepTheirMeaningWithDragModeOff();
    void dragModeDragsOnAPlainPress();
    void lockedBarsHoldThePointOrRefuse();
    void pathsAndFiguresFollowADragOutOfGrashof();
    void thePathsLieUnderTheBars();
    void sixBarPathsDuringADrag();
    void grabAndPullMovesTheMechanismAlongItsCycle();
    void grabAndPullKeepsTheOtherDriversWhereTheyAre();
    void aDragPastWhereTheBranchesMeetKeepsTheLastPaths();
    void theCycleDiagramAndTheStructureWindowFollowTheDrag();
    void aDragInAnalysisStateStopsTheMotionForANewPlan();
    void aReleaseLostToAPanEndsTheDragAtTheNextMove();

private:
    QPoint pixel(double x, double y) const { return canvas->surface().toPixels(x, y).toPoint(); }
    QPointF user(QPoint p) const { return canvas->toUser(QPointF(p)); }
    QString hint() const { return h->child<QLineEdit>("Text_Info")->text(); }
    const PointRec& pt(int p) const { return h->m.Points[p]; }

    // Crank 20, coupler 70, rocker 90, frame 60, the crank driving; the view
    // fitted to it.
    void crankRocker() {
        MechanismBuilder mb(h->m);
        const int o2 = mb.AddFixedPoint(0, 0);
        a = mb.AddPoint(20, 0);
        b = mb.AddPoint(0, std::sqrt(4500.0));
        o4 = mb.AddFixedPoint(60, 0);
        crank = mb.AddBar(o2, a);
        coupler = mb.AddBar(a, b);
        rocker = mb.AddBar(b, o4);
        mb.MakeDriverBar(crank, 1, 0);
        h->w.autoFit();
    }
    // Press at the point, move through the way to `to`, release there.
    void drag(int p, QPoint to, Qt::KeyboardModifiers mods = Qt::ControlModifier, bool release = true) {
        const QPoint from = pixel(pt(p).X, pt(p).Y);
        QTest::mousePress(canvas, Qt::LeftButton, mods, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QCoreApplication::processEvents();
        if (release) QTest::mouseRelease(canvas, Qt::LeftButton, mods, to);
    }

    std::unique_ptr<WindowHarness> h;
    CanvasWidget* canvas = nullptr;
    int a = 0, b = 0, o4 = 0, crank = 0, coupler = 0, rocker = 0;
};

void TestPointDrag::ctrlDragMovesAJointAsOneUndoStep() {
    crankRocker();
    const Mechanism before = h->m;
    const int steps = h->w.history().undoSteps();
    const QPoint to = pixel(-15, 55);
    drag(b, to);
    const QPointF u = user(to);
    QCOMPARE(pt(b).X, u.x());
    QCOMPARE(pt(b).Y, u.y());
    QVERIFY(std::abs(h->m.Bars[coupler].Length - std::hypot(u.x() - 20, u.y())) < 1e-9);
    QVERIFY(std::abs(h->m.Bars[rocker].Length - std::hypot(u.x() - 60, u.y())) < 1e-9);
    QCOMPARE(h->m.Bars[crank].Length, before.Bars[crank].Length);
    QCOMPARE(h->m.Points.count(), before.Points.count());
    QCOMPARE(h->w.history().undoSteps(), steps + 1);  // the whole drag, one step
    h->trigger("MS_CheXiao");
    QVERIFY(SameTables(before, h->m));
}

void TestPointDrag::escapePutsTheDrawingBack() {
    crankRocker();
    const Mechanism before = h->m;
    const int steps = h->w.history().undoSteps();
    drag(o4, pixel(80, 20), Qt::ControlModifier, false);
    QVERIFY(h->w.dragging());
    QVERIFY(!SameTables(before, h->m));
    QTest::keyClick(h->child<QLineEdit>("Text_Info"), Qt::Key_Escape);  // wherever the focus is
    QVERIFY(!h->w.dragging());
    QVERIFY(SameTables(before, h->m));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(80, 20));
    QVERIFY(SameTables(before, h->m));
    QCOMPARE(h->w.history().undoSteps(), steps);
}

void TestPointDrag::pressesKeepTheirMeaningWithDragModeOff() {
    crankRocker();
    h->trigger("MS_GuDingDian");
    const int points = h->m.Points.count();
    const double bx = pt(b).X, by = pt(b).Y;
    // A plain press and release on the joint: the tool makes it a fixed
    // pivot in place, as designed; nothing moves.
    drag(b, pixel(bx + 20, by), Qt::NoModifier);
    QCOMPARE(pt(b).X, bx);
    QCOMPARE(pt(b).Y, by);
    QVERIFY(pt(b).IsFixed);
    // A plain press on an empty place puts a fixed pivot there.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(40, -30));
    QCOMPARE(h->m.Points.count(), points + 1);
    // Ctrl+press on an empty place is no drag and, as before, no tool click.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(-30, -30));
    QCOMPARE(h->m.Points.count(), points + 1);
}

void TestPointDrag::dragModeDragsOnAPlainPress() {
    crankRocker();
    h->trigger("MS_GuDingDian");
    h->trigger("MS_TuoDong");
    QVERIFY(h->w.dragMode());
    const int points = h->m.Points.count();
    const QPoint to = pixel(10, 50);
    drag(b, to, Qt::NoModifier);
    QCOMPARE(pt(b).X, user(to).x());
    QVERIFY(!pt(b).IsFixed);  // dragged, not made a pivot
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(40, -30));
    QCOMPARE(h->m.Points.count(), points);  // no tool acts in drag mode
    h->trigger("MS_TuoDong");
    QVERIFY(!h->w.dragMode());
}

void TestPointDrag::lockedBarsHoldThePointOrRefuse() {
    crankRocker();
    const QPoint mid = pixel((20 + pt(b).X) / 2, pt(b).Y / 2);
    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier, mid);
    QVERIFY(h->w.barLocked(coupler));
    QCOMPARE(h->m.Points.count(), 4);  // the right click purged nothing
    const QPoint to = pixel(50, 80);
    drag(b, to);
    QVERIFY(std::abs(h->m.Bars[coupler].Length - 70) < 1e-12);
    QVERIFY(std::abs(std::hypot(pt(b).X - 20, pt(b).Y) - 70) < 1e-9);
    // On the ray from A towards the cursor.
    const QPointF u = user(to);
    const double cross = (u.x() - 20) * pt(b).Y - u.y() * (pt(b).X - 20);
    QVERIFY(std::abs(cross) < 1e-9 * 70 * 70);

    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier,
                      pixel((60 + pt(b).X) / 2, pt(b).Y / 2));
    QVERIFY(h->w.barLocked(rocker));
    const Mechanism before = h->m;
    drag(b, pixel(0, 0));
    QVERIFY(SameTables(before, h->m));
    QVERIFY2(hint().contains(QStringLiteral("锁定")), qPrintable(hint()));
    // Unlocked again.
    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier,
                      pixel((60 + pt(b).X) / 2, pt(b).Y / 2));
    QVERIFY(!h->w.barLocked(rocker));
    // Each toggle is an undo step of the mechanism: undo locks the rocker
    // again, a second undo frees the coupler, the window marked unsaved.
    QVERIFY(h->w.hasUnsavedWork());
    h->trigger("MS_CheXiao");
    QVERIFY(h->w.barLocked(rocker));
    QVERIFY(h->m.LockedBars.size() == 2);
    h->trigger("MS_CheXiao");
    QVERIFY(!h->w.barLocked(rocker));
    QVERIFY(h->w.barLocked(coupler));
}

void TestPointDrag::pathsAndFiguresFollowADragOutOfGrashof() {
    crankRocker();
    h->trigger("MS_ZhengZhou");
    QVERIFY(h->w.livePathsShown());
    QVERIFY(h->w.livePaths() && h->w.livePaths()->Ok);
    QCOMPARE(h->w.livePaths()->End, CycleEnd::FullCycle);
    QCOMPARE(h->w.livePaths()->Loops.front().Figures.Class, LoopClass::CrankRocker);
    // Coupler and rocker near 30 each: 20 + 60 > 30 + 30, no link turns.
    drag(b, pixel(40, std::sqrt(500.0)), Qt::ControlModifier, false);
    QVERIFY(h->w.dragging());
    const LivePaths* live = h->w.livePaths();
    QVERIFY(live && live->Ok);
    QCOMPARE(live->Loops.front().Figures.Class, LoopClass::TripleRocker);
    QCOMPARE(live->End, CycleEnd::Limit);
    QVERIFY2(hint().contains(QStringLiteral("杆")), qPrintable(hint()));  // the lengths that change
    QVERIFY2(hint().contains(QStringLiteral("没有曲柄：双摇杆机构")), qPrintable(hint()));  // the class
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(40, std::sqrt(500.0)));
    h->trigger("MS_ZhengZhou");
    QVERIFY(!h->w.livePaths());
}

void TestPointDrag::thePathsLieUnderTheBars() {
    crankRocker();
    QCoreApplication::processEvents();
    const QImage off = canvas->surface().image().copy();
    h->trigger("MS_ZhengZhou");
    QVERIFY(h->w.livePaths() && h->w.livePaths()->Ok);
    QCoreApplication::processEvents();
    const QImage on = canvas->surface().image().copy();
    // How many pixels of the 5x5 block about a place differ between the two.
    auto changed = [&](double x, double y) {
        const QPoint c = pixel(x, y);
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) n += on.pixel(c + QPoint(dx, dy)) != off.pixel(c + QPoint(dx, dy));
        return n;
    };
    // The crank pin's path is the circle of radius 20 about the crank's
    // pivot; the coupler from (20, 0) to (0, sqrt 4500) leaves it at
    // t = 800/4900 of its length. There the bar is drawn over the path.
    const double t = 800.0 / 4900.0;
    QCOMPARE(changed(20 - 20 * t, std::sqrt(4500.0) * t), 0);
    // Away from the bars the path shows.
    QVERIFY(changed(0, 20) > 0);
}

void TestPointDrag::sixBarPathsDuringADrag() {
    for (const testing::ExampleMechanism& e : testing::ClassicExamples())
        if (e.FileName == "six_bar.KMA") e.Build(h->m);
    QVERIFY(h->m.Points.count() > 0);
    h->w.autoFit();
    h->trigger("MS_ZhengZhou");
    QVERIFY(h->w.livePaths() && h->w.livePaths()->Ok);
    // The last fixed pivot, pulled a little.
    int pivot = 0;
    for (int p = 1; p <= h->m.Points.count(); ++p)
        if (pt(p).IsFixed) pivot = p;
    const QPoint from = pixel(pt(pivot).X, pt(pivot).Y);
    drag(pivot, from + QPoint(12, -8), Qt::ControlModifier, false);
    QVERIFY(h->w.dragging());
    QVERIFY(h->w.livePaths() && !h->w.livePaths()->Paths.empty());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, from + QPoint(12, -8));
}

void TestPointDrag::grabAndPullMovesTheMechanismAlongItsCycle() {
    crankRocker();
    MechanismBuilder mb(h->m);
    const int e = mb.AddArbPointAlong(coupler, 30);
    h->w.autoFit();
    h->w.Cmd_Finish_Click();
    h->w.Cmd_Watch_Click();
    QVERIFY(h->w.All_Watch);
    QVERIFY(!h->w.timer(1)->isActive());
    const int steps = h->w.history().undoSteps();
    // Where E is with the crank at 90 degrees, worked by hand: A = (0, 20),
    // B on the circles of 70 about A and 90 about O4 = (60, 0), on the side
    // it was drawn.
    const double ax = 0, ay = 20, dx = 60 - ax, dy = -ay, l = std::hypot(dx, dy);
    const double along = (70.0 * 70 - 90.0 * 90 + l * l) / (2 * l), hgt = std::sqrt(70.0 * 70 - along * along);
    const double bx = ax + along * dx / l - hgt * dy / l, by = ay + along * dy / l + hgt * dx / l;
    const double ex = ax + 30 * (bx - ax) / 70, ey = ay + 30 * (by - ay) / 70;
    drag(e, pixel(ex, ey), Qt::ControlModifier, false);
    QVERIFY(h->w.pulling());
    QVERIFY(std::abs(pt(a).X - ax) < 1e-9 && std::abs(pt(a).Y - ay) < 1e-9);
    QVERIFY(std::abs(pt(b).X - bx) < 1e-9 && std::abs(pt(b).Y - by) < 1e-9);
    QVERIFY(std::abs(pt(e).X - ex) < 1e-9 && std::abs(pt(e).Y - ey) < 1e-9);
    QVERIFY(std::abs(std::hypot(pt(b).X - 60, pt(b).Y) - 90) < 1e-9);  // lengths kept: motion, no edit
    QVERIFY2(hint().contains(QStringLiteral("90")), qPrintable(hint()));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(ex, ey));
    QVERIFY(!h->w.pulling());
    QCOMPARE(h->w.history().undoSteps(), steps);
}

void TestPointDrag::grabAndPullKeepsTheOtherDriversWhereTheyAre() {
    crankRocker();
    // A second crank of its own, turning twice as fast: pivot (100, 0), pin
    // (110, 0).
    MechanismBuilder mb(h->m);
    const int pin = mb.AddPoint(110, 0);
    const int second = mb.AddBar(mb.AddFixedPoint(100, 0), pin);
    mb.MakeDriverBar(second, 2, 0);
    h->w.autoFit();
    h->w.Cmd_Finish_Click();
    h->w.Cmd_Watch_Click();
    QVERIFY(h->w.All_Watch);
    const double omega1 = h->m.Bars[crank].Omega, omega2 = h->m.Bars[second].Omega;
    QVERIFY(omega2 != 0);
    // B pulled to where it is with the first crank at 90 degrees (worked as
    // in the test above): the first crank's pin at (0, 20), the second's
    // still at (110, 0).
    const double ax = 0, ay = 20, dx = 60 - ax, dy = -ay, l = std::hypot(dx, dy);
    const double along = (70.0 * 70 - 90.0 * 90 + l * l) / (2 * l), hgt = std::sqrt(70.0 * 70 - along * along);
    const double bx = ax + along * dx / l - hgt * dy / l, by = ay + along * dy / l + hgt * dx / l;
    drag(b, pixel(bx, by), Qt::ControlModifier, false);
    QVERIFY(h->w.pulling());
    QVERIFY(std::abs(pt(a).X - ax) < 1e-9 && std::abs(pt(a).Y - ay) < 1e-9);
    QVERIFY(std::abs(pt(pin).X - 110) < 1e-9 && std::abs(pt(pin).Y) < 1e-9);
    // The drivers keep their speeds, and the frame's velocities are theirs:
    // the second pin moves at omega2 times its crank's 10, straight up.
    QCOMPARE(h->m.Bars[crank].Omega, omega1);
    QCOMPARE(h->m.Bars[second].Omega, omega2);
    QVERIFY(std::abs(pt(pin).Vx) < 1e-9);
    QVERIFY(std::abs(pt(pin).Vy - 10 * omega2) < 1e-9);
    QVERIFY(std::abs(std::hypot(pt(a).Vx, pt(a).Vy) - 20 * std::abs(omega1)) < 1e-9);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(bx, by));
    QVERIFY(!h->w.pulling());
}

void TestPointDrag::aDragPastWhereTheBranchesMeetKeepsTheLastPaths() {
    crankRocker();
    h->trigger("MS_ZhengZhou");
    const std::vector<PointPath> drawn = h->w.livePaths()->Paths;
    // B taken below the line A O4: the group's other branch.
    drag(b, pixel(40, -20), Qt::ControlModifier, false);
    QCOMPARE(pt(b).X, user(pixel(40, -20)).x());  // the drawing is where the hand put it
    QVERIFY2(hint().contains(QStringLiteral("装配形式")), qPrintable(hint()));
    auto pathOfB = [this](const std::vector<PointPath>& paths) {
        for (const PointPath& p : paths)
            if (p.Point == b) return p.X;
        return std::vector<double>{};
    };
    QVERIFY(!pathOfB(drawn).empty());
    QCOMPARE(pathOfB(h->w.livePaths()->Paths), pathOfB(drawn));  // the paths before it
    // Back on its side, the paths follow again.
    QTest::mouseMove(canvas, pixel(10, 60));
    QTRY_VERIFY(!hint().contains(QStringLiteral("装配形式")));
    QVERIFY(pathOfB(h->w.livePaths()->Paths) != pathOfB(drawn));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(10, 60));
}

void TestPointDrag::theCycleDiagramAndTheStructureWindowFollowTheDrag() {
    crankRocker();
    CycleWindow* cycle = CycleWindow::open(h->w, CycleWindow::DefaultChannels(h->w));
    QVERIFY(cycle);
    StructureWindow* structure = StructureWindow::open(h->w);
    QVERIFY(structure);
    QCOMPARE(cycle->loops().front().Figures.Class, LoopClass::CrankRocker);
    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier, pixel((60 + pt(b).X) / 2, pt(b).Y / 2));
    QTRY_VERIFY(structure->findChild<QLabel*>("Label_Drivers")->text().contains(QStringLiteral("锁定长度的杆：杆 3")));
    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier, pixel((60 + pt(b).X) / 2, pt(b).Y / 2));
    // Coupler and rocker near 30 each, held: the diagram is of the drawing
    // under the hand.
    drag(b, pixel(40, std::sqrt(500.0)), Qt::ControlModifier, false);
    QCOMPARE(cycle->loops().front().Figures.Class, LoopClass::TripleRocker);
    QVERIFY(!cycle->outOfDate());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, pixel(40, std::sqrt(500.0)));
    QVERIFY(!cycle->outOfDate());  // the end of the drag is no edit it missed
    QTRY_VERIFY(!structure->findChild<QLabel*>("Label_Drivers")->text().contains(QStringLiteral("锁定")));
}

void TestPointDrag::aDragInAnalysisStateStopsTheMotionForANewPlan() {
    crankRocker();
    h->w.Cmd_Finish_Click();
    QVERIFY(h->w.FenXiStation);
    QVERIFY(h->w.timer(1)->isActive());
    QVERIFY(!h->button("Cmd_Finish")->isEnabled());
    const int steps = h->w.history().undoSteps();
    const QPoint to = pixel(-10, 60);
    drag(b, to);
    QCOMPARE(pt(b).X, user(to).x());
    QVERIFY(!h->w.timer(1)->isActive());
    QVERIFY(h->button("Cmd_Finish")->isEnabled());  // "完 成" plans the new drawing
    QVERIFY(h->w.FenXiStation);
    QCOMPARE(h->w.history().undoSteps(), steps + 1);
}

void TestPointDrag::aReleaseLostToAPanEndsTheDragAtTheNextMove() {
    crankRocker();
    const int steps = h->w.history().undoSteps();
    const QPoint to = pixel(-10, 60);
    drag(b, to, Qt::ControlModifier, false);
    // The middle button pans meanwhile and takes the left button's release.
    QTest::mousePress(canvas, Qt::MiddleButton, Qt::ControlModifier, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, to);
    QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::NoModifier, to);
    QVERIFY(h->w.dragging());
    const double x = pt(b).X;
    QMouseEvent hover(QEvent::MouseMove, QPointF(to + QPoint(30, 30)), canvas->mapToGlobal(QPointF(to + QPoint(30, 30))),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &hover);
    QVERIFY(!h->w.dragging());
    QCOMPARE(pt(b).X, x);  // a hover moves nothing
    QCOMPARE(h->w.history().undoSteps(), steps + 1);
}

QTEST_MAIN(TestPointDrag)
#include "test_point_drag.moc"
