// The cycle diagram window.
#include "gui/results/cycle_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/analysis/limits.h"
#include "gui/common/engine_texts.h"
#include "gui/common/safe_file.h"
#include "gui/common/numeric_key_filter.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"
#include "core/model/format.h"
#include "gui/results/cycle_plot.h"

namespace tavolin {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Sig(double v) { return Q(FormatSignificant(v, 5)); }

// The force analysis' refusal, in the windows' language.
QString ForcesRefusedText(const std::string& why) {
    return CycleWindow::tr("不能计算这个机构的力：%1").arg(EngineText(why));
}

// Why the cycle was not computed, with a message built from parts already in
// the windows' language (the prompt shows a text it does not know as it is).
UserMessage Refusal(const CycleResult& c) {
    UserMessage m = c.Message;
    if (!c.MessageParts.empty()) m.Text = CoreText(c.MessageParts).toStdString();
    if (!c.ForcesRefused.empty()) m.Text = ForcesRefusedText(c.ForcesRefused).toStdString();
    return m;
}

QList<QVariant> ElementData(const CycleChannel& c) {
    return {static_cast<int>(c.Element), c.Index, static_cast<int>(c.On.Element), c.On.Index,
            static_cast<int>(c.By.Element), c.By.Index};
}

// Elements offered for curves: moving points, bars that are not slide
// tracks, sliders, gears; then the forces: the whole mechanism (shaking
// force, input power) and every pair's reaction. Item data holds the
// channel's element, number and pair of bodies.
void FillElements(QComboBox* box, const Mechanism& m, const std::vector<CycleChannel>& reactions) {
    box->clear();
    auto add = [&](CycleElement e, int i) {
        box->addItem(ElementDisplayName(ElementTitle(m, e, i)), ElementData({e, i}));
    };
    for (int i = 1; i <= m.Points.count(); ++i)
        if (!m.Points[i].IsFixed && m.Points[i].IsJoint) add(CycleElement::Point, i);
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (!m.Bars[i].IsTrack) add(CycleElement::Bar, i);
    for (int i = 1; i <= m.Sliders.count(); ++i) add(CycleElement::Slider, i);
    for (int i = 1; i <= m.Gears.count(); ++i) add(CycleElement::Gear, i);
    box->insertSeparator(box->count());
    const CycleChannel whole{CycleElement::Whole, 0};
    box->addItem(CoreText(ChannelElementText(m, whole)), ElementData(whole));
    for (const CycleChannel& c : reactions) box->addItem(CoreText(ChannelElementText(m, c)), ElementData(c));
}

bool ElementOf(const QComboBox* box, CycleChannel& c) {
    const QList<QVariant> d = box->currentData().toList();
    if (d.size() != 6) return false;
    c.Element = static_cast<CycleElement>(d[0].toInt());
    c.Index = d[1].toInt();
    c.On = {static_cast<CycleElement>(d[2].toInt()), d[3].toInt()};
    c.By = {static_cast<CycleElement>(d[4].toInt()), d[5].toInt()};
    return true;
}

// The picture format named by a file's extension; a name without one gets ".png".
PictureFormat FormatOf(QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
    if (suffix != QLatin1String("png")) path += QStringLiteral(".png");
    return PictureFormat::Png;
}

// Every curve's element is in the mechanism.
bool ChannelsExist(const Mechanism& m, const std::vector<CycleChannel>& channels) {
    for (const CycleChannel& c : channels) {
        bool there = true;
        switch (c.Element) {
            case CycleElement::Point:
            case CycleElement::Pin: there = m.Points.inUse(c.Index); break;
            case CycleElement::Bar: there = m.Bars.inUse(c.Index); break;
            case CycleElement::Slider:
            case CycleElement::SlidePair: there = m.Sliders.inUse(c.Index); break;
            case CycleElement::Gear: there = m.Gears.inUse(c.Index); break;
            case CycleElement::Mesh: there = m.GearMeshes.inUse(c.Index); break;
            case CycleElement::Whole: break;
        }
        if (!there) return false;
    }
    return !channels.empty();
}

// The range of a channel's curve without its samples unbounded at a limit.
double BoundedRange(const CycleResult& cycle, std::size_t channel) {
    std::vector<double> v;
    v.reserve(cycle.Values[channel].size());
    for (int k = 0; k < cycle.count(); ++k)
        if (!IsSingularSample(cycle, channel, k)) v.push_back(cycle.Values[channel][static_cast<std::size_t>(k)]);
    return CurveRange(v);
}

double DriverDegreesOrPosition(const Mechanism& m) {
    int kind = kDriverNone, index = 0;
    FirstDriver(m, kind, index);
    const double v = DriverValue(m, kind, index);
    return kind == kDriverSlider ? v : v * 180 / kPi;
}

}  // namespace

