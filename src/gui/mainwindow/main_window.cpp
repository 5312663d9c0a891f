// The main window: controls, menus, states and the file commands.
#include "gui/mainwindow/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "gui/common/safe_file.h"
#include "gui/common/engine_texts.h"
#include "gui/common/text_fit.h"
#include "gui/dialogs/remarks_window.h"
#include "core/drawing/blink.h"
#include "core/drawing/motion_fit.h"
#include "core/drawing/render.h"
#include "core/editing/pending.h"
#include "core/editing/take_lengths.h"
#include "core/analysis/cycle.h"
#include "core/plots/live_paths.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/canvas/frame_stats.h"
#include "gui/common/main_layout.h"
#include "gui/mainwindow/force_frames.h"
#include "gui/mainwindow/overlay_menu.h"
#include "gui/mainwindow/mechanism_edit.h"
#include "gui/dialogs/scale_dialog.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism_file.h"
#include "core/model/model_reset.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/design/design_window.h"
#include "gui/results/cycle_window.h"
#include "gui/results/force_panel.h"
#include "gui/results/structure_window.h"

namespace tavolin {

namespace {

const char* const kInputState = QT_TRANSLATE_NOOP("tavolin::MainWindow", "输入状态");
const char* const kAnalysisState = QT_TRANSLATE_NOOP("tavolin::MainWindow", "分析状态");
const char* const kNotWatching = QT_TRANSLATE_NOOP("tavolin::MainWindow", "非查看态");
const char* const kWatching = QT_TRANSLATE_NOOP("tavolin::MainWindow", "查看状态");

// The control's own Enabled setting, whatever its container's.
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

void Toggle(QWidget* w) { w->setEnabled(!OwnEnabled(w)); }

std::string FilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The area between the docks: the main window lays its controls out again
// whenever it changes, as a dock opens, closes or is dragged wider.
class CentralArea : public QWidget {
public:
    CentralArea(QWidget* parent, std::function<void()> resized)
        : QWidget(parent), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        resized_();
    }

private:
    std::function<void()> resized_;
};

}  // namespace

MainWindow::MainWindow(Mechanism& m, AnalysisEngine& engine, Prompt& prompt, QWidget* parent)
    : QMainWindow(parent), m_(m), engine_(engine), prompt_(prompt) {
    setObjectName(QStringLiteral("Drawing"));
    updateWindowTitle();
    // A fixed window without minimise and maximise boxes; it is opened maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(TwipsToPixels(11925), TwipsToPixels(8460));
    setWindowState(Qt::WindowMaximized);

    forces_ = new ForceFrames(*this);
    buildControls();
    buildMenus();
    buildTimers();
    if (FrameStats::requested()) {
        frameStats_ = std::make_unique<FrameStats>();
        canvas_->setPaintObserver([this](std::int64_t ns) { frameStats_->painted(ns); });
    }

    checkGuLian_->setEnabled(false);
    frameHuaKuai_->setEnabled(false);
    optG_->setEnabled(false);
    optWG_->setEnabled(false);
    FenXiStation = false;
    // Before any panel's dock is made: each takes its place from it when made.
    restoreDockState();
    layoutControls();
}

MainWindow::~MainWindow() {
    if (scaleDialog_) delete scaleDialog_;
}

QString MainWindow::fileFilter() { return tr("机械运动分析文件(*.KMA)|*.KMA"); }

// ---- construction ----

