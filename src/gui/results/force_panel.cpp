// The force panel: the dynamics data of the model in editable tables, each
// accepted change an undo step, and the core's force solution at the frame
// shown.
#include "gui/results/force_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/analysis/forces.h"
#include "gui/common/engine_texts.h"
#include "gui/mainwindow/force_frames.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// Numbers are shown with six significant digits, so 1234567 reads 1.23457e+06. QString::number
// writes in the C locale, which is also what ParseNumber reads, so a displayed number can be typed
// back whatever the system's decimal sign.
QString Num(double v) {
    if (v == 0) return QStringLiteral("0");  // no "-0"
    return QString::number(v, 'g', 6);
}

// Goes through ForcePanel::tr because a free function has no tr of its own; the texts then belong
// to the panel's translation context. The frame is named without a number, the other kinds by
// their index.
QString ElementName(const ElementRef& e) {
    switch (e.Kind) {
        case ForceElementKind::Frame: return ForcePanel::tr("机架");
        case ForceElementKind::Bar: return ForcePanel::tr("杆 %1").arg(e.Index);
        case ForceElementKind::Slider: return ForcePanel::tr("滑块 %1").arg(e.Index);
        case ForceElementKind::Gear: return ForcePanel::tr("齿轮 %1").arg(e.Index);
    }
    // Reached for a kind outside the cases above. The switch has no default, so a compiler that
    // checks enum switches can point out a kind added later.
    return QString();
}

// A cell's item, made once and then given new text, so that the table keeps
// its scroll and selection while the results follow the animation.
QTableWidgetItem* Cell(QTableWidget* t, int row, int col, const QString& text, bool editable) {
    // The row must exist before this is called, so the fill code sets the row count first. Once
    // set, the item belongs to the table, which deletes it when the row goes.
    QTableWidgetItem* item = t->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        t->setItem(row, col, item);
    }
    // The flags are set again on each call because a reused row can change its meaning: after a
    // load is removed, the force's row may now hold a torque, with other cells open to editing.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // setFlags and setText can both raise itemChanged, the same signal as a user's edit. Code that
    // fills a table connected to an edit slot must therefore hold filling_ true.
    if (item->text() != text) item->setText(text);
    return item;
}

// Starts with no rows; the fill code sets their number. The object name lets the table be found
// from outside through findChild.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The number typed in a cell: false when it is not one (an empty cell is
// not a number either; the callers that allow it check first).
bool ParseNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// The key is passed as a pointer to member, so one search serves bar, slider, gear and mesh
// records. The result points into the vector and is invalid after an insertion or removal there.
template <class Rec, class Key>
Rec* Find(std::vector<Rec>& list, Key Rec::*key, int k) {
    for (Rec& r : list)
        if (r.*key == k) return &r;
    return nullptr;
}

// Returns the record of element k, adding one with default values if there is none. Callers may
// add a record before they have checked the input: applyEdit works on a copy and discards it on a
// refusal.
template <class Rec, class Key>
Rec& FindOrAdd(std::vector<Rec>& list, Key Rec::*key, int k) {
    if (Rec* r = Find(list, key, k)) return *r;
    Rec r;
    r.*key = static_cast<Key>(k);
    // In element order, as a file written by hand would list them.
    auto at = std::find_if(list.begin(), list.end(), [&](const Rec& x) { return x.*key > k; });
    // With records for 1 and 4, element 3 is inserted before the 4; with no greater key, the
    // record goes to the end. References to other records taken before this call may dangle
    // afterwards.
    return *list.insert(at, r);
}

// Records that say nothing beyond the defaults go, so that a mechanism whose
// data are all back to the defaults is written as one without them.
void DropDefaultRecords(Dynamics& d) {
    // Each record type has its own test for saying nothing. Loads are left alone: their position
    // is their row in the table, and one just added must stay even while its value is zero.
    auto& b = d.BarMasses;
    // A bar whose mass is zero is still kept if its centre or inertia was given, since those were
    // typed by the user and would otherwise disappear from the cells.
    b.erase(std::remove_if(b.begin(), b.end(),
                           [](const BarMassRec& r) { return r.Mass == 0 && !r.CentreGiven && !r.InertiaGiven; }),
            b.end());
    auto& s = d.SliderMasses;
    s.erase(std::remove_if(s.begin(), s.end(), [](const SliderMassRec& r) { return r.Mass == 0; }), s.end());
    auto& g = d.GearMasses;
    g.erase(std::remove_if(g.begin(), g.end(), [](const GearMassRec& r) { return r.Mass == 0 && r.Inertia == 0; }),
            g.end());
    auto& a = d.MeshAngles;
    a.erase(std::remove_if(a.begin(), a.end(),
                           [](const MeshAngleRec& r) { return r.PressureAngle == kDefaultPressureAngle; }),
            a.end());
}

