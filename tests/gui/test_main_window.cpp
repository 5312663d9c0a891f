// The main window: menus, controls at start-up, layout, the three states and
// their transitions, the modes and the timers.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

#include "core/drawing/render.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/main_layout.h"
#include "window_harness.h"

using namespace tavolin;
using tavolin::testing::WindowHarness;

// Drives the main window through its menu actions, buttons, keys and timer slots, then compares
// its widgets, flags and model data with expected values. The harness is rebuilt for each test
// function and data row, so a test builds the state it needs and leaves none behind. Many tests
// script the harness engine's outcomes first and then compare its list of recorded calls, which
// pins the order as well as the effect; clearing that list marks where the next stretch begins.
// Dialogs are answered and recorded by the harness prompt. Two layout tests call the layout
// function directly, without reading the window.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so rows cannot
    // influence one another.
    void init() { h = std::make_unique<WindowHarness>(); }
    // Runs after a failed check too, because a failing QVERIFY or QCOMPARE only returns from the
    // test function. The window and its running timers are therefore gone before the next harness
    // is made.
    void cleanup() { h.reset(); }

    void menusHoldEveryItemWithItsCaptionNameAndShortcut();
    void startsInInputStateWithItsControls();
    void timersHaveTheirIntervalsAndStartStopped();
    // QtTest finds the table by name: the function ending in _data runs first, and the test of the
    // same name then runs once per row. Renaming one of the pair without the other breaks the
    // link.
    void blinkTimersDrawTheirSelection_data();
    void blinkTimersDrawTheirSelection();
    void layoutFollowsTheWindowProportions();
    void layoutKeepsTheFrameContentsInsideOnWideScreens();
    void resizeRestoresTheInitialView();
    void resizeDrawsTheMechanismAgain();
    void toolsPrepareTheFrame_data();
    void toolsPrepareTheFrame();
    void stateButtonTogglesToolsOncePerChange();
    void analysisStateOffersFixBrowsingWhenThereAreFixes();
    void fixCheckBoxDropsThePendingFixPicks();
    void finishStartsTheAnimationInAnalysisState();
    void failedFinishKeepsStateAndFailureBlink();
    void f9RunsFinishWhileTheButtonIsDisabled();
    void f7AndF8DoNothingWhileTheirButtonsAreUnavailable();
    void showButtonPausesAndReplansOnRestart();
    void watchStateEntersLeavesAndIsRefusedAfterAFailure();
    void failedFrameStopsTheAnimation();
    void strictAndReciprocatingAreExclusive();
    void reciprocatingIsRefusedWhileAProxyBarDrivesAGear();
    void reciprocatingRestartsAStoppedAnimationBackwards();
    void toolFrameToggleHidesAndShowsIt();
    void takeSizeTakesLengthsFromTheDrawing();
    void backgroundColourNeverTurnsBlack();
    void resetModelReturnsToStartUp();

private:
    std::unique_ptr<WindowHarness> h;

    // Shows the window unmaximised at 900 x 600, then resizes it to 1000 x 640.
    static bool showThenResize(MainWindow& w) {
        // The window starts maximised, so the state is cleared before a size is set for it.
        w.setWindowState(Qt::WindowNoState);
        w.resize(900, 600);
        w.show();
        // A wait that times out returns false, which makes the caller's QVERIFY fail instead of
        // letting it measure a window that is not on screen.
        if (!QTest::qWaitForWindowExposed(&w)) return false;
        // The size differs from the first one, so a real resize reaches a window that is already
        // shown.
        w.resize(1000, 640);
        // Handles events still in the queue, so the caller reads the geometry and the view after
        // the resize.
        QCoreApplication::processEvents();
        return true;
    }
};

