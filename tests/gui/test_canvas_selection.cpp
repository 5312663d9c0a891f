// Clicks on the canvas in analysis and watch state: each element kind opens
// its own window on the element under the mouse (a block from its pin or
// from its extension bar, a plain joint through its bar), the gear window's
// reference pick goes through the canvas, a ticked "固 连" browses the fixed
// connections at a point, and watch state opens the result windows.
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

#include "dialog_harness.h"
#include "focus.h"
#include "gui/dialogs/bar_dialog.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "gui/dialogs/gear_dialog.h"
#include "gui/dialogs/point_dialog.h"
#include "gui/dialogs/slider_dialog.h"
#include "gui/canvas/canvas_widget.h"
#include "core/model/queries.h"
#include "gui/results/curve_window.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

class TestCanvasSelection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { h.reset(); }

    void eachElementOpensItsParameterWindow();
    void aClickOnNothingOpensNothing();
    void theNextClickReplacesTheOpenWindow();
    void theGearReferenceIsPickedOnTheCanvas();
    void aTickedFixBoxBrowsesTheConnectionsAtAPoint();
    void aDisabledFixBoxLeftTickedBrowsesNothing();
    void watchStateOpensTheResultWindows();

private:
    QPoint pixel(double x, double y) const {
        return h->w.canvas()->surface().toPixels(x, y).toPoint();
    }
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(h->w.canvas(), b, Qt::NoModifier, pixel(x, y));
    }
    // The parameter or result windows open over the main window.
    QList<QWidget*> openWindows() const {
        QList<QWidget*> open;
        for (QWidget* c : h->w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isWindow() && c->isVisible() && !c->objectName().isEmpty()) open << c;
        return open;
    }
    void closeWindows() {
        for (QWidget* c : openWindows()) c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void analysisState() {
        h->w.Cmd_MoHu_Click();
        QVERIFY(h->w.FenXiStation);
    }

    std::unique_ptr<DialogHarness> h;
    // A four-bar A-B-C-D; an arbitrary point E on the coupler; a block with
    // an extension bar on the crank; a track with a block; a gear about D;
    // the coupler welded to the rocker and to a third bar at C.
    int A = 0, B = 0, C = 0, D = 0, E = 0, crank = 0, coupler = 0, rocker = 0, third = 0;
    int withExtension = 0, extension = 0, track = 0, onTrack = 0, gear = 0;
};

void TestCanvasSelection::init() {
    h = std::make_unique<DialogHarness>();
    QVERIFY(QTest::qWaitForWindowExposed(&h->w));
    auto& b = h->b;
    A = b.AddFixedPoint(20, 20);
    B = b.AddPoint(20, 50);
    C = b.AddPoint(60, 50);
    D = b.AddFixedPoint(60, 20);
    crank = b.AddBar(A, B);
    coupler = b.AddBar(B, C);
    rocker = b.AddBar(C, D);
    third = b.AddBar(C, b.AddPoint(90, 70));
    E = b.AddArbPointAlong(coupler, 20);  // at (40, 50)
    withExtension = b.AddSliderWithExtension(crank, 20, 35, 5, 35);
    extension = b.ExtensionBar(withExtension);
    track = b.AddTrack(80, 10, 130, 10);
    onTrack = b.AddSlider(track, 105, 10);
    gear = b.AddGear(D, 8);
    QVERIFY(b.FixBars(coupler, rocker) >= 1);
    QVERIFY(b.FixBars(rocker, third) >= 1);
    for (int v : {A, B, C, D, E, crank, coupler, rocker, third, withExtension, extension, track,
                  onTrack, gear})
        QVERIFY(v >= 1);
    // The drawing fits the canvas with room to spare.
    QVERIFY(h->w.canvas()->surface().scaleWidth() > 140);
    h->w.RedrawCanvas();
}

