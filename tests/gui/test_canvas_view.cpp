// The canvas view moved with the mouse on the main window: the wheel zooms
// about the point under the cursor, the middle button or Space with the left
// button pans, in every state, without reaching the canvas tools; symbols
// keep their size on the screen, and "自动调整" and "比例缩放" still set the
// view.
#include <QLineEdit>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

#include "core/drawing/view_navigation.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/dialogs/scale_dialog.h"
#include "result_window_rig.h"

using namespace tavolin;
using tavolin::testing::CountColour;
using tavolin::testing::ResultWindowRig;

class TestCanvasView : public QObject, public ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp();
        buildFourBar();
        w->autoFit();
        canvas = w->canvas();
    }
    void cleanup() { tearDown(); }

    void wheelZoomsAboutThePointUnderTheCursor();
    void symbolsKeepTheirSizeOnTheScreen();
    void middleButtonAndSpaceWithLeftButtonPan();
    void viewMovesInEveryStateAndFitStillWorks();

private:
    void wheel(QPointF at, int delta) {
        QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &e);
    }
    double width() const { return canvas->surface().scaleWidth(); }

    CanvasWidget* canvas = nullptr;
};

void TestCanvasView::wheelZoomsAboutThePointUnderTheCursor() {
    for (const QPointF at : {QPointF(120, 80), QPointF(3, 200), QPointF(600, 10)}) {
        for (int delta : {120, -120, 360, 30}) {
            const QPointF under = canvas->toUser(at);
            const double before = width();
            wheel(at, delta);
            const QPointF after = canvas->toUser(at);
            QVERIFY(std::abs(after.x() - under.x()) < 1e-9 * before);
            QVERIFY(std::abs(after.y() - under.y()) < 1e-9 * before);
            // One notch magnifies 1.25 times.
            QVERIFY(std::abs(before / width() - std::pow(1.25, delta / 120.0)) < 1e-9);
        }
    }
}

void TestCanvasView::symbolsKeepTheirSizeOnTheScreen() {
    // The joint C is a red disc sized from the view's width: across its
    // centre it stays as many pixels wide while the bars grow.
    auto discWidth = [this] {
        const QImage img = canvas->surface().image();
        const QPoint c = canvas->surface().toPixels(m->Points[pointC].X, m->Points[pointC].Y).toPoint();
        auto red = [&](int x) {
            const QRgb p = img.pixel(x, c.y());
            return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        };
        int left = c.x(), right = c.x();
        while (left > 0 && red(left - 1)) --left;
        while (right + 1 < img.width() && red(right + 1)) ++right;
        return right - left + 1;
    };
    const int before = discWidth();
    const double crank = m->Bars[1].Length / width();
    QVERIFY(before >= 5);
    for (int delta : {120, 240, -120}) {
        // About a place near C, which stays in view.
        wheel(canvas->surface().toPixels(m->Points[pointC].X - 3, m->Points[pointC].Y + 2), delta);
        QVERIFY(std::abs(discWidth() - before) <= 1);
    }
    QVERIFY(m->Bars[1].Length / width() > crank);  // the drawing itself is larger
}

void TestCanvasView::middleButtonAndSpaceWithLeftButtonPan() {
    QSignalSpy pressed(canvas, &CanvasWidget::mousePressed);
    QSignalSpy moved(canvas, &CanvasWidget::mouseMoved);
    const QPoint from(200, 200), to(260, 170);
    const QPointF grabbed = canvas->toUser(QPointF(from));
    QTest::mousePress(canvas, Qt::MiddleButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::NoModifier, to);
    // The point grabbed went with the mouse; no tool saw the drag.
    QVERIFY((canvas->toUser(QPointF(to)) - grabbed).manhattanLength() < 1e-9 * width());
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(moved.count(), 0);

    // Space held, the left button pans instead of drawing.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->Editor = EditorState{};
    const int points = m->Points.count();
    QTest::keyPress(w.get(), Qt::Key_Space);
    const QPointF grabbed2 = canvas->toUser(QPointF(to));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QMouseEvent drag2(QEvent::MouseMove, QPointF(from), canvas->mapToGlobal(QPointF(from)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag2);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::keyRelease(w.get(), Qt::Key_Space);
    QVERIFY((canvas->toUser(QPointF(from)) - grabbed2).manhattanLength() < 1e-9 * width());
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(m->Points.count(), points);

    // Space released: the left button is the tools' again.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(pressed.count(), 1);
}

void TestCanvasView::viewMovesInEveryStateAndFitStillWorks() {
    const ViewRect fitted = CurrentView(canvas->surface());
    const QPointF at(300, 150);
    w->Cmd_Finish_Click();  // analysis state, moving
    QVERIFY(w->timer(1)->isActive());
    wheel(at, 240);
    QVERIFY(std::abs(fitted.Right - fitted.Left - 1.5625 * width()) < 1e-9);
    w->Cmd_Watch_Click();  // watch state
    QVERIFY(w->All_Watch);
    wheel(at, -120);
    QVERIFY(std::abs(fitted.Right - fitted.Left - 1.25 * width()) < 1e-9);

    // "自动调整" frames the mechanism again, wherever the view was.
    w->Cmd_Watch_Click();
    w->timer(1)->stop();
    const ViewRect moved = CurrentView(canvas->surface());
    QVERIFY(moved.Left != fitted.Left);
    // "比例缩放" starts from the view as moved.
    w->showScaleDialog();
    QVERIFY(w->scaleDialog());
    auto corner = [this](const char* box) {
        return w->scaleDialog()->findChild<QLineEdit*>(QString::fromLatin1(box))->text().toDouble();
    };
    // The boxes show the corners to six decimals: half a unit of the last.
    QVERIFY(std::abs(corner("Text1") - moved.Left) <= 5e-7);
    QVERIFY(std::abs(corner("Text2") - moved.Right) <= 5e-7);
    w->scaleDialog()->close();
    w->autoFit();
    const ViewRect again = CurrentView(canvas->surface());
    const double w0 = fitted.Right - fitted.Left;
    // The same drawing framed again: the width of the first fit.
    QVERIFY(std::abs((again.Right - again.Left) - w0) < 1e-9 * w0);
}

QTEST_MAIN(TestCanvasView)
#include "test_canvas_view.moc"
