// The design window's pages: each reads its requirements, asks the core for
// the design, draws the construction and lists the solutions.
#include "gui/design/design_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <tuple>

#include "core/design/four_bar_synthesis.h"
#include "core/design/linkage_design.h"
#include "core/editing/parameter_edits.h"
#include "core/plots/cycle_loops.h"
#include "gui/common/engine_texts.h"
#include "gui/design/construction_view.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// π in radians, the half turn both converters scale by: Deg(kHalfTurn) gives 180 and Rad(90) gives
// about 1.5708. The pages read and show degrees, while the design calls take radians.
constexpr double kHalfTurn = 3.14159265358979323846;
double Deg(double rad) { return rad * 180 / kHalfTurn; }
double Rad(double deg) { return deg * kHalfTurn / 180; }
// Six significant digits, for display: 1234567 comes out as 1.23457e+06. Numbers written back into
// input boxes use ten digits instead, because compute() reads them again.
QString Num(double v) { return QString::number(v, 'g', 6); }
QString Angle(double rad) { return QString::number(Deg(rad), 'f', 2) + QStringLiteral("°"); }

// The colours share one meaning across the pages: blue for construction lines, near-black for the
// linkage itself, green for extreme or given positions, orange for perpendicular bisectors.
const QColor kConstruction(40, 90, 200);
const QColor kLinkage(20, 20, 20);
const QColor kExtreme(0, 140, 60);
const QColor kBisector(200, 120, 0);

// The class of a four-bar with crank a, coupler b, rocker c, frame d by
// Grashof's condition and which link is the shortest.
QString FourBarClass(double a, double b, double c, double d) {
    // s and l are the shortest and longest links, pq the sum of the other two. For 20, 60, 52, 60
    // this gives s + l = 80 against pq = 112, so a full turn is possible, and s equals the crank,
    // which ends at the crank-rocker return.
    const double s = std::min({a, b, c, d}), l = std::max({a, b, c, d});
    const double sum = a + b + c + d;
    const double pq = sum - s - l;
    // The tolerance grows with the link sizes, so the result does not depend on the length unit.
    // This test comes first, otherwise rounding would push a change-point linkage into one of the
    // neighbouring classes.
    if (std::abs(s + l - pq) <= 1e-12 * sum) return DesignWindow::tr("变点机构");
    if (s + l > pq) return DesignWindow::tr("双摇杆机构（不满足杆长条件）");
    // Exact comparison works here because s is a copy of one of the four arguments. A tie for
    // shortest does not reach this line: with two links equal to s, s + l is at least pq, so one
    // of the returns above has already been taken.
    if (s == d) return DesignWindow::tr("双曲柄机构");
    if (s == b) return DesignWindow::tr("双摇杆机构");
    return DesignWindow::tr("曲柄摇杆机构");
}

// A labelled number box; its label names it in messages.
struct Field {
    // Owned by the page through Qt's parent link; a Field is a plain handle that can be copied
    // freely.
    QLineEdit* box = nullptr;
    QString name;
};

}  // namespace

// ---- the page frame ----

DesignPage::DesignPage(QWidget* parent) : QWidget(parent) {
    // The three widgets are created here as children of the page but put in no layout. The derived
    // page's constructor places them, which lets it decide what stands above and between them.
    preview_ = new ConstructionView(this);
    preview_->setObjectName(QStringLiteral("Pic_Construction"));
    table_ = new QTableWidget(0, 0, this);
    table_->setObjectName(QStringLiteral("Table_Solutions"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole-row, single selection makes the table's current row stand for one solution; chosen()
    // depends on that.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumHeight(90);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label_Status"));
    status_->setWordWrap(true);
}

// Table row i belongs to solutions_[i]. With no usable current row the first solution is taken.
// The result is null when there are no solutions, and also when the listed design could not be
// built and its entry is null. The page keeps ownership, so the pointer is good until the next
// clearSolutions().
const Mechanism* DesignPage::chosen() const {
    if (solutions_.empty()) return nullptr;
    const int row = table_->currentRow();
    if (row < 0 || row >= static_cast<int>(solutions_.size())) return solutions_.front().get();
    return solutions_[static_cast<size_t>(row)].get();
}

// Shows the message in red and nothing more: it does not clear results or stop the caller, which
// has to return by itself. PositionsPage also uses it to warn about a design that it still keeps.
void DesignPage::refuse(const QString& why) {
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    status_->setPalette(p);
    status_->setText(why);
}

void DesignPage::accept(const QString& note) {
    // Taking the page's own palette again removes the red that an earlier refuse() left on the
    // label.
    status_->setPalette(palette());
    status_->setText(note);
}

void DesignPage::setColumns(const QStringList& titles) {
    // The column count has to be set first, since QTableWidget applies header labels just to
    // columns that exist.
    table_->setColumnCount(titles.size());
    table_->setHorizontalHeaderLabels(titles);
}

// Empties solutions, table rows and drawing together, so row numbers and solution indexes stay in
// step. The compute() methods call it before reading input, so after a refused input there is no
// old design left to insert.
void DesignPage::clearSolutions() {
    solutions_.clear();
    table_->setRowCount(0);
    preview_->clear();
}

// Takes ownership of the mechanism. A null one is allowed: the row is still listed with its
// figures, and chosen() then returns null for it. The cells must follow the order of the titles
// given to setColumns().
void DesignPage::addSolution(const QStringList& cells, std::unique_ptr<Mechanism> m) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) table_->setItem(row, c, new QTableWidgetItem(cells[c]));
    solutions_.push_back(std::move(m));
    // Selecting the first row makes it the choice until the user picks another.
    if (row == 0) table_->selectRow(0);
}

