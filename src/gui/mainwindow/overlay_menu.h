// The menu "显示" and the state of the teaching overlays: which are on (kept
// between sessions in QSettings), the vector scales, the points picked for
// vectors and the bar whose loop and group are shown.
//
// The canvas draws the overlays at the end of every picture, after the
// mechanism (its extra drawing, part of the region redraw), so they follow
// each animation tick, paused or running. The free-body diagram of the
// selected bar's group (Ctrl+7) is drawn last, from the forces the window's
// shared analysis solves for the frame shown: only while it is on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "core/drawing/free_body.h"
#include "core/drawing/overlays.h"

class QAction;
class QMenu;

namespace tavolin {

class ForceAnalysis;
class MainWindow;
struct ForceResult;

class OverlayControl : public QObject {
    Q_OBJECT
public:
    explicit OverlayControl(MainWindow& window);

    const OverlaySettings& settings() const { return settings_; }

    // Draws the overlays that are on over the mechanism just drawn, without
    // flushing; false, nothing drawn at all, while every overlay is off.
    bool draw(const Mechanism& m, Surface& s);

    // A Shift+click in watch state: a point toggles its place among the
    // points picked for vectors, a bar becomes the bar whose loop and group
    // (and the group's free-body diagram) are shown. False (nothing done)
    // while no overlay that uses picks is on, or when nothing is hit.
    bool shiftClick(const Mechanism& m, double x, double y, double scaleWidth);

    // The picks refer to elements of a mechanism that is gone.
    void forgetSelection();

    // Vector scales: +1 longer vectors, -1 shorter, 0 fitted to the frame.
    void scaleVelocities(int direction);
    void scaleAccelerations(int direction);

    void setPickedPoints(std::vector<int> points);
    void setSelectedBar(int bar);

    // The free-body diagram of the selected bar's group at the frame shown,
    // or why there is none; empty while the switch is off.
    FreeBodyDiagram freeBody();
    // The diagram last drawn on the canvas with its scale, for a picture of
    // the canvas; null while the switch is off.
    std::shared_ptr<const FreeBodyShown> freeBodyShown() const;
    // The diagram of the same group at each frame of an exported animation,
    // its scale kept from frame to frame; none while the switch is off.
    std::function<FreeBodyShown(const Mechanism&)> freeBodyOfFrames() const;
    // The diagram of the group of `bar` at frame m by `analysis` (null: no
    // analysed frame), or why there is none; `solve` gives the frame's forces.
    static FreeBodyDiagram DiagramAt(const ForceAnalysis* analysis, const Mechanism& m, int bar,
                                     const std::function<const ForceResult*()>& solve);

    // Builds the menu on the window's menu bar (after the menus already there).
    QMenu* buildMenu();

private:
    QAction* addSwitch(QMenu* menu, const QString& caption, const char* name, const char* shortcut,
                       bool OverlaySettings::*flag, const char* key);
    void fillPointMenu(QMenu* menu);
    void rescale(double OverlaySettings::*perCell,
                 double (*fit)(const Mechanism&, const OverlaySettings&), int direction);
    void changed();

    MainWindow& window_;
    OverlaySettings settings_;
    // The diagram's scale, kept from frame to frame while it suits (0: none yet).
    double newtonsPerCell_ = 0;
    FreeBodyShown lastFreeBody_;
};

// The menu "显示" added to the window's menu bar, its control owned by the window.
OverlayControl* AddOverlayMenu(MainWindow& window);

}  // namespace tavolin