// The unit's symbol as it appears in the status line; the symbols are the same in every language,
// so they are not passed through tr.
QString LengthUnitName(LengthUnit u) {
    switch (u) {
        case LengthUnit::Millimetre: return QStringLiteral("mm");
        case LengthUnit::Centimetre: return QStringLiteral("cm");
        case LengthUnit::Metre: return QStringLiteral("m");
    }
    return QString();
}

}  // namespace

// The panel deletes itself when closed, so no pointer to it may be kept across a close; open()
// looks it up by the object name set here. The connections and timers name the panel as their
// context, so they end with it.
ForcePanel::ForcePanel(MainWindow& owner) : QWidget(&owner, Qt::Window), owner_(owner), shown_(std::make_unique<ForceResult>()) {
    setObjectName(QStringLiteral("LiFenXi"));
    setWindowTitle(tr("力分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    // The results follow the frame shown, solved by the window's shared
    // analysis only while the panel is on the screen; the frames of one pass
    // of the event loop are shown once.
    connect(owner.forces(), &ForceFrames::frameShown, this, [this] {
        // A hidden panel skips the frame, and showEvent catches up later. The pending flag turns
        // several frames in one pass of the event loop into one table update.
        if (!isVisible() || resultsPending_) return;
        resultsPending_ = true;
        QTimer::singleShot(0, this, [this] {
            resultsPending_ = false;
            // Visibility is tested again because the panel may have been hidden between the signal
            // and this call.
            if (isVisible()) updateResults();
        });
    });
    // The four signals share one signature, which lets them stand in one list. An edit usually
    // reaches the panel through more than one path, and followMechanism merges those that arrive
    // together.
    for (auto signal : {&MainWindow::mechanismEdited, &MainWindow::mechanismReplaced,
                        &MainWindow::mechanismAnalysed, &MainWindow::drawingDragged})
        connect(&owner, signal, this, &ForcePanel::followMechanism);
}

// Defined here, where ForceResult is a complete type, as the unique_ptr holding it needs that in
// order to delete it.
ForcePanel::~ForcePanel() = default;

void ForcePanel::buildControls() {
    length_ = new QComboBox(this);
    length_->setObjectName(QStringLiteral("Combo_Length"));
    // The order matters: fillTables uses the LengthUnit value as the index, and unitsEdited casts
    // the index back to a LengthUnit.
    length_->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m")});
    seconds_ = new QLineEdit(this);
    seconds_->setObjectName(QStringLiteral("Text_Seconds"));
    gravity_ = new QCheckBox(tr("计入重力（9.80665 m/s²，沿 −Y）"), this);
    gravity_->setObjectName(QStringLiteral("Check_Gravity"));
    // activated, editingFinished and clicked report the user's actions and are not raised by
    // setCurrentIndex, setText or setChecked, so filling these controls from the model does not
    // come back as an edit.
    connect(length_, qOverload<int>(&QComboBox::activated), this, [this](int) { unitsEdited(); });
    connect(seconds_, &QLineEdit::editingFinished, this, [this] { unitsEdited(); });
    connect(gravity_, &QCheckBox::clicked, this, [this] { unitsEdited(); });

    auto* units = new QFormLayout;
    units->addRow(tr("一个长度单位："), length_);
    units->addRow(tr("一个时间单位（秒）："), seconds_);
    units->addRow(gravity_);

    bars_ = MakeTable(this, "Table_Bars",
                      {tr("杆"), tr("质量/kg"), tr("质心沿杆"), tr("质心偏移"), tr("转动惯量/kg·m²"),
                       tr("默认 m·L²/12")});
    bars_->setToolTip(tr("质心沿杆：从杆的第一端量起；质心偏移：在杆的左侧为正；空着为杆的中点。"
                         "转动惯量空着时取默认值 m·L²/12。"));
    sliders_ = MakeTable(this, "Table_Sliders", {tr("滑块"), tr("质量/kg")});
    gears_ = MakeTable(this, "Table_Gears", {tr("齿轮"), tr("质量/kg"), tr("转动惯量/kg·m²")});
    meshes_ = MakeTable(this, "Table_Meshes", {tr("啮合"), tr("压力角/°")});
    // The four data tables share one slot, which tells them apart by the item's table. The loads
    // have their own slot because their rows are positions in a list, not element numbers.
    for (QTableWidget* t : {bars_, sliders_, gears_, meshes_})
        connect(t, &QTableWidget::itemChanged, this, &ForcePanel::cellEdited);
    loads_ = MakeTable(this, "Table_Loads",
                       {tr("载荷"), tr("点"), tr("杆"), tr("齿轮"), tr("滑块"), tr("大小/N 或 N·m"), tr("方向/°"),
                        tr("作用区间起"), tr("作用区间止")});
    loads_->setToolTip(tr("力作用在点上，方向从 +X 逆时针量起；填了杆时方向从该杆量起，随杆转动。"
                          "力矩作用在杆或齿轮上，逆时针为正。工作阻力沿滑块的导路，与滑块的速度相反。"
                          "作用区间是原动件的转角（°）或位置，两格都空时载荷一直作用。"));
    connect(loads_, &QTableWidget::itemChanged, this, &ForcePanel::loadEdited);
    auto* addForce = new QPushButton(tr("加力"), this);
    addForce->setObjectName(QStringLiteral("Cmd_AddForce"));
    // The three buttons differ just in the kind they pass; addLoad picks the first suitable
    // element, and the user then changes it in the table.
    connect(addForce, &QPushButton::clicked, this, [this] { addLoad(int(LoadKind::Force)); });
    auto* addTorque = new QPushButton(tr("加力矩"), this);
    addTorque->setObjectName(QStringLiteral("Cmd_AddTorque"));
    connect(addTorque, &QPushButton::clicked, this, [this] { addLoad(int(LoadKind::Torque)); });
    auto* addResistance = new QPushButton(tr("加工作阻力"), this);
    addResistance->setObjectName(QStringLiteral("Cmd_AddResistance"));
    connect(addResistance, &QPushButton::clicked, this, [this] { addLoad(int(LoadKind::Resistance)); });
    auto* remove = new QPushButton(tr("删除载荷"), this);
    remove->setObjectName(QStringLiteral("Cmd_RemoveLoad"));
    connect(remove, &QPushButton::clicked, this, &ForcePanel::removeLoad);
    auto* loadPage = new QWidget(this);
    auto* loadButtons = new QHBoxLayout;
    for (QPushButton* b : {addForce, addTorque, addResistance, remove}) loadButtons->addWidget(b);
    loadButtons->addStretch();
    auto* loadLayout = new QVBoxLayout(loadPage);
    loadLayout->setContentsMargins(0, 0, 0, 0);
    loadLayout->addWidget(loads_);
    loadLayout->addLayout(loadButtons);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("Tabs_Data"));
    tabs->addTab(bars_, tr("杆"));
    tabs->addTab(sliders_, tr("滑块"));
    tabs->addTab(gears_, tr("齿轮"));
    tabs->addTab(meshes_, tr("啮合"));
    tabs->addTab(loadPage, tr("载荷"));

    results_ = MakeTable(this, "Table_Results",
                         {tr("运动副"), tr("受力构件"), tr("施力构件"), tr("Fx/N"), tr("Fy/N"), tr("|F|/N"),
                          tr("方向/°"), tr("力矩/N·m")});
    // Results are computed, so the table takes no editing, and it has no itemChanged connection;
    // updateResults can therefore write to it without setting filling_.
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label_Status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    residual_ = new QLabel(this);
    residual_->setObjectName(QStringLiteral("Label_Residual"));
    residual_->setWordWrap(true);

    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Cmd_Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto* dataTitle = new QLabel(tr("<b>质量与惯量</b>"), this);
    auto* resultTitle = new QLabel(tr("<b>当前位置的受力</b>"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(units);
    layout->addWidget(dataTitle);
    // The stretch factors share out spare height two to three between the data tabs and the
    // results.
    layout->addWidget(tabs, 2);
    layout->addWidget(resultTitle);
    layout->addWidget(status_);
    layout->addWidget(results_, 3);
    layout->addWidget(residual_);
    layout->addLayout(buttons);
}

// At most one panel is wanted per main window: an existing one is reused, wherever docking has
// placed it below the window. It is refilled before it is docked, so it appears with the current
// data.
ForcePanel* ForcePanel::open(MainWindow& owner) {
    auto* p = owner.findChild<ForcePanel*>(QStringLiteral("LiFenXi"), Qt::FindChildrenRecursively);
    if (!p) p = new ForcePanel(owner);
    p->refresh();
    owner.dockPanel(p);
    return p;
}

// Waits for the event loop instead of refilling at once. An accepted cell edit raises
// mechanismEdited while the table is still inside its itemChanged signal, and several signals in
// one pass need just one refill.
void ForcePanel::followMechanism() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refresh();
    });
}