void TestMainWindow::menusHoldEveryItemWithItsCaptionNameAndShortcut() {
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // One expected menu; its items stand in display order. An item with an empty caption is a
    // separator, which still has an object name to check.
    struct Menu {
        const char* name;
        const char* caption;
        std::vector<Item> items;
    };
    const std::vector<Menu> menus = {
        {"M_Start",
         "系统参数",
         {{"MS_GongJu", "工具栏", "Ctrl+F2"},
          {"MS_BangZhu", "帮助提示", "Ctrl+F3"},
          {"MS_QX", "取消帮助提示", "Ctrl+F4"},
          {"jian1", "", ""},
          {"MS_ShuoFang", "比例缩放", "F5"},
          {"MS_TiaoZhen", "自动调整", "F6"},
          {"MS_ShiYingYunDong", "适应整个运动", "Ctrl+F6"},
          {"MS_Jian", "", ""},
          {"MS_BaoCun", "保存", "F2"},
          {"MS_Open", "打开", "F3"},
          {"MS_LingCun", "另存为...", "F4"},
          {"MS_Recent", "最近打开的文件", ""},
          {"MS_Examples", "示例机构", ""},
          {"MS_Export", "导出图片...", "Ctrl+E"},
          {"MS_CopyPicture", "复制图片", ""},
          {"MS_PrintStyle", "打印样式", ""},
          {"MS_ExportAnimation", "导出动画...", "Ctrl+Shift+E"},
          {"MS_Report", "打印报告...", "Ctrl+P"},
          {"MS_PrintReport", "打印报告到打印机...", ""},
          {"jian2", "", ""},
          {"MS_New", "新建任务", "Ctrl+N"},
          {"MS_TuiChu", "退出", "Ctrl+Q"}}},
        {"M_BianJi",
         "编辑",
         {{"MS_CheXiao", "撤销", "Alt+Backspace"},
          {"MS_ChongZuo", "重做", "Ctrl+Y"},
          {"jianTuoDong", "", ""},
          {"MS_TuoDong", "拖动模式", "F10"}}},
        {"M_Shuruxingshi",
         "输入形式",
         {{"MS_GuDingDian", "输入固定点", "Ctrl+A"},
          {"MS_LianGan", "输入连杆", "Ctrl+S"},
          {"MS_Huakuai", "输入滑块", "Ctrl+D"},
          {"MS_HuaDao", "输入滑道", "Ctrl+F"},
          {"MS_RenYiDian", "输入任意点", "Ctrl+G"},
          {"MS_ChiLun", "输入齿轮", "Ctrl+H"},
          {"MS_TakeSize", "取屏幕参数", "F12"}}},
        {"M_ChanShuShuRu",
         "参数输入",
         {{"MS_ShowStop", "显示/暂停动画", "F7"},
          {"MS_MoHu", "继续输入", "F8"},
          {"MS_JiSuan", "完    成", "F9"},
          {"MS_JiGou", "机构组成", "Ctrl+J"},
          {"MS_XianTu", "运动线图", "Ctrl+L"},
          {"MS_SheJi", "机构设计", "Ctrl+M"},
          {"MS_LiFenXi", "力分析", "Ctrl+K"}}},
        {"M_ChaKanCanShu",
         "系统设置",
         {{"MS_Check", "严格检测模式", "Ctrl+Z"},
          {"MS_Turn", "往返模式", "Ctrl+X"},
          {"MS_Clever", "能智模式", "Ctrl+C"}}},
        {"M_BangZhu",
         "帮助",
         {{"MS_ChangeColor", "改背景色变", "F11"},
          {"MS_BenChengXu", "关于本软件", ""},
          {"MS_BeiZhu", "当前机构的备注", "Ctrl+B"},
          {"MS_ShiYong", "如何使用", "F1"}}},
    };
    // The classic menus in their order; menus of newer commands may stand
    // between them.
    QStringList bar;
    // A bar entry without a menu adds an empty string instead of being skipped. Positions in this
    // list thus stay equal to positions in the menu bar's action list, which is indexed with them
    // below.
    for (QAction* a : h->w.menuBar()->actions()) bar << (a->menu() ? a->menu()->objectName() : QString());
    qsizetype previous = -1;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // A missing name gives -1. As previous starts at -1 and then holds the last position
        // found, the single comparison below catches both an absent menu and one out of order.
        const qsizetype at = bar.indexOf(QString::fromLatin1(menus[i].name));
        QVERIFY2(at > previous, menus[i].name);
        previous = at;
        QMenu* menu = h->w.menuBar()->actions()[at]->menu();
        QCOMPARE(menu->objectName(), QString::fromLatin1(menus[i].name));
        QCOMPARE(menu->title(), QString::fromUtf8(menus[i].caption));
        const QList<QAction*> items = menu->actions();
        // The counts are compared before the loop, and a mismatch ends the test, so indexing the
        // expected items by k stays inside the table.
        QCOMPARE(items.size(), static_cast<qsizetype>(menus[i].items.size()));
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Item& want = menus[i].items[k];
            QAction* a = items[static_cast<qsizetype>(k)];
            QCOMPARE(a->objectName(), QString::fromLatin1(want.name));
            QCOMPARE(a->isSeparator(), *want.caption == 0);
            // Separators are compared by name and kind only; they have no caption or shortcut to
            // check.
            if (a->isSeparator()) continue;
            QCOMPARE(a->text(), QString::fromUtf8(want.caption));
            // An empty string makes an empty key sequence, so an item listed without a shortcut
            // must really have none.
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(want.shortcut)));
        }
    }
    // Check marks at start, and the permanently disabled item.
    QVERIFY(h->action("MS_GongJu")->isChecked());
    QVERIFY(h->action("MS_Check")->isChecked());
    QVERIFY(h->action("MS_Turn")->isCheckable());
    QVERIFY(!h->action("MS_Turn")->isChecked());
    QVERIFY(!h->action("MS_Clever")->isEnabled());
}

void TestMainWindow::startsInInputStateWithItsControls() {
    MainWindow& w = h->w;
    QCOMPARE(w.objectName(), QStringLiteral("Drawing"));
    // The [*] is Qt's place for the modified mark. windowTitle returns it unreplaced, so it
    // belongs in the expected text even though the window is unmodified.
    QCOMPARE(w.windowTitle(), QStringLiteral("图形输入 — 未命名[*]"));
    QVERIFY(!w.isWindowModified());
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(h->child<CanvasWidget>("Pic_All"));
    QCOMPARE(w.canvas()->surface().backColor(), kCanvasBackground);

    auto* info = h->child<QLineEdit>("Text_Info");
    QCOMPARE(info->text(), QStringLiteral("目前没有信息"));
    QVERIFY(!info->isEnabled());
    auto* frame = h->child<QGroupBox>("gongjulan");
    QCOMPARE(frame->title(), QStringLiteral("工具栏"));
    QCOMPARE(frame->parentWidget(), w.canvas());

    const std::vector<std::pair<const char*, const char*>> captions = {
        {"Opt_GuDing", "固定点"}, {"Opt_LianGan", "连 杆"},   {"Opt_HuaKuai", "滑 块"},
        {"Opt_HuaDao", "滑 道"},  {"Opt_RenYi", "任意点"},    {"Opt_ChiLun", "齿 轮"},
        {"Check_Del", "删 除"},   {"Check_GuLian", "固 连"},  {"Opt_WG", "有外伸杆"},
        {"Opt_G", "无外伸杆"},    {"Cmd_MoHu", "输入状态"},   {"Cmd_Finish", "完 成"},
        {"cmd_Show", "显示/暂停动画"}, {"Cmd_Watch", "非查看态"}};
    for (const auto& [name, caption] : captions)
        QCOMPARE(h->child<QAbstractButton>(name)->text(), QString::fromUtf8(caption));
    QCOMPARE(h->child<QGroupBox>("Frame_HuaKuai")->title(), QStringLiteral("选择外伸杆"));
    QCOMPARE(h->child<QLabel>("Label2")->text(), QStringLiteral("Ctrl+F2隐藏工具栏"));

    // isHidden tells whether the widget itself was hidden. The window is not shown in this test,
    // so isVisible would be false for every control and prove nothing.
    QVERIFY(h->button("cmd_Show")->isHidden());
    QVERIFY(h->button("Cmd_Watch")->isHidden());
    for (const char* off : {"Check_GuLian", "Frame_HuaKuai", "Opt_G", "Opt_WG"}) QVERIFY(!h->ownEnabled(off));
    for (const char* on : {"Opt_GuDing", "Opt_LianGan", "Opt_HuaKuai", "Opt_HuaDao", "Opt_RenYi",
                           "Opt_ChiLun", "Check_Del", "Cmd_MoHu", "Cmd_Finish"})
        QVERIFY(h->ownEnabled(on));
    // No tool is selected at start.
    for (const char* tool : {"Opt_GuDing", "Opt_LianGan", "Opt_HuaKuai", "Opt_HuaDao", "Opt_RenYi", "Opt_ChiLun"})
        QVERIFY(!h->child<QRadioButton>(tool)->isChecked());
    QVERIFY(!w.FenXiStation);
    QVERIFY(!w.All_Watch);
    QVERIFY(w.All_SaveFile.isEmpty());
}

