/*
 * Shows the surface's picture in a widget and turns mouse events into signals in user coordinates.
 * When the surface reports a changed region, update() schedules a repaint, and paintEvent copies
 * just those rectangles from the image. Resizing rebuilds the image before listeners hear of it.
 */
#include "editor/canvas_widget.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace tavolin {

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and the hover tooltip and
    // rubber bands would stop.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The picture covers the whole widget: nothing underneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setRegionRedraw(true);
    surface_.setChangedCallback([this](const QRegion& changed) { update(changed); });
}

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
    // Each rectangle copied on its own: an unclipped copy of pixels in the
    // backing store's own format, no clip region to walk.
    QElapsedTimer clock;
    if (paintObserver_) clock.start();
    // image() first draws the batched lines and ends the surface's painter, so the copy includes
    // them.
    const QImage& image = surface_.image();
    // Source rectangles are in device pixels: at a ratio of 2, x 10 and width 30 read from 20, 60
    // wide.
    const qreal dpr = image.devicePixelRatio();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    if (paintObserver_) paintObserver_(clock.nsecsElapsed());
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_.resize(event->size(), devicePixelRatioF());
    // Emitted last, since the resize has wiped the picture to the background colour.
    emit resized();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    emit mousePressed(u.x(), u.y(), buttonMask(event->button()), modifierMask(event->modifiers()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    // A move has no button of its own, so the held ones are sent: left and right together give 3.
    emit mouseMoved(u.x(), u.y(), buttonMask(event->buttons()), modifierMask(event->modifiers()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    emit mouseReleased(u.x(), u.y(), buttonMask(event->button()), modifierMask(event->modifiers()));
}

}  // namespace tavolin