// The data tables are refilled even while the panel is hidden, as showEvent brings only the
// results up to date.
void ForcePanel::refresh() {
    fillTables();
    updateResults();
}

void ForcePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden (a tab behind another panel), it took no frame.
    updateResults();
}

// Writes the model's dynamics data into the controls and tables. filling_ stays true throughout,
// so that the itemChanged signals raised here are not taken by cellEdited and loadEdited as edits
// and turned into undo steps.
void ForcePanel::fillTables() {
    filling_ = true;
    const Mechanism& m = owner_.model();
    const Dynamics& d = m.Dyn;
    length_->setCurrentIndex(static_cast<int>(d.Length));
    seconds_->setText(Num(d.SecondsPerTimeUnit));
    gravity_->setChecked(d.Gravity);

    // Bar lengths are in drawing units, while the inertia column is in kg·m², so the length is
    // converted to metres first.
    const double metres = MetresPer(d.Length);
    bars_->setRowCount(m.Bars.count());
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const int row = i - 1;
        // Most of the data may be absent: a bar without a record is shown with the values of a
        // default-constructed one. Bars are numbered from 1 and rows from 0.
        BarMassRec rec;
        for (const BarMassRec& r : d.BarMasses)
            if (r.Bar == i) rec = r;
        const double length = m.Bars[i].Length * metres;
        Cell(bars_, row, BarName, tr("杆 %1").arg(i), false);
        Cell(bars_, row, BarMass, Num(rec.Mass), true);
        // An empty cell means that the default applies, which a plain 0 could not say; the Given
        // flags carry that difference.
        Cell(bars_, row, BarAlong, rec.CentreGiven ? Num(rec.Along) : QString(), true);
        Cell(bars_, row, BarNormal, rec.CentreGiven ? Num(rec.Normal) : QString(), true);
        Cell(bars_, row, BarInertia, rec.InertiaGiven ? Num(rec.Inertia) : QString(), true);
        // What the solver's default would be for this mass, shown for comparison and not editable.
        // With 2 kg and a bar of 300 mm, the length is 0.3 m and the cell reads 2 · 0.09 / 12 =
        // 0.015.
        Cell(bars_, row, BarDefaultInertia, Num(rec.Mass * length * length / 12), false);
    }
    sliders_->setRowCount(m.Sliders.count());
    for (int i = 1; i <= m.Sliders.count(); ++i) {
        SliderMassRec rec;
        for (const SliderMassRec& r : d.SliderMasses)
            if (r.Slider == i) rec = r;
        Cell(sliders_, i - 1, 0, tr("滑块 %1").arg(i), false);
        Cell(sliders_, i - 1, 1, Num(rec.Mass), true);
    }
    gears_->setRowCount(m.Gears.count());
    for (int i = 1; i <= m.Gears.count(); ++i) {
        GearMassRec rec;
        for (const GearMassRec& r : d.GearMasses)
            if (r.Gear == i) rec = r;
        Cell(gears_, i - 1, GearName, tr("齿轮 %1").arg(i), false);
        Cell(gears_, i - 1, GearMass, Num(rec.Mass), true);
        Cell(gears_, i - 1, GearInertia, Num(rec.Inertia), true);
    }
    meshes_->setRowCount(m.GearMeshes.count());
    for (int i = 1; i <= m.GearMeshes.count(); ++i) {
        double angle = kDefaultPressureAngle;
        for (const MeshAngleRec& r : d.MeshAngles)
            if (r.Mesh == i) angle = r.PressureAngle;
        Cell(meshes_, i - 1, 0,
             tr("啮合 %1（齿轮 %2—齿轮 %3）").arg(i).arg(m.GearMeshes[i].GearA).arg(m.GearMeshes[i].GearB), false);
        // Angles are held in radians and shown in degrees; cellEdited converts the other way.
        Cell(meshes_, i - 1, 1, Num(angle * 180 / kPi), true);
    }
    loads_->setRowCount(static_cast<int>(d.Loads.size()));
    for (int row = 0; row < loads_->rowCount(); ++row) {
        const LoadRec& l = d.Loads[static_cast<std::size_t>(row)];
        const bool force = l.Kind == LoadKind::Force, torque = l.Kind == LoadKind::Torque;
        // An element number of 0 means that none is set, and it is shown as an empty cell.
        auto ref = [](int k) { return k > 0 ? QString::number(k) : QString(); };
        Cell(loads_, row, LoadKindName, force ? tr("力") : torque ? tr("力矩") : tr("工作阻力"), false);
        // The kind of load decides which element cells are open: a point for a force, a gear for a
        // torque, a slider for a resistance, and a bar for a force or a torque. loadEdited relies
        // on this and does not test the kind for each column.
        Cell(loads_, row, LoadPoint, ref(l.Point), force);
        Cell(loads_, row, LoadBar, ref(l.Bar), force || torque);
        Cell(loads_, row, LoadGear, ref(l.Gear), torque);
        Cell(loads_, row, LoadSlider, ref(l.Slider), l.Kind == LoadKind::Resistance);
        Cell(loads_, row, LoadValue, Num(l.Value), true);
        Cell(loads_, row, LoadDirection, force ? Num(l.Direction * 180 / kPi) : QString(), force);
        Cell(loads_, row, LoadFrom, l.Ranged ? Num(l.From) : QString(), true);
        Cell(loads_, row, LoadTo, l.Ranged ? Num(l.To) : QString(), true);
    }
    filling_ = false;
}

