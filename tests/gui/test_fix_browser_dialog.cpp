// The fixed-connection window "输入固联信息": its controls, stepping through
// the connections at a point with the messages at either end, the angle
// stored back with its sign, the missing-parameter refusal, and the blinking
// of the connection on display until the window unloads.
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <memory>

#include "dialog_harness.h"
#include "gui/dialogs/fix_browser_dialog.h"
#include "core/model/queries.h"

using namespace tavolin;
using tavolin::testing::DialogHarness;

// The tests open the browser on a small welded linkage and work it through its buttons and text
// box. They compare three things: the fields ShanGuLian and NowGuLian in the main window, the
// dialog's own State, and the angles in the BarFixes table. The dialog destroys itself when it
// unloads, so tests that end it watch it through a QPointer.
class TestFixBrowserDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { h.reset(); }

    void opensOnTheFirstConnectionAtThePoint();
    void stepsThroughTheConnections();
    void aStepDropsTheTypedAngle();
    void confirmingStoresTheMagnitudeWithTheSign();
    void emptyOrUnreadableAngleIsRefused_data();
    void emptyOrUnreadableAngleIsRefused();
    void aSingleConnectionOnlySaysSo();
    void aPointWithoutConnectionsOpensNothing();
    void theKeyFilterKeepsNumbersOnly();
    void losingTheFocusUnloadsWithoutSaving();

private:
    // The last argument is the number of connections at the point, found by the same query on the
    // model; it reappears as ShanGuLian, 2 at C and 1 at A.
    FixBrowserDialog* open(int point) {
        return OpenFixBrowser(h->w, point, FindFixAtPoint(h->m, point, 0));
    }
    QString angle(FixBrowserDialog* d) const { return h->box(d, "Text1")->text(); }
    // The table stores radians. Comparing the result with QCOMPARE is sound after the conversion
    // there and back, since it compares doubles with a relative tolerance.
    double degrees(int fix) const { return h->m.BarFixes[fix].FixAngle * 180 / kPi; }

    std::unique_ptr<DialogHarness> h;
    // Three bars welded at C (records 1 and 3), a fourth welded at A (2).
    int A = 0, C = 0, single = 0;
};

// The order of the FixBars calls matters: the record at A gets number 2, between the two at C, so
// stepping at C has a foreign record to skip. The checks on the returned numbers guard that, as
// the tests use 1, 2 and 3 directly.
void TestFixBrowserDialog::init() {
    h = std::make_unique<DialogHarness>();
    auto& b = h->b;
    A = b.AddFixedPoint(10, 10);
    C = b.AddPoint(40, 40);
    const int ac = b.AddBar(A, C), cd = b.AddBar(C, b.AddPoint(70, 40)),
              ce = b.AddBar(C, b.AddPoint(40, 80)), af = b.AddBar(A, b.AddPoint(40, 10));
    QVERIFY(b.FixBars(ac, cd) == 1);
    QVERIFY(b.FixBars(af, ac) == 2);
    QVERIFY(b.FixBars(cd, ce) == 3);
    single = A;
    // Given in degrees for records 1 to 3. One is negative, to test the sign kept apart from the
    // text, and one has a fraction, to test the two decimals shown.
    const double angles[] = {-30, 20, 120.5};
    for (int f = 1; f <= 3; ++f) h->m.BarFixes[f].FixAngle = angles[f - 1] * kPi / 180;
}

