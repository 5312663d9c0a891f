// The slider window "输入滑块信息" and the track window "输入滑道信息".
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "dialog_harness.h"
#include "gui/dialogs/slider_dialog.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

// Opens the slider and track windows on a small mechanism, fills in their boxes, presses their
// buttons and then reads the model to see what was stored. init() builds that mechanism anew for
// each test, so a test may change records directly before it opens a window. Confirming writes to
// the model and closes the window, a missing value brings a warning and leaves it open, and losing
// the focus closes the slider window without storing. Windows that close are deleted, which is why
// tests that watch for it hold a QPointer.
class TestSliderDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<DialogHarness>();
        // The track lies along y = 0 from x 0 to x 100. The sliders on it sit at x 30 and x 70,
        // and later tests work out their expected distances from these places.
        track = h->b.AddTrack(0, 0, 100, 0);
        withExtension = h->b.AddSliderWithExtension(track, 30, 0, 30.0, 20.0);
        extension = h->b.ExtensionBar(withExtension);
        plain = h->b.AddSlider(track, 70, 0);
        // An ordinary bar at y = 50, for the slider that may not be made a driver.
        const int bar = h->b.AddBar(h->b.AddFixedPoint(0, 50), h->b.AddPoint(100, 50));
        onBar = h->b.AddSliderWithExtension(bar, 50, 50, 50.0, 70.0);
    }
    void cleanup() { h.reset(); }

    void opensFromTheExtensionBar();
    void aSliderWithoutExtensionNeedsNoLength();
    void aSliderOnAnOrdinaryBarCannotDrive();
    void aDrivingSliderNeedsBothMotionValues_data();
    void aDrivingSliderNeedsBothMotionValues();
    void drivingStoresTheUnsignedPositionAndOrdinaryLeavesIt();
    void fromThePinOnlyTheSliderLengthChanges();
    void theAccelerationBoxTakesAnyText();
    void theModeButtonIsOffWhileTheMechanismMoves();
    void losingTheFocusUnloads();

    void trackOpensWithItsPlace();
    void trackConfirmPlacesBothEnds();
    void trackRefusesAnEmptyBox();

private:
    std::unique_ptr<DialogHarness> h;
    // track and extension index h->m.Bars; withExtension, plain and onBar index h->m.Sliders.
    // Where a window is opened with 0 in place of an extension bar, it means that none is given.
    int track = 0, withExtension = 0, extension = 0, plain = 0, onBar = 0;
};

void TestSliderDialog::opensFromTheExtensionBar() {
    // Set before the window opens, because the box is filled from the record; the value 20 is
    // shown as "20." with its decimal point.
    h->m.Sliders[withExtension].ExtLength = 20;
    SliderDialog* d = OpenSliderDialog(h->w, withExtension, extension);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuHuakuai"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入滑块信息"));
    QCOMPARE(d->size(), QSize(472, 405));
    QCOMPARE(d->EditSlider, withExtension);
    QCOMPARE(d->ExtensionBar, extension);
    QVERIFY(h->blinking(4));
    QCOMPARE(h->w.ShanHuaKuai, withExtension);
    QCOMPARE(h->label(d, "Label1_0")->text(), QStringLiteral("滑块外伸杆的长度："));
    QCOMPARE(h->label(d, "Label1_1")->text(), QStringLiteral("滑块相对于参照点的速度："));
    QCOMPARE(h->label(d, "Label1_2")->text(), QStringLiteral("滑块相对于参照点的加速度："));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral("外伸杆长度"));
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("20."));
    // The expected places are given in the design's twips and converted, so they round the same
    // way as the helper does.
    QCOMPARE(h->place(d, "Text2"), TwipsToPixels(QRect(4560, 1200, 2292, 492)));
    QCOMPARE(h->place(d, "Command2"), TwipsToPixels(QRect(4200, 5160, 1572, 492)));
    QVERIFY(!d->DrivingMode);
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("非主动件"));
    QVERIFY(h->button(d, "Command2")->isEnabled());
    for (const char* hidden : {"Text2", "Text3", "Label1_1", "Label1_2"})
        QVERIFY2(!h->in(d, hidden)->isVisible(), hidden);
    // The button switches the mode at once and brings up the two motion boxes with their labels,
    // before anything is confirmed.
    h->click(d, "Command2");
    QVERIFY(d->DrivingMode);
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("主动件"));
    for (const char* shown : {"Text2", "Text3", "Label1_1", "Label1_2"})
        QVERIFY2(h->in(d, shown)->isVisible(), shown);
}

void TestSliderDialog::aSliderWithoutExtensionNeedsNoLength() {
    // The slider starts as a driver with velocity 2 and acceleration 0.5, which the two motion
    // boxes must show.
    h->b.MakeDriverSlider(plain, 2, 0.5);
    SliderDialog* d = OpenSliderDialog(h->w, plain, 0);
    QPointer<SliderDialog> alive(d);
    QVERIFY(!h->box(d, "Text1")->isVisible());
    QVERIFY(!h->label(d, "Label1_0")->isVisible());
    QVERIFY(d->DrivingMode);
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("2."));
    QCOMPARE(h->box(d, "Text3")->text(), QStringLiteral("0.5"));
    // Switching the mode off before confirming must take the slider off the list of drivers. With
    // no extension bar the length box is hidden, and its lack of a value must not bring the
    // warning.
    h->click(d, "Command2");  // not a driver any more
    h->click(d, "Command1");
    QVERIFY(h->prompt.asked.empty());
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(4));
    QCOMPARE(h->m.DriverSliders.count(), 0);
    QVERIFY(h->m.Sliders[plain].Confirmed);
}