// The common path of all edits. The change works on a copy of the dynamics data and returns false
// with a message to refuse; the model is then untouched, however far the change had got. An
// accepted change becomes one undo step.
template <class Change>
void ForcePanel::applyEdit(Change change) {
    Mechanism& m = owner_.model();
    Dynamics next = m.Dyn;
    QString refusal;
    if (!change(next, refusal)) {
        refuse(refusal);
        return;
    }
    // Comes before the comparison so that typing a default is no edit: a mass of 0 for a bar
    // without a record adds an empty record, which is dropped here, and the data compare equal.
    DropDefaultRecords(next);
    if (SameDynamics(next, m.Dyn)) {
        fillTables();  // the cell shows the value as the data hold it
        return;
    }
    // The whole mechanism is copied before the new data go in, since recordEdit needs the state to
    // which undo returns.
    auto before = std::make_unique<Mechanism>(m);
    m.Dyn = next;
    owner_.recordEdit(*before);  // mechanismEdited: the panel refreshes
}

// The tables are refilled after the message, which replaces the refused text with the value that
// the model still holds.
void ForcePanel::refuse(const QString& text) {
    owner_.prompt().ask(this, text, tr("力分析"), PromptIcon::Exclamation, PromptButtons::Ok);
    fillTables();
}

// Takes all three controls together, whichever of them changed. Changing the length unit converts
// nothing: the drawing's numbers stay and stand for another physical length.
void ForcePanel::unitsEdited() {
    if (filling_) return;
    const int unit = length_->currentIndex();
    const QString seconds = seconds_->text();
    const bool gravity = gravity_->isChecked();
    applyEdit([&](Dynamics& d, QString& refusal) {
        // The clamp keeps the cast within the three units; a combo box with nothing selected has
        // index -1, which would become 0.
        d.Length = static_cast<LengthUnit>(std::clamp(unit, 0, 2));
        double s = 0;
        const QString field = tr("时间单位");
        if (!ParseNumber(seconds, s)) {
            refusal = tr("%1不是一个数：“%2”。").arg(field, seconds.trimmed());
            return false;
        }
        if (!(s > 0)) {
            refusal = tr("%1应大于 0。").arg(field);
            return false;
        }
        d.SecondsPerTimeUnit = s;
        d.Gravity = gravity;
        return true;
    });
}