std::vector<CycleChannel> CycleWindow::DefaultChannels(CycleElement e, int index) {
    using Qy = CycleQuantity;
    switch (e) {
        case CycleElement::Point: return {{e, index, Qy::X}, {e, index, Qy::Y}};
        case CycleElement::Slider: return {{e, index, Qy::Position}, {e, index, Qy::Velocity}};
        default: return {{e, index, Qy::Angle}, {e, index, Qy::Omega}};
    }
}

std::vector<CycleChannel> CycleWindow::DefaultChannels(MainWindow& main) {
    const Mechanism& m = main.model();
    if (m.Bars.inUse(main.ShanGan) && !m.Bars[main.ShanGan].IsTrack)
        return DefaultChannels(CycleElement::Bar, main.ShanGan);
    if (m.Points.inUse(main.ShanDian)) return DefaultChannels(CycleElement::Point, main.ShanDian);
    if (m.Sliders.inUse(main.ShanHuaKuai)) return DefaultChannels(CycleElement::Slider, main.ShanHuaKuai);
    if (m.Gears.inUse(main.ShanChiLun)) return DefaultChannels(CycleElement::Gear, main.ShanChiLun);
    // The last bar the drivers move: in most drawings the output.
    for (int i = m.Bars.count(); i >= 1; --i)
        if (!m.Bars[i].IsTrack && !IsDriverBar(m, i)) return DefaultChannels(CycleElement::Bar, i);
    for (int i = 1; i <= m.Sliders.count(); ++i)
        if (!IsDriverSlider(m, i)) return DefaultChannels(CycleElement::Slider, i);
    for (int i = 1; i <= m.Points.count(); ++i)
        if (!m.Points[i].IsFixed && m.Points[i].IsJoint) return DefaultChannels(CycleElement::Point, i);
    if (m.Gears.count() > 0) return DefaultChannels(CycleElement::Gear, m.Gears.count());
    if (m.Bars.count() > 0) return DefaultChannels(CycleElement::Bar, 1);
    return {};
}

namespace {
constexpr int kSideWidth = 380;    // the controls beside the diagram
constexpr int kWideDiagram = 420;  // the narrowest diagram beside them
constexpr int kDiagramHeight = 240;        // the lowest diagram beside them
constexpr int kNarrowDiagramHeight = 420;  // and above them
}  // namespace

CycleWindow* CycleWindow::open(MainWindow& main, const std::vector<CycleChannel>& channels) {
    CycleWindow* w = main.findChild<CycleWindow*>(QString(), Qt::FindChildrenRecursively);
    if (!w) {
        auto* fresh = new CycleWindow(main, channels);
        if (!fresh->compute(channels, kDefaultCycleStep)) {
            main.prompt().show(&main, fresh->cycle_.Message);
            delete fresh;
            return nullptr;
        }
        w = fresh;
        w->refresh();
    } else if (!w->compute(channels, w->step_)) {
        main.prompt().show(&main, w->cycle_.Message);
        w->close();
        return nullptr;
    } else {
        w->refresh();
    }
    // Beside the canvas, so that a click on the mechanism does not hide it.
    main.dockPanel(w);
    return w;
}

