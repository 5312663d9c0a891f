// The main window "图形输入": canvas, tool frame, hint line, menus, the three
// editor states (input, analysis, watch within analysis), the six timers and
// the file commands.
//
// The window owns none of the model: it works on the Mechanism it is given,
// through an AnalysisEngine and a Prompt, so that a test can drive every
// command with a scripted engine and scripted answers. Other windows read and
// write its public state by the names below.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "gui/common/prompt.h"
#include "core/editing/canvas_input.h"
#include "core/editing/edit_history.h"
#include "core/editing/point_drag.h"
#include "core/drawing/view_scale.h"
#include "core/editing/editor_state.h"
#include "gui/mainwindow/analysis_engine.h"
#include "core/model/mechanism.h"
#include "core/model/queries.h"
#include "core/plots/curve_history.h"
#include "core/plots/live_paths.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tavolin {

class CanvasWidget;
class ForceFrames;
class FrameStats;
class OverlayControl;
class ScaleDialog;
struct CycleResult;

// The canvas colour: the classic colour of highlighted items, fixed so that
// the bright element colours stand out whatever the desktop theme.
constexpr Color kCanvasBackground = 0x0A246A;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Mechanism& m, AnalysisEngine& engine, Prompt& prompt, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- public state read and written by the other windows ----
    double WBH = 1;       // canvas width / height
    int ShanGan = 0;      // bar last hit in analysis or watch state
    int ShanGDian = 0;    // ArbPoints record last hit
    int ShanDian = 0;     // point last hit
    int ShanGuLian = 0;   // bar-bar fixed connections at the point last hit
    int NowGuLian = 0;    // BarFixes record shown by the connection browser
    int ShanChiLun = 0;   // gear last hit
    int ShanHuaKuai = 0;  // slider last hit
    bool FenXiStation = false;  // analysis state
    bool All_Watch = false;     // watch state
    QString All_SaveFile;       // current mechanism file, empty when none

    EditorState Editor;    // the canvas tools' pending clicks
    CurveHistory Curves;   // the curve windows' samples

    Mechanism& model() { return m_; }
    Prompt& prompt() { return prompt_; }  // the message boxes of the window's dialogs
    // The result windows choose a time step through it when none is chosen.
    AnalysisEngine& engine() { return engine_; }
    CanvasWidget* canvas() const { return canvas_; }
    OverlayControl* overlays() const { return overlays_; }  // the menu "显示"'s state
    // The force analysis of the plan and the forces of the frame shown, for
    // the force panel and the free-body diagram.
    ForceFrames* forces() const { return forces_; }
    QTimer* timer(int n) const { return timers_[static_cast<std::size_t>(n - 1)]; }

    // ---- public procedures ----
    void BZT(const QString& text);
    void QuitDrawing();
    void Cmd_MoHu_Click();
    void Cmd_Finish_Click();
    void cmd_Show_Click();
    void Cmd_Watch_Click();
    void Timer1_Timer();
    void ResetModel();
    void RedrawCanvas();

    // A copy drawn on the canvas in place of the model (an exact limit
    // position, a cycle diagram's cursor); the model itself is untouched.
    // Cleared by the next animation tick, "完 成", any edit, new and open.
    void showDisplayCopy(const Mechanism& copy);
    void clearDisplayCopy();
    const Mechanism& displayed() const;  // the copy when shown, else the model
    bool showsDisplayCopy() const { return displayCopy_ != nullptr; }

    // Menu commands.
    void toggleToolFrame();
    void showScaleDialog();
    void autoFit();  // "自动调整": the view framed on the mechanism, then a redraw
    // "适应整个运动": the view framed on every place the mechanism takes over
    // a cycle, in the part of the canvas the tool frame leaves free.
    void fitWholeMotion();
    bool saveCommand();    // "保存": true when the mechanism was written
    bool saveAsCommand();  // "另存为...": true when the mechanism was written
    void openCommand();
    // Opens the mechanism file `name` as "打开" does once a file is chosen
    // (an error is shown and the current mechanism kept); false on an error.
    bool openFile(const QString& name);
    // Opens `name` (a file named on the command line) when the window is
    // first shown, so the view is fitted to the shown canvas.
    void openFileWhenShown(const QString& name) { pendingOpen_ = name; }
    void newTaskCommand();
    // A new drawing in place of the mechanism (a design's "插入"): the
    // unsaved-work question first, then one undo step; the new drawing has no
    // file name, its view fitted. False when the user kept the old one.
    bool replaceWithDrawing(const Mechanism& drawing);
    void exitCommand();
    void takeSizeCommand();
    void strictModeCommand();
    void reciprocatingModeCommand();
    void changeColorCommand();

    ScaleDialog* scaleDialog() const;

    // ---- change history (main_window_edit.cpp) ----
    EditHistory& history() { return history_; }
    // Keeps `before` as an undo step when the mechanism now differs from it
    // (or the step changed the current file).
    void recordEdit(const Mechanism& before, EditHistory::FileChange file = {});
    void undoCommand();  // "撤销"
    void redoCommand();  // "重做"
    // Undo and redo are refused while the animation runs and in watch state.
    bool historyStepsAllowed() const;
    // The items follow the history; the open menu greys them while refused.
    void updateEditActions();
    // The mechanism differs from what was last saved or opened.
    bool hasUnsavedWork() const { return history_.modified(All_SaveFile.toStdString()); }

    // ---- files beyond the design's (main_window_files.cpp) ----
    void addRecentFile(const QString& path);
    void storeRecentFiles(const QStringList& list);
    QStringList recentFiles() const;
    // True for a file of the installed examples (or of the example folders
    // set for a test): read-only to the program, it opens as new work.
    bool isExampleFile(const QString& path) const;
    // The example files of the first of the folders that has any, by name.
    static QStringList exampleFiles(const QStringList& folders);
    // Where the examples submenu looks: the examples installed beside the
    // program, or the source tree's when it runs from a build folder in it.
    static QStringList installedExampleFolders();
    void setExampleFolders(const QStringList& folders) { exampleFolders_ = folders; }
    void openRecentFile(const QString& path);
    // An example opens as a mechanism without a file: "保存" asks for a name,
    // so the installed example is never written over.
    void openExample(const QString& path);
    // Pictures of the canvas: PNG at the canvas's size or a chosen one, SVG,
    // the clipboard. False, with the reason shown, when nothing was written.
    bool exportPicture(const QString& path, QSize size = QSize());
    void exportPictureCommand();
    void copyPictureCommand();
    // "导出动画...": a file name, the size, rate and cycles, then the export
    // with its progress; cancelled or failed, nothing is written.
    void exportAnimationCommand();
    // "打印报告...": the report of the analysis as a PDF, with the cycle
    // diagrams that are open (else the output's default curves). False, with
    // the reason shown, when nothing was written.
    bool writeReport(const QString& path);
    void reportCommand();
    // "打印报告到打印机...": the same pages through the print dialog.
    void printReportCommand();
    bool printReport(QPrinter& printer);

    // The filter of the file dialogs.
    static QString fileFilter();

    // ---- panels beside the canvas (main_window_docks.cpp) ----
    // Shows `panel` (a window that is not the design's own: the cycle
    // diagram, the structure, the design) in a dock beside the canvas: where
    // it was last, else on the right at a third of the window's width,
    // tabbed with the panels there. Its dock is named after the panel
    // (objectName + "_Dock"); the panel may be closed and opened again.
    QDockWidget* dockPanel(QWidget* panel);
    QList<QDockWidget*> panelDocks() const;
    // Some panel's dock takes room beside the canvas (shown, not floating).
    bool panelDocked() const;
    // The docks' places in the settings, and back.
    void storeDockState();
    void restoreDockState();

    // The title: the caption, the file's name ("未命名" when none) and the
    // unsaved mark, following the file and the history.
    void updateWindowTitle();

    // The hint line back to its first text, as when the window opened.
    void clearHint();

    // ---- dragging the drawing (main_window_drag.cpp) ----
    // "拖动模式": every left press on the canvas drags instead of acting.
    bool dragMode() const;
    void setDragMode(bool on);
    bool dragging() const { return drag_.active(); }
    // Locked lengths, kept in the mechanism (saved with it, undone with it);
    // Ctrl+right click on a bar toggles one, as an undo step.
    bool barLocked(int bar) const { return IsBarLocked(m_, bar); }
    void toggleBarLock(int bar);
    // The whole-cycle paths of the moving points (menu "显示", Ctrl+6).
    bool livePathsShown() const;
    void setLivePathsShown(bool on);
    // The paths and figures last worked out (null while the switch is off).
    const LivePaths* livePaths() const { return live_.get(); }
    // Watch state, paused: a point held with the mouse pulls the mechanism
    // along its cycle (no edit).
    bool pulling() const { return pull_ != nullptr; }

