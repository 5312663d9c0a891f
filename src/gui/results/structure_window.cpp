// The structure window: the core's structure analysis shown as text and a
// table, and the blinking of the selected group.
#include "gui/results/structure_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/analysis/explain.h"
#include "gui/common/engine_texts.h"
#include "core/drawing/blink.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

QString DriverNames(const Mechanism& m) {
    std::vector<ElementId> list;
    for (int b : m.DriverBars) list.push_back({kElementBar, b});
    for (int s : m.DriverSliders) list.push_back({kElementSlider, s});
    for (int g : m.DriverGears) list.push_back({kElementGear, g});
    return CoreText(ElementList(m, list));
}

}  // namespace

StructureWindow::StructureWindow(MainWindow& owner)
    : QWidget(&owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("JiGouZuCheng"));
    setWindowTitle(tr("机构组成"));
    setAttribute(Qt::WA_DeleteOnClose);

    dof_ = new QLabel(this);
    dof_->setObjectName(QStringLiteral("Label_Dof"));
    drivers_ = new QLabel(this);
    drivers_->setObjectName(QStringLiteral("Label_Drivers"));
    left_ = new QLabel(this);
    left_->setObjectName(QStringLiteral("Label_Left"));
    left_->setWordWrap(true);
    QPalette red = left_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    left_->setPalette(red);

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("Table_Plan"));
    table_->setHorizontalHeaderLabels(
        {tr("顺序"), tr("杆组类型"), tr("确定的元素"), tr("需要的已知元素")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &StructureWindow::selectRow);

    auto* again = new QPushButton(tr("重新分析"), this);
    again->setObjectName(QStringLiteral("Cmd_Refresh"));
    connect(again, &QPushButton::clicked, this, &StructureWindow::refresh);
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Cmd_Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dof_);
    layout->addWidget(drivers_);
    layout->addWidget(table_, 1);
    layout->addWidget(left_);
    layout->addLayout(buttons);

    // The same period as the blinking of a selected element.
    blink_ = new QTimer(this);
    blink_->setInterval(300);
    connect(blink_, &QTimer::timeout, this, &StructureWindow::blinkTick);

    // Another mechanism, or this one changed or analysed again: the plan
    // shown and the elements its rows blink are those of the mechanism now.
    for (auto signal : {&MainWindow::mechanismEdited, &MainWindow::mechanismReplaced,
                        &MainWindow::mechanismAnalysed, &MainWindow::drawingDragged})
        connect(&owner, signal, this, &StructureWindow::followMechanism);
}

void StructureWindow::followMechanism() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refresh();
    });
}

StructureWindow* StructureWindow::open(MainWindow& owner) {
    auto* w = owner.findChild<StructureWindow*>(QStringLiteral("JiGouZuCheng"),
                                               Qt::FindChildrenRecursively);
    if (!w) w = new StructureWindow(owner);
    w->refresh();
    // Beside the canvas, so that a click on the mechanism does not hide it.
    owner.dockPanel(w);
    return w;
}

QString StructureWindow::summary() const {
    const DegreesOfFreedom& d = structure_.Dof;
    return tr("自由度 F = 3n − 2P<sub>L</sub> − P<sub>H</sub> = 3×%1 − 2×%2 − %3 = <b>%4</b>"
              "（活动构件 %1 个，转动副 %5 个，移动副 %6 个，高副 %3 个）")
        .arg(d.MovingBodies)
        .arg(d.Revolute + d.Prismatic)
        .arg(d.HigherPairs)
        .arg(d.Value)
        .arg(d.Revolute)
        .arg(d.Prismatic);
}

void StructureWindow::refresh() {
    blink_->stop();
    blinking_.clear();
    const Mechanism& m = owner_.model();
    structure_ = AnalyseStructure(m);
    dof_->setText(summary());
    drivers_->setText(structure_.Drivers == 0
                          ? tr("原动件 0 个")
                          : tr("原动件 %1 个：%2").arg(structure_.Drivers).arg(DriverNames(m)));
    QStringList locked;
    for (int b = 1; b <= m.Bars.count(); ++b)
        if (owner_.barLocked(b)) locked << ElementDisplayName(m.Bars[b].Name);
    if (!locked.isEmpty())
        drivers_->setText(drivers_->text() + QStringLiteral("\n") + tr("锁定长度的杆：%1").arg(locked.join(QStringLiteral("、"))));
    table_->clearSelection();
    table_->setRowCount(static_cast<int>(structure_.Groups.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const PlanGroup& g = structure_.Groups[static_cast<std::size_t>(row)];
        const QString needs = g.Needs.empty() ? QStringLiteral("—") : CoreText(ElementList(m, g.Needs));
        const QString cells[] = {QString::number(g.Step), CoreText(StepKindName(g.Kind)),
                                 CoreText(ElementList(m, g.Determines)), needs};
        for (int c = 0; c < 4; ++c) table_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    QString left;
    if (m.Points.empty())
        left = tr("还没有输入机构。");
    else if (!structure_.Complete)
        left = CoreText(ExplainPlan(m, structure_));
    else if (structure_.ProxyBar > 0)
        left = tr("%1 由代用主动杆 %2 带动。")
                   .arg(ElementDisplayName(GearName(structure_.ProxyGear)), ElementDisplayName(BarName(m, structure_.ProxyBar)));
    left_->setText(left);
    left_->setVisible(!left.isEmpty());
    owner_.RedrawCanvas();
}

void StructureWindow::selectRow() {
    const QList<QTableWidgetItem*> items = table_->selectedItems();
    blinking_.clear();
    if (!items.isEmpty()) {
        const PlanGroup& g = structure_.Groups[static_cast<std::size_t>(items.first()->row())];
        blinking_ = g.Determines;
        blinking_.insert(blinking_.end(), g.Needs.begin(), g.Needs.end());
    }
    owner_.RedrawCanvas();
    if (blinking_.empty()) {
        blink_->stop();
        return;
    }
    blinkTick();
    blink_->start();
}

void StructureWindow::blinkTick() {
    Surface& s = owner_.canvas()->surface();
    const Mechanism& m = owner_.displayed();
    // Every element of the group in the same phase of its colour pair.
    const Color phase = s.penColor();
    for (const ElementId& e : blinking_) {
        s.setPenColor(phase);
        switch (e.Kind) {
            case kElementPoint: BlinkPoint(m, s, e.Index); break;
            case kElementBar: BlinkBar(m, s, e.Index); break;
            case kElementSlider: BlinkSlider(m, s, e.Index); break;
            case kElementGear: BlinkGear(m, s, e.Index); break;
            default: break;
        }
    }
    s.flush();
}

void StructureWindow::closeEvent(QCloseEvent* event) {
    blink_->stop();
    blinking_.clear();
    owner_.RedrawCanvas();
    QWidget::closeEvent(event);
}

}  // namespace tavolin
