// The trajectory window "运动轨迹图" (yundongguiji): traces the path of one
// point while the mechanism moves, one segment per tick on a persistent
// picture, or lists the point's coordinates as a numeric table. It keeps no
// history, only the previous position and the bounding box of the path, which
// "调  整" uses to fit the view. Like the curve windows it drives the motion
// through the main window's Timer1_Timer and closes itself when it loses the
// focus.
#pragma once

#include <QWidget>

#include "gui/results/table_export.h"
#include "core/model/mechanism.h"
#include "core/plots/trajectory.h"

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavolin {

class CanvasWidget;
class MainWindow;

class TrajectoryWindow : public QWidget {
    Q_OBJECT
public:
    TrajectoryWindow(MainWindow& main, int point);

    int CurveElement() const { return element_; }
    const TrajectoryPath& path() const { return path_; }
    QTimer* timer() const { return timer_; }
    CanvasWidget* picture() const { return picture_; }
    QPlainTextEdit* table() const { return table_; }

    // One tick (Timer1's handler).
    void tick();

    // "调  整": the view fitted to the path so far, the picture cleared.
    void fitView();
    // "轨迹图" / "数值解": path or table.
    void toggleView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* addButton(const char* name, const char* caption, const QRect& twips, bool songFont);
    void buildControls();
    void pictureMouseMoved(double x, double y);

    MainWindow& main_;
    Mechanism& m_;
    int element_ = 0;
    TrajectoryPath path_;
    CanvasWidget* picture_ = nullptr;
    QPlainTextEdit* table_ = nullptr;
    TableStamps stamps_;  // where the motion was at each line of the table
    QPushButton* viewToggle_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace tavolin