void TestSliderDialog::aSliderOnAnOrdinaryBarCannotDrive() {
    SliderDialog* d = OpenSliderDialog(h->w, onBar, h->b.ExtensionBar(onBar));
    QVERIFY(!h->button(d, "Command2")->isEnabled());
    h->click(d, "Command1");
    QVERIFY(h->m.Sliders[onBar].Confirmed);
    // The slider sits at (50, 50) and its extension ends at (50, 70), so the length taken over
    // unchanged is 70 - 50 = 20.
    QCOMPARE(h->m.Bars[h->b.ExtensionBar(onBar)].Length, 20.0);
}

void TestSliderDialog::aDrivingSliderNeedsBothMotionValues_data() {
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("accel");
    // Each row leaves one motion value unusable. The last one shows that text which is no number
    // counts as missing, just like an empty box.
    QTest::newRow("velocity only") << "1" << "";
    QTest::newRow("acceleration only") << "" << "1";
    QTest::newRow("acceleration no number") << "1" << "abc";
}

void TestSliderDialog::aDrivingSliderNeedsBothMotionValues() {
    QFETCH(QString, velocity);
    QFETCH(QString, accel);
    SliderDialog* d = OpenSliderDialog(h->w, withExtension, extension);
    h->click(d, "Command2");
    // A valid length, so the refusal can come only from the motion values. It also shows how far a
    // refused confirm gets: the length is written, but the slider is neither confirmed nor listed
    // as a driver.
    h->box(d, "Text1")->setText(QStringLiteral("12"));
    h->box(d, "Text2")->setText(velocity);
    h->box(d, "Text3")->setText(accel);
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|缺少参数，你必须输入所有的参数！"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QVERIFY(d->isVisible());
    QCOMPARE(h->m.DriverSliders.count(), 0);
    QVERIFY(!h->m.Sliders[withExtension].Confirmed);
    QCOMPARE(h->m.Sliders[withExtension].ExtLength, 12.0);  // stored before the refusal
}

void TestSliderDialog::drivingStoresTheUnsignedPositionAndOrdinaryLeavesIt() {
    // The track's end A is moved to x 100: the pin at x 70 is 30 from it.
    std::swap(h->m.Bars[track].EndA, h->m.Bars[track].EndB);
    // A wrong value to start from, so the 30 expected below must have been written by the confirm:
    // the distance |70 - 100| without its sign. The velocity, in contrast, keeps its minus.
    h->m.Sliders[plain].Position = -8;
    SliderDialog* d = OpenSliderDialog(h->w, plain, 0);
    h->click(d, "Command2");
    h->box(d, "Text2")->setText(QStringLiteral("-1.5"));
    h->box(d, "Text3")->setText(QStringLiteral("0.25"));
    h->click(d, "Command1");
    // A reference into the model and not a copy, so it shows what the confirm has just stored.
    const SliderRec& s = h->m.Sliders[plain];
    QCOMPARE(s.Position, 30.0);
    QCOMPARE(s.Velocity, -1.5);
    QCOMPARE(s.Accel, 0.25);
    QCOMPARE(h->m.DriverSliders.count(), 1);

    // Spoiled again on purpose: the next confirm is still in driving mode and puts the distance 30
    // back in place of the 4.
    h->m.Sliders[plain].Position = 4;
    d = OpenSliderDialog(h->w, plain, 0);
    h->click(d, "Command1");  // still driving: listed once
    QCOMPARE(h->m.DriverSliders.count(), 1);
    d = OpenSliderDialog(h->w, plain, 0);
    // Now the mode is switched off, so this confirm removes the driver and the position stays at
    // the 30 stored before.
    h->click(d, "Command2");
    h->click(d, "Command1");
    QCOMPARE(h->m.DriverSliders.count(), 0);
    QCOMPARE(h->m.Sliders[plain].Position, 30.0);
}

void TestSliderDialog::fromThePinOnlyTheSliderLengthChanges() {
    const double barLength = h->m.Bars[extension].Length;
    // Opened with 0 for the bar, as from the pin: the length goes to the slider's record alone,
    // while the extension bar keeps its length and stays unconfirmed.
    SliderDialog* d = OpenSliderDialog(h->w, withExtension, 0);
    h->box(d, "Text1")->setText(QStringLiteral("33"));
    h->click(d, "Command1");
    QCOMPARE(h->m.Sliders[withExtension].ExtLength, 33.0);
    QVERIFY(h->m.Sliders[withExtension].ExtLengthKnown);
    QCOMPARE(h->m.Bars[extension].Length, barLength);
    QVERIFY(!h->m.Bars[extension].Confirmed);

    // Opened with the bar this time, so the same entry must reach the bar as well and confirm it.
    d = OpenSliderDialog(h->w, withExtension, extension);
    h->box(d, "Text1")->setText(QStringLiteral("34"));
    h->click(d, "Command1");
    QCOMPARE(h->m.Bars[extension].Length, 34.0);
    QVERIFY(h->m.Bars[extension].Confirmed);
}