void ForcePanel::cellEdited(QTableWidgetItem* item) {
    if (filling_) return;
    QTableWidget* t = item->tableWidget();
    // Row r shows element r + 1, so the element number follows from the row alone. The texts are
    // copied here, before applyEdit can refill the table.
    const int k = item->row() + 1, col = item->column();
    const QString text = item->text().trimmed();
    const Mechanism& m = owner_.model();

    // The number in the cell, or the refusal naming the field.
    auto number = [&](const QString& field, double& v, QString& refusal, bool nonNegative) {
        if (!ParseNumber(text, v)) {
            refusal = tr("%1不是一个数：“%2”。").arg(field, text);
            return false;
        }
        if (nonNegative && v < 0) {
            refusal = tr("%1不能为负数。").arg(field);
            return false;
        }
        return true;
    };

    if (t == bars_) {
        // The refill after a model change is deferred, so the table may for a moment still show
        // rows for bars that are gone; an edit there is dropped.
        if (k > m.Bars.count()) return;
        // In drawing units, unlike in fillTables: the centre of mass is held and compared in the
        // same units as the drawing.
        const double length = m.Bars[k].Length;
        const QString along = bars_->item(item->row(), BarAlong)->text().trimmed();
        const QString normal = bars_->item(item->row(), BarNormal)->text().trimmed();
        applyEdit([&](Dynamics& d, QString& refusal) {
            BarMassRec& r = FindOrAdd(d.BarMasses, &BarMassRec::Bar, k);
            double v = 0;
            switch (col) {
                case BarMass:
                    if (!number(tr("杆 %1 的质量").arg(k), v, refusal, true)) return false;
                    r.Mass = v;
                    return true;
                case BarInertia:
                    // Clearing the cell goes back to the default inertia. The number is zeroed
                    // along with the flag so that no old value stays behind and makes two equal
                    // states compare as different.
                    if (text.isEmpty()) {
                        r.InertiaGiven = false;
                        r.Inertia = 0;
                        return true;
                    }
                    if (!number(tr("杆 %1 的转动惯量").arg(k), v, refusal, true)) return false;
                    r.InertiaGiven = true;
                    r.Inertia = v;
                    return true;
                case BarAlong:
                case BarNormal: {
                    // An empty cell is the midpoint's value; both empty: the midpoint.
                    double a = length / 2, n = 0;
                    if (!along.isEmpty() && !ParseNumber(along, a)) {
                        refusal = tr("%1不是一个数：“%2”。").arg(tr("杆 %1 的质心沿杆位置").arg(k), along);
                        return false;
                    }
                    if (!normal.isEmpty() && !ParseNumber(normal, n)) {
                        refusal = tr("%1不是一个数：“%2”。").arg(tr("杆 %1 的质心偏移").arg(k), normal);
                        return false;
                    }
                    // Far outside its body: further from the bar's midpoint
                    // than the bar is long.
                    if (std::hypot(a - length / 2, n) > length) {
                        // On a bar of length 100 the midpoint is at 50: a centre at 150 along the
                        // bar, with no offset, is just accepted, and one at 160 is refused because
                        // 110 is more than 100.
                        refusal = tr("杆 %1 的质心离杆太远：质心到杆中点的距离不能大于杆长 %2。")
                                      .arg(k)
                                      .arg(Num(length));
                        return false;
                    }
                    r.CentreGiven = !along.isEmpty() || !normal.isEmpty();
                    r.Along = r.CentreGiven ? a : 0;
                    r.Normal = r.CentreGiven ? n : 0;
                    return true;
                }
                default: return true;
            }
        });
    } else if (t == sliders_) {
        if (k > m.Sliders.count()) return;
        applyEdit([&](Dynamics& d, QString& refusal) {
            double v = 0;
            if (!number(tr("滑块 %1 的质量").arg(k), v, refusal, true)) return false;
            // The record is looked up after the check, so its reference is used at once and no
            // record is added for a refused number.
            FindOrAdd(d.SliderMasses, &SliderMassRec::Slider, k).Mass = v;
            return true;
        });
    } else if (t == gears_) {
        if (k > m.Gears.count()) return;
        applyEdit([&](Dynamics& d, QString& refusal) {
            double v = 0;
            GearMassRec& r = FindOrAdd(d.GearMasses, &GearMassRec::Gear, k);
            if (col == GearMass) {
                if (!number(tr("齿轮 %1 的质量").arg(k), v, refusal, true)) return false;
                r.Mass = v;
            } else if (col == GearInertia) {
                if (!number(tr("齿轮 %1 的转动惯量").arg(k), v, refusal, true)) return false;
                r.Inertia = v;
            }
            return true;
        });
    } else if (t == meshes_) {
        if (k > m.GearMeshes.count()) return;
        applyEdit([&](Dynamics& d, QString& refusal) {
            double v = 0;
            const QString field = tr("啮合 %1 的压力角").arg(k);
            // Negative values pass this check on purpose, because the range test below refuses
            // them with a message that names both limits.
            if (!number(field, v, refusal, false)) return false;
            if (!(v >= 0 && v < 90)) {
                refusal = tr("%1应不小于 0° 且小于 90°。").arg(field);
                return false;
            }
            // Stored in radians: 20 typed in the cell becomes about 0.349066.
            FindOrAdd(d.MeshAngles, &MeshAngleRec::Mesh, k).PressureAngle = v * kPi / 180;
            return true;
        });
    }
}

