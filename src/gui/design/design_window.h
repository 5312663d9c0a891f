// The design window "机构设计": one page per textbook method of designing a
// linkage from what it must do (a crank-rocker, an offset slider-crank or a
// quick return from the time-ratio coefficient K; a four-bar for two or
// three positions of a body; a four-bar for a function). Each page takes its
// requirements, draws the construction to scale, lists the solutions with
// the figures they really have, and "插入" puts the chosen one into the main
// window as a new drawing, which "完 成" then analyses.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "core/model/mechanism.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace tavolin {

class MainWindow;
class ConstructionView;

// One page: its inputs, its construction, its table of solutions.
class DesignPage : public QWidget {
    Q_OBJECT
public:
    explicit DesignPage(QWidget* parent);

    // Reads the inputs and designs; false (the status line says which field
    // or why) when there is no solution.
    virtual bool compute() = 0;

    ConstructionView* preview() const { return preview_; }
    QTableWidget* table() const { return table_; }
    QLabel* status() const { return status_; }
    // The mechanism of the selected row (the first when none is selected),
    // or null when there is none.
    const Mechanism* chosen() const;

protected:
    void refuse(const QString& why);
    void accept(const QString& note);
    // A row of the table: its cells and the mechanism it stands for.
    void addSolution(const QStringList& cells, std::unique_ptr<Mechanism> m);
    void setColumns(const QStringList& titles);
    void clearSolutions();

    ConstructionView* preview_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<std::unique_ptr<Mechanism>> solutions_;
};

class DesignWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesignWindow(MainWindow& owner);

    // Shows the owner's design window, opening one when there is none.
    static DesignWindow* open(MainWindow& owner);

    QTabWidget* pages() const { return pages_; }
    DesignPage* page(int i) const;
    // "插入": the current page's chosen solution into the main window.
    bool insertChosen();

private:
    MainWindow& owner_;
    QTabWidget* pages_ = nullptr;
};

}  // namespace tavolin