void TestMainWindow::timersHaveTheirIntervalsAndStartStopped() {
    // Milliseconds, indexed from 0, while the timers are numbered from 1: timer 1 uses the first
    // entry, 20, and timer 6 the last, 80.
    const int intervals[6] = {20, 300, 300, 300, 300, 80};
    for (int n = 1; n <= 6; ++n) {
        QTimer* t = h->w.timer(n);
        QCOMPARE(t->objectName(), QStringLiteral("Timer%1").arg(n));
        QCOMPARE(t->interval(), intervals[n - 1]);
        // Repeating timers run until something stops them, which is why the state tests check for
        // stopped timers so often.
        QVERIFY(!t->isSingleShot());
        QVERIFY(!t->isActive());
    }
}

// Each row ties a timer number to the one selection variable it should blink and to the pen its
// first tick leaves behind. Colour and width together tell the rows apart except slider and gear,
// which share both and differ by the selection alone.
void TestMainWindow::blinkTimersDrawTheirSelection_data() {
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<uint>("colour");  // the first colour of the pair, drawn over a neutral pen
    QTest::addColumn<int>("width");
    QTest::newRow("bar") << 2 << "ShanGan" << uint(colors::kYellow) << 5;
    QTest::newRow("point") << 3 << "ShanDian" << uint(colors::kYellow) << 2;
    QTest::newRow("slider") << 4 << "ShanHuaKuai" << uint(colors::kOrange) << 3;
    QTest::newRow("gear") << 5 << "ShanChiLun" << uint(colors::kOrange) << 3;
}

void TestMainWindow::blinkTimersDrawTheirSelection() {
    QFETCH(int, timer);
    QFETCH(QString, selected);
    QFETCH(uint, colour);
    QFETCH(int, width);
    MainWindow& w = h->w;
    h->addSmallMechanism();
    SliderRec sl;
    // Points 2 and 3 come from the small mechanism added above, so that call has to come first.
    sl.Point = 2;
    sl.ExtPoint = 3;
    h->m.Sliders.append(sl);
    GearRec g;
    g.Center = 1;
    g.Radius = 5;
    h->m.Gears.append(g);
    // Only the element of this timer is selected: a timer wired to another
    // element's blink draws nothing and leaves the pen as it was.
    int* vars[] = {&w.ShanGan, &w.ShanDian, &w.ShanHuaKuai, &w.ShanChiLun};
    const char* names[] = {"ShanGan", "ShanDian", "ShanHuaKuai", "ShanChiLun"};
    // The selections are numbers counted from 1, with 0 for none. In the gear row, for example,
    // ShanChiLun becomes 1 and the other three become 0.
    for (int i = 0; i < 4; ++i) *vars[i] = selected == QLatin1String(names[i]) ? 1 : 0;

    Surface& s = w.canvas()->surface();
    // White is neither yellow nor orange, so a change of pen colour shows that the blink has
    // drawn. Width 1 likewise differs from the widths in the table.
    s.setPenColor(colors::kWhite);
    s.setPenWidth(1);
    w.timer(timer)->start();
    // Polls for up to a second, enough for a 300 ms timer to fire, and goes on as soon as the
    // colour changes.
    QTRY_VERIFY_WITH_TIMEOUT(s.penColor() != colors::kWhite, 1000);
    // Stopped at once, because a further tick could draw with the second colour of the pair before
    // the comparison.
    w.timer(timer)->stop();
    QCOMPARE(s.penColor(), Color{colour});
    QCOMPARE(s.penWidth(), width);
}

void TestMainWindow::layoutFollowsTheWindowProportions() {
    // A window of the design size, 11925 x 8460 twips, worked by hand.
    const MainLayout L = ComputeMainLayout(11925, 8460, 264);
    // Results are rounded to the nearest unit: 11925 x 0.995 = 11865.375 gives 11865, and 8460 x
    // 37 / 40 - 264 = 7561.5 gives 7562.
    QCOMPARE(L.Canvas, QRect(0, 0, 11865, 7562));  // 11925 x 0.995; 8460 x 37 / 40 - 264
    QCOMPARE(L.TextInfo, QRect(0, 7562, 11865, 264));
    // Frame 0.32 W x 0.41 H at (canvas width / 100 x 98 - Fw, H x 0.01).
    QCOMPARE(L.Frame, QRect(7812, 85, 3816, 3469));
    // Widths and horizontal places follow the frame's width.
    QCOMPARE(L.Tools[0].left(), 117);  // 3816 x 4 / 130
    // 3816 x 95 / 390 = 929.54, rounded up to 930. The places of the controls are relative to the
    // frame's own corner, not to the canvas.
    QCOMPARE(L.Tools[0].width(), 930);  // 3816 x 95 / 390
    QCOMPARE(L.Tools[0].height(), 356);  // 3469 x 4 / 39
    QCOMPARE(L.CheckDel.left(), 1174);  // 3816 x 4 / 13
    QCOMPARE(L.Commands[0].left(), 2446);  // 3816 x 250 / 390
    QCOMPARE(L.Commands[0].width(), 1272);
    // This left edge follows the frame's height, unlike those of the tools and commands: 3469 x
    // 0.3 = 1040.7, rounded to 1041.
    QCOMPARE(L.Label2.left(), 1041);  // 3469 x 0.3
    QCOMPARE(L.Label2.top(), 3195);  // 3469 x 35 / 38

    // A frame no wider than the design's proportions gets the tops exactly
    // as proportional to its width: a tall window, Fw = 3200, Fh = 4100.
    const MainLayout T = ComputeMainLayout(10000, 10000, 264);
    QCOMPARE(T.Frame.size(), QSize(3200, 4100));
    // Tops in a design 3900 units wide. With a frame 3200 wide the first tool lies at 3200 x 240 /
    // 3900 = 196.9, so 197, and the last at 3200 x 2740 / 3900 = 2248.2, so 2248.
    const int toolTops[6] = {240, 740, 1240, 1740, 2240, 2740};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(T.Tools[static_cast<std::size_t>(i)].top(),
                 static_cast<int>(std::lround(3200.0 * toolTops[i] / 3900)));
    QCOMPARE(T.CheckGuLian.top(), static_cast<int>(std::lround(3200.0 * 3240 / 3900)));
    // The command tops are given in a design 390 units wide, ten times coarser than that of the
    // tools, hence the other divisor. The last one is 3200 x 288 / 390 = 2363.1, so 2363.
    const int commandTops[4] = {48, 128, 208, 288};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(T.Commands[static_cast<std::size_t>(i)].top(),
                 static_cast<int>(std::lround(3200.0 * commandTops[i] / 390)));
    QCOMPARE(T.FrameHuaKuai, QRect(903, 656, 1067, 1108));
}