namespace {

// A page with a form of number fields above its construction and table.
class FormPage : public DesignPage {
public:
    // Derived constructors run after this one, so form_ exists by the time they call add(), and
    // their rows appear in the order of those calls.
    explicit FormPage(QWidget* parent) : DesignPage(parent) {
        form_ = new QFormLayout;
        auto* run = new QPushButton(DesignWindow::tr("计  算"), this);
        run->setObjectName(QStringLiteral("Cmd_Compute"));
        // compute() is virtual and is looked up at the click, when the derived page is fully
        // constructed.
        connect(run, &QPushButton::clicked, this, [this] { compute(); });
        auto* top = new QHBoxLayout;
        top->addLayout(form_);
        top->addStretch();
        top->addWidget(run, 0, Qt::AlignBottom);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        // The stretch of 1 gives spare height to the drawing. The order here is form, drawing,
        // table, status, at indexes 0 to 3; CrankRockerPage relies on it when it inserts its curve
        // at index 2.
        layout->addWidget(preview_, 1);
        layout->addWidget(table_);
        layout->addWidget(status_);
    }

protected:
    // Adds one row made of the label, a box with its starting value and the unit text. The
    // returned Field must be kept, as it is what read() later takes the number from.
    Field add(const char* object, const QString& label, const QString& unit, const QString& value) {
        Field f;
        f.box = new QLineEdit(value, this);
        f.box->setObjectName(QString::fromLatin1(object));
        f.box->setMaximumWidth(110);
        f.name = label;
        auto* row = new QHBoxLayout;
        row->addWidget(f.box);
        row->addWidget(new QLabel(unit, this));
        row->addStretch();
        form_->addRow(label, row);
        return f;
    }
    // The field's number, within (low, high) (bounds open where asked); a
    // message naming the field otherwise.
    bool read(const Field& f, double& v, double low = -INFINITY, double high = INFINITY,
              bool lowOpen = false) {
        // The text is parsed before the range is checked, so v may already hold the rejected
        // number when false comes back. Callers use it only after a true result.
        if (!ReadNumberField(f.box->text().toStdString(), v)) {
            refuse(DesignWindow::tr("“%1”不是一个数。").arg(f.name));
            f.box->setFocus();
            return false;
        }
        // The upper bound is always excluded, the lower one only with lowOpen. The swing is read
        // with 0, 180 and lowOpen, so 0 and 180 are both refused while 179.9 passes; K is read
        // with a closed low of 1, so 1 passes.
        const bool below = lowOpen ? v <= low : v < low;
        if (below || v >= high) {
            // An infinite upper bound gives a one-sided message, “greater than” or “not less than”
            // according to lowOpen; a finite one names both ends of the range.
            refuse(std::isinf(high) ? (lowOpen ? DesignWindow::tr("“%1”必须大于 %2。")
                                               : DesignWindow::tr("“%1”不能小于 %2。"))
                                          .arg(f.name, Num(low))
                                    : DesignWindow::tr("“%1”必须在 %2 与 %3 之间。")
                                          .arg(f.name, Num(low), Num(high)));
            f.box->setFocus();
            return false;
        }
        return true;
    }
    // The crank's speed the inserted mechanism is driven at.
    void addSpeed() {
        // Separate from the constructor so that a page can put the speed row after its own fields.
        // It has to run before readSpeed(), which uses speed_.box without checking it.
        speed_ = add("Text_Omega", DesignWindow::tr("曲柄角速度 ω"), DesignWindow::tr("rad/时间单位"), "1");
    }
    bool readSpeed(double& omega) {
        if (!read(speed_, omega)) return false;
        // Negative speeds pass, for a crank turning the other way. Zero lies inside the permitted
        // range, so read()'s bounds cannot exclude it and it is tested here.
        if (omega != 0) return true;
        refuse(DesignWindow::tr("“%1”不能为零。").arg(speed_.name));
        speed_.box->setFocus();
        return false;
    }
    QFormLayout* form_ = nullptr;
    Field speed_;
};

// What the analysis finds the mechanism really does, for the table: its
// class, its least transmission angle and where, θ, K, the swing or stroke,
// and the assembly it is drawn in. Empty when no loop is recognised.
struct Analysed {
    // While this is false the strings are empty and the page fills the cells from the design's own
    // figures or with a dash.
    bool Found = false;
    QString Class, Gamma, Theta, K, Output, Branch;
};

// The wording matches FourBarClass() for the four-bar classes, so a row reads the same whether its
// class came from the analysis or from the link lengths.
QString LoopClassText(LoopClass c) {
    switch (c) {
    case LoopClass::CrankRocker: return DesignWindow::tr("曲柄摇杆机构");
    case LoopClass::DoubleCrank: return DesignWindow::tr("双曲柄机构");
    case LoopClass::DoubleRocker: return DesignWindow::tr("双摇杆机构");
    case LoopClass::TripleRocker: return DesignWindow::tr("双摇杆机构（不满足杆长条件）");
    case LoopClass::ChangePoint: return DesignWindow::tr("变点机构");
    case LoopClass::CrankSlider: return DesignWindow::tr("曲柄滑块机构");
    case LoopClass::RockerSlider: return DesignWindow::tr("摇杆滑块机构");
    case LoopClass::RotatingGuide: return DesignWindow::tr("转动导杆机构");
    case LoopClass::OscillatingGuide: return DesignWindow::tr("摆动导杆机构");
    }
    // Reached just for a value that none of the cases names; it gives an empty cell.
    return QString();
}

// Accepts null, which is how a design that could not be built gets here, and returns Found = false
// for it. Otherwise the first loop reported speaks for the mechanism.
Analysed Analyse(const Mechanism* m) {
    Analysed a;
    if (!m) return a;
    const std::vector<LoopReport> loops = AnalyseLoops(*m);
    if (loops.empty()) return a;
    // Both references point into the local vector loops, so the texts are built before it goes out
    // of scope.
    const Loop& l = loops.front().Loop;
    const LoopFigures& f = loops.front().Figures;
    a.Found = true;
    a.Class = LoopClassText(f.Class);
    const QString dash = QStringLiteral("—");
    // The loop figures hold angles in degrees, whereas Angle() expects radians, hence the Rad()
    // around them; the crank angle is printed directly. The LinkageDesign angles in KRow() are in
    // radians and go to Angle() unconverted.
    a.Gamma = f.HasTransmission ? DesignWindow::tr("%1（曲柄转角 %2°）")
                                      .arg(Angle(Rad(f.TransmissionMin)), QString::number(f.TransmissionMinAt, 'f', 2))
                                : dash;
    // θ and K describe a forward and return stroke, so both stay a dash unless the output
    // reciprocates.
    a.Theta = f.Reciprocating ? Angle(Rad(f.LimitAngle)) : dash;
    a.K = f.Reciprocating ? Num(f.TimeRatio) : dash;
    // A swing is shown as an angle and a stroke as a plain length, in the same column; the swing
    // wins if both are flagged.
    a.Output = f.HasSwing ? Angle(Rad(f.Swing)) : f.HasStroke ? Num(f.Stroke) : dash;
    a.Branch = dash;
    // Point numbers start at 1, so a number that is not positive names no point and must not be
    // used as an index.
    if (l.Kind == LoopKind::FourBar && l.Pivot > 0 && l.OutputPivot > 0 && l.Joint > 0) {
        const PointRec& o2 = m->Points[l.Pivot];
        const PointRec& o4 = m->Points[l.OutputPivot];
        const PointRec& b = m->Points[l.Joint];
        // The cross product of O2→O4 and O2→B; its sign tells the side B is on with y pointing up.
        // O2 (0, 0), O4 (60, 0), B (15, 13) gives 60·13 − 0·15 = 780, the left side. B exactly on
        // the line gives 0 and counts as left.
        const double side = (o4.X - o2.X) * (b.Y - o2.Y) - (o4.Y - o2.Y) * (b.X - o2.X);
        a.Branch = side >= 0 ? DesignWindow::tr("B 在 O2→O4 左侧") : DesignWindow::tr("B 在 O2→O4 右侧");
    }
    return a;
}

// The inverse of θ = 180°·(K − 1)/(K + 1), in radians: θ = 16.36° gives 196.36/163.64 = 1.2. θ
// must stay below a half turn, where the divisor reaches zero.
double KOf(double theta) { return (kHalfTurn + theta) / (kHalfTurn - theta); }

// The columns every K page lists.
QStringList KColumns(const QString& outputTitle) {
    // Eleven titles, with the output link's own name in fourth place. KRow() has to produce its
    // cells in this same order.
    return {DesignWindow::tr("方案"), DesignWindow::tr("曲柄"), DesignWindow::tr("连杆"),
            outputTitle, DesignWindow::tr("机架"), DesignWindow::tr("类型"),
            DesignWindow::tr("最小传动角"), DesignWindow::tr("极位夹角 θ"), DesignWindow::tr("K"),
            DesignWindow::tr("摆角或行程"), DesignWindow::tr("装配")};
}

// A K page's row: the lengths, then what the analysis of the built
// mechanism finds (the design's own figures where it recognises no loop).
QStringList KRow(int n, const QStringList& lengths, const Mechanism* m, const QString& cls,
                 const LinkageDesign& s, const QString& output) {
    // The row is the number, the lengths and six more cells, so lengths must hold four entries to
    // fill the eleven columns; a page without one of the links passes a dash. m is only read here,
    // so callers build the row before moving the mechanism into addSolution().
    const Analysed a = Analyse(m);
    QStringList row{QString::number(n)};
    row << lengths;
    if (a.Found)
        row << a.Class << a.Gamma << a.Theta << a.K << a.Output << a.Branch;
    else
        row << cls << Angle(s.TransmissionMin) << Angle(s.LimitAngle) << Num(KOf(s.LimitAngle)) << output
            << QStringLiteral("—");
    return row;
}


// Returns null when the mechanism cannot be built, discarding whatever was partly filled in. The
// pages still list such a design, with figures from the LinkageDesign, but it cannot be inserted.
std::unique_ptr<Mechanism> Build(const LinkageDesign& d, const QString& remark, double omega) {
    auto m = std::make_unique<Mechanism>();
    if (!BuildDesignedMechanism(*m, d, remark.toStdString(), omega)) return nullptr;
    return m;
}

// ---- crank-rocker from c, ψ, K ----

class CrankRockerPage : public FormPage {
public:
    explicit CrankRockerPage(QWidget* parent) : FormPage(parent) {
        rocker_ = add("Text_Rocker", DesignWindow::tr("摇杆长度 c"), DesignWindow::tr("长度单位"), "50");
        swing_ = add("Text_Swing", DesignWindow::tr("摇杆摆角 ψ"), DesignWindow::tr("°（0 到 180）"), "40");
        k_ = add("Text_K", DesignWindow::tr("行程速比系数 K"), DesignWindow::tr("（不小于 1）"), "1.2");
        frame_ = add("Text_Frame", DesignWindow::tr("机架长度 d"), DesignWindow::tr("长度单位"), "60");
        best_ = new QCheckBox(DesignWindow::tr("取最小传动角最大的位置（不用机架长度）"), this);
        best_->setObjectName(QStringLiteral("Check_BestTransmission"));
        form_->addRow(QString(), best_);
        addSpeed();
        gamma_ = new ConstructionView(this);
        gamma_->setObjectName(QStringLiteral("Pic_GammaCurve"));
        gamma_->setMinimumHeight(120);
        // The cast holds because FormPage's constructor installed a QVBoxLayout. Index 2 puts the
        // curve between the construction and the table.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, gamma_);
        setColumns(KColumns(DesignWindow::tr("摇杆")));
        // Dragging A in the construction slides it along its θ-circle: the
        // frame length it lands at is the design's.
        connect(preview_, &ConstructionView::dragged, this, [this](QPointF at) { moveA(at); });
    }