void TestSliderDialog::theAccelerationBoxTakesAnyText() {
    SliderDialog* d = OpenSliderDialog(h->w, plain, 0);
    h->click(d, "Command2");
    // Real key events are needed here, since setText() would put the text in without passing the
    // box's handling of keys. From "x1y" the velocity box keeps only the 1.
    QTest::keyClicks(h->box(d, "Text2"), QStringLiteral("x1y"));
    QTest::keyClicks(h->box(d, "Text3"), QStringLiteral("x1y"));
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("1"));
    QCOMPARE(h->box(d, "Text3")->text(), QStringLiteral("x1y"));
}

void TestSliderDialog::theModeButtonIsOffWhileTheMechanismMoves() {
    // Started before the window opens, so the button has to be off from the beginning.
    h->w.timer(1)->start();
    SliderDialog* d = OpenSliderDialog(h->w, plain, 0);
    QVERIFY(!h->button(d, "Command2")->isEnabled());
}

void TestSliderDialog::losingTheFocusUnloads() {
    SliderDialog* d = OpenSliderDialog(h->w, withExtension, extension);
    QPointer<SliderDialog> alive(d);
    // The window must be active first; otherwise activating the main window would take no focus
    // away and nothing would close.
    QVERIFY(QTest::qWaitForWindowActive(d));
    h->box(d, "Text1")->setText(QStringLiteral("99"));
    h->w.activateWindow();
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(4));
    // The 99 was typed but never confirmed, so it must not reach the model.
    QVERIFY(h->m.Sliders[withExtension].ExtLength != 99);
}

void TestSliderDialog::trackOpensWithItsPlace() {
    // Only the records are changed, not the geometry as a whole: from x 1.5 to x 100 is 98.5, yet
    // the length box must still show "100.", the bar's own value. The angle is kept in radians and
    // shown in degrees, so pi / 6 becomes "30.".
    h->m.Points[h->m.Bars[track].EndA].X = 1.5;
    h->m.Bars[track].Angle = kPi / 6;
    TrackDialog* d = OpenTrackDialog(h->w, track);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuHuadao"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入滑道信息"));
    QCOMPARE(d->size(), QSize(471, 292));
    QCOMPARE(d->EditBar, track);
    QVERIFY(h->blinking(2));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral("  参考点的横坐标："));
    QCOMPARE(h->label(d, "Label3")->text(), QStringLiteral("  参考点的纵坐标："));
    QCOMPARE(h->label(d, "Label4_0")->text(), QStringLiteral("输入该滑道的倾角："));
    QCOMPARE(h->label(d, "Label4_1")->text(), QStringLiteral("输入该滑道的长度："));
    QCOMPARE(h->label(d, "Label5")->text(), QStringLiteral("度"));
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("1.5"));
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("0."));
    QCOMPARE(h->box(d, "Text3")->text(), QStringLiteral("30."));
    QCOMPARE(h->box(d, "Text4")->text(), QStringLiteral("100."));
    QCOMPARE(h->place(d, "Command1"), TwipsToPixels(QRect(4680, 240, 1215, 495)));
}

void TestSliderDialog::trackConfirmPlacesBothEnds() {
    TrackDialog* d = OpenTrackDialog(h->w, track);
    QPointer<TrackDialog> alive(d);
    // The reference point is (1, 2), the angle 0 degrees and the length 5, so the far end lands at
    // (1 + 5 cos 0, 2 + 5 sin 0) = (6, 2).
    const char* values[4][2] = {{"Text1", "1"}, {"Text2", "2"}, {"Text3", "0"}, {"Text4", "5"}};
    for (auto& v : values) h->box(d, v[0])->setText(QString::fromLatin1(v[1]));
    h->click(d, "Command1");
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(2));
    const BarRec& t = h->m.Bars[track];
    QCOMPARE(h->m.Points[t.EndB].X, 6.0);
    QCOMPARE(h->m.Points[t.EndB].Y, 2.0);
    QVERIFY(h->m.Points[t.EndA].Known && h->m.Points[t.EndB].Known);
    QCOMPARE(t.Omega, 0.0);
    QVERIFY(t.Confirmed);
}

void TestSliderDialog::trackRefusesAnEmptyBox() {
    TrackDialog* d = OpenTrackDialog(h->w, track);
    // One empty box is enough for the refusal; the other three keep the values they were filled
    // with on opening.
    h->box(d, "Text3")->clear();
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|缺少参数，你必须输入所有的参数！"));
    QVERIFY(d->isVisible());
    QVERIFY(!h->m.Bars[track].Confirmed);
}

// Supplies main() with an application object and runs the test slots in the order they are
// declared. The moc file is included below it because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestSliderDialog)
#include "test_slider_dialog.moc"