CycleWindow::CycleWindow(MainWindow& main, const std::vector<CycleChannel>& channels)
    : QWidget(&main, Qt::Window), main_(main), channels_(channels) {
    setObjectName(QStringLiteral("YunDongXianTu"));
    setWindowTitle(tr("运动线图"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    follow_ = new QTimer(this);
    follow_->setInterval(100);
    connect(follow_, &QTimer::timeout, this, &CycleWindow::followAnimation);
    follow_->start();
    connect(&main, &MainWindow::mechanismEdited, this, [this] { markOutOfDate(false); });
    connect(&main, &MainWindow::mechanismReplaced, this, [this] { markOutOfDate(true); });
    // A drag of the drawing: the diagram follows every step, or, where the
    // drawing cannot move through a cycle, says it is out of date.
    connect(&main, &MainWindow::drawingDragged, this, [this] {
        if (!ChannelsExist(main_.model(), channels_)) return;
        if (compute(channels_, step_))
            refresh();
        else
            markOutOfDate(false);
    });
}

void CycleWindow::markOutOfDate(bool replaced) {
    outOfDate_ = true;
    outOfDateNote_->setText(replaced ? tr("现在是另一个机构：这里仍是原来的机构的运动线图，"
                                          "按“重新计算”计算现在的机构。")
                                     : tr("机构已经修改：这里仍是修改之前的运动线图，"
                                          "按“重新计算”用现在的机构计算。"));
    outOfDateNote_->show();
    // The old positions are not the model's: no cursor copy, no animation mark.
    if (showingCopy_ && main_.showsDisplayCopy()) main_.clearDisplayCopy();
    showingCopy_ = false;
    plot_->setAnimationMark(-1);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void CycleWindow::buildControls() {
    plot_ = new CyclePlot(this);
    plot_->setMinimumSize(320, kDiagramHeight);
    connect(plot_, &CyclePlot::cursorMoved, this, &CycleWindow::moveCursor);

    auto* curves = new QGroupBox(tr("曲线"), this);
    element_ = new QComboBox(curves);
    element_->setObjectName(QStringLiteral("Element"));
    quantity_ = new QComboBox(curves);
    quantity_->setObjectName(QStringLiteral("Quantity"));
    connect(element_, &QComboBox::currentIndexChanged, this, [this] {
        CycleChannel c;
        quantity_->clear();
        if (!ElementOf(element_, c)) return;
        for (CycleQuantity q : QuantitiesOf(names_, c.Element, c.Index))
            quantity_->addItem(CoreText(QuantityName(q)), static_cast<int>(q));
    });
    auto* add = new QPushButton(tr("添加"), curves);
    add->setObjectName(QStringLiteral("AddCurve"));
    connect(add, &QPushButton::clicked, this, &CycleWindow::addChosenCurve);
    chosen_ = new QListWidget(curves);
    chosen_->setObjectName(QStringLiteral("Curves"));
    chosen_->setMaximumHeight(76);
    auto* remove = new QPushButton(tr("删除选中的曲线"), curves);
    remove->setObjectName(QStringLiteral("RemoveCurve"));
    connect(remove, &QPushButton::clicked, this, &CycleWindow::removeChosenCurve);
    auto* pick = new QHBoxLayout;
    pick->addWidget(element_, 1);
    pick->addWidget(quantity_, 1);
    pick->addWidget(add);
    auto* curvesLayout = new QVBoxLayout(curves);
    curvesLayout->addLayout(pick);
    curvesLayout->addWidget(chosen_);
    curvesLayout->addWidget(remove);

    auto* settings = new QGroupBox(tr("计算"), this);
    axisBox_ = new QComboBox(settings);
    axisBox_->setObjectName(QStringLiteral("Axis"));
    axisBox_->addItem(tr("原动件位置"));
    axisBox_->addItem(tr("时间"));
    connect(axisBox_, &QComboBox::activated, this,
            [this](int i) { setAxis(i == 1 ? CycleAxis::Time : CycleAxis::Driver); });
    stepBox_ = new QLineEdit(QStringLiteral("1"), settings);
    stepBox_->setObjectName(QStringLiteral("Step"));
    NumericKeyFilter::install(stepBox_);
    connect(stepBox_, &QLineEdit::returnPressed, this, &CycleWindow::recompute);
    auto* again = new QPushButton(tr("重新计算"), settings);
    again->setObjectName(QStringLiteral("Recompute"));
    connect(again, &QPushButton::clicked, this, &CycleWindow::recompute);
    checkBox_ = new QCheckBox(tr("导数自检（差分点）"), settings);
    checkBox_->setObjectName(QStringLiteral("SelfCheck"));
    connect(checkBox_, &QCheckBox::toggled, this, &CycleWindow::setSelfCheck);
    startBox_ = new QComboBox(settings);
    startBox_->setObjectName(QStringLiteral("Start"));
    startBox_->addItem(tr("极限位置（没有时为 0°）"));
    startBox_->addItem(tr("当前位置"));
    connect(startBox_, &QComboBox::activated, this,
            [this](int i) { setStart(i == 1 ? CycleStartChoice::Drawn : CycleStartChoice::Textbook); });
    auto* form = new QFormLayout(settings);
    form->addRow(tr("横轴"), axisBox_);
    form->addRow(tr("起点"), startBox_);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(stepBox_, 1);
    stepRow->addWidget(again);
    stepLabel_ = new QLabel(tr("步长（°）"), settings);
    stepLabel_->setObjectName(QStringLiteral("StepLabel"));
    form->addRow(stepLabel_, stepRow);
    form->addRow(checkBox_);

    extremes_ = new QTableWidget(0, 5, this);
    extremes_->setObjectName(QStringLiteral("Extremes"));
    extremes_->setHorizontalHeaderLabels({tr("曲线"), tr("最大值"), tr("位于"), tr("最小值"), tr("位于")});
    extremes_->verticalHeader()->hide();
    extremes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    extremes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    extremes_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    extremes_->setTextElideMode(Qt::ElideMiddle);
    extremes_->setMaximumHeight(112);

    loopText_ = new QPlainTextEdit(this);
    loopText_->setObjectName(QStringLiteral("Loops"));
    loopText_->setReadOnly(true);

    auto* exports = new QGroupBox(tr("导出"), this);
    auto* picture = new QPushButton(tr("图片…"), exports);
    picture->setObjectName(QStringLiteral("ExportPicture"));
    connect(picture, &QPushButton::clicked, this, &CycleWindow::askExportPicture);
    auto* numbers = new QPushButton(tr("数据…"), exports);
    numbers->setObjectName(QStringLiteral("ExportData"));
    connect(numbers, &QPushButton::clicked, this, &CycleWindow::askExportData);
    tableSize_ = new QComboBox(exports);
    tableSize_->setObjectName(QStringLiteral("TableSize"));
    for (int n : kPositionTableSizes) tableSize_->addItem(tr("%1 个位置").arg(n), n);
    auto* table = new QPushButton(tr("位置表…"), exports);
    table->setObjectName(QStringLiteral("ExportTable"));
    connect(table, &QPushButton::clicked, this, &CycleWindow::askExportTable);
    // Two rows: the buttons' texts need more room in some languages than
    // one row of the side column gives.
    auto* exportRows = new QGridLayout(exports);
    exportRows->addWidget(picture, 0, 0);
    exportRows->addWidget(numbers, 0, 1);
    exportRows->addWidget(tableSize_, 1, 0);
    exportRows->addWidget(table, 1, 1);
    // The picture's own settings: size (0 is the size on the screen), the
    // PNG's resolution, a title, the print style.
    auto spin = [exports](const char* name) {
        auto* b = new QSpinBox(exports);
        b->setObjectName(QString::fromLatin1(name));
        b->setRange(0, 20000);
        b->setSingleStep(100);
        b->setSpecialValueText(tr("同屏幕"));
        return b;
    };
    pictureWidth_ = spin("PictureWidth");
    pictureHeight_ = spin("PictureHeight");
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(tr("宽"), exports));
    size->addWidget(pictureWidth_, 1);
    size->addWidget(new QLabel(tr("高"), exports));
    size->addWidget(pictureHeight_, 1);
    exportRows->addLayout(size, 2, 0, 1, 2);
    pictureDpi_ = new QComboBox(exports);
    pictureDpi_->setObjectName(QStringLiteral("PictureDpi"));
    for (int dpi : {96, 150, 300, 600}) pictureDpi_->addItem(tr("PNG %1 dpi").arg(dpi), dpi);
    picturePrint_ = new QCheckBox(tr("打印样式"), exports);
    picturePrint_->setObjectName(QStringLiteral("PicturePrint"));
    exportRows->addWidget(pictureDpi_, 3, 0);
    exportRows->addWidget(picturePrint_, 3, 1);
    pictureTitle_ = new QLineEdit(exports);
    pictureTitle_->setObjectName(QStringLiteral("PictureTitle"));
    pictureTitle_->setPlaceholderText(tr("图片标题（可不填）"));
    exportRows->addWidget(pictureTitle_, 4, 0, 1, 2);

    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("Readout"));
    readout_->setWordWrap(true);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    forcesNote_ = new QLabel(this);
    forcesNote_->setObjectName(QStringLiteral("ForcesCheck"));
    forcesNote_->setWordWrap(true);
    forcesNote_->hide();
    outOfDateNote_ = new QLabel(this);
    outOfDateNote_->setObjectName(QStringLiteral("OutOfDate"));
    outOfDateNote_->setWordWrap(true);
    outOfDateNote_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    outOfDateNote_->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(curves);
    side->addWidget(settings);
    side->addWidget(new QLabel(tr("极值"), this));
    side->addWidget(extremes_);
    side->addWidget(new QLabel(tr("机构"), this));
    side->addWidget(loopText_, 1);
    side->addWidget(exports);
    side->addWidget(close, 0, Qt::AlignRight);
    auto* left = new QVBoxLayout;
    left->addWidget(outOfDateNote_);
    left->addWidget(plot_, 1);
    left->addWidget(readout_);
    left->addWidget(forcesNote_);
    left->addWidget(status_);
    top_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    top_->addLayout(left, 1);
    sideBox_ = new QWidget(this);
    sideBox_->setLayout(side);
    sideBox_->setFixedWidth(kSideWidth);
    top_->addWidget(sideBox_);
}

void CycleWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Either way round the window fits the width it decides at, so the
    // choice is stable.
    const bool narrow = width() < kSideWidth + kWideDiagram;
    const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (top_->direction() == direction) return;
    top_->setDirection(direction);
    if (narrow) {
        sideBox_->setMinimumWidth(0);
        sideBox_->setMaximumWidth(QWIDGETSIZE_MAX);
        // Above the controls, the diagram keeps a readable height; the
        // panel scrolls to the controls below it.
        plot_->setMinimumHeight(kNarrowDiagramHeight);
    } else {
        sideBox_->setFixedWidth(kSideWidth);
        plot_->setMinimumHeight(kDiagramHeight);
    }
}