    bool compute() override {
        clearSolutions();
        gamma_->clear();
        double c = 0, psi = 0, k = 0, d = 0;
        // The reads stop at the first bad field, so the status names that field and the focus
        // stays in it. K = 1 is accepted and leads to θ = 0, a case drawConstruction() treats
        // separately.
        if (!read(rocker_, c, 0, INFINITY, true) || !read(swing_, psi, 0, 180, true) ||
            !read(k_, k, 1))
            return false;
        // With the box ticked the frame length is a result, not an input, so whatever stands in
        // its field is neither read nor able to stop the design.
        if (!best_->isChecked() && !read(frame_, d, 0, INFINITY, true)) return false;
        double omega = 1;
        if (!readSpeed(omega)) return false;
        const DesignOutcome o = best_->isChecked() ? DesignCrankRockerBestTransmission(c, Rad(psi), k)
                                                   : DesignCrankRocker(c, Rad(psi), k, d);
        // Drawn before the outcome is checked: when the chosen frame length is refused, the curve
        // still shows which lengths do give a linkage.
        drawGammaCurve(c, Rad(psi), k, o);
        if (!o.Ok) {
            refuse(EngineText(o.Refusal));
            return false;
        }
        const QString remark = DesignWindow::tr("按行程速比系数设计的曲柄摇杆机构：摇杆 %1，摆角 %2°，K = %3。")
                                   .arg(Num(c), Num(psi), Num(k));
        int n = 0;
        for (const LinkageDesign& s : o.Solutions) {
            auto m = Build(s, remark, omega);
            // The cells are made while m still owns the mechanism; the next statement moves it
            // away. The analysis of the built mechanism takes precedence over the class and swing
            // passed here.
            const QStringList row = KRow(++n, {Num(s.Crank), Num(s.Coupler), Num(s.Rocker), Num(s.Frame)}, m.get(),
                                         FourBarClass(s.Crank, s.Coupler, s.Rocker, s.Frame), s, Angle(s.Swing));
            addSolution(row, std::move(m));
        }
        // Only the first solution is drawn, whichever row is selected later. θ is worked out from
        // K: K = 1.2 gives 180°·0.2/2.2 = 16.36°. Calling front() relies on an Ok outcome holding
        // at least one solution.
        drawConstruction(o.Solutions.front(), c, Rad(psi), Rad(180 * (k - 1) / (k + 1)));
        accept(DesignWindow::tr("θ = 180°·(K − 1)/(K + 1) = %1；曲柄 a = (AC2 − AC1)/2，连杆 b = (AC2 + AC1)/2。")
                   .arg(Angle(o.Solutions.front().LimitAngle)));
        return true;
    }

    // A moved to the place on its θ-circle nearest `at` (the construction's
    // frame: D at the origin): the frame length becomes |DA| and the page
    // designs again with it.
    void moveA(QPointF at) {
        // Without a circle there is nothing to slide along. That is so when θ = 0, where A lies on
        // a straight line, and when no circle matched A in the last drawing.
        if (theta_ <= 0 || circleR_ <= 0) return;
        const QPointF v = at - circleCentre_;
        const double l = std::hypot(v.x(), v.y());
        // At the exact centre there is no direction to project in, and the division below would be
        // by zero.
        if (l == 0) return;
        // Projects the point radially onto the circle. With the centre at (0, 0), radius 10 and a
        // drag to (30, 40), l is 50 and A becomes (6, 8), a frame length of 10.
        const QPointF a = circleCentre_ + v * (circleR_ / l);
        // The box must be cleared first, because compute() ignores the frame field while it is
        // ticked.
        best_->setChecked(false);
        // Only the distance |DA| is passed on, D being the origin; the design then finds A's place
        // from it. Ten digits keep the redrawn A close to where it was dropped.
        frame_.box->setText(QString::number(std::hypot(a.x(), a.y()), 'g', 10));
        compute();
    }

private:
    // The rocker pivot D at the origin, its extreme positions C1 and C2, the
    // θ-circle through them with A on it, and the lines AC1 and AC2.
    void drawConstruction(const LinkageDesign& s, double c, double psi, double theta) {
        ConstructionView& v = *preview_;
        theta_ = theta;
        // Reset before the search, so that moveA() does nothing if no circle is matched below.
        circleR_ = 0;
        const QPointF dp(0, 0), a(s.PivotX, s.PivotY);
        // The extreme positions lie symmetrically about the y axis, ψ/2 to either side. For c = 50
        // and ψ = 40° they are (−17.10, 46.98) and (17.10, 46.98).
        const QPointF c1(-c * std::sin(psi / 2), c * std::cos(psi / 2)), c2(-c1.x(), c1.y());
        v.circle(dp, c, Qt::gray, true);
        if (theta > 0) {
            // By the inscribed-angle theorem the chord C1C2 = 2c·sin(ψ/2) equals 2r·sin θ. With c
            // = 50, ψ = 40° and θ = 16.36° this gives r = 17.10/0.2817, about 60.7.
            const double r = c * std::sin(psi / 2) / std::sin(theta);
            // Two circles of this radius pass through C1 and C2, with centres above and below the
            // chord; in the same example their heights are about 105.2 and −11.3. The one A lies
            // on, within a millionth of r, is drawn and kept for dragging.
            for (double side : {1.0, -1.0}) {
                const QPointF o(0, c1.y() + side * r * std::cos(theta));
                if (std::abs(std::hypot(a.x() - o.x(), a.y() - o.y()) - r) < 1e-6 * r) {
                    v.circle(o, r, kConstruction, true);
                    circleCentre_ = o;
                    circleR_ = r;
                }
            }
        } else {
            // θ = 0 makes the circle degenerate into the line through C1 and C2. c1·3 − c2·2 is c1
            // + 2(c1 − c2), so the line runs two chord lengths past either end.
            v.line(c1 * 3 - c2 * 2, c2 * 3 - c1 * 2, kConstruction, true);
        }
        v.line(c1, c2, kConstruction, true);
        v.line(dp, c1, kExtreme);
        v.line(dp, c2, kExtreme);
        v.line(a, c1, kExtreme);
        v.line(a, c2, kExtreme);
        v.line(a, dp, kLinkage);
        v.point(dp, QStringLiteral("D"));
        v.point(a, QStringLiteral("A"));
        v.point(c1, QStringLiteral("C1"));
        v.point(c2, QStringLiteral("C2"));
        // The sum of the directions from A to C1 and to C2 points between the two lines, which
        // places the label inside the angle it names.
        v.text(a + (c1 + c2 - a * 2) * 0.12, QStringLiteral("θ"), kConstruction);
        v.text((c1 + c2) * 0.35, QStringLiteral("ψ"), kExtreme);
    }

