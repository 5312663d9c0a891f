/*
 * Keeps lists of shapes in drawing coordinates and replays them at each repaint, fitted to the
 * widget. The methods that add shapes only append and ask for a repaint; paintEvent() measures the
 * extent of the lists, derives scale and midpoint from it and draws. It also stores that mapping,
 * which toDrawing() inverts so that the mouse handlers can report places in drawing coordinates.
 * Until a first paint with something to draw has set the scale, the mouse handlers emit nothing.
 */
#include "gui/design/construction_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavolin {

ConstructionView::ConstructionView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Plot mode ends here, so a plot calls setPlot() again after clearing. The stored mapping stays,
// and mouse positions go by the last drawing until the next one is painted.
void ConstructionView::clear() {
    lines_.clear();
    circles_.clear();
    labels_.clear();
    curves_.clear();
    plot_ = false;
    update();
}

void ConstructionView::line(QPointF a, QPointF b, QColor c, bool dashed) {
    lines_.push_back({a, b, c, dashed});
    update();
}

void ConstructionView::circle(QPointF centre, double radius, QColor c, bool dashed) {
    circles_.push_back({centre, radius, c, dashed});
    update();
}

void ConstructionView::point(QPointF p, const QString& label, QColor c) {
    labels_.push_back({p, label, c, true});
    update();
}

// Without the dot flag the text gets no mark and labels() leaves it out.
void ConstructionView::text(QPointF p, const QString& text, QColor c) {
    labels_.push_back({p, text, c, false});
    update();
}

void ConstructionView::polyline(const std::vector<QPointF>& pts, QColor c) {
    curves_.push_back({pts, c});
    update();
}

void ConstructionView::setPlot(const QString& xTitle, const QString& yTitle) {
    plot_ = true;
    xTitle_ = xTitle;
    yTitle_ = yTitle;
    update();
}

QPointF ConstructionView::toDrawing(QPointF pixel) const {
    // Before the first drawing the scale is 0 and would be divided by. The (0, 0) returned looks
    // like a real place, so the mouse handlers test sx_ themselves.
    if (sx_ <= 0 || sy_ <= 0) return {};
    // With mid_ (5, 5), centre_ (200, 100) and both scales 10, pixel (220, 80) gives (7, 7):
    // pixels count downwards, the drawing upwards.
    return {mid_.x() + (pixel.x() - centre_.x()) / sx_, mid_.y() - (pixel.y() - centre_.y()) / sy_};
}

void ConstructionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && sx_ > 0) emit dragged(toDrawing(event->position()));
}

void ConstructionView::mouseMoveEvent(QMouseEvent* event) {
    // A move event carries no button of its own, so the held buttons are tested.
    if ((event->buttons() & Qt::LeftButton) && sx_ > 0) emit dragged(toDrawing(event->position()));
}

QStringList ConstructionView::labels() const {
    QStringList out;
    for (const Label& l : labels_)
        if (l.dot) out << l.text;
    return out;
}

void ConstructionView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extent of what is drawn; circles count whole.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    auto take = [&](QPointF q) {
        x0 = std::min(x0, q.x()), x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y()), y1 = std::max(y1, q.y());
    };
    for (const Line& l : lines_) take(l.a), take(l.b);
    for (const Circle& c : circles_)
        take(c.centre - QPointF(c.r, c.r)), take(c.centre + QPointF(c.r, c.r));
    // A label counts by its anchor alone; its text is not measured.
    for (const Label& l : labels_) take(l.p);
    for (const Curve& c : curves_)
        for (QPointF q : c.pts) take(q);
    // With nothing to draw x0 is still above x1; leaving here keeps the stored mapping. A single
    // point has x0 equal to x1 and goes on.
    if (!(x1 >= x0)) return;
    // A plot needs wider margins for its numbers and titles: at 420 by 320 its frame is 348 by
    // 258, while a drawing gets 388 by 288.
    const QRectF area = QRectF(rect()).adjusted(plot_ ? 56 : 16, plot_ ? 22 : 16, -16, plot_ ? -40 : -16);
    // The floor avoids dividing by zero for a single point or a level or upright line.
    const double w = std::max(x1 - x0, 1e-12), h = std::max(y1 - y0, 1e-12);
    double sx = area.width() / w, sy = area.height() / h;
    // The smaller scale lets both directions fit: 100 by 50 units in 388 by 288 pixels give 3.88
    // and 5.76, so 3.88 is used.
    if (!plot_) sx = sy = std::min(sx, sy);
    const QPointF mid((x0 + x1) / 2, (y0 + y1) / 2);
    centre_ = area.center();
    mid_ = mid;
    sx_ = sx;
    sy_ = sy;
    auto map = [&](QPointF q) {
        return QPointF(area.center().x() + (q.x() - mid.x()) * sx,
                       area.center().y() - (q.y() - mid.y()) * sy);
    };
    auto pen = [&](QColor c, bool dashed) {
        QPen pe(c, 1.4);
        if (dashed) pe.setStyle(Qt::DashLine);
        p.setPen(pe);
        p.setBrush(Qt::NoBrush);
    };
    if (plot_) {
        pen(Qt::gray, false);
        p.drawRect(area);
        // The zero line is drawn only where the values reach or cross zero.
        if (y0 <= 0 && y1 >= 0) p.drawLine(map({x0, 0}), map({x1, 0}));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 20), Qt::AlignCenter, xTitle_);
        // The extent fills the frame exactly in a plot, so its limits are the values at the
        // frame's edges.
        p.drawText(QRectF(0, area.top(), area.left() - 4, 20), Qt::AlignRight, QString::number(y1, 'g', 3));
        p.drawText(QRectF(0, area.bottom() - 16, area.left() - 4, 20), Qt::AlignRight,
                   QString::number(y0, 'g', 3));
        p.drawText(QRectF(area.left(), 0, area.width(), area.top()), Qt::AlignLeft | Qt::AlignVCenter, yTitle_);
        p.drawText(QRectF(area.left(), area.bottom() + 4, 80, 20), Qt::AlignLeft, QString::number(x0, 'g', 4));
        p.drawText(QRectF(area.right() - 80, area.bottom() + 4, 80, 20), Qt::AlignRight,
                   QString::number(x1, 'g', 4));
    }
    for (const Circle& c : circles_) {
        pen(c.c, c.dashed);
        const QPointF cc = map(c.centre);
        // Equal scales keep this round in a drawing; in a plot it may become an ellipse.
        p.drawEllipse(cc, c.r * sx, c.r * sy);
    }
    for (const Line& l : lines_) {
        pen(l.c, l.dashed);
        p.drawLine(map(l.a), map(l.b));
    }
    for (const Curve& c : curves_) {
        // One point makes no segment, and front() below needs at least one.
        if (c.pts.size() < 2) continue;
        pen(c.c, false);
        QPainterPath path(map(c.pts.front()));
        for (size_t i = 1; i < c.pts.size(); ++i) path.lineTo(map(c.pts[i]));
        p.drawPath(path);
    }
    // Drawn last, so that dots and texts lie on top of the lines.
    for (const Label& l : labels_) {
        const QPointF q = map(l.p);
        p.setPen(l.c);
        if (l.dot) {
            p.setBrush(l.c);
            p.drawEllipse(q, 2.5, 2.5);
            p.drawText(q + QPointF(5, -5), l.text);
        } else {
            p.drawText(q, l.text);
        }
    }
}

}  // namespace tavolin
