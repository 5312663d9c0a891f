// The construction of a design drawn to scale, as a student draws it by
// hand: lines, circles, points with their textbook labels, and a curve. The
// page fills it in user coordinates (y up); the view fits all of it into its
// rectangle with equal scales on both axes.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <vector>

namespace tavolin {

class ConstructionView : public QWidget {
    Q_OBJECT
public:
    explicit ConstructionView(QWidget* parent = nullptr);

    void clear();
    void line(QPointF a, QPointF b, QColor c, bool dashed = false);
    void circle(QPointF centre, double radius, QColor c, bool dashed = false);
    void point(QPointF p, const QString& label, QColor c = Qt::black);
    void text(QPointF p, const QString& text, QColor c = Qt::black);
    void polyline(const std::vector<QPointF>& pts, QColor c);
    // A plot instead of a drawing: the axes are scaled independently and
    // titled, for a curve over a parameter (the structural error over x).
    void setPlot(const QString& xTitle, const QString& yTitle);

    QSize sizeHint() const override { return {420, 320}; }
    // The drawing's coordinates of a pixel of the view (as last drawn).
    QPointF toDrawing(QPointF pixel) const;

    // What is drawn, for tests: the number of labelled points and their labels.
    QStringList labels() const;

signals:
    // The left button pressed or dragged over the drawing, at this place in
    // its coordinates (a page moves a free point of its construction there).
    void dragged(QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Line { QPointF a, b; QColor c; bool dashed; };
    struct Circle { QPointF centre; double r; QColor c; bool dashed; };
    struct Label { QPointF p; QString text; QColor c; bool dot; };
    struct Curve { std::vector<QPointF> pts; QColor c; };
    std::vector<Line> lines_;
    std::vector<Circle> circles_;
    std::vector<Label> labels_;
    std::vector<Curve> curves_;
    bool plot_ = false;
    // The last drawing's scale: pixel = centre + (world - mid) * (sx, -sy).
    QPointF centre_, mid_;
    double sx_ = 0, sy_ = 0;
    QString xTitle_, yTitle_;
};

}  // namespace tavolin