    // The least transmission angle over the crank pivot's place on the
    // θ-circle, by the frame length it gives; the chosen place marked.
    void drawGammaCurve(double c, double psi, double k, const DesignOutcome& o) {
        std::vector<QPointF> pts;
        // Tries 400 frame lengths from c/100 to 4c, for c = 50 from 0.5 to 200 in steps of 0.5.
        // Refused lengths are left out, so the curve covers only those that give a linkage. This
        // means 400 extra designs for one compute().
        for (int i = 1; i <= 400; ++i) {
            const double d = 4 * c * i / 400;
            const DesignOutcome at = DesignCrankRocker(c, psi, k, d);
            if (at.Ok) pts.emplace_back(d, Deg(at.Solutions.front().TransmissionMin));
        }
        // If no length works there is no curve, and no axes or mark are set either.
        if (pts.empty()) return;
        gamma_->polyline(pts, kConstruction);
        gamma_->setPlot(DesignWindow::tr("机架长度 d"), DesignWindow::tr("γmin（°）"));
        // The mark sits at the frame length of the solution itself, so it is right also when that
        // length was found by the search for the best transmission angle.
        if (o.Ok)
            gamma_->point({o.Solutions.front().Frame, Deg(o.Solutions.front().TransmissionMin)},
                          QStringLiteral("A"), Qt::red);
    }

    Field rocker_, swing_, k_, frame_;
    QCheckBox* best_ = nullptr;
    double theta_ = 0, circleR_ = 0;  // the θ-circle A lies on, as last drawn
    QPointF circleCentre_;
    ConstructionView* gamma_ = nullptr;
};

// ---- offset slider-crank from H, K, e ----

class SliderCrankPage : public FormPage {
public:
    explicit SliderCrankPage(QWidget* parent) : FormPage(parent) {
        stroke_ = add("Text_Stroke", DesignWindow::tr("滑块行程 H"), DesignWindow::tr("长度单位"), "50");
        k_ = add("Text_K", DesignWindow::tr("行程速比系数 K"), DesignWindow::tr("（大于 1）"), "1.4");
        offset_ = add("Text_Offset", DesignWindow::tr("偏距 e"), DesignWindow::tr("长度单位（行程线在曲柄铰链之下）"), "10");
        addSpeed();
        // A slider-crank has no rocker, so the offset takes the output link's column and compute()
        // puts a dash in the frame column.
        setColumns(KColumns(DesignWindow::tr("偏距")));
    }

    bool compute() override {
        clearSolutions();
        double h = 0, k = 0, e = 0;
        double omega = 1;
        // The offset is read without bounds: its sign says on which side of the crank pivot the
        // stroke line lies.
        if (!read(stroke_, h, 0, INFINITY, true) || !read(k_, k, 1) || !read(offset_, e) || !readSpeed(omega))
            return false;
        const DesignOutcome o = DesignSliderCrank(h, k, e);
        if (!o.Ok) {
            refuse(EngineText(o.Refusal));
            return false;
        }
        const QString remark = DesignWindow::tr("按行程速比系数设计的偏置曲柄滑块机构：行程 %1，K = %2，偏距 %3。")
                                   .arg(Num(h), Num(k), Num(e));
        int n = 0;
        for (const LinkageDesign& s : o.Solutions) {
            auto m = Build(s, remark, omega);
            const QStringList row = KRow(++n, {Num(s.Crank), Num(s.Coupler), Num(s.Offset), QStringLiteral("—")},
                                         m.get(), DesignWindow::tr("曲柄滑块机构"), s, Num(s.Stroke));
            addSolution(row, std::move(m));
        }
        const LinkageDesign& s = o.Solutions.front();
        ConstructionView& v = *preview_;
        // A positive offset puts the stroke line below the crank pivot, which is the origin of
        // this drawing, and a negative one above it.
        const double ee = std::abs(e), sign = e >= 0 ? -1 : 1;
        const QPointF a(0, 0);
        // At the near dead centre crank and coupler are folded together, so AC1 = b − a; at the
        // far one they are stretched, so AC2 = b + a. The offset is the vertical leg: b − a = 26
        // and e = 10 give x = √(676 − 100) = 24.
        const QPointF c1(std::sqrt(std::pow(s.Coupler - s.Crank, 2) - ee * ee), sign * ee);
        const QPointF c2(std::sqrt(std::pow(s.Coupler + s.Crank, 2) - ee * ee), sign * ee);
        v.line({c1.x() - 0.3 * h, c1.y()}, {c2.x() + 0.3 * h, c2.y()}, Qt::gray);
        v.line(a, c1, kExtreme);
        v.line(a, c2, kExtreme);
        v.line(a, {0, c1.y()}, kConstruction, true);
        v.circle(a, s.Crank, Qt::gray, true);
        // The θ-circle through A, C1 and C2.
        const double mx = (c1.x() + c2.x()) / 2;
        const double cy = (mx * mx - c1.x() * c2.x() - c1.y() * c1.y()) / (-2 * c1.y());
        v.circle({mx, cy}, std::hypot(mx, cy), kConstruction, true);
        v.point(a, QStringLiteral("A"));
        v.point(c1, QStringLiteral("C1"));
        v.point(c2, QStringLiteral("C2"));
        v.text({0.03 * h, c1.y() / 2}, QStringLiteral("e"), kConstruction);
        v.text((c1 + c2) * 0.2, QStringLiteral("θ"), kConstruction);
        accept(DesignWindow::tr("θ = %1；A 在 θ 圆上且到行程线的距离为偏距 e。").arg(Angle(s.LimitAngle)));
        return true;
    }

private:
    Field stroke_, k_, offset_;
};

// ---- swinging-guide quick return from K, d ----

class QuickReturnPage : public FormPage {
public:
    explicit QuickReturnPage(QWidget* parent) : FormPage(parent) {
        k_ = add("Text_K", DesignWindow::tr("行程速比系数 K"), DesignWindow::tr("（大于 1）"), "1.5");
        frame_ = add("Text_Frame", DesignWindow::tr("机架长度 d"), DesignWindow::tr("长度单位"), "40");
        addSpeed();
        setColumns(KColumns(DesignWindow::tr("导杆")));
    }

