// The bar window "输入杆长": its two layouts, the mode button, what
// confirmation writes, the missing-parameter refusal and unloading.
#include <QPointer>
#include <QtTest>

#include <memory>

#include "dialog_harness.h"
#include "gui/dialogs/bar_dialog.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

// Drives the bar window through simulated clicks and keystrokes, then checks the mechanism's bar
// records and driver list. Qt Test calls init before each test function and each data row, so
// every run starts from a new harness holding one pivot and two ordinary bars. A test opens the
// window on a bar, edits its fields, confirms or leaves, and reads the result from the harness.
// Slots ending in _data only supply rows to the slot of the same name.
class TestBarDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<DialogHarness>();
        pivot = h->b.AddFixedPoint(10, 10);
        // The offset from the pivot is (3, 4), so the length is sqrt(9 + 16) = 5, the value later
        // tests expect in Text1 and as the untouched Length.
        bar = h->b.AddBar(pivot, h->b.AddPoint(13, 14));  // length 5
        other = h->b.AddBar(pivot, h->b.AddPoint(40, 10));
    }
    void cleanup() { h.reset(); }

    void drivingBarOpensWithAllThreeFields();
    void ordinaryBarOpensWithTheLengthAlone();
    void confirmingWritesTheBar_data();
    void confirmingWritesTheBar();
    void missingOrUnreadableInputIsRefused_data();
    void missingOrUnreadableInputIsRefused();
    void anOrdinaryBarLeavesTheDriversTheLastTakingItsSlot();
    void aHundredAndFirstDriverIsRefused();
    void theModeButtonIsOffWhileTheMechanismMoves();
    void theKeyFilterKeepsNumbersOnly();
    void losingTheFocusUnloadsWithoutSaving();

private:
    // The window is not modal, so this returns while it is still open. It is destroyed by itself
    // after a confirmation or a loss of focus, so a test that outlives it must watch it through a
    // QPointer instead of this raw pointer.
    BarDialog* open(int b) { return OpenBarDialog(h->w, b); }

    std::unique_ptr<DialogHarness> h;
    // Indices into the current harness's Bars; init assigns them again whenever the harness is
    // rebuilt.
    int pivot = 0, bar = 0, other = 0;
};

void TestBarDialog::drivingBarOpensWithAllThreeFields() {
    // Both values have exact binary forms, so the field texts can be compared literally.
    h->b.MakeDriverBar(bar, 2.5, -0.125);
    BarDialog* d = open(bar);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRugan"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入杆长"));
    QVERIFY(!d->isModal());
    QCOMPARE(d->size(), QSize(349, 213));
    QCOMPARE(d->EditBar, bar);
    QCOMPARE(h->w.ShanGan, bar);
    QVERIFY(d->Zhudong);
    QVERIFY(h->blinking(2));
    // A whole number is shown with a trailing full stop, and confirmation must accept that text
    // when the field is left alone.
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("5."));
    QCOMPARE(h->box(d, "Text2")->text(), QStringLiteral("2.5"));
    QCOMPARE(h->box(d, "Text3")->text(), QStringLiteral("-0.125"));
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("主动杆"));
    QCOMPARE(h->button(d, "Command1")->text(), QStringLiteral("确 定"));
    QCOMPARE(h->label(d, "Label1")->text(), QStringLiteral("输入该杆的长度："));
    QCOMPARE(h->label(d, "Label2")->text(), QStringLiteral("输入该杆的角速度："));
    QCOMPARE(h->label(d, "Label3")->text(), QStringLiteral("输入该杆的角加速度："));
    QCOMPARE(h->place(d, "Text1"), TwipsToPixels(QRect(3240, 240, 1815, 495)));
    QCOMPARE(h->place(d, "Text3"), TwipsToPixels(QRect(3240, 1680, 1815, 495)));
    QCOMPARE(h->place(d, "Command2"), TwipsToPixels(QRect(3000, 2400, 1215, 495)));
    QVERIFY(h->box(d, "Text2")->isVisible());
}

