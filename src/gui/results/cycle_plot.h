// The plot of the cycle diagram "运动线图", drawn with QCustomPlot: one curve
// per chosen quantity over the horizontal axis (the first driver's position or
// time), real axes with round ticks and titles with units (one unit to an
// axis, further axes to the right for a third or fourth unit), a legend, a grid,
// the extremes marked, the self-check dots of the finite differences, the
// cursor, the animation's position, and the limits or the failure that end
// the cycle. Pictures are exported as PNG, PDF and SVG.
#pragma once

#include <vector>

#include <qcustomplot.h>

#include "core/analysis/cycle.h"
#include "core/plots/cycle_table.h"

namespace tavolin {

struct CyclePlotOptions {
    CycleAxis Axis = CycleAxis::Driver;
    bool SelfCheck = false;  // finite differences drawn as dots over the rates
};

enum class PictureFormat { Png, Svg, Pdf };

class CyclePlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit CyclePlot(QWidget* parent = nullptr);

    // Builds every curve, mark and axis from the cycle; `names` gives the
    // elements' names. The cursor is put on sample 0.
    void showCycle(const Mechanism& names, const CycleResult& cycle, const CyclePlotOptions& options);

    // The cursor on sample k (a vertical line and a dot on every curve).
    void setCursorSample(int k);
    int cursorSample() const { return cursor_; }
    // The sample nearest to a horizontal pixel position.
    int sampleAtPixel(double x) const;
    // The animation's position, as a fractional sample index; < 0 hides it.
    void setAnimationMark(double index);
    double animationMark() const { return mark_; }

    // The curves' graphs, in channel order (extremes, dots and cursor dots are
    // other graphs and items).
    const std::vector<QCPGraph*>& curves() const { return curves_; }
    const std::vector<QCPGraph*>& checkDots() const { return dots_; }

    // The picture at its current size as the bytes of a PNG, SVG or PDF file,
    // built in memory (the caller writes them through the one writing path);
    // empty when it cannot be drawn.
    QByteArray pictureBytes(PictureFormat format);

signals:
    // The user moved the cursor with the mouse.
    void cursorMoved(int k);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double axisValue(double index) const;  // horizontal coordinate at a fractional index
    QCPItemStraightLine* verticalLine(const QPen& pen);
    QCPItemText* lineLabel(const QString& text, const QColor& color, double x, double topFraction,
                           Qt::Alignment side);
    // A vertical line at sample k ending the cycle: a limit position, or a failure.
    void endLine(int k, bool failed);

    const CycleResult* cycle_ = nullptr;
    CyclePlotOptions options_;
    std::vector<QCPGraph*> curves_;
    std::vector<QCPGraph*> dots_;
    std::vector<QCPItemTracer*> tracers_;
    std::vector<QCPAxis*> extraAxes_;  // value axes beyond the left and right ones
    QCPItemStraightLine* cursorLine_ = nullptr;
    QCPItemStraightLine* markLine_ = nullptr;
    QCPItemText* markLabel_ = nullptr;
    int cursor_ = 0;
    double mark_ = -1;
};

// Distinct curve colours, cycled.
QColor CurveColor(int i);

}  // namespace tavolin
