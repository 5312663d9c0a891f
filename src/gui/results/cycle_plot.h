// The plot of the cycle diagram "运动线图", drawn with QCustomPlot: one curve
// per chosen quantity over the horizontal axis (the first driver's position or
// time), real axes with round ticks and titles with units (one unit to an
// axis, further axes to the right for a third or fourth unit), a legend, a grid,
// the extremes marked, the self-check dots of the finite differences, the
// cursor, the animation's position, and the limits or the failure that end
// the cycle. Pictures are exported as PNG, PDF and SVG.
//
// The mouse, besides the cursor (left button): the wheel zooms about the
// pointer, a box drawn with the right button zooms into it, the middle button
// drags the view, a double click fits the whole cycle again. A right click
// without a drag opens the legend's menu (its corner, or hidden); by default
// the legend takes a corner no data passes through, or room made above it.
#pragma once

#include <utility>
#include <vector>

#include <QRubberBand>

#include <qcustomplot.h>

#include "core/analysis/cycle.h"
#include "core/plots/cycle_table.h"

namespace tavolin {

struct CyclePlotOptions {
    CycleAxis Axis = CycleAxis::Driver;
    bool SelfCheck = false;  // finite differences drawn as dots over the rates
};

enum class PictureFormat { Png, Svg, Pdf };

// Where the legend goes. Auto: the first corner (top right, top left, bottom
// right, bottom left) that covers no sample of any curve, else the top right
// with room made for it above the data.
enum class LegendPlace { Auto, TopRight, TopLeft, BottomRight, BottomLeft, Hidden };

// How a picture is exported.
struct PictureOptions {
    QSize Size;         // logical pixels (points for PDF); empty: as on the screen
    int Dpi = 96;       // PNG: the image has Size x Dpi / 96 pixels, and says so
    QString Title;      // drawn above the plot when not empty
    bool Print = false; // the print style: bolder curves, a faint grid, no cursor
};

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
    QByteArray pictureBytes(PictureFormat format, const PictureOptions& options = {});

    // The view: zoomed about a pixel (factor > 1 zooms in), to a pixel box,
    // moved by pixels, and back to the whole cycle.
    void zoomAbout(QPointF pixel, double factor);
    void zoomToBox(const QRect& pixels);
    void panBy(QPointF pixels);
    void fitToData();
    // Every axis shown: the horizontal one first, then the value axes.
    std::vector<QCPAxis*> shownAxes() const;

    void setLegendPlace(LegendPlace place);
    LegendPlace legendPlace() const { return legendPlace_; }
    // The legend's rectangle in the plot (empty when hidden), after a layout.
    QRect legendRect();

signals:
    // The user moved the cursor with the mouse.
    void cursorMoved(int k);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double axisValue(double index) const;  // horizontal coordinate at a fractional index
    QCPItemStraightLine* verticalLine(const QPen& pen);
    QCPItemText* lineLabel(const QString& text, const QColor& color, double x, double topFraction,
                           Qt::Alignment side);
    // A vertical line at sample k ending the cycle: a limit position, or a failure.
    void endLine(int k, bool failed);

    // The legend in the place asked for; Auto looks at the data.
    void placeLegend();
    void legendMenu(QPoint at);
    // The samples of every curve and mark, in pixels.
    int samplesInside(const QRect& r) const;

    std::vector<std::pair<QCPAxis*, QCPRange>> home_;  // the whole cycle's ranges
    LegendPlace legendPlace_ = LegendPlace::Auto;
    QPoint boxStart_;
    QRubberBand* box_ = nullptr;
    QPointF panLast_;
    bool panning_ = false;
    bool atHome_ = false;  // the whole cycle shown: the legend follows a resize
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
