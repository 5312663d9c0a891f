// The point window "参数输入" and the arbitrary-point window "输入任意点".
#include <QPointer>
#include <QtTest>

#include <memory>

#include "dialog_harness.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/canvas/canvas_widget.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

// Checks two small input windows against a fixture of one bar with a point placed along it. Each
// test opens a window through its Open function, types into its boxes, clicks or takes the focus
// away, then reads the tables in h->m, the recorded prompts and the canvas image. The fixture is
// rebuilt for every test and every data row, so edits never carry over. Accepted input closes the
// window; refused input leaves it open with the tables unchanged.
class TestPointDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<DialogHarness>();
        pivot = h->b.AddFixedPoint(10, 10);
        bar = h->b.AddBar(pivot, h->b.AddPoint(40, 50));  // length 50
        // 20 of the 50 along the bar from (10, 10) towards (40, 50), which is (22, 26).
        arbPoint = h->b.AddArbPointAlong(bar, 20);
        // Tables count from 1, so the count is the index of the entry just added. arb indexes
        // ArbPoints, while arbPoint indexes the same point in Points.
        arb = h->m.ArbPoints.count();
        h->w.RedrawCanvas();
    }
    void cleanup() { h.reset(); }

    void pointWindowShowsTheCoordinates();
    void pointWindowMovesOnlyThePointWithoutRedrawing();
    void pointWindowRefusesAMissingCoordinate();
    void arbWindowShowsDistanceAndBarLength();
    void arbWindowAcceptsDistancesUpToTheLength_data();
    void arbWindowAcceptsDistancesUpToTheLength();
    void arbWindowRefuses_data();
    void arbWindowRefuses();
    void losingTheFocusUnloads();

private:
    // A deep copy, so a picture taken before a click stays as it was while the surface goes on
    // drawing.
    QImage canvas() { return h->w.canvas()->surface().image().copy(); }

    std::unique_ptr<DialogHarness> h;
    int pivot = 0, bar = 0, arbPoint = 0, arb = 0;
};

void TestPointDialog::pointWindowShowsTheCoordinates() {
    h->m.Points[pivot].X = 2.1234567;
    PointDialog* d = OpenPointDialog(h->w, pivot);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuPoint"));
    QCOMPARE(d->windowTitle(), QStringLiteral("参数输入"));
    QCOMPARE(d->size(), QSize(312, 214));
    QCOMPARE(d->EditPoint, pivot);
    QCOMPARE(h->w.ShanDian, pivot);
    QVERIFY(h->blinking(3));
    QCOMPARE(h->label(d, "Label1")->text(), QStringLiteral("该点的横坐标："));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral(" 该点的纵坐标："));
    // The seventh decimal is rounded away, and a whole number keeps its point, as in "10." below.
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("2.123457"));
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("10."));
    QCOMPARE(h->place(d, "Text2"), TwipsToPixels(QRect(2400, 1680, 1215, 495)));
    QCOMPARE(h->button(d, "Command1")->text(), QStringLiteral("确 定"));
}

void TestPointDialog::pointWindowMovesOnlyThePointWithoutRedrawing() {
    const QImage before = canvas();
    const BarRec barBefore = h->m.Bars[bar];
    PointDialog* d = OpenPointDialog(h->w, pivot);
    QPointer<PointDialog> alive(d);
    h->box(d, "Text1")->setText(QStringLiteral("-5"));
    h->box(d, "Text2")->setText(QStringLiteral("7.5"));
    h->click(d, "Command1");
    // The QPointer turns null once the window is deleted. The wait runs the event loop, so a
    // deferred deletion passes too; d must not be used after it.
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(3));
    QCOMPARE(h->m.Points[pivot].X, -5.0);
    QCOMPARE(h->m.Points[pivot].Y, 7.5);
    QVERIFY(h->m.Points[pivot].Known);
    // The ends are now (-5, 7.5) and (40, 50), about 61.9 apart, yet the bar record keeps its
    // length of 50.
    QCOMPARE(h->m.Bars[bar].Length, barBefore.Length);
    QCOMPARE(h->m.Bars[bar].Angle, barBefore.Angle);
    QVERIFY(canvas() == before);
}

void TestPointDialog::pointWindowRefusesAMissingCoordinate() {
    PointDialog* d = OpenPointDialog(h->w, pivot);
    h->box(d, "Text2")->clear();
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|缺少参数，你必须输入所有的参数！"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QVERIFY(d->isVisible());
    QCOMPARE(h->m.Points[pivot].Y, 10.0);
}

