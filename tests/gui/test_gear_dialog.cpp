// The gear window "输入齿轮": driver mode, the reference pick through the
// canvas, confirmation with its re-mesh and refusals, and the blinking it
// starts and stops.
#include <QPointer>
#include <QtTest>

#include <memory>

#include "dialog_harness.h"
#include "gui/dialogs/gear_dialog.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

// Drives the gear window through its real controls and then compares the mechanism tables, the
// blink state and the recorded prompts with what the controls should have caused. Qt Test runs
// init() before and cleanup() after each test function and each data row, so tests share no
// mechanism and may change the tables freely. Canvas work is simulated: a test writes the picked
// bar's number into ShanGan and calls ReturnToGearWindow(), in that order. The window shows a
// diameter while the tables hold a radius, so expected values differ by a factor of two.
class TestGearDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<DialogHarness>();
        // A carrier bar from a fixed pivot at (0, 0); the gear sits on its end.
        pivot = h->b.AddFixedPoint(0, 0);
        // The ids set here are valid for the current harness only. The gear's centre is also the
        // end of the carrier bar, which makes the carrier a possible reference for a relative
        // drive.
        centre = h->b.AddPoint(50, 0);
        carrier = h->b.AddBar(pivot, centre);
        gear = h->b.AddGear(centre, 10);
        lone = h->b.AddGear(h->b.AddFixedPoint(0, 80), 5);  // no bar carries its centre
    }
    void cleanup() { h.reset(); }

    void anOrdinaryGearOpensWithTheDiameterAlone();
    void aGearWithoutMeshesConfirmsItsDriverRole();
    void missingInputIsRefused_data();
    void missingInputIsRefused();
    void aRightClickPickNamesTheGroundAndKeepsWhatWasTyped();
    void aBarPickMakesARelativeDriver();
    void aStoredRelativeReferenceOverridesANewPick();
    void viewShowsTheStoredReferenceBar();
    void anImpossibleRemeshIsRefused();
    void aPartnerThatWasNeverConfirmedTakesTheRadius();
    void theDriverControlsAreOffWhileTheMechanismMoves();
    void aGearNoBarCarriesCannotDriveRelative();
    void turningToAnotherGearAsksItsOwnCarrier();
    void itStaysOpenWhenTheCanvasIsClicked();
    void closingStopsTheBlinkingAndThePick();
    void aNewTaskTakesItsGearAway();

private:
    // May hand back the window that is already open, turned to gear g, so a pointer kept from an
    // earlier call can be the same object.
    GearDialog* open(int g) { return OpenGearDialog(h->w, g); }
    QString reference(GearDialog* d) const { return h->label(d, "Label4")->text(); }

    std::unique_ptr<DialogHarness> h;
    int pivot = 0, centre = 0, carrier = 0, gear = 0, lone = 0;
};

const QString kGround = QStringLiteral("当前齿轮相对的参照系是地面");
const QString kBar = QStringLiteral("当前齿轮相对的参照系是一根杆");

void TestGearDialog::anOrdinaryGearOpensWithTheDiameterAlone() {
    GearDialog* d = open(gear);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuChiLun"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入齿轮"));
    QCOMPARE(d->size(), QSize(476, 307));
    QCOMPARE(d->OI, gear);
    QVERIFY(h->blinking(5));
    // The stored radius 10 is shown as the diameter 20; whole numbers are shown with a trailing
    // point.
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("20."));
    QCOMPARE(h->label(d, "Label1")->text(), QStringLiteral("齿轮的直径："));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral("齿轮的角速度："));
    QCOMPARE(h->label(d, "Label3")->text(), QStringLiteral("齿轮的角加速度："));
    QCOMPARE(reference(d), kGround);
    QCOMPARE(h->button(d, "Command1")->text(), QStringLiteral("确  定"));
    QCOMPARE(h->button(d, "Command4")->text(), QStringLiteral("查 看"));
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("非主动件"));
    QVERIFY(!h->button(d, "Command4")->isEnabled());
    for (const char* hidden : {"Command3", "Text2", "Text3", "Label2", "Label3"})
        QVERIFY2(!h->in(d, hidden)->isVisible(), hidden);
    // The button is still hidden here, but its place is already fixed and can be compared.
    QCOMPARE(h->place(d, "Command3"), TwipsToPixels(QRect(5880, 3480, 1092, 372)));

    // The click toggles driver mode, which reveals the hidden button; a gear with no velocity yet
    // starts at zero.
    h->click(d, "Command2");
    QVERIFY(d->DrivingMode);
    QCOMPARE(h->button(d, "Command3")->text(), QStringLiteral("相对于》》"));
    QVERIFY(h->button(d, "Command3")->isVisible());
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("0."));
}