bool CycleWindow::compute(const std::vector<CycleChannel>& channels, double step) {
    // The loops are measured on the mechanism as analysed: after a
    // strict-mode stop, the sound frame behind the failed one (the exact
    // limit), never the failed frame with its bent bars.
    auto sound = std::make_unique<Mechanism>();
    const Mechanism& analysed = SoundFrameOfStop(main_.model(), *sound) ? *sound : main_.model();
    std::vector<LoopReport> loops = AnalyseLoops(analysed);
    const CycleStartPlan start = PlanCycleStart(analysed, loops, start_);
    CycleRequest request;
    request.Channels = channels;
    request.StepDegrees = step;
    request.StartAtDriver = start.Move;
    request.StartDriver = start.DriverAngle;
    CycleResult result = ComputeCycle(main_.model(), request);
    if (!result.Ok) {
        cycle_.Message = result.Message;
        refusal_ = Refusal(result);
        return false;
    }
    cycle_ = std::move(result);
    outOfDate_ = false;
    outOfDateNote_->hide();
    channels_ = channels;
    step_ = step;
    // Names from the mechanism as analysed: after a strict-mode stop the
    // model holds the failed frame, whose bars are bent.
    names_ = cycle_.Analysed ? *cycle_.Analysed : analysed;
    loops_ = std::move(loops);
    startPlan_ = start;
    return true;
}