void TestPointDialog::arbWindowShowsDistanceAndBarLength() {
    ArbPointDialog* d = OpenArbPointDialog(h->w, arb);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuRenYi"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入任意点"));
    QCOMPARE(d->size(), QSize(264, 210));
    QCOMPARE(d->EditArbPoint, arb);
    // One point under two indices: its entry in ArbPoints here, its entry in Points on the next
    // line.
    QCOMPARE(h->w.ShanGDian, arb);
    QCOMPARE(h->w.ShanDian, arbPoint);
    QVERIFY(h->blinking(3));
    QCOMPARE(h->label(d, "Label1")->text(), QStringLiteral("输入距离："));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral("它所在的杆的长度是:"));
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("20."));
    QCOMPARE(h->label(d, "Label3")->text(), QStringLiteral("50.00"));
    QCOMPARE(h->place(d, "Label3").topLeft(), TwipsToPixels(QRect(600, 1680, 1, 1)).topLeft());
    QVERIFY(h->label(d, "Label3")->width() > 0);
}

void TestPointDialog::arbWindowAcceptsDistancesUpToTheLength_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The limit itself is accepted: 10 + 50 * 0.6 = 40 and 10 + 50 * 0.8 = 50. Neither row uses
    // the starting distance of 20, so the picture has to change.
    QTest::newRow("the whole length: the second end") << "50" << 40.0 << 50.0;
    QTest::newRow("half way") << "25" << 25.0 << 30.0;
}

void TestPointDialog::arbWindowAcceptsDistancesUpToTheLength() {
    QFETCH(QString, distance);
    QFETCH(double, x);
    QFETCH(double, y);
    const QImage before = canvas();
    ArbPointDialog* d = OpenArbPointDialog(h->w, arb);
    QPointer<ArbPointDialog> alive(d);
    h->box(d, "Text1")->setText(distance);
    h->click(d, "Command1");
    QVERIFY(h->prompt.asked.empty());
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(3));
    QCOMPARE(h->m.Points[arbPoint].X, x);
    QCOMPARE(h->m.Points[arbPoint].Y, y);
    QVERIFY(h->m.ArbPoints[arb].Confirmed);
    QVERIFY(canvas() != before);  // redrawn with the point at its new place
}

void TestPointDialog::arbWindowRefuses_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("message");
    const QString unreasonable = QStringLiteral("提醒！|你输入的参数是不合理的！");
    QTest::newRow("empty") << "" << QStringLiteral("提醒！|你不需输入必要的参数");
    QTest::newRow("zero") << "0" << unreasonable;
    QTest::newRow("negative") << "-5" << unreasonable;
    // Just over the 50 that is accepted above, which pins the limit from both sides.
    QTest::newRow("past the bar") << "50.5" << unreasonable;
    // Reading only the leading digits would give 2, a distance within the bar, so the whole text
    // has to count.
    QTest::newRow("no number") << "2-" << unreasonable;
}

void TestPointDialog::arbWindowRefuses() {
    QFETCH(QString, distance);
    QFETCH(QString, message);
    ArbPointDialog* d = OpenArbPointDialog(h->w, arb);
    h->box(d, "Text1")->setText(distance);
    h->click(d, "Command1");
    QCOMPARE(h->said(), message);
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QVERIFY(d->isVisible());
    QCOMPARE(h->m.ArbPoints[arb].Distance, 20.0);
    QVERIFY(!h->m.ArbPoints[arb].Confirmed);
}

void TestPointDialog::losingTheFocusUnloads() {
    for (int kind = 0; kind < 2; ++kind) {
        // The cast gives both branches one pointer type, which the conditional operator needs.
        QWidget* d = kind == 0 ? static_cast<QWidget*>(OpenPointDialog(h->w, pivot))
                               : OpenArbPointDialog(h->w, arb);
        QPointer<QWidget> alive(d);
        // The window must be active first, or activating the main window would take no focus from
        // it.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // 33 would be valid in either window, so the unchanged values at the end show that the
        // typed text was dropped, not refused.
        h->box(d, "Text1")->setText(QStringLiteral("33"));
        h->w.activateWindow();
        QTRY_VERIFY(!alive);
        QVERIFY(!h->blinking(3));
    }
    QCOMPARE(h->m.Points[pivot].X, 10.0);
    QCOMPARE(h->m.ArbPoints[arb].Distance, 20.0);
}

QTEST_MAIN(TestPointDialog)
#include "test_point_dialog.moc"
