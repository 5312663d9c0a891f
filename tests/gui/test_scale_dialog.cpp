// The scale dialog "比例缩放" and the automatic fit "自动调整".
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "gui/canvas/canvas_widget.h"
#include "gui/dialogs/scale_dialog.h"
#include "core/model/format.h"
#include "focus.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::Focus;
using tavolin::testing::FocusTakingPrompt;
using tavolin::testing::WaitForFocus;
using tavolin::testing::WindowHarness;

namespace {

// Drives the scale dialog and the automatic fit on a live main window and compares the canvas's
// visible rectangle before and after. Most tests open the dialog through its command, type corners
// into the boxes, then apply, cancel or take the focus away. A new window harness is built before
// each test and each data row, so views and points do not carry over. The window must have the
// focus before a test begins, because losing the focus is itself one of the ways the dialog
// closes.
struct View {
    double left, top, right, bottom;
};

View ViewOf(const Surface& s) {
    // World y grows upward, so scaleHeight() is negative: the initial view has top 100 and height
    // -100, which gives bottom 0.
    return {s.scaleLeft(), s.scaleTop(), s.scaleLeft() + s.scaleWidth(), s.scaleTop() + s.scaleHeight()};
}

bool Same(const View& a, const View& b) {
    // Exact comparison is wanted here: a refused or cancelled dialog must not touch the view, not
    // even recompute it with a rounding difference.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// How a test closes the dialog without applying.
enum class Ending { Cancel, MainWindowFocused };

}  // namespace

// Lets Ending be a test data column for addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Ending)

class TestScaleDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<WindowHarness>();
        h->showSized();
        QVERIFY(QTest::qWaitForWindowExposed(&h->w));
        QVERIFY(WaitForFocus(&h->w));
    }
    void cleanup() { h.reset(); }

    void opensWithTheCurrentView();
    void appliesTheCornersWidenedToTheCanvas_data();
    void appliesTheCornersWidenedToTheCanvas();
    void refusesWhatGivesNoView_data();
    void refusesWhatGivesNoView();
    void emptyBoxAsksForEveryParameter();
    void closesWithoutApplying_data();
    void closesWithoutApplying();
    void autoFitFramesTheMechanism();
    void autoFitLeavesTheViewForTooFewOrCoincidentPoints();

private:
    ScaleDialog* open() {
        h->trigger("MS_ShuoFang");
        return h->w.scaleDialog();
    }
    // The arguments run left, bottom, right, top, but the boxes are numbered 1 left, 2 right, 3
    // bottom, 4 top. Swapping 2 and 3 here would silently turn the corners into other ones.
    void type(ScaleDialog* d, const QString& left, const QString& bottom, const QString& right,
              const QString& top) {
        d->box(1)->setText(left);
        d->box(3)->setText(bottom);
        d->box(2)->setText(right);
        d->box(4)->setText(top);
    }

    std::unique_ptr<WindowHarness> h;
};

void TestScaleDialog::opensWithTheCurrentView() {
    ScaleDialog* d = open();
    QVERIFY(d);
    QCOMPARE(d->objectName(), QStringLiteral("BiLiSuoFang"));
    QCOMPARE(d->windowTitle(), QStringLiteral("比例缩放"));
    QVERIFY(!d->isModal());
    QVERIFY(d->isVisible());
    QCOMPARE(d->y(), 0);
    QCOMPARE(d->findChild<QPushButton*>("Command3")->text(), QStringLiteral("确  定"));
    QCOMPARE(d->findChild<QPushButton*>("Command2")->text(), QStringLiteral("取  消"));
    QCOMPARE(d->findChild<QLabel*>("Label1")->text(), QStringLiteral("左下角坐标："));
    QCOMPARE(d->findChild<QLabel*>("Label2")->text(), QStringLiteral("右上角坐标："));
    // The initial view, with the pattern "0.######".
    QCOMPARE(d->box(1)->text(), QStringLiteral("0."));
    // The pattern keeps the decimal point even when no decimals follow, so 0 is shown as "0." and
    // 100 as "100.".
    QCOMPARE(d->box(3)->text(), QStringLiteral("0."));
    QCOMPARE(d->box(4)->text(), QStringLiteral("100."));
    QCOMPARE(d->box(2)->text(), QString::fromStdString(FormatNumber(100 * h->w.WBH, "0.######")));
    // The boxes take only what a number is written with.
    QTest::keyClicks(d->box(1), QStringLiteral("a-1.5x"));
    // Characters are filtered one by one: "a" and "x" are dropped and the rest is added after the
    // "0." already there. The box can therefore hold text that is no number, which apply() has to
    // refuse.
    QCOMPARE(d->box(1)->text(), QStringLiteral("0.-1.5"));
}