bool CycleWindow::recompute() {
    double step = 0;
    if (!ParseNumber(stepBox_->text().toStdString(), step) || step < kMinCycleStep || step > kMaxCycleStep) {
        main_.prompt().show(this, CycleStepRefusedMessage(!cycle_.Driver.Rotary));
        stepBox_->setText(Q(FormatSignificant(step_, 6)));
        return false;
    }
    // Curves of elements the mechanism no longer has (another one opened)
    // give way to the curves the diagram starts with.
    std::vector<CycleChannel> channels = channels_;
    if (!ChannelsExist(main_.model(), channels)) channels = DefaultChannels(main_);
    if (!compute(channels, step)) {
        main_.prompt().show(this, refusal_);
        return false;
    }
    refresh();
    return true;
}

void CycleWindow::setChannels(const std::vector<CycleChannel>& channels) {
    const std::vector<int> axes = ValueAxesOfChannels(channels);
    for (std::size_t i = 0; i < axes.size(); ++i)
        if (axes[i] >= kMaxValueAxes) {
            // Every axis carries one unit, and the plot has room for so many.
            main_.prompt().ask(this,
                               tr("每条纵轴只表示一种单位，最多 %1 条纵轴：不能再添加单位为“%2”的曲线。")
                                   .arg(kMaxValueAxes)
                                   .arg(CoreText(QuantityUnit(channels[i].Quantity))),
                               tr("提醒"), PromptIcon::Exclamation, PromptButtons::Ok);
            return;
        }
    if (compute(channels, step_)) refresh();
    else main_.prompt().show(this, refusal_);
}

void CycleWindow::setAxis(CycleAxis axis) {
    axis_ = axis;
    axisBox_->setCurrentIndex(axis == CycleAxis::Time ? 1 : 0);
    refresh();
}

void CycleWindow::setSelfCheck(bool on) {
    selfCheck_ = on;
    if (checkBox_->isChecked() != on) checkBox_->setChecked(on);
    refresh();
}

void CycleWindow::setStart(CycleStartChoice choice) {
    start_ = choice;
    startBox_->setCurrentIndex(choice == CycleStartChoice::Drawn ? 1 : 0);
    if (compute(channels_, step_)) refresh();
    else main_.prompt().show(this, refusal_);
}