void TestGearDialog::aGearWithoutMeshesConfirmsItsDriverRole() {
    GearDialog* d = open(gear);
    // The QPointer turns null when the window is destroyed. Destruction comes after the click has
    // returned, so the check below has to keep the event loop running until it happens.
    QPointer<GearDialog> alive(d);
    h->click(d, "Command2");
    h->box(d, "Text1")->setText(QStringLiteral("30"));
    h->box(d, "Text2")->setText(QStringLiteral("2"));
    h->box(d, "Text3")->setText(QStringLiteral("-0.5"));
    h->click(d, "Command1");
    QVERIFY(h->prompt.asked.empty());
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(5));
    const GearRec& g = h->m.Gears[gear];
    // Typed diameter 30 is stored as radius 15.
    QCOMPARE(g.Radius, 15.0);
    QCOMPARE(g.Omega, 2.0);
    QCOMPARE(g.Alpha, -0.5);
    QVERIFY(g.OmegaKnown && g.AlphaKnown && g.PhaseKnown && g.Confirmed && !g.IsRelative);
    QCOMPARE(h->m.DriverGears.count(), 1);

    // The first window is gone, so the pointer must be fetched again. A gear that already drives
    // opens in driver mode, so the next click switches the mode off, and confirming then removes
    // the driver entry and clears the known flags.
    d = open(gear);
    QVERIFY(d->DrivingMode);
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("2."));
    h->click(d, "Command2");
    h->click(d, "Command1");
    QCOMPARE(h->m.DriverGears.count(), 0);
    QVERIFY(!h->m.Gears[gear].OmegaKnown && !h->m.Gears[gear].PhaseKnown);
}

void TestGearDialog::missingInputIsRefused_data() {
    QTest::addColumn<bool>("driving");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("omega");
    // The velocity is filled in and driver mode is off, so only the empty diameter can cause the
    // refusal.
    QTest::newRow("no diameter") << false << "" << "1";
    QTest::newRow("driving, no velocity") << true << "20" << "";
    // A lone minus sign is not empty but is no number either, so a test for empty text alone would
    // let it through.
    QTest::newRow("driving, velocity no number") << true << "20" << "-";
}

void TestGearDialog::missingInputIsRefused() {
    QFETCH(bool, driving);
    QFETCH(QString, diameter);
    QFETCH(QString, omega);
    GearDialog* d = open(gear);
    if (driving) h->click(d, "Command2");
    h->box(d, "Text1")->setText(diameter);
    h->box(d, "Text2")->setText(omega);
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("提醒|n你必须输入所有的参数"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::None);
    // A refusal leaves the window open for correction and the tables untouched: no confirmation
    // and no driver entry.
    QVERIFY(d->isVisible());
    QVERIFY(!h->m.Gears[gear].Confirmed);
    QCOMPARE(h->m.DriverGears.count(), 0);
}

void TestGearDialog::aRightClickPickNamesTheGroundAndKeepsWhatWasTyped() {
    GearDialog* d = open(gear);
    h->click(d, "Command2");
    h->box(d, "Text2")->setText(QStringLiteral("3.5"));
    h->box(d, "Text3")->setText(QStringLiteral("0.25"));
    h->click(d, "Command3");
    // Picking hides the window without destroying it, and it still answers for its gear, so the
    // canvas can return to it.
    QVERIFY(!d->isVisible());
    QVERIFY(h->w.Editor.PickingGearReference);
    QCOMPARE(GearWindowGear(h->w), gear);

    // Zero means that no bar was picked, which the window reads as the ground.
    h->w.ShanGan = 0;  // the canvas: right button
    ReturnToGearWindow(h->w);
    QVERIFY(d->isVisible());
    QCOMPARE(reference(d), kGround);
    QVERIFY(!h->button(d, "Command4")->isEnabled());
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("3.5"));
    QCOMPARE(h->box(d, "Text3")->text(), QStringLiteral("0.25"));
    // The text held over the pick must be used up on return, or it could turn up again later.
    QVERIFY(d->PendingOmegaText.isEmpty());
    h->click(d, "Command1");
    QVERIFY(!h->m.Gears[gear].IsRelative);
    QCOMPARE(h->m.Gears[gear].Omega, 3.5);
    QVERIFY(!h->w.Editor.PickingGearReference);
}