    bool compute() override {
        clearSolutions();
        double k = 0, d = 0;
        double omega = 1;
        // The frame length must be above zero, whereas K may start from 1 as far as this check
        // goes; further limits are for DesignQuickReturn() to report through o.Refusal.
        if (!read(k_, k, 1) || !read(frame_, d, 0, INFINITY, true) || !readSpeed(omega)) return false;
        const DesignOutcome o = DesignQuickReturn(k, d);
        if (!o.Ok) {
            refuse(EngineText(o.Refusal));
            return false;
        }
        // This page lists one design, the first, so its row number is fixed at 1. There is no
        // coupler length to show, and the guide fills the output column.
        const LinkageDesign& s = o.Solutions.front();
        auto m = Build(s, DesignWindow::tr("按行程速比系数设计的摆动导杆机构：K = %1，机架 %2。").arg(Num(k), Num(d)),
                       omega);
        const QStringList row = KRow(1, {Num(s.Crank), QStringLiteral("—"), Num(s.Guide), Num(s.Frame)}, m.get(),
                                     DesignWindow::tr("摆动导杆机构"), s, Angle(s.Swing));
        addSolution(row, std::move(m));
        ConstructionView& v = *preview_;
        const QPointF a(0, 0), c(0, -d);
        // At an extreme position the guide is tangent to the crank circle, so the crank, the frame
        // and the stretch from C to the contact form a right triangle. For K = 1.5 and d = 40, θ =
        // 36°, a = 40·sin 18° = 12.36 and reach = 40·cos 18° = 38.04.
        const double half = s.LimitAngle / 2, reach = std::sqrt(d * d - s.Crank * s.Crank);
        v.circle(a, s.Crank, Qt::gray, true);
        // The two extremes mirror each other about the vertical through A and C. The dashed line
        // from A to the tangent point shows the crank at a right angle to the guide.
        for (double side : {1.0, -1.0}) {
            const QPointF dir(side * std::sin(half), std::cos(half));
            v.line(c, c + dir * s.Guide, kExtreme);
            v.line(a, c + dir * reach, kConstruction, true);
        }
        v.line(a, c, kLinkage);
        v.point(a, QStringLiteral("A"));
        v.point(c, QStringLiteral("C"));
        v.text(c + QPointF(0, 0.35 * d), QStringLiteral("ψ = θ"), kExtreme);
        accept(DesignWindow::tr("导杆摆角 ψ 等于极位夹角 θ = %1；极限位置时曲柄垂直于导杆，a = d·sin(ψ/2)。")
                   .arg(Angle(s.LimitAngle)));
        return true;
    }

private:
    Field k_, frame_;
};

// ---- a body through two or three positions ----

class PositionsPage : public DesignPage {
public:
    explicit PositionsPage(QWidget* parent) : DesignPage(parent) {
        count_ = new QComboBox(this);
        count_->setObjectName(QStringLiteral("Combo_Positions"));
        // The order matters: compute() and pickFromCanvas() take index 0 for three positions and
        // anything else for two. Three is the starting choice and fits the example.
        count_->addItems({DesignWindow::tr("三个位置"), DesignWindow::tr("两个位置")});
        positions_ = new QTableWidget(3, 4, this);
        positions_->setObjectName(QStringLiteral("Table_Positions"));
        positions_->setHorizontalHeaderLabels({QStringLiteral("P x"), QStringLiteral("P y"),
                                               QStringLiteral("Q x"), QStringLiteral("Q y")});
        positions_->setVerticalHeaderLabels(
            {DesignWindow::tr("位置 1"), DesignWindow::tr("位置 2"), DesignWindow::tr("位置 3")});
        positions_->setMaximumHeight(120);
        pivots_ = new QTableWidget(2, 2, this);
        pivots_->setObjectName(QStringLiteral("Table_MovingPivots"));
        pivots_->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y")});
        pivots_->setVerticalHeaderLabels({DesignWindow::tr("活动铰链 B1"), DesignWindow::tr("活动铰链 C1")});
        pivots_->setMaximumHeight(90);
        // Must follow the creation of both tables, because it sets items in positions_ and in
        // pivots_.
        fillExample();
        for (QTableWidget* t : {positions_, pivots_})
            t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        alongB_ = new QLineEdit(QStringLiteral("0"), this);
        alongB_->setObjectName(QStringLiteral("Text_AlongB"));
        alongC_ = new QLineEdit(QStringLiteral("0"), this);
        alongC_->setObjectName(QStringLiteral("Text_AlongC"));
        auto* run = new QPushButton(DesignWindow::tr("计  算"), this);
        run->setObjectName(QStringLiteral("Cmd_Compute"));
        connect(run, &QPushButton::clicked, this, [this] { compute(); });
        auto* form = new QFormLayout;
        form->addRow(DesignWindow::tr("位置数"), count_);
        form->addRow(DesignWindow::tr("两个位置时 A 在 B1B2 中垂线上的位置"), alongB_);
        form->addRow(DesignWindow::tr("两个位置时 D 在 C1C2 中垂线上的位置"), alongC_);
        // This page derives from DesignPage directly, so it has no speed field from FormPage and
        // makes and checks its own.
        speed_ = new QLineEdit(QStringLiteral("1"), this);
        speed_->setObjectName(QStringLiteral("Text_Omega"));
        form->addRow(DesignWindow::tr("曲柄角速度 ω（rad/时间单位）"), speed_);
        auto* top = new QHBoxLayout;
        top->addWidget(positions_, 2);
        top->addWidget(pivots_, 1);
        auto* row = new QHBoxLayout;
        row->addLayout(form);
        row->addStretch();
        auto* pick = new QPushButton(DesignWindow::tr("取画布上的点"), this);
        pick->setObjectName(QStringLiteral("Cmd_PickFromCanvas"));
        pick->setToolTip(DesignWindow::tr("按点的编号依次取：P1、Q1、P2、Q2（、P3、Q3），然后 B1、C1"));
        connect(pick, &QPushButton::clicked, this, [this] { pickFromCanvas(); });
        row->addWidget(pick, 0, Qt::AlignBottom);
        row->addWidget(run, 0, Qt::AlignBottom);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(DesignWindow::tr("构件上两点 P、Q 在各位置的坐标（长度单位）："), this));
        layout->addLayout(top);
        layout->addLayout(row);
        layout->addWidget(preview_, 1);
        layout->addWidget(table_);
        layout->addWidget(status_);
        // Nine titles, in the order of the cells compute() passes to addSolution().
        setColumns({DesignWindow::tr("方案"), DesignWindow::tr("曲柄"), DesignWindow::tr("连杆"),
                    DesignWindow::tr("摇杆"), DesignWindow::tr("机架"), DesignWindow::tr("类型"),
                    DesignWindow::tr("运动检查"), DesignWindow::tr("最小传动角"), DesignWindow::tr("装配")});
    }

