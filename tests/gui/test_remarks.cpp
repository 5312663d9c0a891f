// The remarks window "当前机构的备注": what it shows, what it stores in the
// mechanism's remark, the refusal of a leading "@", closing without storing,
// and the animation paused while it is open.
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "gui/dialogs/remarks_window.h"
#include "focus.h"
#include "core/model/mechanism_file.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::Focus;
using tavolin::testing::FocusTakingPrompt;
using tavolin::testing::WaitForFocus;
using tavolin::testing::WindowHarness;

namespace {

// The box shows this text for an empty remark, and confirming it unchanged stores an empty remark,
// never the text itself.
const QString kPlaceholder = QStringLiteral("当前机构无任何备注！");

// How a test ends the window's life.
enum class Ending { GotIt, Confirm, Close, Deactivation };

}  // namespace

// Needed for the Ending columns of the data tables, and it must stand at global scope because it
// specialises a Qt template. The unnamed namespace above is still visible here.
Q_DECLARE_METATYPE(Ending)

class TestRemarks : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and again for each data row, so no remark, timer state or
    // open window carries over. A failed check here skips that test.
    void init() {
        h = std::make_unique<WindowHarness>();
        // A maximised or full-screen window would not keep the geometry set on the next line.
        h->w.setWindowState(Qt::WindowNoState);
        h->w.setGeometry(40, 30, 900, 600);
        h->w.show();
        QVERIFY(WaitForFocus(&h->w));
    }
    // Also runs after a failed test, so a window left open there is gone before the next init.
    void cleanup() { h.reset(); }

    void opensWithItsCaptionControlsAndPlace();
    void showsTheRemarkOrThePlaceholder_data();
    void showsTheRemarkOrThePlaceholder();
    void confirmStoresWhatTheBoxHolds_data();
    void confirmStoresWhatTheBoxHolds();
    void refusesARemarkBeginningWithAt();
    void closingWithoutConfirmingStoresNothing_data();
    void closingWithoutConfirmingStoresNothing();
    void animationPausesWhileOpenAndComesBack_data();
    void animationPausesWhileOpenAndComesBack();
    void openingAgainKeepsOneWindowAndTheAnimationState();
    void aStoredRemarkTravelsThroughTheFile();

private:
    // Without a prompt of its own a test gets the harness's, whose list of questions it can check
    // afterwards.
    RemarksWindow* open(Prompt* prompt = nullptr) {
        RemarksWindow* r = RemarksWindow::open(h->w, prompt ? *prompt : h->prompt);
        // QVERIFY cannot be used in a function that returns a value, so the result is dropped. The
        // wait itself matters: a window that never had the focus cannot lose it, which is how
        // Ending::Deactivation closes it.
        [[maybe_unused]] const bool focused = WaitForFocus(r);
        return r;
    }
    static QPushButton* button(RemarksWindow* r, const char* name) {
        return r->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Takes the QPointer by reference, since it is the caller's pointer that must turn null. A
    // failed check returns from this helper only, not from the test that called it.
    void end(QPointer<RemarksWindow>& r, Ending how) {
        switch (how) {
        case Ending::GotIt: QTest::mouseClick(button(r, "Command3"), Qt::LeftButton); break;
        case Ending::Confirm: QTest::mouseClick(button(r, "Command2"), Qt::LeftButton); break;
        case Ending::Close: r->close(); break;
        // Activating the main window takes the focus from the remarks window, which closes itself
        // on that.
        case Ending::Deactivation: QVERIFY(Focus(&h->w)); break;
        }
        // Runs the event loop until the window is destroyed, not merely hidden, so a deletion
        // deferred to the loop counts too.
        QTRY_VERIFY(!r);
    }

    std::unique_ptr<WindowHarness> h;
};