void CycleWindow::refresh() {
    // The element list anew (the mechanism may have changed), the choice kept.
    const QVariant chosen = element_->currentData();
    reactions_ = ReactionElements(names_, forcesRefused_);
    FillElements(element_, names_, reactions_);
    const int again = chosen.isValid() ? element_->findData(chosen) : -1;
    if (again >= 0) element_->setCurrentIndex(again);
    chosen_->clear();
    for (const CycleChannel& c : channels_) chosen_->addItem(CoreText(ChannelTitle(names_, c)));
    plot_->showCycle(names_, cycle_, {axis_, selfCheck_});
    plot_->replot();
    fillExtremes();
    fillLoops();
    fillForcesNote();
    const QString driver = ElementDisplayName(ElementTitle(names_, cycle_.Driver.Element, cycle_.Driver.Index));
    QString status;
    switch (cycle_.End) {
        case CycleEnd::FullCycle:
            status = cycle_.Driver.Rotary ? tr("一个整周：%1 转过 360°，%2 个位置。").arg(driver).arg(cycle_.count())
                                          : tr("%1 运动 360 步，%2 个位置。").arg(driver).arg(cycle_.count());
            status += CoreText(startPlan_.Said) + tr("。");
            break;
        case CycleEnd::Limit:
            status = tr("在极限位置之间运动，%1 个位置。").arg(cycle_.count());
            if (cycle_.StartsAtLimit) status += tr("起点：") + CoreText(cycle_.StartExplanation) + tr("。");
            status += tr("终点：") + CoreText(cycle_.EndExplanation) + tr("。");
            break;
        case CycleEnd::Failed:
            status = tr("运动中途装配失败，曲线画到失败之前的 %1 个位置：").arg(cycle_.count()) +
                     CoreText(cycle_.EndExplanation);
            break;
    }
    status_->setText(status);
    // A driving slider's step is a length of its travel.
    stepLabel_->setText(cycle_.Driver.Rotary ? tr("步长（°）") : tr("步长（长度）"));
    plot_->setAnimationMark(-1);
    followAnimation();
    moveCursor(0);
}

void CycleWindow::fillExtremes() {
    const std::vector<double>& x = AxisValues(cycle_, axis_);
    extremes_->setRowCount(static_cast<int>(channels_.size()));
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        // Samples where the curve grows without bound at a limit are left
        // out of its extremes and its range, and the curve's name says so.
        const CurveExtremes e = ChannelExtremes(cycle_, i, axis_);
        const double range = BoundedRange(cycle_, i), across = CurveRange(x);
        QString name = CoreText(ChannelTitle(names_, channels_[i]));
        if (e.Unbounded) name += QStringLiteral(" ") + CoreText(UnboundedAtLimitText());
        const QString cells[5] = {name, Sig(WithoutNoise(e.Max.Value, range)), Sig(WithoutNoise(e.Max.At, across)),
                                  Sig(WithoutNoise(e.Min.Value, range)), Sig(WithoutNoise(e.Min.At, across))};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0) item->setForeground(CurveColor(static_cast<int>(i)));
            item->setToolTip(cells[c]);
            extremes_->setItem(static_cast<int>(i), c, item);
        }
    }
}

void CycleWindow::fillForcesNote() {
    if (!HasForceChannels(channels_)) {
        forcesNote_->hide();
        return;
    }
    // The check in front of the student: the force solution at every
    // position balances the virtual power of all forces and torques.
    QString note;
    if (cycle_.MaxResidualSample < 0) {
        note = tr("虚功率校核：没有可以校核的位置。");
    } else {
        note = tr("虚功率校核：整个周期中各力和力矩功率之和的最大相对残差 %1（应小于 1e-9），在位置 %2。")
                   .arg(QString::number(cycle_.MaxPowerResidual, 'g', 3))
                   .arg(cycle_.MaxResidualSample);
    }
    if (cycle_.ForceGaps > 0)
        note += tr("力分析在 %1 个位置没有给出结果，曲线在那里断开。").arg(cycle_.ForceGaps);
    // Without masses and loads every force is zero: say where they are given.
    const Dynamics& d = names_.Dyn;
    auto noBar = [](const BarMassRec& r) { return r.Mass == 0 && (!r.InertiaGiven || r.Inertia == 0); };
    auto noSlider = [](const SliderMassRec& r) { return r.Mass == 0; };
    auto noGear = [](const GearMassRec& r) { return r.Mass == 0 && r.Inertia == 0; };
    const bool massless = std::all_of(d.BarMasses.begin(), d.BarMasses.end(), noBar) &&
                          std::all_of(d.SliderMasses.begin(), d.SliderMasses.end(), noSlider) &&
                          std::all_of(d.GearMasses.begin(), d.GearMasses.end(), noGear);
    if (massless && d.Loads.empty())
        note += tr("这个机构还没有质量和载荷（在“力分析”中输入），所以各力都是零。");
    forcesNote_->setText(note);
    forcesNote_->show();
}