    bool compute() override {
        clearSolutions();
        const int n = count_->currentIndex() == 0 ? 3 : 2;
        std::vector<BodyPosition> body;
        // With two positions the third row is not read, so it may hold anything.
        for (int r = 0; r < n; ++r) {
            double v[4];
            for (int c = 0; c < 4; ++c)
                if (!cell(positions_, r, c, v[c])) return false;
            body.push_back({{v[0], v[1]}, {v[2], v[3]}});
        }
        // Row 0 holds B1 and row 1 holds C1: the moving pivots as they stand in the first position
        // of the body.
        double b[2], c[2];
        for (int i = 0; i < 2; ++i)
            if (!cell(pivots_, 0, i, b[i]) || !cell(pivots_, 1, i, c[i])) return false;
        double alongB = 0, alongC = 0;
        // The places along the bisectors matter for two positions only. There the bisector leaves
        // a fixed pivot free to slide, while with three positions it is where two bisectors meet.
        // In the latter case the boxes are not read and both values stay 0.
        if (n == 2 && (!ReadNumberField(alongB_->text().toStdString(), alongB) ||
                       !ReadNumberField(alongC_->text().toStdString(), alongC))) {
            refuse(DesignWindow::tr("中垂线上的位置不是一个数。"));
            return false;
        }
        double omega = 1;
        if (!ReadNumberField(speed_->text().toStdString(), omega) || omega == 0) {
            refuse(DesignWindow::tr("曲柄角速度必须是一个不为零的数。"));
            return false;
        }
        const MotionDesign d = DesignForPositions(body, {b[0], b[1]}, {c[0], c[1]}, alongB, alongC);
        if (!d.Ok) {
            refuse(EngineText(d.Refusal));
            return false;
        }
        auto m = std::make_unique<Mechanism>();
        const bool built = BuildMotionMechanism(*m, d, DesignWindow::tr("按构件的 %1 个位置设计的铰链四杆机构。")
                                                          .arg(n).toStdString(), omega);
        // A design that could not be built is analysed as null, which gives Found = false. The row
        // then takes its class from the link lengths and shows dashes for the transmission angle
        // and the assembly.
        const Analysed a = Analyse(built ? m.get() : nullptr);
        addSolution({QStringLiteral("1"), Num(d.Crank), Num(d.Coupler), Num(d.Rocker), Num(d.Frame),
                     a.Found ? a.Class : FourBarClass(d.Crank, d.Coupler, d.Rocker, d.Frame),
                     d.InOrder ? DesignWindow::tr("依次到达各位置") : EngineText(d.OrderNote),
                     a.Found ? a.Gamma : QStringLiteral("—"), a.Found ? a.Branch : QStringLiteral("—")},
                    built ? std::move(m) : nullptr);
        draw(body, d, n);
        // A linkage that fails the order check is still listed, drawn and open to insertion; the
        // red text is a warning about its motion, and the result is true all the same.
        if (d.InOrder)
            accept(DesignWindow::tr("固定铰链在活动铰链各位置连线的中垂线上%1。")
                       .arg(n == 3 ? DesignWindow::tr("（两条中垂线的交点）") : QString()));
        else
            refuse(EngineText(d.OrderNote));
        return true;
    }

    // Where the canvas's drawing comes from (the main window's mechanism).
    std::function<const Mechanism&()> drawing;

    // The positions and the moving pivots taken from the canvas: the points
    // of the drawing in the order of their numbers, P1, Q1, P2, Q2 (P3, Q3
    // for three positions), then B1 and C1 — a student marks them with the
    // fixed-point or the bar tool in that order. False (the status says why)
    // when the drawing has too few points.
    bool pickFromCanvas() {
        // Returns silently if the source has not been set. DesignWindow sets it before the page is
        // added as a tab.
        if (!drawing) return false;
        const Mechanism& m = drawing();
        const int n = count_->currentIndex() == 0 ? 3 : 2;
        std::vector<QPointF> pts;
        // Numbers run from 1 and may have gaps, so unused ones are skipped. What counts from here
        // on is the rank among the points in use, not the number itself.
        for (int i = 1; i <= m.Points.count(); ++i)
            if (m.Points.inUse(i)) pts.emplace_back(m.Points[i].X, m.Points[i].Y);
        // Two points for each position and two pivots: 8 for three positions, 6 for two. Further
        // points are ignored. The check comes before the tables are touched, so a refusal leaves
        // their contents as they were.
        if (static_cast<int>(pts.size()) < 2 * n + 2) {
            refuse(DesignWindow::tr("画布上的点太少：%1 个位置要 %2 个点（P、Q 各位置一对，再加 B1、C1）。")
                       .arg(n).arg(2 * n + 2));
            return false;
        }
        for (int r = 0; r < n; ++r) {
            // Position r takes the pair at 2r and 2r + 1, so position 2 (r = 1) gets the third and
            // fourth points. The pivots follow at 2n and 2n + 1.
            const QPointF p = pts[static_cast<size_t>(2 * r)], q = pts[static_cast<size_t>(2 * r + 1)];
            const double cells[4] = {p.x(), p.y(), q.x(), q.y()};
            for (int k = 0; k < 4; ++k)
                positions_->setItem(r, k, new QTableWidgetItem(QString::number(cells[k], 'g', 10)));
        }
        for (int i = 0; i < 2; ++i) {
            const QPointF v = pts[static_cast<size_t>(2 * n + i)];
            pivots_->setItem(i, 0, new QTableWidgetItem(QString::number(v.x(), 'g', 10)));
            pivots_->setItem(i, 1, new QTableWidgetItem(QString::number(v.y(), 'g', 10)));
        }
        // Designs at once with the new coordinates, so the result can also be false because the
        // design itself was refused.
        return compute();
    }

private:
    // The page opens on the body a crank-rocker (frame 60 from A at the
    // origin, crank 20, coupler 60, rocker 52) carries through crank angles
    // 40°, 95° and 160°, with its moving pivots: "计  算" finds that linkage.
    void fillExample() {
        const double a = 20, b = 60, c = 52, d = 60;
        const double angles[3] = {40, 95, 160};
        for (int r = 0; r < 3; ++r) {
            const QPointF bp(a * std::cos(Rad(angles[r])), a * std::sin(Rad(angles[r])));
            const QPointF bd = QPointF(d, 0) - bp;
            const double l = std::hypot(bd.x(), bd.y());
            // C is where the circle of radius b about B meets the circle of radius c about D:
            // along is measured from B towards D, h square to it. At 40° l is 46.49, so along =
            // (3600 − 2704 + 2161.5)/92.98 = 32.88 and h = 50.19.
            const double along = (b * b - c * c + l * l) / (2 * l), h = std::sqrt(b * b - along * along);
            // (−y, x) is B→D turned a quarter turn to the left. Using the same side for all three
            // angles keeps the linkage in one assembly, which a continuous motion requires.
            const QPointF cp = bp + (bd * along + QPointF(-bd.y(), bd.x()) * h) / l;
            // u has length 1 because B and C are exactly b apart; n is u turned a quarter turn to
            // the left.
            const QPointF u = (cp - bp) / b, n(-u.y(), u.x());
            // P and Q have fixed places in the coupler's own axes, 10 along and 15 to the left, 40
            // along and 5 to the right. Their distance is therefore √(30² + 20²) = 36.06 in all
            // three positions, as a rigid body needs.
            const QPointF p = bp + u * 10 + n * 15, q = bp + u * 40 - n * 5;
            const double cells[4] = {p.x(), p.y(), q.x(), q.y()};
            for (int k = 0; k < 4; ++k)
                positions_->setItem(r, k, new QTableWidgetItem(QString::number(cells[k], 'g', 10)));
            // Only the first position supplies the moving pivots, since the table asks for B1 and
            // C1.
            if (r == 0) {
                const double pv[2][2] = {{bp.x(), bp.y()}, {cp.x(), cp.y()}};
                for (int i = 0; i < 2; ++i)
                    for (int k = 0; k < 2; ++k)
                        pivots_->setItem(i, k, new QTableWidgetItem(QString::number(pv[i][k], 'g', 10)));
            }
        }
    }

    bool cell(QTableWidget* t, int r, int c, double& v) {
        // A cell that was never filled has no item and counts as not a number. The message joins
        // the row and column headers, for example “位置 2 Q x”, so a table passed here must have
        // both kinds of header set.
        const QTableWidgetItem* it = t->item(r, c);
        if (it && ReadNumberField(it->text().toStdString(), v)) return true;
        refuse(DesignWindow::tr("“%1 %2”不是一个数。")
                   .arg(t->verticalHeaderItem(r)->text(), t->horizontalHeaderItem(c)->text()));
        return false;
    }

