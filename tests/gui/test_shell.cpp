// The application shell: the start-up splash that leads to the main window,
// the help window with the shortcut list and the About window, and how the
// main window's help menu opens them.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include <memory>

#include "gui/common/fonts.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/shell/start_window.h"
#include "focus.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::Focus;
using tavolin::testing::WaitForFocus;
using tavolin::testing::WindowHarness;

namespace {

// The face that really draws `text` in `font`, after the start-up mapping.
QString DrawingFace(const QString& text, const QFont& font) {
    // Qt picks the face to draw with while it lays the text out, so the line must be created
    // between beginLayout() and endLayout(), or there would be no glyph runs to read.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Only the first run is looked at, which is enough for a short text in one script. Text that
    // yields no glyphs gives an empty name, so a caller's contains() check fails instead of
    // reading a missing run.
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

// Finds a control at any depth below w by its object name. The result is null when the name is
// unknown or the control is not a T; the default QWidget accepts a control of whatever class.
// Callers that use the result unchecked rely on the name and the type being right.
template <class T = QWidget>
T* Child(const QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// One row of CheckFonts: the family is held as UTF-8, and the size is a double because sizes such
// as 14.25 points are compared exactly.
struct FontWanted {
    const char* control;
    const char* family;
    double points;
    bool bold;
};

// Compares the font each control asks for, by its design name, and not the face that ends up
// drawing; DrawingFace answers that. A failed check returns from this helper only: the test is
// marked as failed, but the calling test function runs on.
void CheckFonts(const QWidget* window, std::initializer_list<FontWanted> wanted) {
    for (const FontWanted& f : wanted) {
        const QWidget* c = Child(window, f.control);
        QVERIFY2(c, f.control);
        QCOMPARE(c->font().family(), QString::fromUtf8(f.family));
        QCOMPARE(c->font().pointSizeF(), f.points);
        QCOMPARE(c->font().bold(), f.bold);
    }
}

}  // namespace

// Drives the splash, help and About windows with simulated keys, clicks and focus changes and
// checks what they show and when they go away. Each test gets a harness of its own, whose main
// window h->w is the one the splash leads to and the other windows are opened from. Slots ending
// in _data fill the rows for the test of the same name, which then runs once for each row.
class TestShell : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, so the font names are already mapped when a
    // window is built. The check with DrawingFace depends on it.
    void initTestCase() { InstallFontSubstitutions(); }
    // Runs before each test and each data row, and cleanup() after it, so no window, focus or
    // recorded prompt carries over. Objects on a test's stack are destroyed before cleanup() takes
    // the harness away.
    void init() { h = std::make_unique<WindowHarness>(); }
    void cleanup() { h.reset(); }

    void splashHasItsControlsTextsAndFonts();
    void splashAnyKeyEntersTheMainWindow_data();
    void splashAnyKeyEntersTheMainWindow();
    void splashButtonEntersAndAClickElsewhereDoesNothing();
    void splashClosedWithoutEnteringEndsTheProgram();

    void helpListsTheShortcuts();
    void helpCharacterKeysCloseItAndArrowsScroll_data();
    void helpCharacterKeysCloseItAndArrowsScroll();
    void helpClosesOnItsButtonAndOnDeactivation();

    void aboutHasItsControlsAndTexts();
    void aboutEnterAndEscCloseIt_data();
    void aboutEnterAndEscCloseIt();
    void aboutClosesWhenItLosesTheFocus();
    void aboutSystemInfoStartsTheProgramOrSaysItIsUnavailable();

    void helpMenuOpensOneWindowEach();

private:
    // Shows the main window and gives it a chance to become active before a child window is
    // opened. The outcome of the wait is dropped on purpose: tests that depend on the focus check
    // it themselves on the window they open.
    MainWindow& showMain() {
        h->showSized();
        [[maybe_unused]] const bool active = WaitForFocus(&h->w);
        return h->w;
    }

    std::unique_ptr<WindowHarness> h;
};

// ---- splash ----

void TestShell::splashHasItsControlsTextsAndFonts() {
    StartWindow s(&h->w);
    QCOMPARE(s.objectName(), QStringLiteral("start"));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    // At 15 twips to the pixel, 10590 / 15 = 706 and 6435 / 15 = 429. The sizes of the help and
    // About windows below follow the same rule.
    QCOMPARE(s.size(), QSize(706, 429));  // 10590 x 6435 twips

    const struct {
        const char* control;
        const char* text;
        QRect place;  // window pixels; the frame sits 8 pixels above the top
    } texts[] = {
        {"Label2", "        Orvane (一)", QRect()},
        {"Label1", "  Tavolin", QRect(32, 60, 579, 59)},
    };
    for (const auto& t : texts) {
        auto* l = Child<QLabel>(&s, t.control);
        QVERIFY2(l, t.control);
        QCOMPARE(l->text(), QString::fromUtf8(t.text));
        // A default QRect is null and marks a control whose place is not checked. geometry()
        // counts from the parent, so the parent's own position is added to get window pixels.
        if (!t.place.isNull()) QCOMPARE(l->geometry().translated(l->parentWidget()->pos()), t.place);
    }
    auto* enter = Child<QPushButton>(&s, "Command1");
    QCOMPARE(enter->text(), QStringLiteral("进 入"));
    // Taken as it is, without the shift used for the labels, so these numbers count from the
    // button's own parent.
    QCOMPARE(enter->geometry(), QRect(592, 368, 89, 41));
    CheckFonts(&s, {{"Label2", "宋体", 18, true},
                    {"Label1", "楷体_GB2312", 42, true},
                    {"Command1", "楷体_GB2312", 14.25, true}});
    QCOMPARE(Child<QLabel>(&s, "Label1")->palette().color(QPalette::WindowText), QColor(0, 0x80, 0x80));
    QCOMPARE(Child<QLabel>(&s, "Label2")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));

