/*
 * Copies the surface's finished picture to the screen and sorts mouse input into two uses: moving
 * the view, or events for the canvas tools in user coordinates. The surface reports changed
 * regions through a callback that becomes update(), and paintEvent() then copies just those
 * rectangles. With navigation on, an application-wide event filter tracks Space, and a press that
 * startsPan() accepts sets panning_; until it clears, press, move and release events go to the pan
 * and no tool signal is emitted. Zooming and panning only change the surface's view and emit
 * viewChanged(); the redraw is left to the receiver.
 */
#include "gui/canvas/canvas_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

#include "core/drawing/view_navigation.h"

namespace tavolin {

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The picture covers the whole widget: nothing underneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setRegionRedraw(true);
    surface_.setChangedCallback([this](const QRegion& changed) { update(changed); });
}

void CanvasWidget::setViewNavigation(bool on) {
    if (on == navigation_) return;
    navigation_ = on;
    // Space may be pressed while any control of the window has the focus.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    // With the filter gone a release of Space would go unseen, so the held state must not survive
    // the switch.
    spaceHeld_ = panning_ = false;
}

// The bits add up when several buttons are given: left and middle held during a move make 1 | 4 =
// 5.
int CanvasWidget::buttonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

int CanvasWidget::modifierMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QElapsedTimer clock;
    if (paintObserver_) clock.start();
    const QImage& image = surface_.image();
    QPainter p(this);
    // Each rectangle copied on its own: an unclipped copy of pixels in the
    // backing store's own format, no clip region to walk.
    const qreal dpr = image.devicePixelRatio();
    // Source replaces the old pixels instead of blending with them. The source rectangle is in
    // image pixels: at a ratio of 1.5, x = 10 in the widget is read from x = 15.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    if (paintObserver_) paintObserver_(clock.nsecsElapsed());
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The surface takes its new size before the signal goes out, so that a receiver sets the view
    // and draws on the new picture.
    surface_.resize(event->size(), devicePixelRatioF());
    emit resized();
}

// Only watches: the base class's result lets the key go on to the focused control. Auto-repeat is
// skipped, and so are keys sent to another window or to an object that is not a widget.
bool CanvasWidget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && target &&
            target->window() == window())
            spaceHeld_ = t == QEvent::KeyPress;
    } else if (t == QEvent::WindowDeactivate && watched == window()) {
        spaceHeld_ = false;  // its release goes to another window
    }
    return QWidget::eventFilter(watched, event);
}

bool CanvasWidget::startsPan(const QMouseEvent* event) const {
    return navigation_ && (event->button() == Qt::MiddleButton ||
                           (event->button() == Qt::LeftButton && spaceHeld_));
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (!navigation_ || steps == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch (120) magnifies 1.25 times; a fine-grained wheel in proportion.
    const double factor = std::pow(1.25, steps / 120.0);
    // Two notches up (240) give 1.25² = 1.5625, one down gives 0.8. When ZoomViewAbout() refuses,
    // the view stays and nothing is emitted.
    const QPointF u = toUser(event->position());
    ViewRect v;
    if (!ZoomViewAbout(CurrentView(surface_), u.x(), u.y(), factor, v)) return;
    ApplyView(surface_, v);
    event->accept();
    emit viewChanged();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (panning_) return;
    if (startsPan(event)) {
        panning_ = true;
        panFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPointF u = toUser(event->position());
    emit mousePressed(u.x(), u.y(), buttonMask(event->button()), modifierMask(event->modifiers()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        // Both points go through the same, still unmoved view, so their difference is the drag in
        // user units. panFrom_ is kept in widget coordinates because user coordinates would go
        // stale once ApplyView() moves the view.
        const QPointF from = toUser(panFrom_), to = toUser(event->position());
        panFrom_ = event->position();
        ApplyView(surface_, PanView(CurrentView(surface_), to.x() - from.x(), to.y() - from.y()));
        emit viewChanged();
        return;
    }
    const QPointF u = toUser(event->position());
    emit mouseMoved(u.x(), u.y(), buttonMask(event->buttons()), modifierMask(event->modifiers()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (panning_) {
        // On a release buttons() holds those still down, so the pan goes on until both left and
        // middle are up; letting go of Space does not end it.
        if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) return;
        panning_ = false;
        setCursor(Qt::CrossCursor);
        return;
    }
    const QPointF u = toUser(event->position());
    emit mouseReleased(u.x(), u.y(), buttonMask(event->button()), modifierMask(event->modifiers()));
}

}  // namespace tavolin