void MainWindow::buildControls() {
    // A window resize lays out from resizeEvent; a central area that changed
    // in a window of the same size changed beside a dock.
    auto* central = new CentralArea(this, [this] {
        if (canvas_ && size() == laidOutWindow_) layoutControls(true);
    });
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);

    canvas_ = new CanvasWidget(central);
    canvas_->setObjectName(QStringLiteral("Pic_All"));
    canvas_->surface().setBackColor(kCanvasBackground);
    connect(canvas_, &CanvasWidget::mousePressed, this, &MainWindow::canvasMouseDown);
    connect(canvas_, &CanvasWidget::mouseMoved, this, &MainWindow::canvasMouseMove);
    connect(canvas_, &CanvasWidget::mouseReleased, this, &MainWindow::canvasMouseUp);
    canvas_->setViewNavigation(true);
    connect(canvas_, &CanvasWidget::viewChanged, this, &MainWindow::canvasViewChanged);

    textInfo_ = new QLineEdit(tr("目前没有信息"), central);
    textInfo_->setObjectName(QStringLiteral("Text_Info"));
    textInfo_->setEnabled(false);

    frame_ = new QGroupBox(tr("工具栏"), canvas_);
    frame_->setObjectName(QStringLiteral("gongjulan"));
    frame_->setCursor(Qt::ArrowCursor);
    frame_->setAutoFillBackground(true);
    // A click on the tool frame is not a click on the canvas beneath it.
    frame_->setAttribute(Qt::WA_NoMousePropagation);

    auto radio = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QRadioButton(tr(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    optGuDing_ = radio(frame_, "Opt_GuDing", QT_TR_NOOP("固定点"));
    optLianGan_ = radio(frame_, "Opt_LianGan", QT_TR_NOOP("连 杆"));
    optHuaKuai_ = radio(frame_, "Opt_HuaKuai", QT_TR_NOOP("滑 块"));
    optHuaDao_ = radio(frame_, "Opt_HuaDao", QT_TR_NOOP("滑 道"));
    optRenYi_ = radio(frame_, "Opt_RenYi", QT_TR_NOOP("任意点"));
    optChiLun_ = radio(frame_, "Opt_ChiLun", QT_TR_NOOP("齿 轮"));
    for (QRadioButton* tool : {optGuDing_, optLianGan_, optHuaKuai_, optHuaDao_, optRenYi_, optChiLun_})
        connect(tool, &QRadioButton::clicked, this, [this, tool] { toolClicked(tool); });

    checkDel_ = new QCheckBox(tr("删 除"), frame_);
    checkDel_->setObjectName(QStringLiteral("Check_Del"));
    checkGuLian_ = new QCheckBox(tr("固 连"), frame_);
    checkGuLian_->setObjectName(QStringLiteral("Check_GuLian"));
    connect(checkGuLian_, &QCheckBox::clicked, this, [this] {
        Editor.FixFirstBar = 0;
        Editor.FixFirstPick = 0;
        Editor.FixFirstIsGear = false;
    });

    frameHuaKuai_ = new QGroupBox(tr("选择外伸杆"), frame_);
    frameHuaKuai_->setObjectName(QStringLiteral("Frame_HuaKuai"));
    optWG_ = radio(frameHuaKuai_, "Opt_WG", QT_TR_NOOP("有外伸杆"));
    optG_ = radio(frameHuaKuai_, "Opt_G", QT_TR_NOOP("无外伸杆"));

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(tr(caption), frame_);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    cmdMoHu_ = button("Cmd_MoHu", QT_TR_NOOP("输入状态"));
    cmdFinish_ = button("Cmd_Finish", QT_TR_NOOP("完 成"));
    cmdShow_ = button("cmd_Show", QT_TR_NOOP("显示/暂停动画"));
    cmdWatch_ = button("Cmd_Watch", QT_TR_NOOP("非查看态"));
    cmdShow_->hide();
    cmdWatch_->hide();
    connect(cmdMoHu_, &QPushButton::clicked, this, &MainWindow::Cmd_MoHu_Click);
    connect(cmdFinish_, &QPushButton::clicked, this, &MainWindow::Cmd_Finish_Click);
    connect(cmdShow_, &QPushButton::clicked, this, &MainWindow::cmd_Show_Click);
    connect(cmdWatch_, &QPushButton::clicked, this, &MainWindow::Cmd_Watch_Click);

    label2_ = new QLabel(tr("Ctrl+F2隐藏工具栏"), frame_);
    label2_->setObjectName(QStringLiteral("Label2"));
    QPalette red = label2_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label2_->setPalette(red);
}

void MainWindow::buildMenus() {
    auto menu = [this](const char* caption, const char* name) {
        QMenu* mn = menuBar()->addMenu(tr(caption));
        mn->setObjectName(QString::fromLatin1(name));
        return mn;
    };
    auto item = [this](QMenu* mn, const char* caption, const char* name, const char* shortcut,
                       auto handler) {
        QAction* a = mn->addAction(tr(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [](QMenu* mn, const char* name) {
        QAction* a = mn->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
    };
    auto nothing = [] {};

    QMenu* start = menu(QT_TR_NOOP("系统参数"), "M_Start");
    msGongJu_ = item(start, QT_TR_NOOP("工具栏"), "MS_GongJu", "Ctrl+F2", [this] { toggleToolFrame(); });
    msGongJu_->setCheckable(true);
    msGongJu_->setChecked(true);
    item(start, QT_TR_NOOP("帮助提示"), "MS_BangZhu", "Ctrl+F3", [this] { textInfo_->show(); });
    item(start, QT_TR_NOOP("取消帮助提示"), "MS_QX", "Ctrl+F4", [this] { textInfo_->hide(); });
    separator(start, "jian1");
    item(start, QT_TR_NOOP("比例缩放"), "MS_ShuoFang", "F5", [this] { showScaleDialog(); });
    item(start, QT_TR_NOOP("自动调整"), "MS_TiaoZhen", "F6", [this] { autoFit(); });
    item(start, QT_TR_NOOP("适应整个运动"), "MS_ShiYingYunDong", "Ctrl+F6", [this] { fitWholeMotion(); });
    separator(start, "MS_Jian");
    item(start, QT_TR_NOOP("保存"), "MS_BaoCun", "F2", [this] { saveCommand(); });
    item(start, QT_TR_NOOP("打开"), "MS_Open", "F3", [this] { openCommand(); });
    item(start, QT_TR_NOOP("另存为..."), "MS_LingCun", "F4", [this] { saveAsCommand(); });
    addFileExtras(start);
    separator(start, "jian2");
    item(start, QT_TR_NOOP("新建任务"), "MS_New", "Ctrl+N", [this] { newTaskCommand(); });
    item(start, QT_TR_NOOP("退出"), "MS_TuiChu", "Ctrl+Q", [this] { exitCommand(); });
    buildEditMenu();

    QMenu* input = menu(QT_TR_NOOP("输入形式"), "M_Shuruxingshi");
    item(input, QT_TR_NOOP("输入固定点"), "MS_GuDingDian", "Ctrl+A", [this] { selectTool(optGuDing_); });
    item(input, QT_TR_NOOP("输入连杆"), "MS_LianGan", "Ctrl+S", [this] { selectTool(optLianGan_); });
    item(input, QT_TR_NOOP("输入滑块"), "MS_Huakuai", "Ctrl+D", [this] { selectTool(optHuaKuai_); });
    item(input, QT_TR_NOOP("输入滑道"), "MS_HuaDao", "Ctrl+F", [this] { selectTool(optHuaDao_); });
    item(input, QT_TR_NOOP("输入任意点"), "MS_RenYiDian", "Ctrl+G", [this] { selectTool(optRenYi_); });
    item(input, QT_TR_NOOP("输入齿轮"), "MS_ChiLun", "Ctrl+H", [this] { selectTool(optChiLun_); });
    item(input, QT_TR_NOOP("取屏幕参数"), "MS_TakeSize", "F12", [this] { takeSizeCommand(); });

    QMenu* params = menu(QT_TR_NOOP("参数输入"), "M_ChanShuShuRu");
    msShowStop_ = item(params, QT_TR_NOOP("显示/暂停动画"), "MS_ShowStop", "F7", [this] {
        if (cmdShow_->isEnabled() && !cmdShow_->isHidden()) cmd_Show_Click();
    });
    msMoHu_ = item(params, QT_TR_NOOP("继续输入"), "MS_MoHu", "F8", [this] {
        if (OwnEnabled(cmdMoHu_)) Cmd_MoHu_Click();
    });
    // F9 runs the Finish command whatever the button's state: it re-plans from
    // the current positions even while the animation runs.
    item(params, QT_TR_NOOP("完    成"), "MS_JiSuan", "F9", [this] { Cmd_Finish_Click(); });
    item(params, QT_TR_NOOP("机构组成"), "MS_JiGou", "Ctrl+J", [this] { StructureWindow::open(*this); });
    item(params, QT_TR_NOOP("运动线图"), "MS_XianTu", "Ctrl+L", [this] { CycleWindow::open(*this, CycleWindow::DefaultChannels(*this)); });
    item(params, QT_TR_NOOP("机构设计"), "MS_SheJi", "Ctrl+M", [this] { DesignWindow::open(*this); });
    item(params, QT_TR_NOOP("力分析"), "MS_LiFenXi", "Ctrl+K", [this] { ForcePanel::open(*this); });

    QMenu* settings = menu(QT_TR_NOOP("系统设置"), "M_ChaKanCanShu");
    msCheck_ = item(settings, QT_TR_NOOP("严格检测模式"), "MS_Check", "Ctrl+Z", [this] { strictModeCommand(); });
    msCheck_->setCheckable(true);
    msCheck_->setChecked(true);
    msTurn_ = item(settings, QT_TR_NOOP("往返模式"), "MS_Turn", "Ctrl+X", [this] { reciprocatingModeCommand(); });
    msTurn_->setCheckable(true);
    QAction* clever = item(settings, QT_TR_NOOP("能智模式"), "MS_Clever", "Ctrl+C", nothing);
    clever->setEnabled(false);

    overlays_ = AddOverlayMenu(*this);
    buildDragActions();
    // The whole-cycle paths lie under every picture of the canvas; the
    // overlays end it, in its region redraw, after the marks of the locked bars.
    canvas_->setUnderDrawing([this](Surface& s) { drawLivePathsUnder(s); });
    canvas_->setExtraDrawing([this](Surface& s) {
        drawLiveExtras(s);
        overlays_->draw(displayed(), s);
    });

    QMenu* help = menu(QT_TR_NOOP("帮助"), "M_BangZhu");
    item(help, QT_TR_NOOP("改背景色变"), "MS_ChangeColor", "F11", [this] { changeColorCommand(); });
    item(help, QT_TR_NOOP("关于本软件"), "MS_BenChengXu", "", [this] { AboutWindow::open(this, prompt_); });
    item(help, QT_TR_NOOP("当前机构的备注"), "MS_BeiZhu", "Ctrl+B", [this] { RemarksWindow::open(*this, prompt_); });
    item(help, QT_TR_NOOP("如何使用"), "MS_ShiYong", "F1", [this] { HelpWindow::open(this); });
}

void MainWindow::buildTimers() {
    const int intervals[6] = {20, 300, 300, 300, 300, 80};
    for (int i = 0; i < 6; ++i) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        t->setInterval(intervals[i]);
        timers_[static_cast<std::size_t>(i)] = t;
    }
    Surface& s = canvas_->surface();
    connect(timers_[0], &QTimer::timeout, this, &MainWindow::Timer1_Timer);
    connect(timers_[1], &QTimer::timeout, this, [this, &s] {
        BlinkBarTick(displayed(), s, ShanGan, ShanGuLian, NowGuLian);
        s.flush();
    });
    connect(timers_[2], &QTimer::timeout, this, [this, &s] {
        BlinkPoint(displayed(), s, ShanDian);
        s.flush();
    });
    connect(timers_[3], &QTimer::timeout, this, [this, &s] {
        BlinkSlider(displayed(), s, ShanHuaKuai);
        s.flush();
    });
    connect(timers_[4], &QTimer::timeout, this, [this, &s] {
        BlinkGear(displayed(), s, ShanChiLun);
        s.flush();
    });
    connect(timers_[5], &QTimer::timeout, this, [this, &s] {
        engine_.showFailure(displayed(), s);
        s.flush();
    });
}

// ---- layout ----

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    laidOutWindow_ = size();
    layoutControls();
}

void MainWindow::layoutControls(bool keepView) {
    const QSize canvasBefore = canvas_->size();
    // The proportions are those of the window's outer size, frame included.
    // Docked panels take their room from the window: the central area is laid
    // out as a window of its size would be. With nothing docked this is the
    // window's own outer size, exactly.
    QSize outer = size() + (frameGeometry().size() - geometry().size());
    if (panelDocked()) {
        const QWidget* central = centralWidget();
        const int menu = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->height() : 0;
        outer -= QSize(width() - central->width(), height() - menu - central->height());
    }
    const MainLayout L = ComputeMainLayout(outer.width() * kTwipsPerPixel,
                                           outer.height() * kTwipsPerPixel, kTextInfoHeightTwips);
    canvas_->setGeometry(TwipsToPixels(L.Canvas));
    textInfo_->setGeometry(TwipsToPixels(L.TextInfo));
    frame_->setGeometry(TwipsToPixels(L.Frame));
    frameHuaKuai_->setGeometry(TwipsToPixels(L.FrameHuaKuai));
    QRadioButton* tools[6] = {optGuDing_, optLianGan_, optHuaKuai_, optHuaDao_, optRenYi_, optChiLun_};
    for (int i = 0; i < 6; ++i) tools[i]->setGeometry(TwipsToPixels(L.Tools[static_cast<std::size_t>(i)]));
    optWG_->setGeometry(TwipsToPixels(L.OptWG));
    optG_->setGeometry(TwipsToPixels(L.OptG));
    checkDel_->setGeometry(TwipsToPixels(L.CheckDel));
    checkGuLian_->setGeometry(TwipsToPixels(L.CheckGuLian));
    QPushButton* commands[4] = {cmdMoHu_, cmdFinish_, cmdShow_, cmdWatch_};
    for (int i = 0; i < 4; ++i)
        commands[i]->setGeometry(TwipsToPixels(L.Commands[static_cast<std::size_t>(i)]));
    label2_->setGeometry(TwipsToPixels(L.Label2));
    FitTexts(frame_, GrowTo::Left);  // longer translated texts widen the frame leftwards
    // The ratio of the canvas as shown, so that a user unit is equally long
    // on both axes of the screen.
    const QRect canvasPixels = TwipsToPixels(L.Canvas);
    if (canvasPixels.height() > 0 && canvasPixels.width() > 0)
        WBH = std::abs(static_cast<double>(canvasPixels.width()) / canvasPixels.height());
    if (keepView && !canvasBefore.isEmpty() && !canvasPixels.isEmpty()) {
        keepViewAfterDockChange(canvasBefore);
    } else {
        haveBaseView_ = false;
        resetCanvasScale();
    }
    // The reset cleared the picture: draw the mechanism again in the restored
    // view, or it would vanish until the next edit or frame.
    if (m_.Points.count() > 0) RedrawCanvas();
}

void MainWindow::keepViewAfterDockChange(QSize before) {
    Surface& s = canvas_->surface();
    auto current = [&s] {
        return ViewRect{s.scaleLeft(), s.scaleTop(), s.scaleLeft() + s.scaleWidth(),
                        s.scaleTop() + s.scaleHeight()};
    };
    auto same = [](const ViewRect& a, const ViewRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    };
    // A view the user set since (F6, the scale dialog, a drag) is the new base.
    if (!haveBaseView_ || !same(current(), keptView_)) {
        baseView_ = current();
        baseCanvas_ = before;
        haveBaseView_ = true;
    }
    const QSize now = canvas_->size();
    ViewRect v = baseView_;
    if (now != baseCanvas_) {
        // The base view's whole world rectangle, centred, at the scale that
        // keeps all of it on the canvas.
        const double w = baseView_.Right - baseView_.Left, h = baseView_.Top - baseView_.Bottom;
        const double u = std::max(std::abs(w) / now.width(), std::abs(h) / now.height());
        const double cx = (baseView_.Left + baseView_.Right) / 2;
        const double cy = (baseView_.Top + baseView_.Bottom) / 2;
        v = ViewRect{cx - u * now.width() / 2, cy + u * now.height() / 2, cx + u * now.width() / 2,
                     cy - u * now.height() / 2};
    }
    s.setPenWidth(5);
    s.clear();
    ApplyView(s, v);
    keptView_ = current();
    s.flush();
}

void MainWindow::resetCanvasScale() {
    Surface& s = canvas_->surface();
    s.setPenWidth(5);
    s.clear();
    const ViewRect v = InitialView(WBH);
    ApplyView(s, v);
    s.flush();
}

// ---- tools ----

// A hint longer than the line shows its beginning (the whole text is in the tooltip
// where it explains a stop).
void MainWindow::BZT(const QString& text) {
    textInfo_->setText(text);
    textInfo_->setCursorPosition(0);
}

void MainWindow::clearHint() {
    textInfo_->setToolTip(QString());
    BZT(tr("目前没有信息"));
}

void MainWindow::RedrawCanvas() {
    // Every frame shown is drawn through here: its forces are solved when a
    // user asks for them (the free-body diagram, as the picture ends).
    forces_->frameChanged();
    RedrawMechanism(displayed(), canvas_->surface());
}

void MainWindow::showDisplayCopy(const Mechanism& copy) {
    if (displayCopy_)
        *displayCopy_ = copy;
    else
        displayCopy_ = std::make_unique<Mechanism>(copy);
    RedrawCanvas();
}

void MainWindow::clearDisplayCopy() { displayCopy_.reset(); }

const Mechanism& MainWindow::displayed() const { return displayCopy_ ? *displayCopy_ : m_; }

void MainWindow::selectTool(QRadioButton* tool) {
    // As a click on the tool: nothing while the tools are disabled.
    if (!OwnEnabled(tool)) return;
    tool->setChecked(true);
    toolClicked(tool);
}

void MainWindow::toolClicked(QRadioButton* tool) {
    if (tool != optHuaKuai_) Editor.PendingPoint = 0;
    if (tool == optGuDing_) BZT(tr("当前选中的是固定点！请在屏幕上点击固定点的位置！"));
    if (tool == optLianGan_)
        BZT(tr("当前选中的是画连杆，请在屏幕上根据自己的需要设计机构！"));
    RedrawCanvas();

    const bool fixes = tool == optLianGan_ || tool == optChiLun_;
    checkGuLian_->setEnabled(fixes);
    if (fixes && checkGuLian_->isChecked()) checkGuLian_->setChecked(false);

    const bool slider = tool == optHuaKuai_;
    frameHuaKuai_->setEnabled(slider);
    optG_->setEnabled(slider);
    optWG_->setEnabled(slider);
    if (slider && !optG_->isChecked()) optWG_->setChecked(true);
}

void MainWindow::QuitDrawing() {
    for (QWidget* w : std::initializer_list<QWidget*>{optChiLun_, optG_, optWG_, optLianGan_, optGuDing_,
                                                      optHuaKuai_, optHuaDao_, optRenYi_, checkDel_})
        Toggle(w);
    const bool fixes = (OwnEnabled(optLianGan_) && optLianGan_->isChecked()) ||
                       (OwnEnabled(optChiLun_) && optChiLun_->isChecked());
    checkGuLian_->setEnabled(fixes);
    if (fixes) checkGuLian_->setChecked(false);
    const bool slider = OwnEnabled(optHuaKuai_) && optHuaKuai_->isChecked();
    frameHuaKuai_->setEnabled(slider);
    optG_->setEnabled(slider);
    optWG_->setEnabled(slider);
}

void MainWindow::toggleToolFrame() { frame_->setVisible(msGongJu_->isChecked()); }

// ---- states ----

void MainWindow::stopAllTimers() {
    for (QTimer* t : timers_) t->stop();
}

void MainWindow::resetAnalysis() {
    stopAllTimers();
    clearDisplayCopy();
    turnLimits_ = {};
    marginsTwoBack_.clear();
    marginsOneBack_.clear();
    passNamed_ = false;
    engine_.resetAnalysis(m_);
    forces_->analysisRestarted();  // a restart plans again without an edit
    Curves.CurveSampleIndex = 0;
    Editor.PickingGearReference = false;
}

void MainWindow::planMotion() {
    const PlanOutcome outcome = engine_.planMotion(m_);
    if (outcome.StartFailureDisplay) timer(6)->start();
    if (!m_.AnalysisOk) explainPlanFailure();
    if (outcome.HasMessage) prompt_.show(this, outcome.Message);
}

void MainWindow::Cmd_MoHu_Click() {
    FenXiStation = !FenXiStation;
    if (cmdMoHu_->text() != tr(kAnalysisState)) {
        const MechanismEdit edit(*this);
        if (DropPendingPoint(m_, Editor)) RedrawCanvas();
        QuitDrawing();
        cmdMoHu_->setText(tr(kAnalysisState));
        if (!m_.BarFixes.empty()) {
            // In analysis state a ticked "固 连" makes a point click browse its connections.
            checkGuLian_->setEnabled(true);
            checkGuLian_->setChecked(false);
        }
    } else {
        cmdMoHu_->setText(tr(kInputState));
        stopAllTimers();
        QuitDrawing();
        cmdWatch_->hide();
        cmdShow_->hide();
    }
    cmdFinish_->setEnabled(true);
}

void MainWindow::Cmd_Finish_Click() {
    resetAnalysis();
    planMotion();
    engine_.setTimeStep(m_, 1.0);
    if (m_.AnalysisOk) {
        timer(1)->start();
        cmdWatch_->setText(tr(kNotWatching));
        cmdWatch_->show();
        if (All_Watch) {
            // F9 in watch state: leaving it gives the state button back.
            All_Watch = false;
            cmdMoHu_->setEnabled(true);
        }
        if (cmdMoHu_->text() == tr(kInputState)) Cmd_MoHu_Click();
        cmdFinish_->setEnabled(false);
        cmdShow_->show();
    } else {
        // The clean-up must not end the blinking of the group that failed.
        const FailureRec failure = m_.FailureRecord;
        const bool blinking = timer(6)->isActive();
        resetAnalysis();
        m_.FailureRecord = failure;
        if (blinking) timer(6)->start();
    }
    emit mechanismAnalysed();
}

void MainWindow::cmd_Show_Click() {
    engine_.clearFailure(m_);
    timer(6)->stop();
    m_.TimeStep = 0;
    if (timer(1)->isActive())
        timer(1)->stop();
    else
        timer(1)->start();
    if (timer(1)->isActive()) {
        // Restart: plan again from the positions the animation was paused at.
        resetAnalysis();
        planMotion();
        engine_.setTimeStep(m_, 1.0);
        if (m_.AnalysisOk) timer(1)->start();
    }
    if (timer(1)->isActive() && All_Watch) Cmd_Watch_Click();
}

void MainWindow::Cmd_Watch_Click() {
    const bool was = All_Watch;
    All_Watch = !was;
    if (was) {
        cmdMoHu_->setEnabled(true);
        cmdWatch_->setText(tr(kNotWatching));
    } else {
        if (m_.AssemblyFailed) {
            All_Watch = false;
            return;
        }
        timer(1)->stop();
        cmdWatch_->setText(tr(kWatching));
        if (!FenXiStation) Cmd_MoHu_Click();
        cmdMoHu_->setEnabled(false);
    }
    cmdFinish_->setEnabled(false);
}

void MainWindow::Timer1_Timer() {
    clearDisplayCopy();
    if (frameStats_) frameStats_->tickStarted();
    const StepOutcome outcome = engine_.stepMotion(m_);
    if (outcome == StepOutcome::Failed) {
        timer(1)->stop();
        timer(6)->start();
        cmdFinish_->setEnabled(true);
    }
    if (outcome != StepOutcome::Good) showStop(outcome);
    notePassedLimit();
    RedrawCanvas();
    if (frameStats_) {
        double area = 0;
        for (const QRect& r : canvas_->surface().lastChange()) area += double(r.width()) * r.height();
        frameStats_->tickEnded(area / std::max(1, canvas_->width() * canvas_->height()));
    }
}

void MainWindow::strictModeCommand() {
    msCheck_->setChecked(true);
    msTurn_->setChecked(false);
    m_.ReciprocatingMode = false;
}

void MainWindow::reciprocatingModeCommand() {
    if (m_.ProxyDrive.Active > 0) {
        msTurn_->setChecked(m_.ReciprocatingMode);
        msCheck_->setChecked(!m_.ReciprocatingMode);
        // The engine's text and title; the box shows no icon.
        const UserMessage refusal = ReciprocatingRefusedMessage();
        prompt_.ask(this, EngineText(refusal.Text), EngineText(refusal.Title), PromptIcon::None,
                    PromptButtons::Ok);
        return;
    }
    msTurn_->setChecked(true);
    msCheck_->setChecked(false);
    m_.ReciprocatingMode = true;

    // An animation stopped on a failure runs back from its last good position.
    // Only in analysis state outside watch state: the animation belongs there,
    // and in watch state a curve window drives the motion. And only on a
    // complete plan (AnalysisOk): a planning run that failed recorded the
    // groups up to the failing one, and stepping on that would leave the rest
    // of the mechanism standing still.
    const bool stopped = m_.AssemblyFailed && m_.AnalysisOk;
    if (!stopped || !FenXiStation || All_Watch) return;
    for (Ref b : m_.DriverBars)
        if (m_.Bars.inUse(b)) m_.Bars[b].Angle -= 2 * m_.Bars[b].Omega * m_.TimeStep;
    for (Ref g : m_.DriverGears)
        if (m_.Gears.inUse(g)) m_.Gears[g].Angle -= 2 * m_.Gears[g].Omega * m_.TimeStep;
    for (Ref sl : m_.DriverSliders)
        if (m_.Sliders.inUse(sl)) m_.Sliders[sl].Position -= 2 * m_.Sliders[sl].Velocity * m_.TimeStep;
    // The restart step is judged on its own frame: left set, the flag of the
    // failure it backs away from would count the last good frame as failed
    // too and turn the drivers round there, a step early.
    m_.AssemblyFailed = false;
    clearDisplayCopy();
    engine_.stepMotion(m_);
    timer(6)->stop();
    timer(1)->start();
}

void MainWindow::takeSizeCommand() {
    const MechanismEdit edit(*this);
    clearDisplayCopy();
    TakeLengthsFromDrawing(m_);
}

void MainWindow::changeColorCommand() {
    prompt_.chooseColor(this, chosenColor_);
    // Black (0) is never applied; a cancelled dialog applies the last choice again.
    if (chosenColor_ == 0) return;
    canvas_->surface().setBackColor(chosenColor_);
    RedrawCanvas();
}

// ---- view ----

ScaleDialog* MainWindow::scaleDialog() const { return scaleDialog_; }

void MainWindow::showScaleDialog() {
    if (!scaleDialog_) scaleDialog_ = new ScaleDialog(*this, prompt_);
    scaleDialog_->load();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : geometry();
    scaleDialog_->move(screen.center().x() - scaleDialog_->width() / 2, 0);
    scaleDialog_->show();
    scaleDialog_->raise();
    scaleDialog_->activateWindow();
}

void MainWindow::autoFit() {
    const double h = canvas_->height();
    if (h <= 0) return;
    ViewRect v;
    if (!AutoFitView(m_, canvas_->width() / h, v)) return;
    ApplyView(canvas_->surface(), v);
    RedrawCanvas();
}

void MainWindow::updateWindowTitle() {
    const QString file = All_SaveFile.isEmpty() ? tr("未命名") : QFileInfo(All_SaveFile).fileName();
    // "[*]" is Qt's place of the unsaved mark; a file name's own "[*]" is
    // doubled so that it shows as written.
    QString name = file;
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(tr("图形输入") + QStringLiteral(" — ") + name + QStringLiteral("[*]"));
    setWindowModified(hasUnsavedWork());
}

void MainWindow::fitWholeMotion() {
    WorldBox box;
    if (canvas_->width() <= 0 || canvas_->height() <= 0 || !MotionExtent(m_, box)) return;
    CanvasArea frame;
    if (frame_->isVisibleTo(canvas_)) {
        const QRect f = frame_->geometry();
        frame = CanvasArea{double(f.left()), double(f.top()), double(f.width()), double(f.height())};
    }
    const double w = canvas_->width(), h = canvas_->height();
    ViewRect v;
    if (!FitViewInArea(box, w, h, FreeAreaBeside(box, w, h, frame), v)) return;
    ApplyView(canvas_->surface(), v);
    RedrawCanvas();
}

// ---- new task, exit, closing ----

void MainWindow::ResetModel() {
    clearDisplayCopy();
    turnLimits_ = {};
    marginsTwoBack_.clear();
    marginsOneBack_.clear();
    passNamed_ = false;
    ClearMechanism(m_);
    Curves.clear();
    Editor = EditorState{};
    ShanHuaKuai = ShanGan = ShanChiLun = ShanDian = ShanGDian = ShanGuLian = 0;
    overlays_->forgetSelection();
    FenXiStation = false;
    All_SaveFile.clear();
    All_Watch = false;
    stopAllTimers();
    msCheck_->setChecked(true);
    msTurn_->setChecked(false);
    // Windows that keep state of their own (the gear dialog's saved record,
    // ...) clear it here.

    cmdShow_->hide();
    cmdWatch_->hide();
    cmdWatch_->setText(tr(kNotWatching));
    if (cmdMoHu_->text() != tr(kInputState)) QuitDrawing();
    cmdMoHu_->setText(tr(kInputState));
    cmdMoHu_->setEnabled(true);
    cmdFinish_->setEnabled(true);
    RedrawCanvas();
}

void MainWindow::newTaskCommand() {
    if (!askToSaveWork()) return;
    const PromptAnswer a =
        prompt_.ask(this, tr("初始化将放弃以前的计算结果，重新开始计算。真的要初始化吗？"),
                    tr("提示"), PromptIcon::None, PromptButtons::YesNoCancel);
    if (a != PromptAnswer::Yes) return;
    const auto before = std::make_unique<Mechanism>(m_);
    const QString fileBefore = All_SaveFile;
    ResetModel();
    clearHint();
    recordEdit(*before, {true, fileBefore.toStdString(), std::string()});
    // The empty mechanism without a file holds no work; the file last saved
    // or opened keeps its own mark, so undoing the new task brings it back
    // without a question.
    history_.markSaved(std::string());
    updateWindowTitle();
    emit mechanismReplaced();
}

void MainWindow::exitCommand() {
    if (!askToSaveWork()) return;
    const PromptAnswer a = prompt_.ask(this, tr("真的要退出吗？"), tr("提醒！"),
                                       PromptIcon::None, PromptButtons::YesNo);
    if (a != PromptAnswer::Yes) return;
    exiting_ = true;
    emit exitRequested();
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The docks' sizes change without a signal: their places are kept as the
    // window closes (only once a panel was docked at all).
    if (!panelDocks().isEmpty()) storeDockState();
    if (exiting_ || !hasUnsavedWork()) {
        event->accept();
        return;
    }
    bool saved = true;
    if (!All_SaveFile.isEmpty()) {
        if (prompt_.ask(this, tr("当前工程可能的改动尚未保存,需要保存吗？"),
                        tr("提醒"), PromptIcon::None,
                        PromptButtons::YesNo) == PromptAnswer::Yes)
            saved = writeTo(All_SaveFile);
    } else if (prompt_.ask(this, tr("当前工程尚未保存,需要保存吗？"), tr("提醒"),
                           PromptIcon::None, PromptButtons::YesNo) == PromptAnswer::Yes) {
        saved = saveCommand();
    }
    // A save the user asked for that did not happen keeps the window, and the
    // mechanism, open.
    if (saved)
        event->accept();
    else
        event->ignore();
}

// ---- files ----

bool MainWindow::askToSaveWork() {
    // Only a mechanism that differs from what was last saved or opened asks.
    if (!hasUnsavedWork()) return true;
    if (All_SaveFile.isEmpty()) {
        const PromptAnswer a = prompt_.ask(this, tr("当前工程尚未保存,需要保存吗？"),
                                           tr("提醒"), PromptIcon::None,
                                           PromptButtons::YesNoCancel);
        if (a == PromptAnswer::Cancel) return false;
        if (a == PromptAnswer::Yes) return saveCommand();
        return true;
    }
    const PromptAnswer a = prompt_.ask(this, tr("当前工程可能的改动尚未保存,需要保存吗？"),
                                       tr("提醒"), PromptIcon::None,
                                       PromptButtons::YesNoCancel);
    if (a == PromptAnswer::Cancel) return false;
    if (a == PromptAnswer::Yes) return writeTo(All_SaveFile);
    return true;
}

bool MainWindow::fileExists(const QString& path) const { return QFileInfo::exists(path); }

bool MainWindow::confirmOverwrite(const QString& path) {
    if (!fileExists(path)) return true;
    return prompt_.ask(this, tr("该文件已经存在，要覆盖吗？"), tr("注意"),
                       PromptIcon::None, PromptButtons::YesNo) == PromptAnswer::Yes;
}

bool MainWindow::writeTo(const QString& path) {
    if (isExampleFile(path)) {
        prompt_.ask(this, tr("示例机构不能被覆盖，请另存为其他文件。"), tr("警告！"),
                    PromptIcon::Exclamation, PromptButtons::Ok);
        return false;
    }
    const FileResult r = SaveMechanism(m_, FilePath(path));
    if (r.Ok) {
        history_.markSaved(path.toStdString());
        updateWindowTitle();
        addRecentFile(path);
        NoteFolderWorked(path);
        return true;
    }
    prompt_.ask(this, tr("保存文件失败：") + FileErrorText(r.Error),
                tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
    return false;
}

bool MainWindow::saveCommand() {
    if (!All_SaveFile.isEmpty()) return writeTo(All_SaveFile);
    return saveAsCommand(tr("保存"));
}

bool MainWindow::saveAsCommand() { return saveAsCommand(tr("另存为")); }

bool MainWindow::saveAsCommand(const QString& title) {
    const QString name = prompt_.saveFileName(this, title, fileFilter());
    if (name.isEmpty()) return false;
    // The chosen name becomes the current file only once the mechanism is in
    // it: a refused overwrite or a failed write leaves the current file as it
    // was, so that a later Save cannot write over the file the user kept.
    if (!confirmOverwrite(name)) return false;
    if (!writeTo(name)) return false;
    All_SaveFile = name;
    updateWindowTitle();
    return true;
}

void MainWindow::openCommand() {
    if (!askToSaveWork()) return;
    const QString name = prompt_.openFileName(this, tr("打开"), fileFilter());
    if (name.isEmpty()) return;
    openFile(name);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (pendingOpen_.isEmpty()) return;
    const QString name = pendingOpen_;
    pendingOpen_.clear();
    // After the pending layout and maximising, so the fit sees the canvas.
    QTimer::singleShot(0, this, [this, name] { openFile(name); });
}

bool MainWindow::openFile(const QString& name) {
    // Loading is all or nothing: on an error the current mechanism stays.
    const auto before = std::make_unique<Mechanism>(m_);
    const FileResult r = LoadMechanism(m_, FilePath(name));
    if (!r.Ok) {
        prompt_.ask(this, tr("打开文件失败：") + FileErrorText(r.Error),
                    tr("警告！"), PromptIcon::Critical, PromptButtons::Ok);
        return false;
    }
    // An installed example opens as new work: no file name, not in the
    // recent files, so that no "保存" can write over it.
    const bool example = isExampleFile(name);
    // Undo returns to the mechanism (and the file) before the opening.
    recordEdit(*before, {true, All_SaveFile.toStdString(), example ? std::string() : name.toStdString()});
    history_.markSaved(example ? std::string() : name.toStdString());
    All_SaveFile = example ? QString() : name;
    updateWindowTitle();
    if (!example) {
        addRecentFile(name);
        NoteFolderWorked(name);
    }
    stopAllTimers();
    resetAnalysis();
    // What referred to elements of the old mechanism refers to nothing now.
    Editor = EditorState{};
    ShanHuaKuai = ShanGan = ShanChiLun = ShanDian = ShanGDian = ShanGuLian = 0;
    overlays_->forgetSelection();
    const double h = canvas_->height();
    ViewRect v;
    if (h > 0 && AutoFitView(m_, canvas_->width() / h, v)) ApplyView(canvas_->surface(), v);
    RedrawCanvas();
    if (cmdMoHu_->text() == tr(kAnalysisState)) {
        Cmd_MoHu_Click();
        cmdMoHu_->setEnabled(true);
    }
    All_Watch = false;
    cmdWatch_->setText(tr(kNotWatching));
    // What the hint line said was about the mechanism that was open.
    clearHint();
    emit mechanismReplaced();
    return true;
}

}  // namespace tavolin
