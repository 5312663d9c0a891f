// The frame shared by the curve windows (point velocity and acceleration,
// bar and gear angular curves): the plot Picture1 with its value labels
// Lab_BZ(0) .. Lab_BZ(24), the sampling timer Timer1, the colour swatches, the
// zoom, grid, run/pause and close buttons and the optional numeric table Text1.
//
// The window drives the motion while it is open (the main window is in watch
// state, its own animation off): every tick stores the element's three values
// in the shared curve history, steps the mechanism through the main window's
// Timer1_Timer, redraws the plot with the slot just written as the newest
// sample and moves the slot on. It closes itself when it loses the focus, and
// closing empties the history.
#pragma once

#include <array>

#include <QPointer>
#include <QWidget>

#include "gui/results/table_export.h"
#include "core/drawing/surface.h"
#include "core/model/mechanism.h"
#include "core/plots/curve_history.h"
#include "core/plots/curve_plot.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavolin {

class CanvasWidget;
class MainWindow;

class CurveWindow : public QWidget {
    Q_OBJECT
public:
    ~CurveWindow() override;

    int CurveElement() const { return element_; }
    const CurvePlot& plot() const { return plot_; }
    QTimer* timer() const { return timer_; }
    CanvasWidget* picture() const { return picture_; }
    QPlainTextEdit* table() const { return table_; }  // null in the gear window
    QLabel* valueLabel(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    Color swatchColor(int channel) const { return plot_.Colors[static_cast<std::size_t>(channel)]; }

    // One sampling tick (Timer1's handler).
    void tick();

protected:
    CurveWindow(MainWindow& main, int element, const char* objectName, const QRect& pictureTwips,
                int labelLeftTwips, Color pictureBackground, bool sizable);

    // The three current values of the element.
    virtual std::array<double, 3> sample() const = 0;
    // Table work of the window: right after the sample is stored, and after
    // the slot has moved on.
    virtual void afterStore() {}
    virtual void afterAdvance() {}

    // ---- controls, placed in twips ----
    // The buttons every curve window has, with their names and places:
    // "增加标注线", "减少标注线", "拉  宽", "变  窄", "运行/暂停", "关闭".
    struct FrameButton {
        const char* name;
        QRect twips;
    };
    struct FrameButtons {
        FrameButton more, fewer, widen, narrow, runPause, close;
    };
    void addFrameButtons(const FrameButtons& b);
    QPushButton* addButton(const char* name, const QString& caption, const QRect& twips);
    QLabel* addSwatch(int channel, const char* name, Color initial, const QRect& twips);
    // A legend; a vertical one reads top to bottom, one character a row.
    QLabel* addLegend(const char* name, const QString& text, const QRect& twips, const QFont& font,
                      bool vertical = false);
    QPushButton* addTableToggle(const char* name, const QRect& twips);
    void addTable(const QRect& twips);

    // Load: the timer's interval from the main window, the slot at 0, the
    // plot at its initial zoom and grid, the time step chosen if none is yet,
    // the timer running.
    void load();

    // The table: shown or hidden by its toggle, its text replaced or extended.
    bool tableShown() const;
    void setTableText(const QString& text);
    void appendTableLine(const std::string& line);
    virtual void tableToggled(bool shown);

    void redraw();

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainWindow& main_;
    Mechanism& m_;
    CurveHistory& history_;
    CurvePlot plot_;
    QPushButton* tableToggle_ = nullptr;

private:
    void chooseSwatchColor(int channel);

    int element_ = 0;
    QRect pictureTwips_;
    int labelLeft_ = 0;
    CanvasWidget* picture_ = nullptr;
    QTimer* timer_ = nullptr;
    std::array<QLabel*, kValueLabelCount> labels_{};
    std::array<QLabel*, 3> swatches_{};
    QPlainTextEdit* table_ = nullptr;
    TableStamps stamps_;  // where the motion was at each line of the table
    int newest_ = 0;
    bool drawn_ = false;
    Color chosenColor_ = 0;  // the colour dialog's value, kept while the window is open
    bool unloaded_ = false;
};

// Captions shared by the curve windows.
extern const char* const kTableShownCaption;   // "取消数值解"
extern const char* const kTableHiddenCaption;  // "数值解"

}  // namespace tavolin