void TestFixBrowserDialog::opensOnTheFirstConnectionAtThePoint() {
    FixBrowserDialog* d = open(C);
    QVERIFY(d);
    QCOMPARE(d->objectName(), QStringLiteral("ShuRuGuLian"));
    QCOMPARE(d->windowTitle(), QStringLiteral("输入固联信息"));
    QVERIFY(!d->isModal());
    QCOMPARE(d->size(), QSize(383, 265));
    QCOMPARE(h->w.ShanDian, C);
    // ShanGuLian is the count at the point, NowGuLian the record number in the table, and
    // FixOrdinal the position among the connections at this point.
    QCOMPARE(h->w.ShanGuLian, 2);
    QCOMPARE(h->w.NowGuLian, 1);
    QCOMPARE(d->State.FixOrdinal, 1);
    // The box shows only the magnitude; the minus of -30 lives in this flag until the angle is
    // confirmed.
    QVERIFY(d->State.AngleNegative);
    QCOMPARE(angle(d), QStringLiteral("30.00"));
    QVERIFY(h->blinking(2));
    QCOMPARE(h->label(d, "Label1")->text(), QStringLiteral("输入固联杆之间的角度"));
    QCOMPARE(h->button(d, "Command1")->text(), QStringLiteral("确  定"));
    QCOMPARE(h->button(d, "Command3")->text(), QStringLiteral("前一个"));
    QCOMPARE(h->button(d, "Command2")->text(), QStringLiteral("后一个"));
    QCOMPARE(h->place(d, "Label1"), TwipsToPixels(QRect(1320, 480, 3492, 492)));
    QCOMPARE(h->place(d, "Text1"), TwipsToPixels(QRect(1680, 1320, 2412, 492)));
    QCOMPARE(h->place(d, "Command1"), TwipsToPixels(QRect(2040, 2160, 1572, 492)));
    QCOMPARE(h->place(d, "Command3"), TwipsToPixels(QRect(1440, 3000, 972, 372)));
    QCOMPARE(h->place(d, "Command2"), TwipsToPixels(QRect(3120, 3000, 972, 372)));
}