    // The design's font names reach installed faces: the title in a Kai face.
    QVERIFY(DrawingFace(QStringLiteral("进入"), enter->font()).contains(QStringLiteral("kai"), Qt::CaseInsensitive));

    QCOMPARE(Child<QLabel>(&s, "Picture1")->size(), QSize(447, 181));
    // isVisible() is true only once the window itself is shown, so this must come before the tiles
    // are checked.
    s.show();
    const int lefts[7] = {100, 170, 240, 310, 380, 450, 520};
    for (int i = 0; i < 7; ++i) {
        // The tiles are Picture2 to Picture8: i = 0 gives Picture2 at x 100, i = 6 gives Picture8
        // at x 520. The temporary holding the name lives until the end of the whole statement, so
        // the pointer stays valid during the call.
        auto* tile = Child<QLabel>(&s, QStringLiteral("Picture%1").arg(i + 2).toLatin1().constData());
        QVERIFY(tile && tile->isVisible());
        QVERIFY(!tile->pixmap().isNull());
        QCOMPARE(tile->x(), lefts[i]);
    }
}

void TestShell::splashAnyKeyEntersTheMainWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onButton");
    QTest::newRow("letter") << int(Qt::Key_A) << false;
    QTest::newRow("function key") << int(Qt::Key_F5) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << false;
    // A button normally takes Space as a press, and Tab normally moves the focus on. These two
    // rows send the key to the button itself, to show that neither habit keeps the splash open.
    QTest::newRow("Space on the button") << int(Qt::Key_Space) << true;
    QTest::newRow("Tab on the button") << int(Qt::Key_Tab) << true;
}

void TestShell::splashAnyKeyEntersTheMainWindow() {
    QFETCH(int, key);
    QFETCH(bool, onButton);
    // It has to be on the heap, because the attribute set next makes Qt delete the window once it
    // closes. The QPointer turns null at that moment and so shows that the window is gone.
    auto* s = new StartWindow(&h->w);
    s->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<StartWindow> splash(s);
    QSignalSpy abandoned(s, &StartWindow::closedWithoutEntering);
    s->show();
    QVERIFY(WaitForFocus(s));
    // Makes sure that the key, and not the showing of the splash, is what brings the main window
    // up.
    QVERIFY(!h->w.isVisible());
    QWidget* target = onButton ? Child(s, "Command1") : static_cast<QWidget*>(s);
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QVERIFY(h->w.isVisible());
    QVERIFY(h->w.windowState() & Qt::WindowMaximized);
    // The deletion waits for the event loop, so the pointer is polled; a plain check straight
    // after the key could come too early.
    QTRY_VERIFY(!splash);
    // The spy keeps its record after its sender is deleted. Leaving by a key must not count as
    // closing without entering.
    QCOMPARE(abandoned.count(), 0);
}

