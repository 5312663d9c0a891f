#include "gui/canvas/canvas_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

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
    spaceHeld_ = panning_ = false;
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

namespace {

// Copies the rectangles (logical pixels of the widget) of the picture
// straight into the image the painter paints on, row by row, when that is an
// image of the picture's own format (or the premultiplied ARGB32 of a window
// system's backing store, which takes an RGB32 pixel as it is with its alpha
// set to opaque, as Qt's conversion does), unscaled at a whole-pixel offset:
// the pixels a Source drawImage gives, without QPainter's set-up for each
// rectangle and the helper threads it wakes for large ones. False, with
// nothing copied, where the painter's device is not such an image (a pixmap,
// a grab, a scaled paint, a part Qt does not let this paint change).
bool CopyStraight(QPainter& p, const QImage& picture, const QRegion& region) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    auto* target = static_cast<QImage*>(device);
    const bool opaqueToPremultiplied = picture.format() == QImage::Format_RGB32 &&
                                       target->format() == QImage::Format_ARGB32_Premultiplied;
    if ((target->format() != picture.format() && !opaqueToPremultiplied) || target->depth() != 32)
        return false;
    // One device pixel per logical pixel, and a whole-pixel offset.
    const QTransform t = p.deviceTransform();
    if (picture.devicePixelRatio() != 1 || t.type() > QTransform::TxTranslate) return false;
    const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
    if (dx != t.dx() || dy != t.dy()) return false;
    // The painter's system clip is what Qt lets this paint change.
    const QRegion allowed = engine->systemClip();
    if (!allowed.isEmpty() && !region.translated(dx, dy).subtracted(allowed).isEmpty()) return false;
    const QRect inTarget = target->rect().translated(-dx, -dy);
    for (const QRect& d : region)
        if (!picture.rect().contains(d) || !inTarget.contains(d)) return false;
    uchar* to = target->bits();  // the engine's own, already detached
    const uchar* from = picture.constBits();
    const qsizetype toStride = target->bytesPerLine(), fromStride = picture.bytesPerLine();
    for (const QRect& d : region) {
        const int n = d.width();
        for (int y = d.top(); y <= d.bottom(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(to + (y + dy) * toStride) + d.x() + dx;
            const auto* in = reinterpret_cast<const QRgb*>(from + y * fromStride) + d.x();
            if (opaqueToPremultiplied)
                for (int i = 0; i < n; ++i) out[i] = in[i] | 0xFF000000u;
            else
                std::memcpy(out, in, static_cast<std::size_t>(n) * 4);
        }
    }
    return true;
}

}  // namespace

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QElapsedTimer clock;
    if (paintObserver_) clock.start();
    const QImage& image = surface_.image();
    QPainter p(this);
    if (!straightCopy_ || !CopyStraight(p, image, event->region())) {
        // Each rectangle copied on its own: an unclipped copy of pixels in
        // the backing store's own format, no clip region to walk.
        const qreal dpr = image.devicePixelRatio();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region())
            p.drawImage(QRectF(r), image,
                        QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    if (paintObserver_) paintObserver_(clock.nsecsElapsed());
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_.resize(event->size(), devicePixelRatioF());
    emit resized();
}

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
        if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) return;
        panning_ = false;
        setCursor(Qt::CrossCursor);
        return;
    }
    const QPointF u = toUser(event->position());
    emit mouseReleased(u.x(), u.y(), buttonMask(event->button()), modifierMask(event->modifiers()));
}

}  // namespace tavolin