void TestCanvasSelection::eachElementOpensItsParameterWindow() {
    analysisState();
    const int arbE = FindArbPoint(h->m, E);
    struct Row {
        const char* what;
        double x, y;
        const char* window;
        std::function<bool(QWidget*)> onElement;
    };
    const std::vector<Row> rows = {
        {"bar", 50, 51, "ShuRugan",
         [&](QWidget* w) { return qobject_cast<BarDialog*>(w)->EditBar == coupler; }},
        {"plain joint: the lowest-numbered bar through it", 21, 49, "ShuRugan",
         [&](QWidget* w) { return qobject_cast<BarDialog*>(w)->EditBar == crank; }},
        {"slider pin on a track", 105, 10, "ShuRuHuakuai",
         [&](QWidget* w) {
             auto* d = qobject_cast<SliderDialog*>(w);
             return d->EditSlider == onTrack && d->ExtensionBar == 0;
         }},
        {"slider pin with extension bar", 20, 35, "ShuRuHuakuai",
         [&](QWidget* w) {
             auto* d = qobject_cast<SliderDialog*>(w);
             return d->EditSlider == withExtension && d->ExtensionBar == 0;
         }},
        {"extension bar", 12, 35.5, "ShuRuHuakuai",
         [&](QWidget* w) {
             auto* d = qobject_cast<SliderDialog*>(w);
             return d->EditSlider == withExtension && d->ExtensionBar == extension;
         }},
        {"track", 92, 10.5, "ShuRuHuadao",
         [&](QWidget* w) { return qobject_cast<TrackDialog*>(w)->EditBar == track; }},
        {"gear", 52, 20, "ShuRuChiLun",
         [&](QWidget* w) { return qobject_cast<GearDialog*>(w)->OI == gear; }},
        {"fixed point, also the gear's centre", 60, 20, "ShuRuPoint",
         [&](QWidget* w) { return qobject_cast<PointDialog*>(w)->EditPoint == D; }},
        {"arbitrary point", 40, 50, "ShuRuRenYi",
         [&](QWidget* w) { return qobject_cast<ArbPointDialog*>(w)->EditArbPoint == arbE; }},
    };
    for (const Row& r : rows) {
        click(r.x, r.y);
        const QList<QWidget*> open = openWindows();
        QVERIFY2(open.size() == 1, r.what);
        QCOMPARE(open.front()->objectName(), QString::fromLatin1(r.window));
        QVERIFY2(r.onElement(open.front()), r.what);
        closeWindows();
    }
}

void TestCanvasSelection::aClickOnNothingOpensNothing() {
    analysisState();
    click(100, 80);
    QVERIFY(openWindows().isEmpty());
    QCOMPARE(h->w.ShanGan, 0);
    QCOMPARE(h->w.ShanDian, 0);
    QCOMPARE(h->w.ShanChiLun, 0);
    // A track end is no joint: it has no window, and just beyond it the
    // click is off the track.
    click(79.5, 10.2);
    QVERIFY(openWindows().isEmpty());
    QCOMPARE(h->w.ShanDian, int(h->m.Bars[track].EndA));
}

// The window open loses the focus to the one the click opens and unloads.
void TestCanvasSelection::theNextClickReplacesTheOpenWindow() {
    analysisState();
    click(50, 51);
    QPointer<QWidget> bar = OpenWindow<BarDialog>(h->w, "ShuRugan");
    QVERIFY(tavolin::testing::WaitForFocus(bar));
    click(20, 20);
    QPointer<QWidget> point = OpenWindow<PointDialog>(h->w, "ShuRuPoint");
    QVERIFY(tavolin::testing::WaitForFocus(point));
    QTRY_VERIFY(!bar);
    QCOMPARE(openWindows().size(), 1);
    QVERIFY(!h->blinking(2));
    QVERIFY(h->blinking(3));
}