void TestMainWindow::layoutKeepsTheFrameContentsInsideOnWideScreens() {
    // 1280 x 800, 1920 x 1080 and 2560 x 1080 screens: every control of the
    // frame ends inside it.
    for (QSize px : {QSize(1280, 800), QSize(1920, 1050), QSize(2560, 1050)}) {
        // The layout works in twips, and a pixel is 15 twips at 96 dots per inch: 1920 x 1050
        // pixels become 28800 x 15750. There the frame is 9216 wide and about 6458 high, so a last
        // tool placed by width alone, at 9216 x 2740 / 3900 = 6475, would lie below it. This is
        // the case the test guards.
        const MainLayout L = ComputeMainLayout(px.width() * 15, px.height() * 15, 264);
        // The frame's own rectangle moved to the origin, since the controls are placed relative to
        // the frame.
        const QRect inside(0, 0, L.Frame.width(), L.Frame.height());
        std::vector<QRect> controls(L.Tools.begin(), L.Tools.end());
        controls.insert(controls.end(), L.Commands.begin(), L.Commands.end());
        controls.insert(controls.end(), {L.FrameHuaKuai, L.CheckDel, L.CheckGuLian, L.Label2});
        for (const QRect& c : controls) {
            // The message names the screen size, because the loop would otherwise hide which of
            // the three failed.
            QVERIFY2(inside.contains(c), qPrintable(QStringLiteral("%1x%2").arg(px.width()).arg(px.height())));
        }
        // The frame stays in the canvas's upper right corner.
        QVERIFY(L.Frame.right() < L.Canvas.right());
    }
}

void TestMainWindow::resizeRestoresTheInitialView() {
    MainWindow& w = h->w;
    QVERIFY(showThenResize(w));
    CanvasWidget* c = w.canvas();
    // Exact equality works because both sides are the same division of the same two integers.
    QCOMPARE(w.WBH, static_cast<double>(c->width()) / c->height());
    const Surface& s = c->surface();
    QCOMPARE(s.scaleLeft(), 0.0);
    // The vertical scale starts at 100 at the top edge and runs down to 0, so y grows upwards.
    // With the width at 100 x WBH a unit is equally long both ways: a canvas of 990 x 550 pixels
    // would have WBH 1.8 and be 180 units wide and 100 high.
    QCOMPARE(s.scaleTop(), 100.0);
    QCOMPARE(s.scaleWidth(), 100 * w.WBH);
    QCOMPARE(s.scaleHeight(), -100.0);
    QCOMPARE(s.penWidth(), 5);
    // The canvas fills the window's outer width but for its margin, the hint line
    // lies right below it.
    auto* info = h->child<QLineEdit>("Text_Info");
    QCOMPARE(info->y(), c->height());
    QCOMPARE(info->width(), c->width());
    // One pixel of difference is allowed for rounding the product to whole pixels.
    QVERIFY(std::abs(c->width() - w.frameGeometry().width() * 0.995) <= 1);
}

// The reset of the view on a resize clears the canvas; the mechanism is drawn
// again at once instead of vanishing until the next edit.
void TestMainWindow::resizeDrawsTheMechanismAgain() {
    MainWindow& w = h->w;
    // Added before the window is shown and resized, so the drawing found afterwards has to come
    // from the handling of those events.
    h->addSmallMechanism();
    QVERIFY(showThenResize(w));
    const QImage image = w.canvas()->surface().image();
    // The top left pixel serves as the background colour, so the test does not depend on which
    // colour is set. It relies on the mechanism leaving that corner free.
    const QRgb background = image.pixel(0, 0);
    int drawn = 0;
    // Every second row and column is enough and reads a quarter of the pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != background) ++drawn;
    // The threshold asks for real lines, not a few stray pixels.
    QVERIFY(drawn > 50);
}

// An empty hint means the tool must leave the hint line as it was. The slider row is the exception
// in two columns: it keeps the pending point and it enables the slider variants.
void TestMainWindow::toolsPrepareTheFrame_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("pendingCleared");
    QTest::addColumn<bool>("fixes");
    QTest::addColumn<bool>("slider");
    QTest::newRow("fixed point") << "MS_GuDingDian" << "Opt_GuDing"
                                 << "当前选中的是固定点！请在屏幕上点击固定点的位置！" << true << false << false;
    QTest::newRow("bar") << "MS_LianGan" << "Opt_LianGan"
                         << "当前选中的是画连杆，请在屏幕上根据自己的需要设计机构！" << true << true << false;
    QTest::newRow("slider") << "MS_Huakuai" << "Opt_HuaKuai" << "" << false << false << true;
    QTest::newRow("track") << "MS_HuaDao" << "Opt_HuaDao" << "" << true << false << false;
    QTest::newRow("arbitrary point") << "MS_RenYiDian" << "Opt_RenYi" << "" << true << false << false;
    QTest::newRow("gear") << "MS_ChiLun" << "Opt_ChiLun" << "" << true << true << false;
}