void TestShell::splashButtonEntersAndAClickElsewhereDoesNothing() {
    // On the stack and without delete-on-close set here, so isVisible() can still be asked after
    // the button has closed the window.
    StartWindow s(&h->w);
    s.show();
    QVERIFY(WaitForFocus(&s));
    // These clicks come first, since the click on Command1 ends the splash. A label, a picture and
    // the frame stand for the places that must not react.
    for (const char* elsewhere : {"Label1", "Picture1", "Frame1"})
        QTest::mouseClick(Child(&s, elsewhere), Qt::LeftButton);
    QVERIFY(s.isVisible());
    QVERIFY(!h->w.isVisible());

    QTest::mouseClick(Child(&s, "Command1"), Qt::LeftButton);
    QVERIFY(!s.isVisible());
    QVERIFY(h->w.isVisible());
}

void TestShell::splashClosedWithoutEnteringEndsTheProgram() {
    StartWindow s(&h->w);
    QSignalSpy abandoned(&s, &StartWindow::closedWithoutEntering);
    s.show();
    // close() delivers the close event before it returns, so the signal can be counted at once,
    // without waiting.
    s.close();
    QCOMPARE(abandoned.count(), 1);
    QVERIFY(!h->w.isVisible());
}

// ---- help ----

void TestShell::helpListsTheShortcuts() {
    const char* const lines[] = {
        "快捷键大全：", "按 F1显示帮助界面", "按 F2键保存当前机构", "按 F3键打开已有的系统文件",
        "按 F4键把当前的机构另存", "按 F5键设置屏幕范围", "按 F6键动态最优化屏幕范围",
        "按 F7键显示/暂停动画", "按 F8键是状态转换", "按 F9键是开始计算", "按 F11键是改变背景颜色",
        "按 F12键是取屏幕坐标", "按 Ctrl+A键是输入固定点", "按 Ctrl+S键是输入杆件",
        "按 Ctrl+D键是输入滑块", "按 Ctrl+F键是输入滑道", "按 Ctrl+G键是输入任意点",
        "按 Ctrl+H键是输入齿轮", "按 Ctrl+Z键是严格检测模式", "按 Ctrl+X键是往返模式",
        "按 Ctrl+B键是输入备注   ", "按 Ctrl+Q键是退出", "按 Ctrl+N键是新建任务",
        "按 Ctrl+F2键是显示/隐藏工具栏", "按 Ctrl+J键是查看机构组成",
        "按 Ctrl+L键是查看运动线图"};
    QString expected;
    // Every line gets its CRLF, the last one too. The startsWith() check therefore also fixes
    // where the design's last line ends: words added to that line would break the match.
    for (const char* line : lines) expected += QString::fromUtf8(line) + QStringLiteral("\r\n");
    // The design's list first, then the commands added since.
    const QString list = HelpWindow::shortcutList();
    QVERIFY(list.startsWith(expected));
    for (const char* added : {"按 Alt+Backspace键是撤销\r\n", "按 Ctrl+Y键是重做\r\n", "按 Ctrl+E键是导出图片\r\n",
                              "按 Ctrl+Shift+E键是导出动画\r\n", "按 Ctrl+P键是打印报告\r\n"})
        QVERIFY(list.contains(QString::fromUtf8(added)));

    // The main window is shown first and passed as the argument; the returned window is read while
    // it is open, so no guard pointer is needed here.
    HelpWindow* help = HelpWindow::open(&showMain());
    QCOMPARE(help->objectName(), QStringLiteral("frmhelp"));
    QCOMPARE(help->windowTitle(), QStringLiteral("帮助"));
    QCOMPARE(help->size(), QSize(492, 434));  // 7380 x 6510 twips
    QVERIFY(!(help->windowFlags() & Qt::WindowCloseButtonHint));
    // toPlainText() separates lines with a bare \n, while the list uses CRLF. replace() changes
    // the string it is called on, so it works on a copy of the const list.
    QCOMPARE(help->text()->toPlainText(), QString(list).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(help->text()->geometry(), QRect(8, 8, 473, 345));
    QCOMPARE(Child<QPushButton>(help, "Command1")->text(), QStringLiteral("关闭"));
    CheckFonts(help, {{"Text1", "楷体_GB2312", 14.25, false}, {"Command1", "黑体", 14.25, false}});
    QCOMPARE(help->y(), 0);
}

// The closes column selects the half of the test that applies: true expects the window to go,
// false expects it to stay and the list to move.
void TestShell::helpCharacterKeysCloseItAndArrowsScroll_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("letter") << int(Qt::Key_Q) << true;
    QTest::newRow("digit") << int(Qt::Key_7) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << false;
    QTest::newRow("Page down") << int(Qt::Key_PageDown) << false;
}

