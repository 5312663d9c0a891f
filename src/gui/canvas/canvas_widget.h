// The canvas widget: shows the persistent picture of its QtSurface and turns
// mouse events into user coordinates for the canvas tools.
//
// The surface redraws only the changed part of a picture (region redraw, on
// by default) and the widget repaints only that part of itself.
//
// Button masks are 1 left, 2 right, 4 middle; modifier masks 1 Shift, 2 Ctrl,
// 4 Alt. Press and release name the button that changed; a move names the
// buttons held (0 while the mouse only hovers: tracking is on).
//
// With view navigation on (the main canvas), the view moves with the mouse:
// the wheel zooms about the point under the cursor, a drag with the middle
// button (or the left one while Space is held) pans. Those events change the
// surface's view, emit viewChanged() for the owner to redraw, and reach no
// canvas tool. The result windows' pictures keep their fixed views.
#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

#include "gui/canvas/qt_surface.h"

namespace tavolin {

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    QtSurface& surface() { return surface_; }

    void setViewNavigation(bool on);
    bool viewNavigation() const { return navigation_; }
    // Region redraw of the surface and the matching partial repaints; off,
    // every picture is drawn and repainted whole.
    void setRegionRedraw(bool on) { surface_.setRegionRedraw(on); }

    // Drawing added to every whole picture of the canvas, after the
    // mechanism (overlays): it draws through the surface, which finds the
    // place of each of its primitives, so it is redrawn and repainted only
    // where it changed, like the mechanism itself.
    void setExtraDrawing(std::function<void(Surface&)> fn) { surface_.setExtraDrawing(std::move(fn)); }
    // Drawing under every whole picture (the whole-cycle paths, faint under
    // the bars): see QtSurface::setUnderDrawing.
    void setUnderDrawing(std::function<void(Surface&)> fn) { surface_.setUnderDrawing(std::move(fn)); }

    // Told how long each repaint took, in nanoseconds (the tick counter).
    void setPaintObserver(std::function<void(std::int64_t)> fn) { paintObserver_ = std::move(fn); }

    // User coordinates of a point in widget (logical pixel) coordinates.
    QPointF toUser(QPointF widgetPos) const { return surface_.toUser(widgetPos); }

    static int buttonMask(Qt::MouseButtons buttons);
    static int modifierMask(Qt::KeyboardModifiers modifiers);

    QSize sizeHint() const override { return QSize(640, 480); }

signals:
    void mousePressed(double x, double y, int button, int shift);
    void mouseMoved(double x, double y, int button, int shift);
    void mouseReleased(double x, double y, int button, int shift);
    // The picture has been resized to the widget and cleared; the owner sets
    // its view and redraws.
    void resized();
    // The wheel or a pan drag has moved the view; the owner redraws.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool startsPan(const QMouseEvent* event) const;

    QtSurface surface_;
    bool navigation_ = false;
    bool spaceHeld_ = false;  // Space down in the canvas's window
    bool panning_ = false;
    QPointF panFrom_;  // widget position of the last pan step
    std::function<void(std::int64_t)> paintObserver_;
};

}  // namespace tavolin