void TestMainWindow::toolsPrepareTheFrame() {
    QFETCH(QString, menu);
    QFETCH(QString, tool);
    QFETCH(QString, hint);
    QFETCH(bool, pendingCleared);
    QFETCH(bool, fixes);
    QFETCH(bool, slider);
    MainWindow& w = h->w;
    // Leave the previous tool with "固 连" ticked and a fix pick pending.
    h->trigger("MS_LianGan");
    auto* guLian = h->child<QCheckBox>("Check_GuLian");
    // The tick is set while the bar tool is active. In the bar row the same tool is then chosen
    // again, so choosing a tool that is already selected has to clear the tick too.
    guLian->setChecked(true);
    // A recognisable value: it must become 0 for the tools that drop a pending point and still be
    // 4 for the slider.
    w.Editor.PendingPoint = 4;
    // Known old text in the hint line, so rows without a hint can prove that the line was not
    // touched.
    w.BZT(QStringLiteral("旧"));

    h->action(menu.toLatin1().constData())->trigger();
    QVERIFY(h->child<QRadioButton>(tool.toLatin1().constData())->isChecked());
    QCOMPARE(h->child<QLineEdit>("Text_Info")->text(), hint.isEmpty() ? QStringLiteral("旧") : hint);
    QCOMPARE(w.Editor.PendingPoint, static_cast<Ref>(pendingCleared ? 0 : 4));
    QCOMPARE(h->ownEnabled("Check_GuLian"), fixes);
    // The tick is checked only where the box is enabled; for the other tools the table makes no
    // claim about it.
    if (fixes) QVERIFY(!guLian->isChecked());
    for (const char* name : {"Frame_HuaKuai", "Opt_G", "Opt_WG"}) QCOMPARE(h->ownEnabled(name), slider);
    if (slider) QVERIFY(h->child<QRadioButton>("Opt_WG")->isChecked());
}

void TestMainWindow::stateButtonTogglesToolsOncePerChange() {
    MainWindow& w = h->w;
    const char* tools[] = {"Opt_GuDing", "Opt_LianGan", "Opt_HuaKuai", "Opt_HuaDao", "Opt_RenYi", "Opt_ChiLun", "Check_Del"};
    h->trigger("MS_Huakuai");  // the slider variants are enabled with the slider tool
    // The second round starts from what the first left behind, so a control that is disabled or
    // enabled once too often shows up there.
    for (int round = 0; round < 2; ++round) {
        h->button("Cmd_MoHu")->click();
        QVERIFY(w.FenXiStation);
        QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("分析状态"));
        for (const char* t : tools) QVERIFY2(!h->ownEnabled(t), t);
        for (const char* t : {"Frame_HuaKuai", "Opt_G", "Opt_WG", "Check_GuLian"}) QVERIFY2(!h->ownEnabled(t), t);
        QVERIFY(h->ownEnabled("Cmd_Finish"));

        h->trigger("MS_MoHu");  // F8: back to input state
        QVERIFY(!w.FenXiStation);
        QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("输入状态"));
        for (const char* t : tools) QVERIFY2(h->ownEnabled(t), t);
        for (const char* t : {"Frame_HuaKuai", "Opt_G", "Opt_WG"}) QVERIFY2(h->ownEnabled(t), t);
        // The slider tool is still selected, and it does not use this box, so returning to input
        // state must not enable it along with the rest.
        QVERIFY(!h->ownEnabled("Check_GuLian"));
    }
    // The menu does not select a tool while the tools are disabled.
    h->button("Cmd_MoHu")->click();
    h->trigger("MS_GuDingDian");
    QVERIFY(!h->child<QRadioButton>("Opt_GuDing")->isChecked());
}

void TestMainWindow::analysisStateOffersFixBrowsingWhenThereAreFixes() {
    MainWindow& w = h->w;
    h->addSmallMechanism();
    // A started bar whose start point holds nothing else is dropped.
    w.Editor.PendingPoint = 3;
    h->button("Cmd_MoHu")->click();
    QCOMPARE(w.Editor.PendingPoint, static_cast<Ref>(0));
    // The small mechanism had three points; the start point of the abandoned bar goes when the
    // state changes, not just the pending reference to it.
    QCOMPARE(h->m.Points.count(), 2);
    QVERIFY(!h->ownEnabled("Check_GuLian"));
    h->button("Cmd_MoHu")->click();

    // A default record is enough: the box depends on whether there are any fixes, not on what they
    // hold.
    h->m.BarFixes.append(BarFixRec{});
    // The bar tool is chosen before entering analysis state, because the check after returning
    // depends on which tool is selected.
    h->trigger("MS_LianGan");
    h->button("Cmd_MoHu")->click();
    QVERIFY(h->ownEnabled("Check_GuLian"));
    h->button("Cmd_MoHu")->click();
    // Back in input state with the bar tool: "固 连" belongs to the bar tool.
    QVERIFY(h->ownEnabled("Check_GuLian"));
    QVERIFY(!h->child<QCheckBox>("Check_GuLian")->isChecked());
}

void TestMainWindow::fixCheckBoxDropsThePendingFixPicks() {
    MainWindow& w = h->w;
    h->trigger("MS_LianGan");
    auto* guLian = h->child<QCheckBox>("Check_GuLian");
    // The box starts unticked, so the first click ticks it and the second unticks it. Both
    // directions must drop the picks.
    for (bool ticking : {true, false}) {
        // Filled again on each pass, since the click of the previous pass has cleared all three.
        w.Editor.FixFirstBar = 3;
        w.Editor.FixFirstPick = 2;
        w.Editor.FixFirstIsGear = true;
        // click acts like the user and emits clicked as well as toggled, whereas setChecked would
        // emit toggled alone.
        guLian->click();
        QCOMPARE(guLian->isChecked(), ticking);
        QCOMPARE(w.Editor.FixFirstBar, static_cast<Ref>(0));
        QCOMPARE(w.Editor.FixFirstPick, static_cast<Ref>(0));
        QVERIFY(!w.Editor.FixFirstIsGear);
    }
}

void TestMainWindow::finishStartsTheAnimationInAnalysisState() {
    MainWindow& w = h->w;
    h->button("Cmd_Finish")->click();
    // The order matters: the engine is reset before the plan is made, and the time step is set
    // after it.
    QCOMPARE(h->engine.calls, QStringList({"reset", "plan", "timestep 1"}));
    QVERIFY(w.timer(1)->isActive());
    QVERIFY(!h->button("Cmd_Watch")->isHidden());
    QCOMPARE(h->caption("Cmd_Watch"), QStringLiteral("非查看态"));
    QVERIFY(!h->button("cmd_Show")->isHidden());
    QVERIFY(!h->ownEnabled("Cmd_Finish"));
    // Finish was pressed in input state, so it has moved the window to analysis state by itself,
    // with the tools disabled.
    QVERIFY(w.FenXiStation);
    QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("分析状态"));
    QVERIFY(!h->ownEnabled("Opt_GuDing"));

    // Back to input state: everything stops and the animation buttons go.
    h->button("Cmd_MoHu")->click();
    for (int n = 1; n <= 6; ++n) QVERIFY(!w.timer(n)->isActive());
    QVERIFY(h->button("Cmd_Watch")->isHidden());
    QVERIFY(h->button("cmd_Show")->isHidden());
    QVERIFY(h->ownEnabled("Cmd_Finish"));
}