void TestShell::helpCharacterKeysCloseItAndArrowsScroll() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    // The window is deleted when it closes, so it is held in a QPointer, which can be tested
    // afterwards where a plain pointer would dangle.
    QPointer<HelpWindow> help = HelpWindow::open(&showMain());
    QVERIFY(WaitForFocus(help));
    const QString before = help->text()->toPlainText();
    QScrollBar* bar = help->text()->verticalScrollBar();
    // Without a scroll range the arrow rows could not move the bar, and their check further down
    // would fail for a reason unrelated to the keys.
    QVERIFY(bar->maximum() > 0);  // the list is longer than the box
    QCOMPARE(bar->value(), 0);
    // The key goes to the text box and not to the window, so the closing keys have to work from
    // inside the box, which would otherwise use keys itself, as it does to scroll.
    QTest::keyClick(help->text(), static_cast<Qt::Key>(key));
    if (closes) {
        // After this the pointer is null, so the return is needed: the checks below read through
        // it.
        QTRY_VERIFY(!help);
        return;
    }
    QVERIFY(help->isVisible());
    QVERIFY(bar->value() > 0);
    // The list must come through a scrolling key with its text unchanged.
    QCOMPARE(help->text()->toPlainText(), before);
}

void TestShell::helpClosesOnItsButtonAndOnDeactivation() {
    MainWindow& w = showMain();
    QPointer<HelpWindow> help = HelpWindow::open(&w);
    QVERIFY(WaitForFocus(help));
    QTest::mouseClick(Child(help, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!help);

    // The same guard is used for a second window. That is sound only because the first one was
    // seen to be gone, so a later null can only mean the second.
    help = HelpWindow::open(&w);
    QVERIFY(WaitForFocus(help));
    // Giving the focus to the main window deactivates the help window; nothing in the help window
    // itself is touched this time.
    QVERIFY(Focus(&w));
    QTRY_VERIFY(!help);
}

// ---- About ----

void TestShell::aboutHasItsControlsAndTexts() {
    AboutWindow* about = AboutWindow::open(&showMain(), h->prompt);
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(about->windowTitle(), QStringLiteral("软件说明"));
    QCOMPARE(about->size(), QSize(383, 238));  // 5745 x 3570 twips
    // The two hints are joined before the test, so the result is zero only if neither button is
    // present.
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const struct {
        const char* control;
        const char* text;
        QPoint place;
    } texts[] = {
        {"lblTitle", "Tavolin", QPoint(70, 16)},
        {"lblVersion", "版本 2.0版", QPoint(70, 52)},
        {"cmdOK", "确定", QPoint(275, 175)},
        {"cmdSysInfo", "系统信息(&S)...", QPoint(276, 205)},
        {"lblLicence", "许可证：GPL-3.0-or-later", QPoint(17, 220)},
    };
    for (const auto& t : texts) {
        QWidget* c = Child(about, t.control);
        QVERIFY2(c, t.control);
        // The table may name labels and push buttons only: for a control of another class the
        // second cast gives null and reading its text would crash.
        const QString text = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                     : qobject_cast<QPushButton*>(c)->text();
        QCOMPARE(text, QString::fromUtf8(t.text));
        QCOMPARE(c->pos(), t.place);
    }
    // The default button is the one Enter presses in a dialog, which fits the Enter row of
    // aboutEnterAndEscCloseIt.
    QVERIFY(Child<QPushButton>(about, "cmdOK")->isDefault());
    QVERIFY(!Child<QLabel>(about, "picIcon")->pixmap().isNull());
    QVERIFY(!Child<QLabel>(about, "lblDescription")->text().isEmpty());
    QVERIFY(!Child<QLabel>(about, "lblDisclaimer")->text().isEmpty());
    CheckFonts(about, {{"lblTitle", "楷体_GB2312", 14.25, false},
                       {"lblDescription", "宋体", 12, false},
                       {"lblDisclaimer", "楷体_GB2312", 13.5, true},
                       {"lblLicence", "宋体", 9, false}});
}

void TestShell::aboutEnterAndEscCloseIt_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestShell::aboutEnterAndEscCloseIt() {
    QFETCH(int, key);
    QPointer<AboutWindow> about = AboutWindow::open(&showMain(), h->prompt);
    // The key must not be sent before the window has the focus, and a window that never gets it
    // fails here, not at the closing check.
    QVERIFY(WaitForFocus(about));
    QTest::keyClick(about, static_cast<Qt::Key>(key));
    QTRY_VERIFY(!about);
}

void TestShell::aboutClosesWhenItLosesTheFocus() {
    MainWindow& w = showMain();
    QPointer<AboutWindow> about = AboutWindow::open(&w, h->prompt);
    QVERIFY(WaitForFocus(about));
    QVERIFY(Focus(&w));
    QTRY_VERIFY(!about);
}

void TestShell::aboutSystemInfoStartsTheProgramOrSaysItIsUnavailable() {
    // Used in place of the harness's prompt, because this one takes the focus as a real message
    // box would. The tests above show that losing the focus closes the window, so its own box has
    // to be an exception.
    tavolin::testing::FocusTakingPrompt prompt;
    QPointer<AboutWindow> about = AboutWindow::open(&showMain(), prompt);
    QVERIFY(WaitForFocus(about));
    QStringList started;
    // Stands in for starting a real program: it notes the name and reports failure for "broken"
    // alone.
    about->launch = [&](const QString& program) {
        started << program;
        return program != QStringLiteral("broken");
    };
    // A message box of the window takes the focus without closing the window.
    struct Case {
        const char* found;
        bool starts;
    } cases[] = {{"", false}, {"broken", false}, {"sysinfo", true}};
    for (const Case& c : cases) {
        // Forgets the earlier round, so the count of one message below belongs to this case.
        prompt.clear();
        about->findSystemInfo = [&] { return QString::fromLatin1(c.found); };
        QTest::mouseClick(Child(about, "cmdSysInfo"), Qt::LeftButton);
        // A close caused by the change of focus may come only through the event loop. Without this
        // pause the next check could pass before the window had gone.
        QTest::qWait(20);  // the box's activation changes arrive
        // The pointer is tested first, since it is null if the window was deleted.
        QVERIFY2(about && about->isVisible(), c.found);
        if (c.starts) {
            QVERIFY(prompt.asked.empty());
            continue;
        }
        QVERIFY(prompt.tookFocus);
        QCOMPARE(prompt.asked.size(), std::size_t(1));
        QCOMPARE(prompt.asked[0].text, QStringLiteral("此时系统信息不可用"));
        QCOMPARE(prompt.asked[0].icon, PromptIcon::None);
        // The box took the focus, so it is handed back and the next round starts from an active
        // window again.
        QVERIFY(Focus(about));
    }
    // Only two names are expected for three clicks: with nothing found, launch must not be called
    // at all.
    QCOMPARE(started, QStringList({"broken", "sysinfo"}));
}

// ---- the help menu ----

void TestShell::helpMenuOpensOneWindowEach() {
    MainWindow& w = showMain();
    // F1 reaches the main window's shortcut; the other two through their items.
    QTest::keyClick(&w, Qt::Key_F1);
    QTRY_VERIFY(w.findChild<HelpWindow*>(QStringLiteral("frmhelp")));
    QVERIFY(WaitForFocus(w.findChild<HelpWindow*>()));
    h->trigger("MS_ShiYong");
    // F1 has already opened the window, so the menu item must reuse or replace it and not leave a
    // second one beside it.
    QCOMPARE(w.findChildren<HelpWindow*>().size(), 1);

    h->trigger("MS_BenChengXu");
    QTRY_VERIFY(w.findChild<AboutWindow*>(QStringLiteral("frmAbout")));
    h->trigger("MS_BenChengXu");
    // The count is polled, so a window that is being replaced has time to disappear before exactly
    // one is demanded.
    QTRY_COMPARE(w.findChildren<AboutWindow*>().size(), 1);
    QTRY_VERIFY(!w.findChild<HelpWindow*>());  // it lost the focus to the About window
}

// ---- pictures ----

QTEST_MAIN(TestShell)
#include "test_shell.moc"