signals:
    // "退出" answered Yes: the program ends.
    void exitRequested();
    // The windows that show what they computed from the mechanism follow it
    // through these. An edit, an undo or a redo changed the tables:
    void mechanismEdited();
    // Another mechanism took the model's place ("打开", "新任务"):
    void mechanismReplaced();
    // "完 成" analysed the mechanism again:
    void mechanismAnalysed();
    // A drag moved a point of the drawing (every step, the cancel and the
    // end), or a bar's length was locked or unlocked: the windows that show
    // the drawing's motion follow it live.
    void drawingDragged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString pendingOpen_;  // a file to open when first shown
    void buildEditMenu();
    void stepHistory(bool back);
    void addFileExtras(QMenu* start);
    void rebuildRecentMenu();
    void canvasViewChanged();
    void buildControls();
    void buildMenus();
    void buildTimers();
    // keepView: the central area changed beside a dock, the window did not:
    // the part of the world shown stays in view instead of the view after a
    // resize.
    void layoutControls(bool keepView = false);
    void keepViewAfterDockChange(QSize before);
    void resetCanvasScale();
    void selectTool(QRadioButton* tool);
    void toolClicked(QRadioButton* tool);

    // ResetAnalysis with what the window owns around it: the six timers
    // stopped, the curve samples restarted, the gear window's pick dropped.
    void resetAnalysis();
    void stopAllTimers();

    // Canvas mouse events (main_window_canvas.cpp). A mouse-down first clears
    // the hit variables, then goes by the state.
    void canvasMouseDown(double x, double y, int button, int shift);
    void canvasMouseMove(double x, double y, int button, int shift);
    void inputStateClick(double x, double y, int button, int shift);
    // Analysis state: a click opens the parameter window of the element hit,
    // or names the reference bar the gear window waits for.
    void analysisStateClick(double x, double y, int button, int shift);
    // Watch state: a click opens the result window of the element hit; with
    // Shift, while an overlay that uses them is on, it picks the overlays'
    // points and bar instead.
    void watchStateClick(double x, double y, int button, int shift);
    ToolSelection toolSelection() const;
    void canvasMouseUp(double x, double y, int button, int shift);
    // A left press that drags (Ctrl held, or drag mode on): true when it was
    // taken as a drag (started or refused with a hint).
    bool dragPress(double x, double y, int shift);
    bool lockClick(double x, double y);
    bool pullPress(double x, double y, int shift);  // grab and pull in watch state
    void pullTo(double x, double y);  // Ctrl+right click: true when a bar was hit
    void dragMoveTo(double x, double y);
    void applyDragStep();
    void finishDrag();
    void cancelDrag();
    void buildDragActions();
    void drawLivePathsUnder(Surface& s);
    void drawLiveExtras(Surface& s);
    void updateLivePaths();
    void showDragFigures();
    // PlanMotion, its message shown, the failure blink started when asked.
    void planMotion();

    // The unsaved-work question of open, new and exit. True when the command
    // may go on: No, or Yes and the mechanism was written.
    bool askToSaveWork();
    bool saveAsCommand(const QString& title);
    bool writeTo(const QString& path);  // SaveMechanism with its error shown
    bool fileExists(const QString& path) const;
    bool confirmOverwrite(const QString& path);
    void addAnimationCommand(QMenu* start);
    void addReportCommand(QMenu* start);

    // A tick that stopped or turned the motion: the exact limit it met shown
    // as a copy and named on the hint line, or the failure explained there.
    void showStop(StepOutcome outcome);
    // A good tick that went past a limit inside the assembly tolerance: said
    // once on the hint line (where, which group, by how much).
    void notePassedLimit();
    // A plan that could not finish: what it lacks on the hint line.
    void explainPlanFailure();

    Mechanism& m_;
    AnalysisEngine& engine_;
    std::unique_ptr<Mechanism> displayCopy_;
    // The limits the reciprocating motion turned at, by the sense of the
    // first driver's motion towards them (0: negative, 1: positive).
    std::array<QString, 2> turnLimits_;
    // The closure margins of the last two frames, and whether a limit passed
    // inside the tolerance was named since the analysis began.
    std::vector<double> marginsTwoBack_, marginsOneBack_;
    bool passNamed_ = false;
    Prompt& prompt_;

    CanvasWidget* canvas_ = nullptr;
    QLineEdit* textInfo_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QRadioButton* optGuDing_ = nullptr;
    QRadioButton* optLianGan_ = nullptr;
    QRadioButton* optHuaKuai_ = nullptr;
    QRadioButton* optHuaDao_ = nullptr;
    QRadioButton* optRenYi_ = nullptr;
    QRadioButton* optChiLun_ = nullptr;
    QCheckBox* checkDel_ = nullptr;
    QCheckBox* checkGuLian_ = nullptr;
    QGroupBox* frameHuaKuai_ = nullptr;
    QRadioButton* optWG_ = nullptr;
    QRadioButton* optG_ = nullptr;
    QPushButton* cmdMoHu_ = nullptr;
    QPushButton* cmdFinish_ = nullptr;
    QPushButton* cmdShow_ = nullptr;
    QPushButton* cmdWatch_ = nullptr;
    QLabel* label2_ = nullptr;

    QAction* msGongJu_ = nullptr;
    QAction* msShowStop_ = nullptr;
    QAction* msMoHu_ = nullptr;
    QAction* msCheck_ = nullptr;
    QAction* msTurn_ = nullptr;

    std::array<QTimer*, 6> timers_{};
    std::unique_ptr<FrameStats> frameStats_;  // with TAVOLIN_FRAME_STATS=1
    QPointer<ScaleDialog> scaleDialog_;
    OverlayControl* overlays_ = nullptr;
    ForceFrames* forces_ = nullptr;
    QAction* printStyle_ = nullptr;  // "打印样式": pictures exported and copied for handouts

    EditHistory history_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    bool editMenuOpen_ = false;  // the items are greyed while refused only then
    QMenu* recentMenu_ = nullptr;
    QStringList exampleFolders_ = installedExampleFolders();

    // The view the user last had before docks changed the canvas's size, and
    // that size: the view as docks come and go is worked out from it, so that
    // the canvas returns to exactly that view at exactly that size.
    ViewRect baseView_;
    QSize baseCanvas_;
    ViewRect keptView_;  // the view last set from it
    bool haveBaseView_ = false;
    QSize laidOutWindow_;  // the window's size at the last layout

    PointDrag drag_;
    QAction* dragMode_ = nullptr;
    QAction* livePathsAction_ = nullptr;
    QObject* dragEscape_ = nullptr;  // Escape cancels the drag
    bool dragStepQueued_ = false;  // pointer moves coalesced: the latest one only
    double dragX_ = 0, dragY_ = 0;
    std::unique_ptr<LivePaths> live_;
    std::vector<DrawnBranch> branches_;  // every group's branch at the press
    Text branchNote_;                    // the group a drag took to its other branch
    std::unique_ptr<CycleResult> pull_;  // the cycle a pulled point moves along

    Color chosenColor_ = 0;  // the colour dialog's value, kept between uses
    bool exiting_ = false;
};

}  // namespace tavolin