void TestScaleDialog::appliesTheCornersWidenedToTheCanvas_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");  // in units of the canvas ratio: width = height x WBH
    QTest::addColumn<bool>("heightGrows");
    QTest::newRow("at the canvas ratio") << -10.0 << 5.0 << 1.0 << 1.0 << true;
    // Asks for 120 wide, x 2 to 122, but only 40 / WBH high. Keeping the width needs a height of
    // 120 / WBH, so the top moves up from -3 + 40 / WBH to -3 + 120 / WBH.
    QTest::newRow("wider: the height grows") << 2.0 << -3.0 << 3.0 << 1.0 << true;
    // Asks for 40 wide and 160 / WBH high. That height needs a width of 160, so the right edge
    // moves from 20 to 140 and the top stays.
    QTest::newRow("taller: the width grows") << -20.0 << 0.0 << 1.0 << 4.0 << false;
}

void TestScaleDialog::appliesTheCornersWidenedToTheCanvas() {
    QFETCH(double, left);
    QFETCH(double, bottom);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, heightGrows);
    const double wbh = h->w.WBH;
    // Corners that single precision holds exactly.
    const float l = static_cast<float>(left), b = static_cast<float>(bottom);
    const float r = static_cast<float>(left + 40 * width);
    const float t = static_cast<float>(bottom + 40 * height / wbh);
    ScaleDialog* d = open();
    type(d, QString::number(l, 'f', 6), QString::number(b, 'f', 6), QString::number(r, 'f', 6),
         QString::number(t, 'f', 6));
    // The numbers as the dialog reads them.
    float rl, rb, rr, rt;
    // Six decimals may cut off part of the computed right and top, so the expected values are read
    // back from the boxes instead of taken from r and t.
    QVERIFY(ReadSingle(d->box(1)->text().toStdString(), rl));
    QVERIFY(ReadSingle(d->box(3)->text().toStdString(), rb));
    QVERIFY(ReadSingle(d->box(2)->text().toStdString(), rr));
    QVERIFY(ReadSingle(d->box(4)->text().toStdString(), rt));
    QVERIFY(d->apply());
    QVERIFY(!d->isVisible());

    const View v = ViewOf(h->w.canvas()->surface());
    // The lower left corner is the fixed one; all growth goes to the right or to the top.
    QCOMPARE(v.left, static_cast<double>(rl));
    QCOMPARE(v.bottom, static_cast<double>(rb));
    // One user unit equally long on both axes: width / height = WBH, and the
    // rectangle only grows. The corners come from single-precision numbers
    // (6e-8 of them, 6e-6 for corners of 100): 1e-5 of the ratio and 1e-4 of
    // a corner hold that and fail a ratio off by a pixel of the canvas.
    QVERIFY(std::abs((v.right - v.left) / (v.top - v.bottom) - wbh) < 1e-5 * wbh);
    QVERIFY(v.right >= rr - 1e-4 && v.top >= rt - 1e-4);
    // Only the axis that did not grow can be compared with its typed corner. In the row at the
    // canvas ratio neither grows beyond rounding.
    if (heightGrows)
        QCOMPARE(static_cast<float>(v.right), rr);
    else
        QCOMPARE(static_cast<float>(v.top), rt);
}

void TestScaleDialog::refusesWhatGivesNoView_data() {
    QTest::addColumn<QStringList>("boxes");  // left, bottom, right, top
    // The first three rows pass the character filter but are not written as numbers. The last
    // three are numbers that leave no positive extent: 5 to 5 is 0, 5 to -5 is -10, and bottom 10
    // to top 0 is -10.
    QTest::newRow("lone minus") << QStringList{"-", "0", "10", "10"};
    QTest::newRow("minus after digits") << QStringList{"0", "0", "10", "3-"};
    QTest::newRow("two points") << QStringList{"0", "1.2.3", "10", "10"};
    QTest::newRow("right equals left") << QStringList{"5", "0", "5", "10"};
    QTest::newRow("right left of left") << QStringList{"5", "0", "-5", "10"};
    QTest::newRow("top below bottom") << QStringList{"0", "10", "10", "0"};
}

void TestScaleDialog::refusesWhatGivesNoView() {
    QFETCH(QStringList, boxes);
    const View before = ViewOf(h->w.canvas()->surface());
    ScaleDialog* d = open();
    type(d, boxes[0], boxes[1], boxes[2], boxes[3]);
    QVERIFY(!d->apply());
    QVERIFY(Same(ViewOf(h->w.canvas()->surface()), before));
    QVERIFY(d->isVisible());
    // This refusal is silent, unlike the one for an empty box, which shows a message.
    QVERIFY(h->prompt.asked.empty());
}