// Adds a load of the given kind on the first element that can carry it. Returns false and changes
// nothing if the drawing has no such element; a torque prefers a bar and takes a gear if there are
// no bars.
bool ForcePanel::addLoad(int kind) {
    const Mechanism& m = owner_.model();
    LoadRec l;
    l.Kind = static_cast<LoadKind>(kind);
    switch (l.Kind) {
        case LoadKind::Force:
            if (m.Points.count() == 0) return false;
            l.Point = 1;
            break;
        case LoadKind::Torque:
            if (m.Bars.count() > 0)
                l.Bar = 1;
            else if (m.Gears.count() > 0)
                l.Gear = 1;
            else
                return false;
            break;
        case LoadKind::Resistance:
            if (m.Sliders.count() == 0) return false;
            l.Slider = 1;
            break;
    }
    applyEdit([&](Dynamics& d, QString&) {
        // Goes to the end of the list, so the rows of the existing loads keep their numbers.
        d.Loads.push_back(l);
        return true;
    });
    return true;
}

void ForcePanel::removeLoad() {
    const int row = loads_->currentRow();
    // The current row is -1 when nothing is selected, and a table not yet refilled can have more
    // rows than the model has loads.
    if (row < 0 || row >= static_cast<int>(owner_.model().Dyn.Loads.size())) return;
    applyEdit([&](Dynamics& d, QString&) {
        d.Loads.erase(d.Loads.begin() + row);
        return true;
    });
}