void TestBarDialog::ordinaryBarOpensWithTheLengthAlone() {
    BarDialog* d = open(bar);
    QVERIFY(!d->Zhudong);
    QCOMPARE(h->box(d, "Text1")->text(), QStringLiteral("5."));
    // With one row showing, the length sits at 960 instead of 240; the switch to driving mode
    // below must move it back up.
    QCOMPARE(h->place(d, "Text1"), TwipsToPixels(QRect(3240, 960, 1815, 495)));
    QCOMPARE(h->place(d, "Label1"), TwipsToPixels(QRect(240, 960, 2535, 495)));
    for (const char* hidden : {"Text2", "Text3", "Label2", "Label3"})
        QVERIFY2(!h->in(d, hidden)->isVisible(), hidden);
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("一般杆"));
    QVERIFY(h->box(d, "Text2")->text().isEmpty());

    h->click(d, "Command2");
    QVERIFY(d->Zhudong);
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("主动杆"));
    QCOMPARE(h->place(d, "Text1"), TwipsToPixels(QRect(3240, 240, 1815, 495)));
    QVERIFY(h->box(d, "Text3")->isVisible());
    h->click(d, "Command2");
    QVERIFY(!d->Zhudong);
    QVERIFY(!h->box(d, "Text3")->isVisible());
    QVERIFY(h->m.Bars[bar].Confirmed == false);  // the toggle writes nothing
}

void TestBarDialog::confirmingWritesTheBar_data() {
    QTest::addColumn<bool>("wasDriver");
    QTest::addColumn<bool>("driving");
    QTest::newRow("ordinary stays ordinary") << false << false;
    QTest::newRow("ordinary made driving") << false << true;
    QTest::newRow("driver stays driving, listed once") << true << true;
    QTest::newRow("driver made ordinary") << true << false;
}

void TestBarDialog::confirmingWritesTheBar() {
    QFETCH(bool, wasDriver);
    QFETCH(bool, driving);
    if (wasDriver) h->b.MakeDriverBar(bar, 1, 1);
    BarDialog* d = open(bar);
    QPointer<BarDialog> alive(d);
    // The window opens in the bar's present mode, so a click is needed only when the row asks for
    // the other one.
    if (driving != wasDriver) h->click(d, "Command2");
    h->box(d, "Text1")->setText(QStringLiteral("7.25"));
    h->box(d, "Text2")->setText(QStringLiteral("-3"));
    h->box(d, "Text3")->setText(QStringLiteral("0.5"));
    h->click(d, "Command1");
    QVERIFY(h->prompt.asked.empty());
    // Destruction may come only once events are processed, so this polls until the QPointer turns
    // null.
    QTRY_VERIFY(!alive);
    QVERIFY(!h->blinking(2));

    const BarRec& r = h->m.Bars[bar];
    QCOMPARE(r.Length, 7.25);
    QVERIFY(r.Confirmed && r.LengthKnown);
    QCOMPARE(r.OmegaKnown && r.AlphaKnown && r.AngleKnown, driving);
    // For a bar that was already a driver, a count of 1 shows that confirming did not append it a
    // second time.
    QCOMPARE(h->m.DriverBars.count(), driving ? 1 : 0);
    if (driving) {
        QCOMPARE(r.Omega, -3.0);
        QCOMPARE(r.Alpha, 0.5);
        // DriverBars is read from index 1, so the sole driver is in slot 1.
        QCOMPARE(int(h->m.DriverBars[1]), bar);
    }
}

void TestBarDialog::missingOrUnreadableInputIsRefused_data() {
    QTest::addColumn<bool>("driving");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("omega");
    QTest::addColumn<QString>("alpha");
    QTest::newRow("ordinary, no length") << false << "" << "1" << "1";
    QTest::newRow("driving, angular fields empty") << true << "5" << "" << "";
    QTest::newRow("driving, acceleration empty") << true << "5" << "1" << "";
    // A lone minus and 1.2.3 consist of characters the key filter lets through, yet neither is a
    // number, so confirmation has to catch them.
    QTest::newRow("lone minus sign") << false << "-" << "" << "";
    QTest::newRow("two full stops") << true << "5" << "1.2.3" << "0";
}