void TestFixBrowserDialog::stepsThroughTheConnections() {
    FixBrowserDialog* d = open(C);
    h->click(d, "Command2");
    QVERIFY(h->prompt.asked.empty());
    QCOMPARE(h->w.NowGuLian, 3);  // the one at A in between is skipped
    QCOMPARE(angle(d), QStringLiteral("120.50"));
    QVERIFY(!d->State.AngleNegative);

    h->click(d, "Command2");
    QCOMPARE(h->said(), QStringLiteral("提醒|已经没有下一个了"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QCOMPARE(h->w.NowGuLian, 3);
    // The second connection at C is record 3, so ordinal and record number differ here. A step
    // past the end gives the message and changes neither.
    QCOMPARE(d->State.FixOrdinal, 2);
    h->prompt.clear();

    h->click(d, "Command3");
    QVERIFY(h->prompt.asked.empty());
    QCOMPARE(h->w.NowGuLian, 1);
    QCOMPARE(angle(d), QStringLiteral("30.00"));
    h->click(d, "Command3");
    QCOMPARE(h->said(), QStringLiteral("提醒|当前为第一个"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    QCOMPARE(h->w.NowGuLian, 1);
    QVERIFY(d->isVisible());
}

// Stepping reloads the box from the table and stores nothing, so the typed 99 is gone and record 1
// still holds -30 when the browser comes back to it.
void TestFixBrowserDialog::aStepDropsTheTypedAngle() {
    FixBrowserDialog* d = open(C);
    h->box(d, "Text1")->setText(QStringLiteral("99"));
    h->click(d, "Command2");
    QCOMPARE(angle(d), QStringLiteral("120.50"));
    h->click(d, "Command3");
    QCOMPARE(angle(d), QStringLiteral("30.00"));
    QCOMPARE(degrees(1), -30.0);
}

// The same 45 is typed for both connections, so any difference in the stored sign can come only
// from the angle each had before.
void TestFixBrowserDialog::confirmingStoresTheMagnitudeWithTheSign() {
    for (const bool second : {false, true}) {
        FixBrowserDialog* d = open(C);
        QPointer<FixBrowserDialog> alive(d);
        if (second) h->click(d, "Command2");
        h->box(d, "Text1")->setText(QStringLiteral("45"));
        h->click(d, "Command1");
        QVERIFY(h->prompt.asked.empty());
        // The dialog may be deleted through the event loop, so the check is repeated until the
        // pointer turns null; d must not be used after this click.
        QTRY_VERIFY(!alive);
        QVERIFY(!h->blinking(2));
        QCOMPARE(h->w.NowGuLian, 0);
    }
    // -30 shown as 30.00 and confirmed as 45 is stored as -45; 120.5 as +45.
    QVERIFY(std::abs(degrees(1) + 45) < 1e-12);
    QVERIFY(std::abs(degrees(3) - 45) < 1e-12);
    // Record 2 belongs to point A and must keep its angle while the ones at C are rewritten.
    QCOMPARE(degrees(2), 20.0);
}

// Unreadable text gets the same message as a missing value. The last two rows consist only of
// characters the key filter lets through, so the filter alone cannot keep them out.
void TestFixBrowserDialog::emptyOrUnreadableAngleIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("lone minus sign") << "-";
    QTest::newRow("two full stops") << "1.2.3";
}

void TestFixBrowserDialog::emptyOrUnreadableAngleIsRefused() {
    QFETCH(QString, typed);
    FixBrowserDialog* d = open(C);
    h->box(d, "Text1")->setText(typed);
    h->click(d, "Command1");
    QCOMPARE(h->said(), QStringLiteral("警告！|缺少参数，你必须输入所有的参数！"));
    QCOMPARE(h->prompt.asked.front().icon, PromptIcon::Critical);
    // A refusal leaves the window open for correction and the table untouched.
    QVERIFY(d->isVisible());
    QCOMPARE(degrees(1), -30.0);
}

void TestFixBrowserDialog::aSingleConnectionOnlySaysSo() {
    FixBrowserDialog* d = open(single);
    QCOMPARE(h->w.ShanGuLian, 1);
    // The only connection at A is record 2, so the record number is above the count of 1. That one
    // entry is both first and last, and either button only gives its message.
    QCOMPARE(h->w.NowGuLian, 2);
    QCOMPARE(angle(d), QStringLiteral("20.00"));
    h->click(d, "Command2");
    h->click(d, "Command3");
    QCOMPARE(h->prompt.transcript(),
             QStringList({QStringLiteral("提醒|已经没有下一个了"), QStringLiteral("提醒|当前为第一个")}));
    QCOMPARE(h->w.NowGuLian, 2);
}

void TestFixBrowserDialog::aPointWithoutConnectionsOpensNothing() {
    const int lone = h->b.AddFixedPoint(90, 90);
    QVERIFY(!OpenFixBrowser(h->w, lone, 0));
    // Opening must look in the table itself and return null, not rely on the count it is handed.
    QVERIFY(!OpenFixBrowser(h->w, lone, 1));  // a stale count: the table has none
    QVERIFY(!h->blinking(2));
}

void TestFixBrowserDialog::theKeyFilterKeepsNumbersOnly() {
    FixBrowserDialog* d = open(C);
    QLineEdit* t = h->box(d, "Text1");
    t->clear();
    QTest::keyClicks(t, QStringLiteral("a1,5.x-2e"));
    // Letters and the comma are dropped; digits, full stop and minus stay. The filter judges
    // single characters, not the whole text, so a minus after the full stop passes and the result
    // is not a number.
    QCOMPARE(t->text(), QStringLiteral("15.-2"));
}

void TestFixBrowserDialog::losingTheFocusUnloadsWithoutSaving() {
    FixBrowserDialog* d = open(C);
    QPointer<FixBrowserDialog> alive(d);
    // The dialog must be active first; otherwise activating the main window would take no focus
    // from it and nothing would unload.
    QVERIFY(QTest::qWaitForWindowActive(d));
    h->box(d, "Text1")->setText(QStringLiteral("77"));
    h->w.activateWindow();
    QTRY_VERIFY(!alive);
    // The typed 77 is discarded: leaving the window is not a confirmation.
    QCOMPARE(degrees(1), -30.0);
    QVERIFY(!h->blinking(2));
    QCOMPARE(h->w.NowGuLian, 0);
}

QTEST_MAIN(TestFixBrowserDialog)
#include "test_fix_browser_dialog.moc"