// Changes one field of one load. The row is the load's position in the list, and the column
// decides how the text is read and which limits hold.
void ForcePanel::loadEdited(QTableWidgetItem* item) {
    if (filling_) return;
    const int row = item->row(), col = item->column();
    const Mechanism& m = owner_.model();
    if (row >= static_cast<int>(m.Dyn.Loads.size())) return;
    const QString text = item->text().trimmed();
    const QString field = tr("载荷 %1 的%2").arg(row + 1).arg(loads_->horizontalHeaderItem(col)->text());
    applyEdit([&](Dynamics& d, QString& refusal) {
        LoadRec& l = d.Loads[static_cast<std::size_t>(row)];
        double v = 0;
        const bool empty = text.isEmpty();
        // Text that is not a number is refused here for every column; whether an empty cell is
        // allowed depends on the column and is decided further down.
        if (!empty && !ParseNumber(text, v)) {
            refusal = tr("%1不是一个数：“%2”。").arg(field, text);
            return false;
        }
        // An element's number: one of those drawn, or empty where none is needed.
        auto element = [&](Ref& ref, int count, bool needed) {
            if (empty && !needed) {
                ref = 0;
                return true;
            }
            // Tested while still a double, before the cast, so fractions and large numbers cannot
            // turn into a valid number: with 4 points, 1.5, 0 and 5 are all refused.
            if (empty || v != std::floor(v) || v < 1 || v > count) {
                refusal = tr("%1应是 1 到 %2 之间的编号。").arg(field).arg(count);
                return false;
            }
            ref = static_cast<Ref>(v);
            return true;
        };
        switch (col) {
            case LoadPoint: return element(l.Point, m.Points.count(), true);
            case LoadBar:
                if (!element(l.Bar, m.Bars.count(), false)) return false;
                // A torque acts on one body, so naming a bar clears the gear. For a force the bar
                // is the reference for its direction and may be empty.
                if (l.Kind == LoadKind::Torque && l.Bar != 0) l.Gear = 0;
                if (l.Kind == LoadKind::Torque && l.Bar == 0 && l.Gear == 0) {
                    refusal = tr("载荷 %1 的力矩要作用在一根杆或一个齿轮上。").arg(row + 1);
                    return false;
                }
                return true;
            case LoadGear:
                if (!element(l.Gear, m.Gears.count(), false)) return false;
                // The gear cell is open just for torques, so the kind is not tested. Naming a gear
                // takes the torque off its bar; emptying the cell leaves neither and is refused
                // below.
                if (l.Gear != 0) l.Bar = 0;
                if (l.Bar == 0 && l.Gear == 0) {
                    refusal = tr("载荷 %1 的力矩要作用在一根杆或一个齿轮上。").arg(row + 1);
                    return false;
                }
                return true;
            case LoadSlider: return element(l.Slider, m.Sliders.count(), true);
            case LoadValue:
                if (empty) {
                    refusal = tr("%1不是一个数：“%2”。").arg(field, text);
                    return false;
                }
                // The resistance is a magnitude, as its direction follows from the slider's
                // velocity. Forces and torques may be negative.
                if (l.Kind == LoadKind::Resistance && v < 0) {
                    refusal = tr("%1不能为负数。").arg(field);
                    return false;
                }
                l.Value = v;
                return true;
            case LoadDirection:
                l.Direction = empty ? 0 : v * kPi / 180;
                return true;
            case LoadFrom:
            case LoadTo: {
                // Both ends given: the working range; both empty: always.
                const QString from = col == LoadFrom ? text : loads_->item(row, LoadFrom)->text().trimmed();
                const QString to = col == LoadTo ? text : loads_->item(row, LoadTo)->text().trimmed();
                if (from.isEmpty() && to.isEmpty()) {
                    l.Ranged = false;
                    l.From = l.To = 0;
                    return true;
                }
                // One end typed so far: the range starts as that one
                // position until the other end is typed.
                double a = 0, b = 0;
                const bool fromOk = !from.isEmpty() && ParseNumber(from, a);
                const bool toOk = !to.isEmpty() && ParseNumber(to, b);
                if ((!from.isEmpty() && !fromOk) || (!to.isEmpty() && !toOk)) {
                    refusal = tr("%1不是一个数：“%2”。").arg(field, text);
                    return false;
                }
                if (!fromOk) a = b;
                if (!toOk) b = a;
                l.Ranged = true;
                l.From = a;
                l.To = b;
                return true;
            }
            default: return true;
        }
    });
}