void CycleWindow::fillLoops() {
    QStringList text;
    for (const LoopReport& r : loops_) {
        for (const Text& line : r.Lines) text << CoreText(line);
        text << QString();
    }
    if (loops_.empty()) text << tr("没有识别出四杆机构或曲柄滑块机构。");
    loopText_->setPlainText(text.join(QLatin1Char('\n')).trimmed());
}

void CycleWindow::moveCursor(int k) {
    if (cycle_.count() == 0) return;
    k = std::clamp(k, 0, cycle_.count() - 1);
    if (plot_->cursorSample() != k) plot_->setCursorSample(k);
    updateReadout();
    // The mechanism at the cursor, drawn on the canvas while the animation is
    // paused; the model stays where it is.
    const bool paused = !main_.timer(1)->isActive();
    if (!paused || outOfDate_ || !modelMatches()) return;
    Mechanism at;
    if (!PositionCopy(cycle_, k, at)) return;
    // A copy the canvas shows that is not the cursor's own (the exact limit
    // a stop showed) comes back when the window closes.
    if (!showsOwnCopy())
        restore_ = main_.showsDisplayCopy() ? std::make_unique<Mechanism>(main_.displayed()) : nullptr;
    main_.showDisplayCopy(at);
    main_.canvas()->surface().flush();
    showingCopy_ = true;
    shownDriver_ = DriverDegreesOrPosition(at);
}

bool CycleWindow::showsOwnCopy() const {
    return showingCopy_ && main_.showsDisplayCopy() &&
           DriverDegreesOrPosition(main_.displayed()) == shownDriver_;
}

void CycleWindow::closeEvent(QCloseEvent* event) {
    // The canvas shows what it showed before the cursor drew on it: the
    // model, or the copy a stop put there (the exact limit, with its group
    // blinking) until the user moves on. A copy something else put there
    // since stays.
    if (showsOwnCopy()) {
        if (restore_)
            main_.showDisplayCopy(*restore_);
        else
            main_.clearDisplayCopy();
        main_.RedrawCanvas();
        main_.canvas()->surface().flush();
    }
    restore_.reset();
    showingCopy_ = false;
    QWidget::closeEvent(event);
}

void CycleWindow::updateReadout() {
    const int k = plot_->cursorSample();
    const auto i = static_cast<std::size_t>(k);
    // Each value as its curve shows it: rounding noise as 0.
    auto shown = [&](const std::vector<double>& v) { return Sig(WithoutNoise(v[i], CurveRange(v))); };
    QStringList parts;
    parts << tr("位置 %1").arg(k) << CoreText(AxisTitle(names_, cycle_, CycleAxis::Driver)) + QStringLiteral(" = ") + shown(cycle_.Driver1)
          << tr("时间 = ") + shown(cycle_.Time);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        parts << CoreText(ChannelTitle(names_, channels_[c])) + QStringLiteral(" ") +
                     (IsSingularSample(cycle_, c, k)           ? CoreText(UnboundedAtLimitText())
                      : !std::isfinite(cycle_.Values[c][i]) ? tr("没有力分析结果")
                                                              : QStringLiteral("= ") +
                                                                    Sig(WithoutNoise(cycle_.Values[c][i], BoundedRange(cycle_, c))));
    readout_->setText(parts.join(tr("；")));
}

bool CycleWindow::modelMatches() const {
    const Mechanism& m = main_.model();
    if (m.Points.count() != names_.Points.count() || m.Bars.count() != names_.Bars.count() ||
        m.Sliders.count() != names_.Sliders.count() || m.Gears.count() != names_.Gears.count())
        return false;
    // Same lengths and drivers: the same mechanism, moved or not.
    for (int i = 1; i <= m.Bars.count(); ++i)
        if (m.Bars[i].Length != names_.Bars[i].Length || m.Bars[i].EndA != names_.Bars[i].EndA) return false;
    return m.DriverBars.count() == names_.DriverBars.count() &&
           m.DriverSliders.count() == names_.DriverSliders.count() &&
           m.DriverGears.count() == names_.DriverGears.count();
}