void TestMainWindow::failedFinishKeepsStateAndFailureBlink() {
    MainWindow& w = h->w;
    h->engine.planSucceeds = false;
    // Makes the failing plan also report a message, which has to come out as the one critical
    // prompt checked below.
    h->engine.planMessage = true;
    h->button("Cmd_Finish")->click();
    // The time step is still set after a failed plan; the extra reset at the end is what sets this
    // list apart from that of a successful run.
    QCOMPARE(h->engine.calls, QStringList({"reset", "plan", "timestep 1", "reset"}));
    QCOMPARE(h->prompt.transcript(), QStringList({"警告|缺少原动件"}));
    QCOMPARE(h->prompt.asked[0].icon, PromptIcon::Critical);
    // The second reset does not end the blinking of the failed group.
    QVERIFY(w.timer(6)->isActive());
    // The failure record has to outlive that last reset too, since it says which group is
    // blinking.
    QCOMPARE(h->m.FailureRecord.Kind, static_cast<std::int16_t>(kFailDyadRRR));
    QCOMPARE(h->m.FailureRecord.Ref5, static_cast<Ref>(5));
    QVERIFY(!w.timer(1)->isActive());
    QVERIFY(!w.FenXiStation);
    QVERIFY(h->button("cmd_Show")->isHidden());
    QVERIFY(h->ownEnabled("Cmd_Finish"));

    // Failing without a failure record (a refusal) starts no blink.
    h->engine.planFailure = FailureRec{};
    h->m.FailureRecord = FailureRec{};
    w.timer(6)->stop();
    h->engine.planSucceeds = true;
    h->button("Cmd_Finish")->click();
    QVERIFY(!w.timer(6)->isActive());
}

void TestMainWindow::f9RunsFinishWhileTheButtonIsDisabled() {
    MainWindow& w = h->w;
    w.show();
    // Key shortcuts act in the active window, so the key press has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F9);
    // The first F9 has started a run and so disabled the button.
    QVERIFY(!h->ownEnabled("Cmd_Finish"));
    h->engine.calls.clear();
    QTest::keyClick(&w, Qt::Key_F9);
    // Qt ignores click() on a disabled button, so a full second run shows that the menu item
    // reaches the finish handler without going through the button.
    QCOMPARE(h->engine.calls, QStringList({"reset", "plan", "timestep 1"}));
    QVERIFY(w.timer(1)->isActive());
}

void TestMainWindow::f7AndF8DoNothingWhileTheirButtonsAreUnavailable() {
    MainWindow& w = h->w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // F7 with the show/pause button hidden.
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(h->engine.calls.isEmpty());
    QVERIFY(!w.timer(1)->isActive());
    // F8 with the state button disabled (watch state).
    w.Cmd_Finish_Click();
    w.Cmd_Watch_Click();
    QVERIFY(w.All_Watch);
    QTest::keyClick(&w, Qt::Key_F8);
    // F8 would otherwise have switched back to input state; the unchanged caption confirms that
    // nothing happened.
    QVERIFY(w.FenXiStation);
    QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("分析状态"));
    // F7 once the button is there: watch state stopped the animation, so it
    // restarts it and leaves watch state.
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(w.timer(1)->isActive());
    QVERIFY(!w.All_Watch);
}

void TestMainWindow::showButtonPausesAndReplansOnRestart() {
    MainWindow& w = h->w;
    w.Cmd_Finish_Click();
    // Started by hand, so the pause has a failure blink to stop as well as the animation.
    w.timer(6)->start();
    // A value other than 0, so the zero after the pause is seen to come from the pause.
    h->m.TimeStep = 0.5;
    h->engine.calls.clear();

    h->button("cmd_Show")->click();  // pause
    QVERIFY(!w.timer(1)->isActive());
    QVERIFY(!w.timer(6)->isActive());
    QCOMPARE(h->m.TimeStep, 0.0);
    QCOMPARE(h->engine.calls, QStringList({"clearFailure"}));

    h->engine.calls.clear();
    h->button("cmd_Show")->click();  // restart: re-planned from here
    // Restarting does not just start the timer again: after clearing the failure it runs the same
    // reset, plan and time step as finish does.
    QCOMPARE(h->engine.calls, QStringList({"clearFailure", "reset", "plan", "timestep 1"}));
    QVERIFY(w.timer(1)->isActive());

    // A restart whose planning fails stays paused.
    w.cmd_Show_Click();
    // The line above has paused the animation, so the next click is a restart, and this makes its
    // planning fail.
    h->engine.planSucceeds = false;
    w.cmd_Show_Click();
    QVERIFY(!w.timer(1)->isActive());
}

void TestMainWindow::watchStateEntersLeavesAndIsRefusedAfterAFailure() {
    MainWindow& w = h->w;
    w.Cmd_Finish_Click();
    h->button("Cmd_Watch")->click();
    QVERIFY(w.All_Watch);
    QVERIFY(!w.timer(1)->isActive());
    QCOMPARE(h->caption("Cmd_Watch"), QStringLiteral("查看状态"));
    QVERIFY(!h->ownEnabled("Cmd_MoHu"));
    QVERIFY(!h->ownEnabled("Cmd_Finish"));

    h->button("Cmd_Watch")->click();
    QVERIFY(!w.All_Watch);
    QCOMPARE(h->caption("Cmd_Watch"), QStringLiteral("非查看态"));
    QVERIFY(h->ownEnabled("Cmd_MoHu"));
    // Leaving watch state gives back the state button but not finish, which stays disabled.
    QVERIFY(!h->ownEnabled("Cmd_Finish"));

    // After a failed frame the watch state is refused without a word.
    h->m.AssemblyFailed = true;
    // Called directly, so the refusal tested is that of the handler itself and not of a disabled
    // button.
    w.Cmd_Watch_Click();
    QVERIFY(!w.All_Watch);
    QCOMPARE(h->caption("Cmd_Watch"), QStringLiteral("非查看态"));
    QVERIFY(h->ownEnabled("Cmd_MoHu"));
    QVERIFY(h->prompt.asked.empty());

    // F9 in watch state gives the state button back with the new run.
    h->m.AssemblyFailed = false;
    w.Cmd_Watch_Click();
    // The finish button is disabled in watch state, but F9 still reaches this handler, so the
    // handler has to leave watch state itself.
    w.Cmd_Finish_Click();
    QVERIFY(!w.All_Watch);
    QVERIFY(h->ownEnabled("Cmd_MoHu"));
}