void TestRemarks::opensWithItsCaptionControlsAndPlace() {
    // The main window's outer size made 900 x 600.
    const QSize margins = h->w.frameGeometry().size() - h->w.size();
    // resize() sets the size without the frame, so the frame's share is taken off first.
    h->w.resize(QSize(900, 600) - margins);
    QCOMPARE(h->w.frameGeometry().size(), QSize(900, 600));
    RemarksWindow* r = open();
    QCOMPARE(r->objectName(), QStringLiteral("BeiZhu"));
    QCOMPARE(r->windowTitle(), QStringLiteral("当前机构的备注"));
    QVERIFY(!(r->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Half the main window's width and two thirds of its height, a quarter of
    // its width and a sixth of its height from its corner.
    const QRect main = h->w.frameGeometry();
    QCOMPARE(r->size(), QSize(main.width() / 2, main.height() * 2 / 3));
    QCOMPARE(r->frameGeometry().topLeft(), main.topLeft() + QPoint(main.width() / 4, main.height() / 6));

    // W = 450, H = 400: the box at 0.04 W, 0.05 H, 0.9 W x 0.8 H; buttons
    // W/6 x W/15 at W/8, 5W/12 and 17W/24, a quarter of the leftover strip
    // under the box.
    QCOMPARE(r->size(), QSize(450, 400));
    QCOMPARE(r->text()->geometry(), QRect(18, 20, 405, 320));
    const struct {
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{"Command1", "清  空", 56}, {"Command2", "确  定", 188}, {"Command3", "知道了", 319}};
    for (const auto& b : buttons) {
        QPushButton* pb = button(r, b.name);
        QVERIFY2(pb, b.name);
        QCOMPARE(pb->text(), QString::fromUtf8(b.caption));
        // The box ends at 20 + 320 = 340, leaving 60 below it. Less the button's 30 that is 30,
        // and a quarter of it, 7.5, puts the top at 347.5, rounded to 348.
        QCOMPARE(pb->geometry(), QRect(b.left, 348, 75, 30));
        // family() returns the name asked for, so this holds even where the font is not installed.
        QCOMPARE(pb->font().family(), QStringLiteral("宋体"));
        QCOMPARE(pb->font().pointSizeF(), 12.0);
        QVERIFY(pb->font().bold());
    }
    QCOMPARE(r->text()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestRemarks::showsTheRemarkOrThePlaceholder_data() {
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString() << kPlaceholder;
    QTest::newRow("one line") << QStringLiteral("曲柄摇杆机构") << QStringLiteral("曲柄摇杆机构");
    // The model keeps CR LF, while the text box reports its line ends as a bare LF.
    QTest::newRow("lines ended CR LF") << QStringLiteral("第一行\r\n第二行") << QStringLiteral("第一行\n第二行");
}

void TestRemarks::showsTheRemarkOrThePlaceholder() {
    QFETCH(QString, remark);
    QFETCH(QString, shown);
    h->m.RemarkText = remark.toStdString();
    QCOMPARE(open()->text()->toPlainText(), shown);
}

void TestRemarks::confirmStoresWhatTheBoxHolds_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("typed");  // replaces the box's text unless null
    QTest::addColumn<QString>("stored");
    QTest::newRow("placeholder at once") << QString() << false << QString() << QString();
    QTest::newRow("placeholder typed over a remark") << "旧备注" << false << kPlaceholder << QString();
    // Null in the typed column leaves the box as the clear button left it: empty, without the
    // placeholder.
    QTest::newRow("cleared") << "旧备注" << true << QString() << QString();
    QTest::newRow("cleared then typed") << "旧备注" << true << "新备注" << "新备注";
    // Only a leading "@" is refused; later ones are stored as typed.
    QTest::newRow("@ after the first character") << QString() << false << "a@b @" << "a@b @";
    // Each LF becomes CR LF on storing, the one at the very end included.
    QTest::newRow("lines") << QString() << false << "第一行\n第二行\n" << "第一行\r\n第二行\r\n";
    QTest::newRow("unchanged lines kept byte for byte") << "一\r\n二" << false << QString() << "一\r\n二";
}

void TestRemarks::confirmStoresWhatTheBoxHolds() {
    QFETCH(QString, before);
    QFETCH(bool, clearFirst);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    h->m.RemarkText = before.toStdString();
    QPointer<RemarksWindow> r = open();
    if (clearFirst) {
        QTest::mouseClick(button(r, "Command1"), Qt::LeftButton);
        QCOMPARE(r->text()->toPlainText(), QString());
    }
    // Tests for null rather than empty, as null is the table's mark for "type nothing".
    if (!typed.isNull()) r->text()->setPlainText(typed);
    end(r, Ending::Confirm);
    // A null QString in the table equals the empty one read back, so both mean an empty remark.
    QCOMPARE(QString::fromStdString(h->m.RemarkText), stored);
    QVERIFY(h->prompt.asked.empty());
}

void TestRemarks::refusesARemarkBeginningWithAt() {
    h->m.RemarkText = "旧备注";
    FocusTakingPrompt prompt;
    QPointer<RemarksWindow> r = open(&prompt);
    // Emptied first so that the "@" typed next is the first character.
    r->text()->clear();
    QTest::keyClicks(r->text(), QStringLiteral("@abc"));
    // Called directly rather than through a click, to see the refusal in the return value.
    QVERIFY(!r->accept());
    QVERIFY(prompt.tookFocus);
    QCOMPARE(prompt.transcript(), QStringList({"提醒|备注开始的第一个字符不能为@"}));
    QCOMPARE(prompt.asked[0].icon, PromptIcon::None);
    QCOMPARE(h->m.RemarkText, std::string("旧备注"));
    // The message box took the focus: the window stays, with what was typed.
    QTest::qWait(20);
    QVERIFY(r && r->isVisible());
    QCOMPARE(r->text()->toPlainText(), QStringLiteral("@abc"));
}

void TestRemarks::closingWithoutConfirmingStoresNothing_data() {
    QTest::addColumn<Ending>("how");
    QTest::newRow("知道了") << Ending::GotIt;
    QTest::newRow("closed") << Ending::Close;
    QTest::newRow("lost the focus") << Ending::Deactivation;
}

void TestRemarks::closingWithoutConfirmingStoresNothing() {
    QFETCH(Ending, how);
    h->m.RemarkText = "旧备注";
    QPointer<RemarksWindow> r = open();
    // Differs from the stored remark, so any storing on the way out would show.
    r->text()->setPlainText(QStringLiteral("改过的备注"));
    end(r, how);
    QCOMPARE(h->m.RemarkText, std::string("旧备注"));
}

void TestRemarks::animationPausesWhileOpenAndComesBack_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<Ending>("how");
    // Both states are crossed with all four endings, eight rows, since a stopped animation must
    // not be started by closing the window.
    for (bool running : {true, false}) {
        const char* state = running ? "running" : "stopped";
        QTest::addRow("%s, 知道了", state) << running << Ending::GotIt;
        QTest::addRow("%s, 确  定", state) << running << Ending::Confirm;
        QTest::addRow("%s, closed", state) << running << Ending::Close;
        QTest::addRow("%s, lost the focus", state) << running << Ending::Deactivation;
    }
}

void TestRemarks::animationPausesWhileOpenAndComesBack() {
    QFETCH(bool, running);
    QFETCH(Ending, how);
    QTimer* animation = h->w.timer(1);
    if (running) animation->start();
    QPointer<RemarksWindow> r = open();
    QVERIFY(!animation->isActive());
    // The window keeps the state from before its own pause, and closing restores that state.
    QCOMPARE(r->animationWasRunning(), running);
    end(r, how);
    QCOMPARE(animation->isActive(), running);
}

void TestRemarks::openingAgainKeepsOneWindowAndTheAnimationState() {
    h->w.timer(1)->start();
    h->trigger("MS_BeiZhu");
    QPointer<RemarksWindow> r = h->w.findChild<RemarksWindow*>(QStringLiteral("BeiZhu"));
    QVERIFY(r);
    QVERIFY(WaitForFocus(r));
    // The animation is now stopped by the window itself. Were the state recorded afresh here, it
    // would read as stopped and the timer would stay off after closing.
    h->trigger("MS_BeiZhu");
    QCOMPARE(h->w.findChildren<RemarksWindow*>().size(), 1);
    QCOMPARE(h->w.findChild<RemarksWindow*>(), r.data());
    end(r, Ending::GotIt);
    QVERIFY(h->w.timer(1)->isActive());
}

void TestRemarks::aStoredRemarkTravelsThroughTheFile() {
    QPointer<RemarksWindow> r = open();
    // Mixes a line break, straight quotes, an "@" that is not leading and non-ASCII characters,
    // each of which has to survive storing, saving and loading.
    const QString typed = QStringLiteral("四杆机构，曲柄为主动件\n\"摇杆\"往复摆动 @ 60°");
    r->text()->setPlainText(typed);
    end(r, Ending::Confirm);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("remark.KMA"))).toStdString();
    QVERIFY(SaveMechanism(h->m, path).Ok);
    // Emptied so that the text found after loading can only have come from the file.
    h->m.RemarkText.clear();
    const FileResult loaded = LoadMechanism(h->m, path);
    QVERIFY2(loaded.Ok, loaded.Error.c_str());
    // The file keeps no straight double quote: it comes back full width.
    QString expected = typed;
    expected.replace(QLatin1Char('"'), QStringLiteral("＂"));
    // The line break needs no adjusting: it is stored as CR LF but shown as LF again.
    QCOMPARE(open()->text()->toPlainText(), expected);
}

QTEST_MAIN(TestRemarks)
#include "test_remarks.moc"