    void draw(const std::vector<BodyPosition>& body, const MotionDesign& d, int n) {
        ConstructionView& v = *preview_;
        std::vector<QPointF> bs, cs;
        for (int k = 0; k < n; ++k) {
            // Takes the layout's pivots along with the body to position k, so that bs and cs hold
            // the places of B and C in the n positions, index 0 for position 1.
            const PlanePoint bk = CarryBodyPoint(body, {d.Layout.B.X, d.Layout.B.Y}, k);
            const PlanePoint ck = CarryBodyPoint(body, {d.Layout.C.X, d.Layout.C.Y}, k);
            bs.emplace_back(bk.X, bk.Y);
            cs.emplace_back(ck.X, ck.Y);
            v.line({body[k].P.X, body[k].P.Y}, {body[k].Q.X, body[k].Q.Y}, kExtreme);
            v.text({body[k].P.X, body[k].P.Y}, QString::number(k + 1), kExtreme);
            v.point(bs.back(), QStringLiteral("B%1").arg(k + 1), kConstruction);
            v.point(cs.back(), QStringLiteral("C%1").arg(k + 1), kConstruction);
        }
        const QPointF a(d.Layout.A.X, d.Layout.A.Y), dp(d.Layout.D.X, d.Layout.D.Y);
        // The perpendicular bisectors through the fixed pivots.
        for (int k = 0; k + 1 < n; ++k)
            for (const auto& [p, q, pivot] : {std::tuple{bs[k], bs[k + 1], a}, std::tuple{cs[k], cs[k + 1], dp}}) {
                // A fixed pivot is equally far from both places of its moving pivot, so the line
                // from their midpoint to it is the bisector. It is drawn 30% longer at both ends:
                // midpoint (0, 0) and pivot (10, 0) give a line from (−3, 0) to (13, 0).
                const QPointF mid = (p + q) / 2;
                v.line(mid + (mid - pivot) * 0.3, pivot + (pivot - mid) * 0.3, kBisector, true);
            }
        // The linkage is drawn in the first position of the body.
        v.line(a, bs[0], kLinkage);
        v.line(bs[0], cs[0], kLinkage);
        v.line(cs[0], dp, kLinkage);
        v.line(a, dp, kLinkage);
        v.point(a, QStringLiteral("A"));
        v.point(dp, QStringLiteral("D"));
    }

    QComboBox* count_ = nullptr;
    QTableWidget* positions_ = nullptr;
    QTableWidget* pivots_ = nullptr;
    QLineEdit* alongB_ = nullptr;
    QLineEdit* alongC_ = nullptr;
    QLineEdit* speed_ = nullptr;
};

// ---- a function y = f(x) by Freudenstein's equation ----

class FunctionPage : public FormPage {
public:
    explicit FunctionPage(QWidget* parent) : FormPage(parent) {
        function_ = new QComboBox(this);
        function_->setObjectName(QStringLiteral("Combo_Function"));
        // The order is tied to compute(): the first five entries index its function array and the
        // sixth, index 5, selects the table. A new function needs its place in both.
        function_->addItems({DesignWindow::tr("y = lg x"), DesignWindow::tr("y = x²"), DesignWindow::tr("y = √x"),
                             DesignWindow::tr("y = sin x（x 为角度）"), DesignWindow::tr("y = x（线性）"),
                             DesignWindow::tr("表格（折线连接各点）")});
        form_->addRow(DesignWindow::tr("函数"), function_);
        x0_ = add("Text_X0", DesignWindow::tr("自变量初值 x0"), QString(), "1");
        x1_ = add("Text_X1", DesignWindow::tr("自变量终值 xm"), QString(), "10");
        phi0_ = add("Text_Phi0", DesignWindow::tr("输入角初值 φ0"), DesignWindow::tr("°"), "60");
        phiRange_ = add("Text_PhiRange", DesignWindow::tr("输入角变化 Δφ"), DesignWindow::tr("°"), "60");
        psi0_ = add("Text_Psi0", DesignWindow::tr("输出角初值 ψ0"), DesignWindow::tr("°"), "90");
        // Ranges may be negative; here the output turns backwards by 60° while the input advances
        // by 60°.
        psiRange_ = add("Text_PsiRange", DesignWindow::tr("输出角变化 Δψ"), DesignWindow::tr("°"), "-60");
        frame_ = add("Text_Frame", DesignWindow::tr("机架长度 d"), DesignWindow::tr("长度单位"), "50");
        points_ = add("Text_Points", DesignWindow::tr("精确点"), DesignWindow::tr("（空：切比雪夫间隔）"), "");
        points_.box->setMaximumWidth(200);
        table_text_ = add("Text_Table", DesignWindow::tr("表格 x,y"), DesignWindow::tr("（x 递增，例如 1,0; 2,0.3; 10,1）"),
                          "1,0; 2,0.301; 5,0.699; 10,1");
        table_text_.box->setMaximumWidth(260);
        addSpeed();
        setColumns({DesignWindow::tr("方案"), DesignWindow::tr("曲柄"), DesignWindow::tr("连杆"),
                    DesignWindow::tr("摇杆"), DesignWindow::tr("机架"), DesignWindow::tr("类型"),
                    DesignWindow::tr("精确点"), DesignWindow::tr("最大结构误差"), DesignWindow::tr("最小传动角"),
                    DesignWindow::tr("装配")});
    }