// Shows the forces of the current frame or says why there are none. Each early exit empties the
// table, sets the status and clears the residual, so that nothing from an earlier frame stays
// beside the new message.
void ForcePanel::updateResults() {
    const Mechanism& m = owner_.model();
    const QString unit = LengthUnitName(m.Dyn.Length);
    *shown_ = ForceResult{};
    ForceFrames& forces = *owner_.forces();
    // No analysed frame: none yet, a motion stopped on a failure, or a
    // drawing edited or dragged since "完 成".
    const ForceAnalysis* analysis = forces.analysis();
    if (!analysis) {
        results_->setRowCount(0);
        status_->setText(tr("按“完 成”分析机构之后，这里显示当前位置各运动副的反力和原动件的平衡力矩。"));
        residual_->clear();
        return;
    }
    if (!analysis->ok()) {
        results_->setRowCount(0);
        status_->setText(EngineText(analysis->message()));
        residual_->clear();
        return;
    }
    // The frame shown: the cycle diagram's cursor or a limit's copy when one
    // is drawn in place of the model (the same plan), else the model.
    *shown_ = *forces.result();
    if (!shown_->Ok) {
        results_->setRowCount(0);
        status_->setText(EngineText(shown_->Message));
        residual_->clear();
        return;
    }

    const ForceResult& r = *shown_;
    // Has to match the rows written below, one for each entry of the four lists: 4 pins, 1 slide,
    // no mesh and 1 balance give 6 rows.
    const int rows = static_cast<int>(r.Pins.size() + r.Slides.size() + r.Meshes.size() + r.Balances.size());
    results_->setRowCount(rows);
    int row = 0;
    // Writes one reaction into the next row and moves on. The moment comes as text so that pairs
    // without one can leave the cell empty.
    auto force = [&](const QString& pair, const ElementRef& on, const ElementRef& by, double fx, double fy,
                     const QString& moment) {
        Cell(results_, row, ResPair, pair, false);
        Cell(results_, row, ResOn, ElementName(on), false);
        Cell(results_, row, ResBy, ElementName(by), false);
        Cell(results_, row, ResFx, Num(fx), false);
        Cell(results_, row, ResFy, Num(fy), false);
        const double size = std::hypot(fx, fy);
        Cell(results_, row, ResSize, Num(size), false);
        // A zero force has no direction, so the cell stays empty. Otherwise the angle lies between
        // -180° and 180°: Fx = 3 and Fy = -4 give a size of 5 and a direction of -53.1301°.
        Cell(results_, row, ResDirection, size > 0 ? Num(std::atan2(fy, fx) * 180 / kPi) : QString(), false);
        Cell(results_, row, ResMoment, moment, false);
        ++row;
    };
    for (const PinReaction& p : r.Pins) force(tr("转动副 点 %1").arg(p.Point), p.On, p.By, p.Fx, p.Fy, QString());
    for (const SlideReaction& s : r.Slides)
        force(tr("移动副 滑块 %1").arg(s.Slider), {ForceElementKind::Slider, s.Slider}, s.Guide, s.Fx, s.Fy,
              Num(s.Moment));
    for (const MeshReaction& g : r.Meshes) force(tr("啮合 %1").arg(g.Mesh), g.On, g.By, g.Fx, g.Fy, QString());
    for (const BalanceResult& b : r.Balances) {
        // A driven slider is balanced by a force in newtons, any other driver by a torque, so the
        // unit is in the row's name.
        const bool slider = b.Driver.Kind == ForceElementKind::Slider;
        Cell(results_, row, ResPair, slider ? tr("平衡力/N") : tr("平衡力矩/N·m"), false);
        Cell(results_, row, ResOn, ElementName(b.Driver), false);
        Cell(results_, row, ResBy, tr("驱动"), false);
        // Cells are reused, so this row may hold a reaction from the last frame; its columns are
        // emptied first. The balance value then goes into the size column with its sign.
        for (int c = ResFx; c <= ResMoment; ++c) Cell(results_, row, c, QString(), false);
        Cell(results_, row, ResSize, Num(b.Value), false);
        ++row;
    }
    // The texts are passed in one arg call, which replaces the markers together, so an inserted
    // text is not searched for markers again.
    status_->setText(tr("长度单位 %1，力的单位 N，力矩的单位 N·m。机架受到的摇动力 Fx = %2 N，Fy = %3 N，"
                        "对原点的力矩 %4 N·m；输入功率 %5 W。")
                         .arg(unit, Num(r.ShakingFx), Num(r.ShakingFy), Num(r.ShakingMoment), Num(r.InputPower)));
    // Uses three digits, as the residual's order of magnitude is what is compared with the limit
    // in the text; the panel itself does not act on it.
    residual_->setText(tr("虚功率校核：各力和力矩功率之和的相对残差 %1（应小于 1e-9）。")
                           .arg(QString::number(r.PowerResidual, 'g', 3)));
}

}  // namespace tavolin
