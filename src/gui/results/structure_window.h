// The structure window "机构组成": the mechanism's degrees of freedom by the
// planar count, its driving members and its solve plan as a table of groups,
// each with the elements it determines and those it needs; after a plan that
// could not finish, what is left undetermined and the likely cause. Selecting
// a row blinks that group's elements on the canvas. The window follows the
// mechanism: after an edit, an undo, an open or "完 成" it shows the
// structure of the mechanism as it is then.
#pragma once

#include <QWidget>

#include "core/analysis/structure.h"

class QLabel;
class QTableWidget;
class QTimer;

namespace tavolin {

class MainWindow;

class StructureWindow : public QWidget {
    Q_OBJECT
public:
    explicit StructureWindow(MainWindow& owner);

    // Shows the owner's structure window, opening one when there is none,
    // with the structure of the mechanism as it is now.
    static StructureWindow* open(MainWindow& owner);

    // Analyses the owner's mechanism again and fills the window.
    void refresh();

    const MechanismStructure& structure() const { return structure_; }
    QTableWidget* table() const { return table_; }
    // The elements of the selected row, which blink; empty when none.
    const std::vector<ElementId>& blinking() const { return blinking_; }
    QTimer* blinkTimer() const { return blink_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void selectRow();
    // A refresh once the command that changed the mechanism has finished.
    void followMechanism();
    void blinkTick();
    QString summary() const;

    MainWindow& owner_;
    MechanismStructure structure_;
    std::vector<ElementId> blinking_;
    QLabel* dof_ = nullptr;
    QLabel* drivers_ = nullptr;
    QLabel* left_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTimer* blink_ = nullptr;
    bool refreshPending_ = false;
};

}  // namespace tavolin