// Gear 1 turns about D, an end of the rocker: only the rocker can be its
// reference; the right button names the ground.
void TestCanvasSelection::theGearReferenceIsPickedOnTheCanvas() {
    analysisState();
    click(52, 20);
    auto* d = OpenWindow<GearDialog>(h->w, "ShuRuChiLun");
    QVERIFY(d);
    QPointer<GearDialog> alive(d);
    h->click(d, "Command2");  // driving
    h->box(d, "Text2")->setText(QStringLiteral("3"));
    h->click(d, "Command3");  // "相对于》》"
    QVERIFY(!d->isVisible());
    QVERIFY(h->w.Editor.PickingGearReference);

    click(50, 51);  // the coupler does not carry the centre
    QVERIFY(!d->isVisible());
    QCOMPARE(h->w.ShanGan, coupler);
    click(100, 80);  // no bar: ignored
    QVERIFY(!d->isVisible());
    QVERIFY(openWindows().isEmpty());

    click(60.5, 40);  // the rocker
    QVERIFY(d->isVisible());
    QCOMPARE(d->ROI, rocker);
    QCOMPARE(h->label(d, "Label4")->text(), QStringLiteral("当前齿轮相对的参照系是一根杆"));
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("3"));  // typed before the pick

    h->click(d, "Command3");
    click(100, 80, Qt::RightButton);
    QVERIFY(alive && d->isVisible());
    QCOMPARE(d->ROI, 0);
    QCOMPARE(h->label(d, "Label4")->text(), QStringLiteral("当前齿轮相对的参照系是地面"));
    QVERIFY(!h->button(d, "Command4")->isEnabled());

    // Confirmed with the rocker: a driver relative to it.
    h->click(d, "Command3");
    click(60.5, 40);
    h->box(d, "Text3")->setText(QStringLiteral("0"));
    h->click(d, "Command1");
    QTRY_VERIFY(!alive);
    QVERIFY(h->m.Gears[gear].IsRelative);
    QCOMPARE(int(h->m.Gears[gear].RefBar), rocker);
    QCOMPARE(h->m.Gears[gear].RelOmega, 3.0);
    QVERIFY(!h->w.Editor.PickingGearReference);
}

void TestCanvasSelection::aTickedFixBoxBrowsesTheConnectionsAtAPoint() {
    analysisState();
    auto* box = h->child<QCheckBox>("Check_GuLian");
    QVERIFY(box->isEnabled() && !box->isChecked());
    box->click();

    click(60.5, 50.5);  // C: two connections
    auto* d = OpenWindow<FixBrowserDialog>(h->w, "ShuRuGuLian");
    QVERIFY(d);
    QCOMPARE(openWindows().size(), 1);
    QCOMPARE(h->w.ShanDian, C);
    QCOMPARE(h->w.ShanGuLian, 2);
    QCOMPARE(h->w.NowGuLian, 1);
    QVERIFY(h->blinking(2));
    closeWindows();
    QCOMPARE(h->w.NowGuLian, 0);

    // A point without connections, a fixed point included, opens nothing.
    for (auto [x, y] : {std::pair{20.0, 20.0}, std::pair{40.0, 50.0}}) {
        click(x, y);
        QVERIFY(openWindows().isEmpty());
        QCOMPARE(h->w.ShanGuLian, 0);
    }
    // Bars still open their windows.
    click(50, 51);
    QCOMPARE(openWindows().size(), 1);
    QCOMPARE(openWindows().front()->objectName(), QStringLiteral("ShuRugan"));
}

// "固 连" ticked with the bar tool, then analysis state with no connections
// in the mechanism: the box is disabled, and the points open their windows.
void TestCanvasSelection::aDisabledFixBoxLeftTickedBrowsesNothing() {
    h->m.BarFixes.clear();
    h->trigger("MS_LianGan");
    auto* box = h->child<QCheckBox>("Check_GuLian");
    box->click();
    QVERIFY(box->isChecked());
    analysisState();
    QVERIFY(!box->isEnabled());
    click(20, 20);
    QCOMPARE(openWindows().size(), 1);
    QCOMPARE(openWindows().front()->objectName(), QStringLiteral("ShuRuPoint"));
}

void TestCanvasSelection::watchStateOpensTheResultWindows() {
    analysisState();
    h->w.Cmd_Watch_Click();
    QVERIFY(h->w.All_Watch);
    struct Row {
        const char* what;
        double x, y;
        const char* window;
    };
    const Row rows[] = {
        {"moving joint: its path", 21, 49, "yundongguiji"},
        {"slider pin", 105, 10, "yundongguiji"},
        {"fixed point: the curves of its bar", 20.5, 22, "JiaoWeiYiQuXian"},
        {"bar", 50, 51, "JiaoWeiYiQuXian"},
        {"gear", 52, 20, "ChiLunXinXi"},
    };
    for (const Row& r : rows) {
        click(r.x, r.y);
        const QList<QWidget*> open = openWindows();
        QVERIFY2(open.size() == 1, r.what);
        QCOMPARE(open.front()->objectName(), QString::fromLatin1(r.window));
        closeWindows();
    }
    click(92, 10.5);  // a track has no curves
    QVERIFY(openWindows().isEmpty());
    QCOMPARE(h->w.ShanGan, track);
}

QTEST_MAIN(TestCanvasSelection)
#include "test_canvas_selection.moc"