void TestGearDialog::aBarPickMakesARelativeDriver() {
    // A marker value: confirming a relative drive must write RelOmega and leave Omega at 7, which
    // is compared below.
    h->m.Gears[gear].Omega = 7;
    GearDialog* d = open(gear);
    h->click(d, "Command2");
    h->click(d, "Command3");
    h->w.ShanGan = carrier;  // the canvas: a bar through the gear's centre
    ReturnToGearWindow(h->w);
    QCOMPARE(reference(d), kBar);
    QVERIFY(h->button(d, "Command4")->isEnabled());
    QCOMPARE(d->ROI, carrier);
    h->box(d, "Text2")->setText(QStringLiteral("-1"));
    h->box(d, "Text3")->setText(QStringLiteral("0.5"));
    h->click(d, "Command1");
    const GearRec& g = h->m.Gears[gear];
    QVERIFY(g.IsRelative);
    QCOMPARE(int(g.RefBar), carrier);
    QCOMPARE(g.RelOmega, -1.0);
    QCOMPARE(g.RelAlpha, 0.5);
    QCOMPARE(g.Omega, 7.0);
    QCOMPARE(h->m.DriverGears.count(), 1);

    // Opened again: the relative values are shown with the bar reference.
    d = open(gear);
    QCOMPARE(reference(d), kBar);
    // The box shows RelOmega, -1, and not the marker 7 that is still in Omega.
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("-1."));
}

void TestGearDialog::aStoredRelativeReferenceOverridesANewPick() {
    // This bar also passes through the gear's centre, so the pick is refused because of the stored
    // reference and not because the bar is unsuitable.
    const int second = h->b.AddBar(centre, h->b.AddPoint(50, 40));
    QVERIFY(h->b.MakeDriverGearRelative(gear, carrier, 1, 0));
    GearDialog* d = open(gear);
    h->click(d, "Command3");
    h->w.ShanGan = second;
    ReturnToGearWindow(h->w);
    QCOMPARE(d->ROI, carrier);
    h->click(d, "Command1");
    QCOMPARE(int(h->m.Gears[gear].RefBar), carrier);
}

void TestGearDialog::viewShowsTheStoredReferenceBar() {
    QVERIFY(h->b.MakeDriverGearRelative(gear, carrier, 1, 0));
    GearDialog* d = open(gear);
    QVERIFY(h->blinking(5));
    h->click(d, "Command4");
    // Viewing selects the stored bar without any pick, and the blinking moves from timer 5 to
    // timer 2; the two must not run together.
    QCOMPARE(h->w.ShanGan, carrier);
    QVERIFY(h->blinking(2));
    QVERIFY(!h->blinking(5));
}