void TestBarDialog::missingOrUnreadableInputIsRefused() {
    QFETCH(bool, driving);
    QFETCH(QString, length);
    QFETCH(QString, omega);
    QFETCH(QString, alpha);
    BarDialog* d = open(bar);
    if (driving) h->click(d, "Command2");
    // setText sends no key events, so these strings reach the fields without passing the key
    // filter.
    h->box(d, "Text1")->setText(length);
    h->box(d, "Text2")->setText(omega);
    h->box(d, "Text3")->setText(alpha);
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|缺少参数，你必须输入所有的参数！"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QVERIFY(d->isVisible());
    QVERIFY(!h->m.Bars[bar].Confirmed);
    // Length keeps the 5 from the geometry, which shows that a refusal leaves the old value in
    // place.
    QCOMPARE(h->m.Bars[bar].Length, 5.0);
    QCOMPARE(h->m.DriverBars.count(), 0);
}

void TestBarDialog::anOrdinaryBarLeavesTheDriversTheLastTakingItsSlot() {
    const int third = h->b.AddBar(pivot, h->b.AddPoint(10, 40));
    h->b.MakeDriverBar(bar, 1, 0);
    h->b.MakeDriverBar(other, 1, 0);
    h->b.MakeDriverBar(third, 1, 0);
    BarDialog* d = open(bar);
    h->click(d, "Command2");
    h->click(d, "Command1");
    QCOMPARE(h->m.DriverBars.count(), 2);
    // The list starts as bar, other, third. Removing slot 1 moves the last entry into it, giving
    // third, other; shifting the entries down would give other, third and fail here.
    QCOMPARE(int(h->m.DriverBars[1]), third);
    QCOMPARE(int(h->m.DriverBars[2]), other);
}

void TestBarDialog::aHundredAndFirstDriverIsRefused() {
    // The same bar fills every slot because only the count matters here. The edited bar is not
    // among them, so confirming it as a driver would need one more slot.
    for (int i = 0; i < kMaxDrivers; ++i) h->m.DriverBars.append(static_cast<Ref>(other));
    BarDialog* d = open(bar);
    h->click(d, "Command2");
    h->box(d, "Text2")->setText(QStringLiteral("1"));
    h->box(d, "Text3")->setText(QStringLiteral("0"));
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|主动件已达100个，不能再增加主动件！"));
    QVERIFY(d->isVisible());
    QVERIFY(!h->m.Bars[bar].Confirmed);
    QCOMPARE(h->m.DriverBars.count(), kMaxDrivers);
}

void TestBarDialog::theModeButtonIsOffWhileTheMechanismMoves() {
    // The timer must be running before the window opens, as the button is checked straight after
    // opening. Confirming a new length still works meanwhile.
    h->w.timer(1)->start();
    BarDialog* d = open(bar);
    QVERIFY(!h->button(d, "Command2")->isEnabled());
    h->box(d, "Text1")->setText(QStringLiteral("9"));
    h->click(d, "Command1");
    QCOMPARE(h->m.Bars[bar].Length, 9.0);
    QVERIFY(h->m.Bars[bar].Confirmed);
}

void TestBarDialog::theKeyFilterKeepsNumbersOnly() {
    BarDialog* d = open(bar);
    QLineEdit* t = h->box(d, "Text1");
    t->clear();
    QTest::keyClicks(t, QStringLiteral("a1,5.x-2e"));
    // Filtering goes character by character: a, the comma, x and e are dropped, while 1, 5, the
    // full stop, the minus and 2 stay in typed order. A minus is accepted even in mid-text, so the
    // result need not be a valid number.
    QCOMPARE(t->text(), QStringLiteral("15.-2"));
}

void TestBarDialog::losingTheFocusUnloadsWithoutSaving() {
    BarDialog* d = open(bar);
    QPointer<BarDialog> alive(d);
    // The window has to be active first, otherwise activating the main window would take no focus
    // away from it.
    QVERIFY(QTest::qWaitForWindowActive(d));
    // 99 is a valid length, so finding 5 afterwards means the edit was dropped, not refused.
    h->box(d, "Text1")->setText(QStringLiteral("99"));
    h->w.activateWindow();
    QTRY_VERIFY(!alive);
    QCOMPARE(h->m.Bars[bar].Length, 5.0);
    QVERIFY(!h->m.Bars[bar].Confirmed);
    QVERIFY(!h->blinking(2));
}

// Supplies main with an application object and runs the private slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestBarDialog)
#include "test_bar_dialog.moc"