void TestMainWindow::failedFrameStopsTheAnimation() {
    MainWindow& w = h->w;
    w.Cmd_Finish_Click();
    // One scripted outcome per tick. After the first two the timer must still run, because a
    // reversal is a normal part of the motion; the third stops it.
    h->engine.steps = {StepOutcome::Good, StepOutcome::Reversed, StepOutcome::Failed};
    w.Timer1_Timer();
    w.Timer1_Timer();
    QVERIFY(w.timer(1)->isActive());
    QVERIFY(!h->ownEnabled("Cmd_Finish"));
    w.Timer1_Timer();
    QVERIFY(!w.timer(1)->isActive());
    QVERIFY(w.timer(6)->isActive());
    QVERIFY(h->ownEnabled("Cmd_Finish"));
    // The failure blink ticks through the engine.
    h->engine.calls.clear();
    // Long enough for the 80 ms blink timer to fire about twice.
    QTest::qWait(200);
    // Looks for the call instead of comparing the whole list, since the number of ticks in the
    // wait is not exact.
    QVERIFY(h->engine.calls.contains(QStringLiteral("showFailure")));
}

void TestMainWindow::strictAndReciprocatingAreExclusive() {
    QAction* strict = h->action("MS_Check");
    QAction* turn = h->action("MS_Turn");
    turn->trigger();
    QVERIFY(turn->isChecked());
    QVERIFY(!strict->isChecked());
    // The mode is kept both as a check mark and as a flag in the model, and the two have to change
    // together.
    QVERIFY(h->m.ReciprocatingMode);
    turn->trigger();  // choosing it again keeps it
    QVERIFY(turn->isChecked());
    QVERIFY(h->m.ReciprocatingMode);
    strict->trigger();
    QVERIFY(strict->isChecked());
    QVERIFY(!turn->isChecked());
    QVERIFY(!h->m.ReciprocatingMode);
    strict->trigger();
    QVERIFY(strict->isChecked());
    // Chosen while the animation runs normally, it only changes the mode.
    h->w.Cmd_Finish_Click();
    h->engine.calls.clear();
    turn->trigger();
    // No step is taken: running back is meant for an animation that a failure has stopped, and
    // this one is still going.
    QVERIFY(h->engine.calls.isEmpty());
    QVERIFY(h->w.timer(1)->isActive());
}

void TestMainWindow::reciprocatingIsRefusedWhileAProxyBarDrivesAGear() {
    // Values other than 0 mark a proxy drive as present, which is the condition for the refusal.
    h->m.ProxyDrive = ProxyDriveState{1, 3, 1};
    h->trigger("MS_Turn");
    QCOMPARE(h->prompt.transcript(), QStringList({"提醒|在本情况下，不能使用往返模式！"}));
    QCOMPARE(h->prompt.asked[0].buttons, PromptButtons::Ok);
    QVERIFY(!h->m.ReciprocatingMode);
    // Triggering a checkable action changes its check mark before the handler runs, so a refusal
    // has to put the marks back as well as leave the model alone.
    QVERIFY(!h->action("MS_Turn")->isChecked());
    QVERIFY(h->action("MS_Check")->isChecked());
}

void TestMainWindow::reciprocatingRestartsAStoppedAnimationBackwards() {
    MainWindow& w = h->w;
    h->addSmallMechanism();
    GearRec g;
    g.Angle = 1;
    // A negative speed, so the check below shows that the sign is respected: going back from 1 by
    // two steps gives 1 + 6 x ts, a larger angle.
    g.Omega = -3;
    h->m.Gears.append(g);
    // Drivers are listed by element number, counted from 1, so this names the gear just added. The
    // slider is entered the same way, which gives one driver of each kind.
    h->m.DriverGears.append(1);
    SliderRec s;
    s.Position = 5;
    s.Velocity = 4;
    h->m.Sliders.append(s);
    h->m.DriverSliders.append(1);
    w.Cmd_Finish_Click();
    // The first tick fails, which leaves the animation stopped with the failure blinking: the
    // state in which choosing the mode runs it back.
    h->engine.steps = {StepOutcome::Failed};
    w.Timer1_Timer();
    QVERIFY(w.timer(6)->isActive());

    // Time step and angle are read after the failure and before the mode is chosen, so the
    // expected values start from the stopped position.
    const double ts = h->m.TimeStep;
    const double barAngle = h->m.Bars[1].Angle;
    h->engine.calls.clear();
    h->trigger("MS_Turn");
    // Each driver goes back two time steps at its own speed. For the bar, with Omega 2, that is 2
    // x 2 x ts; for the slider, with velocity 4, it is 8 x ts off its position of 5.
    QCOMPARE(h->m.Bars[1].Angle, barAngle - 2 * 2 * ts);
    QCOMPARE(h->m.Gears[1].Angle, 1 - 2 * -3 * ts);
    QCOMPARE(h->m.Sliders[1].Position, 5 - 2 * 4 * ts);
    QCOMPARE(h->m.Bars[1].Omega, 2.0);  // the stepper reverses them, not the menu
    // Exactly one engine step and no reset or plan: the motion goes on with the plan it already
    // had.
    QCOMPARE(h->engine.calls, QStringList({"step"}));
    QVERIFY(!w.timer(6)->isActive());
    QVERIFY(w.timer(1)->isActive());

    // A restart whose planning failed leaves no complete plan to run back
    // on: choosing the mode only changes the mode.
    h->trigger("MS_Check");
    w.cmd_Show_Click();  // pause
    h->engine.planSucceeds = false;
    w.cmd_Show_Click();  // re-planning fails: the group blinks
    QVERIFY(h->m.AssemblyFailed);
    QVERIFY(w.timer(6)->isActive());
    // Read after the failed planning, so the comparison below covers the menu command alone.
    const double angleAtFailure = h->m.Bars[1].Angle;
    h->engine.calls.clear();
    h->trigger("MS_Turn");
    // The mode itself still changes; what must not happen is the step back, the restart of the
    // timer or the end of the blinking.
    QVERIFY(h->action("MS_Turn")->isChecked());
    QVERIFY(h->engine.calls.isEmpty());
    QCOMPARE(h->m.Bars[1].Angle, angleAtFailure);
    QVERIFY(!w.timer(1)->isActive());
    QVERIFY(w.timer(6)->isActive());
    h->engine.planSucceeds = true;

    // Back in input state a stopped failure is not restarted.
    w.Cmd_MoHu_Click();
    // Back to strict mode first, so that the next trigger is a real change of mode.
    h->trigger("MS_Check");
    h->m.AssemblyFailed = true;
    // A failure entered by hand, like one a stopped animation leaves. What should hold the restart
    // back here is the input state.
    h->m.FailureRecord.Kind = kFailBarLength;
    h->engine.calls.clear();
    h->trigger("MS_Turn");
    QVERIFY(h->engine.calls.isEmpty());
    QVERIFY(!w.timer(1)->isActive());
}