void TestGearDialog::anImpossibleRemeshIsRefused() {
    // Two gears carried along one bar at 20 and 50, meshing externally.
    const int bar = h->b.AddBar(h->b.AddFixedPoint(0, 200), h->b.AddPoint(100, 200));
    // The centres are 30 apart, which equals the radii 10 + 20, so the gears touch and mesh.
    const int g1 = h->b.AddGear(h->b.AddArbPointAlong(bar, 20), 10);
    const int g2 = h->b.AddGear(h->b.AddArbPointAlong(bar, 50), 20);
    QVERIFY(h->b.ConfirmGear(g2));
    QVERIFY(h->b.ConfirmGear(g1));
    GearDialog* d = open(g1);
    // Radius 60 needs a centre distance of 80. From 50 that leads to -30 or 130, both off a bar
    // that runs from 0 to 100.
    h->box(d, "Text1")->setText(QStringLiteral("120"));  // 60 + 20 > 50
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("提醒!|你输入的参数不合理，请重新输入:"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QVERIFY(d->isVisible());
    QCOMPARE(h->m.Gears[g1].Radius, 10.0);

    // Without this the refusal above would still be recorded and the check for no prompts would
    // fail.
    h->prompt.clear();
    // Radius 20 needs a distance of 20 + 20 = 40, and 50 - 40 = 10 lies on the bar.
    h->box(d, "Text1")->setText(QStringLiteral("40"));  // fits: g1 slides to 10
    h->click(d, "Command1");
    QVERIFY(h->prompt.asked.empty());
    QCOMPARE(h->m.Gears[g1].Radius, 20.0);
    QCOMPARE(h->m.Points[h->m.Gears[g1].Center].X, 10.0);
}

void TestGearDialog::aPartnerThatWasNeverConfirmedTakesTheRadius() {
    const int partner = h->b.AddGear(h->b.AddFixedPoint(80, 0), 20);  // touches at x 60
    // The mesh exists as soon as the gear is added, before either gear is confirmed.
    QCOMPARE(h->m.GearMeshes.count(), 1);
    GearDialog* d = open(gear);
    h->box(d, "Text1")->setText(QStringLiteral("40"));
    h->click(d, "Command1");
    QCOMPARE(h->m.Gears[gear].Radius, 20.0);
    // The centres stay 30 apart, so a radius of 20 leaves 10 for the partner. Unlike two confirmed
    // gears on a bar, here the partner's size gives way and the centre does not slide.
    QCOMPARE(h->m.Gears[partner].Radius, 10.0);
    QCOMPARE(h->m.Points[centre].X, 50.0);
}

void TestGearDialog::theDriverControlsAreOffWhileTheMechanismMoves() {
    // A running timer 1 is what counts as moving. It is started before the window opens because
    // the controls take their state on loading.
    h->w.timer(1)->start();
    GearDialog* d = open(gear);
    QVERIFY(!h->button(d, "Command2")->isEnabled());
    QVERIFY(!h->button(d, "Command3")->isEnabled());
    // The diameter can still be changed and confirmed while moving: 22 becomes radius 11.
    h->box(d, "Text1")->setText(QStringLiteral("22"));
    h->click(d, "Command1");
    QCOMPARE(h->m.Gears[gear].Radius, 11.0);
}

void TestGearDialog::aGearNoBarCarriesCannotDriveRelative() {
    GearDialog* d = open(lone);
    h->click(d, "Command2");
    QVERIFY(h->button(d, "Command3")->isVisible());
    // The button is shown but disabled, while the driver toggle stays enabled, so this gear can
    // still drive against the ground.
    QVERIFY(!h->button(d, "Command3")->isEnabled());
    QVERIFY(h->button(d, "Command2")->isEnabled());
}

// The open window turned to another gear offers the relative drive by that
// gear's own carrier, whichever gear it showed before.
void TestGearDialog::turningToAnotherGearAsksItsOwnCarrier() {
    GearDialog* d = open(lone);
    QCOMPARE(open(gear), d);
    h->click(d, "Command2");
    QVERIFY(h->button(d, "Command3")->isVisible());
    QVERIFY(h->button(d, "Command3")->isEnabled());
    // No second click on the toggle: turning the window alone must work out the button's state
    // again.
    QCOMPARE(open(lone), d);
    QVERIFY(!h->button(d, "Command3")->isEnabled());
    // Loaded while the mechanism moves, the relative drive stays off for all.
    d->close();
    h->w.timer(1)->start();
    d = open(lone);
    // This gear has a carrier, so only the running timer can be keeping the button off.
    QCOMPARE(open(gear)->OI, gear);
    QVERIFY(!h->button(d, "Command3")->isEnabled());
}

void TestGearDialog::itStaysOpenWhenTheCanvasIsClicked() {
    GearDialog* d = open(gear);
    // The window must be active first; otherwise activating the main window would take no focus
    // from it and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(d));
    h->w.activateWindow();
    QTest::qWait(50);
    QVERIFY(d->isVisible());
    // The canvas opens it on another gear: the same window turns to it.
    QCOMPARE(open(lone), d);
    QCOMPARE(d->OI, lone);
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("10."));
}

void TestGearDialog::closingStopsTheBlinkingAndThePick() {
    QVERIFY(h->b.MakeDriverGearRelative(gear, carrier, 1, 0));
    GearDialog* d = open(gear);
    QPointer<GearDialog> alive(d);
    h->click(d, "Command4");
    // Set by hand so that one close has both a running blink and a pending pick to clear.
    h->w.Editor.PickingGearReference = true;
    d->close();
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(2) && !h->blinking(5));
    QVERIFY(!h->w.Editor.PickingGearReference);
    // Zero means that no gear window is open.
    QCOMPARE(GearWindowGear(h->w), 0);
}

void TestGearDialog::aNewTaskTakesItsGearAway() {
    GearDialog* d = open(gear);
    QPointer<GearDialog> alive(d);
    h->click(d, "Command3");
    // Replaces the whole mechanism while the window is hidden, so the gear number it keeps no
    // longer names anything.
    h->m = Mechanism();  // the canvas work in between emptied the tables
    h->w.ShanGan = 0;
    ReturnToGearWindow(h->w);
    QTRY_VERIFY(!alive);
    QVERIFY(!OpenGearDialog(h->w, gear));
    // Asking for the missing gear must not create an entry in the table as a side effect.
    QCOMPARE(h->m.Gears.count(), 0);
}

QTEST_MAIN(TestGearDialog)
#include "test_gear_dialog.moc"