    // The table's points as pairs with x increasing; false (the status says
    // why) when it is not such a table.
    bool readTable(std::vector<std::pair<double, double>>& pts) {
        // Full-width separators are accepted beside the ASCII ones, as a Chinese input method
        // types them. Empty parts are dropped, so a semicolon at the end does no harm.
        for (const QString& pair : table_text_.box->text().split(QRegularExpression(QStringLiteral("[;；]")), Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(QRegularExpression(QStringLiteral("[,，]")), Qt::SkipEmptyParts);
            double x = 0, y = 0;
            if (xy.size() != 2 || !ReadNumberField(xy[0].toStdString(), x) || !ReadNumberField(xy[1].toStdString(), y)) {
                refuse(DesignWindow::tr("“%1”应写成用分号隔开的“x,y”数对。").arg(table_text_.name));
                return false;
            }
            // Strictly increasing x keeps the divisor x1 − x0 of the interpolation from being
            // zero. pts is appended to, so the caller passes an empty vector.
            if (!pts.empty() && x <= pts.back().first) {
                refuse(DesignWindow::tr("“%1”的 x 必须递增。").arg(table_text_.name));
                return false;
            }
            pts.emplace_back(x, y);
        }
        // The interpolation needs at least one segment, that is, two points.
        if (pts.size() < 2) {
            refuse(DesignWindow::tr("“%1”至少要有两个点。").arg(table_text_.name));
            return false;
        }
        return true;
    }

    bool compute() override {
        clearSolutions();
        FunctionRequest q;
        double phi0 = 0, dphi = 0, psi0 = 0, dpsi = 0;
        if (!read(x0_, q.X0) || !read(x1_, q.X1) || !read(phi0_, phi0) || !read(phiRange_, dphi) ||
            !read(psi0_, psi0) || !read(psiRange_, dpsi) || !read(frame_, q.Frame, 0, INFINITY, true))
            return false;
        q.PhiStart = Rad(phi0);
        q.PhiRange = Rad(dphi);
        q.PsiStart = Rad(psi0);
        q.PsiRange = Rad(dpsi);
        // Indexed by the first five entries of the combo box. The logarithm and the root return
        // NaN outside their domain rather than stopping here, and the sine takes its argument in
        // degrees.
        const std::function<double(double)> fs[] = {
            [](double x) { return x > 0 ? std::log10(x) : NAN; }, [](double x) { return x * x; },
            [](double x) { return x >= 0 ? std::sqrt(x) : NAN; }, [](double x) { return std::sin(Rad(x)); },
            [](double x) { return x; }};
        std::vector<std::pair<double, double>> table;
        const bool tabulated = function_->currentIndex() == 5;
        if (tabulated) {
            if (!readTable(table)) return false;
            // Straight lines between the points; undefined outside them.
            q.F = [table](double x) -> double {
                if (x < table.front().first || x > table.back().first) return NAN;
                // Finds the first segment whose right end is not below x. With the starting table,
                // x = 3 passes the end at 2 and stops at the one at 5, so y = 0.301 + 0.398·(3 −
                // 2)/(5 − 2) = 0.434.
                size_t i = 1;
                while (i + 1 < table.size() && x > table[i].first) ++i;
                const auto [x0, y0] = table[i - 1];
                const auto [x1, y1] = table[i];
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            };
        } else {
            // currentIndex() is −1 when a combo box has no selection; max() turns that into the
            // first function instead of an index before the array.
            q.F = fs[std::max(0, function_->currentIndex())];
        }
        double omega = 1;
        if (!readSpeed(omega)) return false;
        const QString typed = points_.box->text().trimmed();
        // An empty box leaves q.PrecisionX empty, which the field's label describes as the choice
        // of Chebyshev spacing. Typed values may be separated by commas of either width or by
        // blanks; how many there are is not checked here.
        if (!typed.isEmpty()) {
            for (const QString& t : typed.split(QRegularExpression(QStringLiteral("[,，\\s]+")), Qt::SkipEmptyParts)) {
                double v = 0;
                if (!ReadNumberField(t.toStdString(), v)) {
                    refuse(DesignWindow::tr("“%1”不是一个数。").arg(points_.name));
                    return false;
                }
                q.PrecisionX.push_back(v);
            }
        }
        const FunctionDesign d = DesignForFunction(q);
        if (!d.Ok) {
            refuse(EngineText(d.Refusal));
            return false;
        }
        auto m = std::make_unique<Mechanism>();
        const bool built = BuildFunctionMechanism(
            *m, d, q, DesignWindow::tr("按函数 %1 设计的铰链四杆机构（弗洛伊登斯坦方程，三个精确点）。")
                          .arg(function_->currentText()).toStdString(), omega);
        const Analysed a = Analyse(built ? m.get() : nullptr);
        QStringList px;
        for (double x : d.PrecisionX) px << Num(x);
        // Ten cells in the order of the titles. MaxError is an angle in radians and goes through
        // Angle(); MaxErrorAt is a value of x and goes through Num().
        addSolution({QStringLiteral("1"), Num(d.Crank), Num(d.Coupler), Num(d.Rocker), Num(d.Frame),
                     a.Found ? a.Class : FourBarClass(d.Crank, d.Coupler, d.Rocker, d.Frame),
                     px.join(QStringLiteral(", ")), QStringLiteral("%1（x = %2）").arg(Angle(d.MaxError), Num(d.MaxErrorAt)),
                     a.Found ? a.Gamma : QStringLiteral("—"), a.Found ? a.Branch : QStringLiteral("—")},
                    built ? std::move(m) : nullptr);
        std::vector<QPointF> curve;
        // SampleX and Error run in parallel, one error for each x; the errors are turned into
        // degrees to match the axis title.
        for (size_t i = 0; i < d.SampleX.size(); ++i) curve.emplace_back(d.SampleX[i], Deg(d.Error[i]));
        preview_->polyline(curve, kConstruction);
        // The precision points are marked on the zero line, where the curve should cross or touch
        // it, since the linkage is designed to meet the function there.
        for (double x : d.PrecisionX) preview_->point({x, 0}, Num(x), kExtreme);
        preview_->setPlot(QStringLiteral("x"), DesignWindow::tr("结构误差（°）"));
        accept(DesignWindow::tr("R1 = %1，R2 = %2，R3 = %3：R1·cos ψ − R2·cos φ + R3 = cos(φ − ψ)。")
                   .arg(Num(d.R1), Num(d.R2), Num(d.R3)));
        return true;
    }

private:
    QComboBox* function_ = nullptr;
    Field x0_, x1_, phi0_, phiRange_, psi0_, psiRange_, frame_, points_, table_text_;
};

}  // namespace

// ---- the window ----

DesignWindow::DesignWindow(MainWindow& owner) : QWidget(&owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("JiGouSheJi"));
    setWindowTitle(tr("机构设计"));
    // Closing the window deletes it together with its pages and their solutions. Pointers obtained
    // from open() or page() are not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("Tab_Methods"));
    pages_->addTab(new CrankRockerPage(pages_), tr("曲柄摇杆（K）"));
    pages_->addTab(new SliderCrankPage(pages_), tr("曲柄滑块（K）"));
    pages_->addTab(new QuickReturnPage(pages_), tr("导杆机构（K）"));
    auto* positions = new PositionsPage(pages_);
    // Asks the main window for its model at the time of the call, so the points are picked from
    // the current drawing rather than the one present when the window opened.
    positions->drawing = [this]() -> const Mechanism& { return owner_.model(); };
    pages_->addTab(positions, tr("刚体导引"));
    pages_->addTab(new FunctionPage(pages_), tr("函数生成"));
    // Runs the pages on their starting values, so that they open with a design already shown. All
    // the tabs must have been added before this.
    for (int i = 0; i < pages_->count(); ++i) page(i)->compute();

    auto* insert = new QPushButton(tr("插  入"), this);
    insert->setObjectName(QStringLiteral("Cmd_Insert"));
    insert->setToolTip(tr("把所选方案作为新的机构图放到画布上"));
    connect(insert, &QPushButton::clicked, this, [this] { insertChosen(); });
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Cmd_Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(insert);
    buttons->addWidget(close);
    // Small screens: the pages scroll instead of running off the screen.
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of the tab widget, so the window stays its ancestor and
    // pages_ remains usable. What scrolls is the whole tab widget, so its tabs are still the pages
    // themselves, as page() needs.
    scroll->setWidget(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
}

// Keeps one design window per main window: an existing one is looked up by type and brought back
// with its entries. The search goes through nested children too, since a docked window need not be
// a direct child of its owner.
DesignWindow* DesignWindow::open(MainWindow& owner) {
    DesignWindow* w = owner.findChild<DesignWindow*>(QString(), Qt::FindChildrenRecursively);
    if (!w) w = new DesignWindow(owner);
    // Beside the canvas, so that a click on the mechanism does not hide it.
    owner.dockPanel(w);
    return w;
}

// The unchecked cast is valid as long as the tabs hold nothing but DesignPage widgets, which is
// what the constructor adds.
DesignPage* DesignWindow::page(int i) const { return static_cast<DesignPage*>(pages_->widget(i)); }

// Returns false when the current page has no solution, when the selected one could not be built,
// or when the main window does not take the drawing. The message is shown only once the drawing
// has been replaced.
bool DesignWindow::insertChosen() {
    DesignPage* p = page(pages_->currentIndex());
    const Mechanism* m = p->chosen();
    if (!m) return false;
    if (!owner_.replaceWithDrawing(*m)) return false;
    owner_.BZT(tr("已插入设计的机构：按“完 成”分析它的运动。"));
    return true;
}

}  // namespace tavolin