void TestMainWindow::toolFrameToggleHidesAndShowsIt() {
    h->trigger("MS_LianGan");
    auto* frame = h->child<QGroupBox>("gongjulan");
    h->trigger("MS_GongJu");
    QVERIFY(!h->action("MS_GongJu")->isChecked());
    QVERIFY(frame->isHidden());
    h->trigger("MS_GongJu");
    QVERIFY(h->action("MS_GongJu")->isChecked());
    QVERIFY(!frame->isHidden());
    // Hiding the frame must not disturb what is in it: the bar tool chosen at the start is still
    // selected and its box still enabled.
    QVERIFY(h->child<QRadioButton>("Opt_LianGan")->isChecked());
    QVERIFY(h->ownEnabled("Check_GuLian"));
    // The hint line is shown and hidden by its own two items.
    h->trigger("MS_QX");
    QVERIFY(h->child<QLineEdit>("Text_Info")->isHidden());
    h->trigger("MS_BangZhu");
    QVERIFY(!h->child<QLineEdit>("Text_Info")->isHidden());
}

void TestMainWindow::takeSizeTakesLengthsFromTheDrawing() {
    h->addSmallMechanism();
    h->trigger("MS_TakeSize");
    // The ends of the bar lie 30 and 20 units apart along the axes, so the length taken over is
    // the root of 1300, about 36.06.
    QCOMPARE(h->m.Bars[1].Length, std::hypot(30.0, 20.0));
}

void TestMainWindow::backgroundColourNeverTurnsBlack() {
    Surface& s = h->w.canvas()->surface();
    // The answers are used in order, one per dialog; -1 stands for a cancelled dialog.
    h->prompt.colours = {0x000000, 0x336699, -1};
    h->trigger("MS_ChangeColor");  // black: not applied
    QCOMPARE(s.backColor(), kCanvasBackground);
    h->trigger("MS_ChangeColor");
    QCOMPARE(s.backColor(), Color{0x336699});
    // Changed behind the window's back, so the cancelled dialog shows where the colour comes from:
    // the window sets its own last choice, 0x336699, and does not keep what the surface holds.
    s.setBackColor(0x111111);
    h->trigger("MS_ChangeColor");  // cancelled: the last choice again
    QCOMPARE(s.backColor(), Color{0x336699});
    QCOMPARE(h->prompt.dialogs, QStringList({"colour", "colour", "colour"}));
}

void TestMainWindow::resetModelReturnsToStartUp() {
    MainWindow& w = h->w;
    // From here to the reset, the model, selections, editor, curves, mode, states and a timer are
    // all moved away from their start values; otherwise the checks afterwards would pass without a
    // reset.
    h->addSmallMechanism();
    h->m.RemarkText = "备注";
    w.All_SaveFile = QStringLiteral("x.KMA");
    w.ShanGan = w.ShanDian = w.ShanChiLun = w.ShanHuaKuai = w.ShanGDian = w.ShanGuLian = 1;
    // Set to 2 to show that it survives: unlike the six selections above, it is not cleared by the
    // reset, as checked below.
    w.NowGuLian = 2;
    w.Editor.PendingPoint = 2;
    w.Editor.AwaitingExtensionEnd = true;
    w.Curves.CurveSampleIndex = 7;
    w.Curves.Samples[1][3] = 2.5;
    h->trigger("MS_Turn");
    w.Cmd_Finish_Click();
    // Watch state on top of a finished run disables the state and finish buttons, so the reset has
    // to undo both states.
    w.Cmd_Watch_Click();
    // Watch state has stopped the animation, so a blink timer is started by hand to give the reset
    // a running timer.
    w.timer(3)->start();

    w.ResetModel();
    QVERIFY(h->m.Points.empty());
    QVERIFY(h->m.Bars.empty());
    QVERIFY(h->m.DriverBars.empty());
    QVERIFY(h->m.RemarkText.empty());
    QVERIFY(!h->m.ReciprocatingMode);
    QVERIFY(h->action("MS_Check")->isChecked());
    QVERIFY(!h->action("MS_Turn")->isChecked());
    QVERIFY(w.All_SaveFile.isEmpty());
    // Each of the six was 1, so a selection left untouched would make the sum greater than 0.
    QCOMPARE(w.ShanGan + w.ShanDian + w.ShanChiLun + w.ShanHuaKuai + w.ShanGDian + w.ShanGuLian, 0);
    QCOMPARE(w.NowGuLian, 2);
    QCOMPARE(w.Editor.PendingPoint, static_cast<Ref>(0));
    QVERIFY(!w.Editor.AwaitingExtensionEnd);
    QCOMPARE(w.Curves.CurveSampleIndex, static_cast<std::int16_t>(0));
    QCOMPARE(w.Curves.Samples[1][3], 0.0);
    for (int n = 1; n <= 6; ++n) QVERIFY(!w.timer(n)->isActive());
    QVERIFY(!w.FenXiStation);
    QVERIFY(!w.All_Watch);
    QCOMPARE(h->caption("Cmd_MoHu"), QStringLiteral("输入状态"));
    QVERIFY(h->ownEnabled("Cmd_MoHu"));
    QVERIFY(h->ownEnabled("Cmd_Finish"));
    QVERIFY(h->button("cmd_Show")->isHidden());
    QVERIFY(h->button("Cmd_Watch")->isHidden());
    // The tools are given back exactly once.
    QVERIFY(h->ownEnabled("Opt_GuDing"));
    QVERIFY(h->ownEnabled("Check_Del"));
}

// Creates the application object the widgets need and runs the tests. The include below brings in
// the meta-object code, which is needed here because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
