// The canvas widget: it shows the persistent picture of its surface, repaints
// when the surface is flushed, follows its own size, and reports mouse events
// in user coordinates with the button and modifier masks.
//
// With TAVOLIN_SCREENSHOT_DIR set, the sample mechanisms drawn on a shown
// canvas are also written there as PNG files (run under a real or virtual X
// server to look at them as a user would see them).
#include <QWheelEvent>
#include <QtTest>

#include <QSignalSpy>

#include "core/drawing/render.h"
#include "gui/canvas/canvas_widget.h"
#include "sample_mechanisms.h"

using tavolin::CanvasWidget;
using tavolin::FillStyle;
namespace colors = tavolin::colors;

namespace {

QImage Shown(CanvasWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Picture(CanvasWidget& w) {
    QImage img = w.surface().image().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    return img;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class TestCanvasWidget : public QObject {
    Q_OBJECT

private slots:
    void init() {
        w = std::make_unique<CanvasWidget>();
        w->resize(240, 160);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->surface().setScale(0, 100, 150, 0);
    }
    void cleanup() { w.reset(); }

    void showsThePictureOfItsSurface() {
        auto& s = w->surface();
        s.setBackColor(0x203040);
        s.clear();
        s.setPenWidth(3);
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(colors::kRed);
        s.circle(30, 70, 6, colors::kRed);
        s.line(10, 10, 140, 90, colors::kGreen);
        s.flush();
        QCoreApplication::processEvents();
        const QImage shown = Shown(*w);
        QCOMPARE(shown.size(), QSize(240, 160) * w->devicePixelRatioF());
        QCOMPARE(shown, Picture(*w));
        // The disc sits at the top left, where y up puts (30, 70).
        const QPointF p = s.toPixels(30, 70);
        QCOMPARE(shown.pixel(p.toPoint()) | 0xFF000000u, 0xFFFF0000u);
        QCOMPARE(shown.pixel(2, 2) | 0xFF000000u, 0xFF203040u);
    }

    void flushingRepaintsTheWidget() {
        PaintCounter counter;
        w->installEventFilter(&counter);
        auto& s = w->surface();
        s.setBackColor(colors::kWhite);
        s.clear();
        s.line(0, 0, 150, 100, colors::kBlue);
        QCoreApplication::processEvents();
        const int before = counter.paints;
        s.flush();
        QTRY_VERIFY(counter.paints > before);
        QCOMPARE(Shown(*w), Picture(*w));
        w->removeEventFilter(&counter);
    }

    void followsItsSize() {
        QSignalSpy resized(w.get(), &CanvasWidget::resized);
        w->resize(300, 120);
        QTRY_COMPARE(resized.count(), 1);
        QCOMPARE(w->surface().logicalSize(), QSize(300, 120));
        // The user corners stay; the owner sets a new view after `resized`.
        QCOMPARE(w->surface().scaleWidth(), 150.0);
        QCOMPARE(w->toUser(QPointF(300, 120)), QPointF(150, 0));
    }

    void mouseEventsInUserCoordinates_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("buttonMask");
        QTest::addColumn<int>("shiftMask");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("right with shift") << int(Qt::RightButton) << int(Qt::ShiftModifier) << 2 << 1;
        QTest::newRow("middle with ctrl and alt")
            << int(Qt::MiddleButton) << int(Qt::ControlModifier | Qt::AltModifier) << 4 << 6;
    }
    void mouseEventsInUserCoordinates() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, buttonMask);
        QFETCH(int, shiftMask);
        QSignalSpy pressed(w.get(), &CanvasWidget::mousePressed);
        QSignalSpy released(w.get(), &CanvasWidget::mouseReleased);
        // 240 x 160 pixels show 150 x 100 units: pixel (48, 40) is (30, 75).
        QTest::mouseClick(w.get(), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(48, 40));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
        const QList<QVariant> args = pressed.takeFirst();
        QCOMPARE(args.at(0).toDouble(), 30.0);
        QCOMPARE(args.at(1).toDouble(), 75.0);
        QCOMPARE(args.at(2).toInt(), buttonMask);
        QCOMPARE(args.at(3).toInt(), shiftMask);
        QCOMPARE(released.takeFirst().at(2).toInt(), buttonMask);
    }

    // Without view navigation (the result windows' pictures) the wheel and
    // the middle button leave the view alone; with it, they move it.
    void viewMovesOnlyWithNavigation() {
        QSignalSpy changed(w.get(), &CanvasWidget::viewChanged);
        QSignalSpy pressed(w.get(), &CanvasWidget::mousePressed);
        auto roll = [this] {
            QWheelEvent e(QPointF(48, 40), w->mapToGlobal(QPointF(48, 40)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.get(), &e);
        };
        roll();
        QTest::mouseClick(w.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(48, 40));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(w->surface().scaleWidth(), 150.0);

        w->setViewNavigation(true);
        roll();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w->surface().scaleWidth(), 120.0);  // 1.25 times closer
        QCOMPARE(w->toUser(QPointF(48, 40)), QPointF(30, 75));  // about the cursor
        QTest::mouseClick(w.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(48, 40));
        QCOMPARE(pressed.count(), 1);  // a pan, not a click for the tools
    }

    void hoveringReportsNoButton() {
        QSignalSpy moved(w.get(), &CanvasWidget::mouseMoved);
        QTest::mouseMove(w.get(), QPoint(120, 80));
        QTRY_VERIFY(moved.count() >= 1);
        const QList<QVariant> args = moved.takeLast();
        QCOMPARE(args.at(0).toDouble(), 75.0);
        QCOMPARE(args.at(1).toDouble(), 50.0);
        QCOMPARE(args.at(2).toInt(), 0);
    }

    void showsASampleMechanism_data() {
        QTest::addColumn<bool>("capacity");
        QTest::newRow("classroom") << false;
        QTest::newRow("capacity") << true;
    }
    void showsASampleMechanism() {
        QFETCH(bool, capacity);
        const auto sample =
            capacity ? tavolin::testing::CapacityMechanism() : tavolin::testing::ClassroomMechanism();
        w->resize(1280, 720);
        QCoreApplication::processEvents();
        auto& s = w->surface();
        s.setBackColor(0x000000);
        s.setScale(sample.view.x1, sample.view.y1, sample.view.x2, sample.view.y2);
        tavolin::RedrawMechanism(sample.m, s);
        QCoreApplication::processEvents();
        const QImage shown = Shown(*w);
        QCOMPARE(shown, Picture(*w));
        // A fixed point of the sample shows its red disc.
        for (const auto& p : sample.m.Points)
            if (p.IsFixed) {
                const QPointF px = s.toPixels(p.X, p.Y);
                QCOMPARE(shown.pixel(px.toPoint()) | 0xFF000000u, 0xFFFF0000u);
                break;
            }
        const QString dir = qEnvironmentVariable("TAVOLIN_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(shown.save(dir + (capacity ? "/canvas_capacity.png" : "/canvas_classroom.png")));
    }

private:
    std::unique_ptr<CanvasWidget> w;
};

QTEST_MAIN(TestCanvasWidget)
#include "test_canvas_widget.moc"