void TestScaleDialog::emptyBoxAsksForEveryParameter() {
    // A dialog whose message box takes the focus, as a real one does.
    FocusTakingPrompt prompt;
    // Built by hand rather than with open(), so that it reports to this prompt and not to the
    // harness's. The prompt is declared first and so outlives the dialog.
    ScaleDialog d(h->w, prompt);
    d.load();
    d.show();
    QVERIFY(Focus(&d));
    const View before = ViewOf(h->w.canvas()->surface());
    d.box(4)->clear();
    d.findChild<QPushButton*>("Command3")->click();
    QVERIFY(prompt.tookFocus);
    QCOMPARE(prompt.transcript(), QStringList({"警告！|缺少参数，你必须输入所有的参数！"}));
    QCOMPARE(prompt.asked[0].icon, PromptIcon::Critical);
    // Its own message box is no loss of focus: the dialog stays with what was typed.
    QTest::qWait(20);
    // The short wait lets late activation changes arrive. Checked at once, a dialog about to close
    // would still look open.
    QVERIFY(d.isVisible());
    QVERIFY(d.box(4)->text().isEmpty());
    QVERIFY(Same(ViewOf(h->w.canvas()->surface()), before));
    // Back on the dialog, the main window taking the focus still closes it.
    QVERIFY(Focus(&d));
    QVERIFY(Focus(&h->w));
    QTRY_VERIFY(!d.isVisible());
}

void TestScaleDialog::closesWithoutApplying_data() {
    QTest::addColumn<Ending>("how");
    QTest::newRow("取  消") << Ending::Cancel;
    QTest::newRow("the main window takes the focus") << Ending::MainWindowFocused;
}

void TestScaleDialog::closesWithoutApplying() {
    QFETCH(Ending, how);
    ScaleDialog* d = open();
    // The dialog must really hold the focus first, otherwise the main window taking it would be no
    // change.
    QVERIFY(WaitForFocus(d));
    const View before = ViewOf(h->w.canvas()->surface());
    // Valid corners that differ from the initial view, so an apply by mistake would show.
    type(d, "0", "0", "50", "50");
    if (how == Ending::Cancel)
        d->findChild<QPushButton*>("Command2")->click();
    else
        QVERIFY(Focus(&h->w));
    QTRY_VERIFY(!d->isVisible());
    QVERIFY(Same(ViewOf(h->w.canvas()->surface()), before));
}

void TestScaleDialog::autoFitFramesTheMechanism() {
    // Points spanning x 0..60 and y 0..10, and a gear of radius 15 at (60, 10)
    // whose pitch circle reaches y -5 and 25 and x 75.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {30.0, 10.0}, {60.0, 10.0}}) {
        PointRec p;
        p.X = x;
        p.Y = y;
        h->m.Points.append(p);
    }
    GearRec g;
    g.Center = 3;
    g.Radius = 15;
    h->m.Gears.append(g);
    h->trigger("MS_TiaoZhen");
    CanvasWidget* c = h->w.canvas();
    const double ratio = static_cast<double>(c->width()) / c->height();
    const View v = ViewOf(c->surface());
    // Box x 0..75, y -5..25: wider than the canvas ratio at 900 x 600
    // (75 > 30 x ratio), so the view is 1.3 x 75 wide, centred on (37.5, 10).
    QVERIFY(75 > 30 * ratio);
    QVERIFY(std::abs((v.right - v.left) - 1.3 * 75) < 1e-9);
    QVERIFY(std::abs((v.left + v.right) / 2 - 37.5) < 1e-9);
    QVERIFY(std::abs((v.top + v.bottom) / 2 - 10) < 1e-9);
    QVERIFY(std::abs((v.top - v.bottom) - 1.3 * 75 / ratio) < 1e-9);
}

void TestScaleDialog::autoFitLeavesTheViewForTooFewOrCoincidentPoints() {
    const View before = ViewOf(h->w.canvas()->surface());
    // The passes see 0, 1, 2 and 3 points. Coincident points span nothing in x or y, so there is
    // no extent to scale to, however many they are.
    for (int n = 0; n < 4; ++n) {
        if (n > 0) {
            PointRec p;
            p.X = 20;
            p.Y = 30;
            h->m.Points.append(p);  // every point in the same place
        }
        h->w.autoFit();
        QVERIFY(Same(ViewOf(h->w.canvas()->surface()), before));
    }
}

// The include after this line brings in the generated meta-object code, which a Q_OBJECT class
// defined in a .cpp file needs.
QTEST_MAIN(TestScaleDialog)
#include "test_scale_dialog.moc"
