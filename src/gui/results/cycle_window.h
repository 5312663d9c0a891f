// The cycle diagram window "运动线图": any quantities of any elements over one
// whole cycle of the mechanism, computed on a copy (the animation and the
// model are not disturbed), with the extremes in a table beside the plot, what
// the program recognises of the mechanism's four-bar and slider-crank loops,
// a cursor that reads every curve and, while the animation is paused, shows
// the mechanism at that position on the canvas, and exports of the picture
// (PNG, SVG, PDF) and of the numbers (CSV, every position or N equal ones).
//
// The window stays open while the user works on the canvas; the diagram is
// what the mechanism was when it was computed, and "重新计算" computes it
// again from the mechanism as it stands. After an edit, an undo or an open
// the window says that it shows an older mechanism until it is computed
// again, and its cursor no longer draws on the canvas.
#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/analysis/cycle.h"
#include "core/plots/cycle_loops.h"
#include "core/plots/cycle_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QBoxLayout;
class QSpinBox;

namespace tavolin {

class CyclePlot;
struct PictureOptions;
class MainWindow;

class CycleWindow : public QWidget {
    Q_OBJECT
public:
    // Computes the cycle of the main window's mechanism with these curves and
    // shows the window; a mechanism that cannot be analysed opens nothing and
    // its message is shown instead (null returned). An open cycle window is
    // reused.
    static CycleWindow* open(MainWindow& main, const std::vector<CycleChannel>& channels);
    // The curves the diagram starts with for an element; from the menu, for
    // the element last picked or else a moving bar or point.
    static std::vector<CycleChannel> DefaultChannels(CycleElement e, int index);
    static std::vector<CycleChannel> DefaultChannels(MainWindow& main);

    const CycleResult& cycle() const { return cycle_; }
    const std::vector<CycleChannel>& channels() const { return channels_; }
    const std::vector<LoopReport>& loops() const { return loops_; }
    CyclePlot* plot() const { return plot_; }
    // The mechanism changed since the diagram was computed.
    bool outOfDate() const { return outOfDate_; }

    // Computes again with the step typed in its box; a step outside the
    // allowed range is refused with a message and the diagram kept.
    bool recompute();
    void setChannels(const std::vector<CycleChannel>& channels);
    void setAxis(CycleAxis axis);
    void setSelfCheck(bool on);
    // Where a whole turn starts (the textbook's limit position, or where the
    // mechanism stands); computes again.
    void setStart(CycleStartChoice choice);
    // The cursor on sample k: the readout, and the mechanism on the canvas
    // at that position while the animation is paused.
    void moveCursor(int k);

    // Exports to a path (the format from its extension); a path that cannot
    // be written is reported and false returned.
    bool exportPicture(const QString& path);
    // The picture's size, resolution, title and style as chosen in "导出".
    PictureOptions pictureOptions() const;
    bool exportData(const QString& path);
    bool exportPositionTable(const QString& path, int positions);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Narrow (a dock beside the canvas on a small screen): the controls go
    // under the diagram instead of beside it.
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* top_ = nullptr;
    QSpinBox* pictureWidth_ = nullptr;   // 0: as on the screen
    QSpinBox* pictureHeight_ = nullptr;
    QComboBox* pictureDpi_ = nullptr;
    QLineEdit* pictureTitle_ = nullptr;
    QCheckBox* picturePrint_ = nullptr;
    QWidget* sideBox_ = nullptr;
    CycleWindow(MainWindow& main, const std::vector<CycleChannel>& channels);
    void buildControls();
    bool compute(const std::vector<CycleChannel>& channels, double step);
    void refresh();  // plot, extremes, loop summary, status from cycle_
    void fillExtremes();
    void fillLoops();
    // The virtual-power check of the force curves, or why every force is zero.
    void fillForcesNote();
    void updateReadout();
    void followAnimation();
    void addChosenCurve();
    void removeChosenCurve();
    void askExportPicture();
    void askExportData();
    void askExportTable();
    bool writeFile(const QString& path, const std::string& bytes);
    bool confirmOverwrite(const QString& path);
    void cannotWrite(const QString& path, const QString& reason);
    // The model still has the elements the diagram was computed with.
    bool modelMatches() const;
    // The diagram was computed from an older mechanism: said above the plot.
    void markOutOfDate(bool replaced);

    MainWindow& main_;
    std::vector<CycleChannel> channels_;
    CycleResult cycle_;
    UserMessage refusal_;  // why the last computation was refused, in the windows' language
    std::vector<LoopReport> loops_;
    Mechanism names_;  // the copy the diagram was computed from (for names)
    double step_ = kDefaultCycleStep;
    CycleAxis axis_ = CycleAxis::Driver;
    bool selfCheck_ = false;
    bool showingCopy_ = false;
    bool outOfDate_ = false;
    CycleStartChoice start_ = CycleStartChoice::Textbook;
    CycleStartPlan startPlan_;  // where the cycle starts, and which start that is in words
    // The first driver's place in the copy the cursor last drew, and the copy
    // the canvas showed before the cursor drew its own (the exact limit after
    // a stop), put back when the window closes.
    double shownDriver_ = 0;
    std::unique_ptr<Mechanism> restore_;
    bool showsOwnCopy() const;

    CyclePlot* plot_ = nullptr;
    QComboBox* element_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QListWidget* chosen_ = nullptr;
    QComboBox* axisBox_ = nullptr;
    QLineEdit* stepBox_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QComboBox* startBox_ = nullptr;
    QCheckBox* checkBox_ = nullptr;
    QTableWidget* extremes_ = nullptr;
    QPlainTextEdit* loopText_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* forcesNote_ = nullptr;
    // The pairs whose reactions can be drawn, and why there are none when
    // the force analysis cannot take the mechanism.
    std::vector<CycleChannel> reactions_;
    std::string forcesRefused_;
    QLabel* readout_ = nullptr;
    QLabel* outOfDateNote_ = nullptr;
    QComboBox* tableSize_ = nullptr;
    QTimer* follow_ = nullptr;
};

}  // namespace tavolin
