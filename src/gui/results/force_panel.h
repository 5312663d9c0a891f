// The force panel "力分析" (menu "参数输入", Ctrl+K), docked beside the
// canvas: tables that edit the mechanism's dynamics data (the units, gravity,
// the masses, centres of mass and inertias of the bars, sliders and gears,
// the meshes' pressure angles), and the forces at the frame shown on the
// canvas (every pair's reaction, the drivers' balancing torques or forces,
// the shaking force and the check by virtual power).
//
// Every accepted change is one undo step of the main window. A value the
// force analysis cannot take (not a number, a negative mass or inertia, a
// centre of mass far outside its bar) is refused with a message naming the
// field, and the cell shows the value kept. The results follow the
// animation, the cycle diagram's cursor and every edit, open and "完 成".
#pragma once

#include <memory>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace tavolin {

// The force analysis is known here by name only: its element kinds share a
// name with the structure analysis's, and the windows' meta-object code is
// compiled together.
class MainWindow;
struct ForceResult;

class ForcePanel : public QWidget {
    Q_OBJECT
public:
    explicit ForcePanel(MainWindow& owner);
    ~ForcePanel() override;

    // Shows the owner's force panel, opening one when there is none.
    static ForcePanel* open(MainWindow& owner);

    // The tables filled again from the model's dynamics data, and the results.
    void refresh();
    // The results at the frame shown now, from the window's shared analysis
    // (kept while the plan and the data stay the same); they follow every
    // frame shown while the panel is on the screen.
    void updateResults();

    QTableWidget* bars() const { return bars_; }
    QTableWidget* sliders() const { return sliders_; }
    QTableWidget* gears() const { return gears_; }
    QTableWidget* meshes() const { return meshes_; }
    QTableWidget* loads() const { return loads_; }
    // A new load of the kind at the end of the loads table, on the first
    // element it can act on (one undo step); false when there is none.
    bool addLoad(int kind);
    QTableWidget* results() const { return results_; }
    QLabel* residual() const { return residual_; }
    // The last solution shown (Ok false when there are no numbers).
    const ForceResult& shown() const { return *shown_; }

    // The columns of the tables.
    enum BarColumn { BarName, BarMass, BarAlong, BarNormal, BarInertia, BarDefaultInertia };
    enum GearColumn { GearName, GearMass, GearInertia };
    enum LoadColumn { LoadKindName, LoadPoint, LoadBar, LoadGear, LoadSlider, LoadValue, LoadDirection, LoadFrom, LoadTo };
    enum ResultColumn { ResPair, ResOn, ResBy, ResFx, ResFy, ResSize, ResDirection, ResMoment };

private:
    void buildControls();
    void fillTables();
    void cellEdited(QTableWidgetItem* item);
    void loadEdited(QTableWidgetItem* item);
    void removeLoad();
    void unitsEdited();
    // Takes the edit `change` makes to a copy of the dynamics data: one undo
    // step when it changed anything.
    template <class Change>
    void applyEdit(Change change);
    // A refusal: the message naming the field, then the tables as they were.
    void refuse(const QString& text);
    void followMechanism();
    void showEvent(QShowEvent* event) override;

    MainWindow& owner_;
    QComboBox* length_ = nullptr;
    QLineEdit* seconds_ = nullptr;
    QCheckBox* gravity_ = nullptr;
    QTableWidget* bars_ = nullptr;
    QTableWidget* sliders_ = nullptr;
    QTableWidget* gears_ = nullptr;
    QTableWidget* meshes_ = nullptr;
    QTableWidget* loads_ = nullptr;
    QTableWidget* results_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* residual_ = nullptr;
    bool filling_ = false;
    bool refreshPending_ = false;
    bool resultsPending_ = false;
    std::unique_ptr<ForceResult> shown_;
};

}  // namespace tavolin