void CycleWindow::followAnimation() {
    if (cycle_.count() == 0) return;
    const double index = !outOfDate_ && modelMatches() ? IndexAtDriverPosition(cycle_, DriverDegreesOrPosition(main_.model())) : -1;
    if (std::abs(index - plot_->animationMark()) < 1e-9) return;
    plot_->setAnimationMark(index);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void CycleWindow::addChosenCurve() {
    CycleChannel c;
    if (!ElementOf(element_, c) || quantity_->currentIndex() < 0) return;
    c.Quantity = static_cast<CycleQuantity>(quantity_->currentData().toInt());
    // A force the method cannot give is said instead of drawn.
    if (IsForceQuantity(c.Quantity) && !forcesRefused_.empty()) {
        main_.prompt().ask(this, ForcesRefusedText(forcesRefused_), tr("提醒"), PromptIcon::Exclamation,
                           PromptButtons::Ok);
        return;
    }
    std::vector<CycleChannel> next = channels_;
    if (std::find(next.begin(), next.end(), c) != next.end()) return;
    next.push_back(c);
    setChannels(next);
}

void CycleWindow::removeChosenCurve() {
    const int row = chosen_->currentRow();
    if (row < 0 || row >= static_cast<int>(channels_.size()) || channels_.size() == 1) return;
    std::vector<CycleChannel> next = channels_;
    next.erase(next.begin() + row);
    setChannels(next);
}

// ---- exports ----

bool CycleWindow::confirmOverwrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    return main_.prompt().ask(this, tr("该文件已经存在，要覆盖吗？"), tr("注意"), PromptIcon::None,
                              PromptButtons::YesNo) == PromptAnswer::Yes;
}

void CycleWindow::cannotWrite(const QString& path, const QString& reason) {
    main_.prompt().ask(this, tr("不能写入文件“%1”：%2。").arg(path, reason), tr("提醒"),
                       PromptIcon::Exclamation, PromptButtons::Ok);
}

bool CycleWindow::writeFile(const QString& path, const std::string& bytes) {
    QString reason;
    const bool ok = WriteFileBytes(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                   nullptr, &reason);
    if (!ok) cannotWrite(path, reason);
    return ok;
}

PictureOptions CycleWindow::pictureOptions() const {
    PictureOptions o;
    // One side given: the other keeps the screen's proportions.
    const int sw = plot_->width(), sh = std::max(1, plot_->height());
    int w = pictureWidth_->value(), h = pictureHeight_->value();
    if (w > 0 && h == 0) h = static_cast<int>(std::lround(double(w) * sh / std::max(1, sw)));
    if (h > 0 && w == 0) w = static_cast<int>(std::lround(double(h) * sw / sh));
    if (w > 0 && h > 0) o.Size = QSize(w, h);
    o.Dpi = pictureDpi_->currentData().toInt();
    o.Title = pictureTitle_->text().trimmed();
    o.Print = picturePrint_->isChecked();
    return o;
}

bool CycleWindow::exportPicture(const QString& requested) {
    QString path = requested;
    const PictureFormat format = FormatOf(path);
    const QByteArray bytes = plot_->pictureBytes(format, pictureOptions());
    if (bytes.isEmpty()) {
        cannotWrite(path, tr("生成图片失败"));
        return false;
    }
    return writeFile(path, bytes.toStdString());
}

bool CycleWindow::exportData(const QString& path) { return writeFile(path, CycleCsv(names_, cycle_)); }

bool CycleWindow::exportPositionTable(const QString& path, int positions) {
    CycleRequest request;
    request.Channels = channels_;
    request.StepDegrees = step_;
    request.Divisions = positions;
    // The table starts where the diagram does.
    request.StartAtDriver = startPlan_.Move;
    request.StartDriver = startPlan_.DriverAngle;
    const CycleResult table = ComputeCycle(names_, request);
    if (!table.Ok) {
        main_.prompt().show(this, table.Message);
        return false;
    }
    return writeFile(path, CycleCsv(names_, table));
}

void CycleWindow::askExportPicture() {
    QString path = main_.prompt().saveFileName(
        this, tr("导出图片"), tr("PNG 图片(*.png)|*.png|SVG 图形(*.svg)|*.svg|PDF 文档(*.pdf)|*.pdf"));
    if (path.isEmpty()) return;
    FormatOf(path);
    if (confirmOverwrite(path)) exportPicture(path);
}

void CycleWindow::askExportData() {
    QString path = main_.prompt().saveFileName(this, tr("导出数据"), tr("CSV 表格(*.csv)|*.csv"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    if (confirmOverwrite(path)) exportData(path);
}

void CycleWindow::askExportTable() {
    QString path = main_.prompt().saveFileName(this, tr("导出位置表"), tr("CSV 表格(*.csv)|*.csv"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    if (confirmOverwrite(path)) exportPositionTable(path, tableSize_->currentData().toInt());
}

}  // namespace tavolin
