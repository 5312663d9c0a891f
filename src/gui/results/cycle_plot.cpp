// The cycle diagram's plot.
#include "gui/results/cycle_plot.h"

#include "gui/common/engine_texts.h"
#include "gui/common/fonts.h"

#include <QActionGroup>
#include <QBuffer>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavolin {

namespace {

// Round tick steps for an axis in degrees: whole fractions of a turn.
double DegreeTickStep(double span) {
    // The first step that cuts the span into at most twelve parts wins: a full turn of 360 gives
    // 30 (12 parts), a swing of 90 gives 10 (9 parts), since 5 would make 18.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 90.0, 180.0})
        if (span / step <= 12) return step;
    // Reached by spans above 2160 degrees, where even steps of 180 make more than twelve parts.
    return 360;
}

QFont AxisFont(int points) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(points);
    return f;
}

void StyleAxis(QCPAxis* a) {
    a->setTickLabelFont(AxisFont(9));
    a->setLabelFont(AxisFont(10));
    a->setNumberFormat(QStringLiteral("g"));
    a->setNumberPrecision(6);
    // A pen of width 0 is cosmetic in Qt: one device pixel wide at any scale.
    a->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
    a->grid()->setZeroLinePen(QPen(QColor(120, 120, 120), 0, Qt::SolidLine));
}

// The title of a value axis: the names of its quantities and their unit.
QString ValueAxisTitle(const Mechanism& names, const CycleResult& c, const std::vector<std::size_t>& on) {
    // The list must not be empty, since its first entry is read either way; showCycle skips axes
    // without channels. A lone channel gets its full title, several share a list of their
    // quantities, each named once.
    if (on.size() == 1) return CoreText(ChannelTitle(names, c.Channels[on[0]]));
    QStringList quantities;
    for (std::size_t i : on) {
        const QString q = CoreText(QuantityName(c.Channels[i].Quantity));
        if (!quantities.contains(q)) quantities << q;
    }
    // The unit is taken from the first channel alone, which holds because channels are grouped on
    // an axis by unit.
    return CyclePlot::tr("%1（%2）")
        .arg(quantities.join(CyclePlot::tr("、")), CoreText(QuantityUnit(c.Channels[on[0]].Quantity)));
}

// Fits an axis to its data with a small margin; a flat curve gets a range
// around its value.
void FitRange(QCPAxis* axis, double lo, double hi) {
    // A curve flat but for rounding is shown flat, not magnified into noise.
    if (!(hi - lo > 1e-9 * std::max(std::abs(lo), std::abs(hi)))) {
        // The pad is 5% of the value, or 1 around zero: a flat 200 shows 190 to 210, a flat 0
        // shows -1 to 1. The 1e-9 floor keeps the range from collapsing for tiny values. The
        // negated test above also brings a NaN here.
        const double pad = std::max(1e-9, std::abs(lo) * 0.05 + (lo == 0 ? 1 : 0));
        axis->setRange(lo - pad, hi + pad);
        return;
    }
    // Data from 0 to 100 give an axis from -5 to 105.
    const double pad = (hi - lo) * 0.05;
    axis->setRange(lo - pad, hi + pad);
}

// The range an axis shows: the whole data, unless a few samples run far
// beyond the rest (a velocity growing without bound at a dead point), which
// would flatten every other curve: then the range of all but the outermost
// hundredth on either side, with room, and the spikes leave the plot.
void RobustRange(std::vector<double> v, double& lo, double& hi) {
    // Without data both ends stay 0, which FitRange turns into -1 to 1. The vector is taken by
    // value because it is sorted here.
    lo = hi = 0;
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    lo = v.front();
    hi = v.back();
    // Below 100 samples the cut is 0, so the inner range equals the whole one and nothing is left
    // out. With 720 samples, 7 are set aside at each end.
    const std::size_t cut = v.size() / 100;
    const double qlo = v[cut], qhi = v[v.size() - 1 - cut], core = qhi - qlo;
    // An end is a spike when it lies further from the inner range than that range is wide. With an
    // inner range of 0 to 10 and a peak of 1000, the top becomes 12.5. A flat inner range (core 0)
    // has no width to compare with, so the whole data stay shown.
    if (core > 0 && (qlo - lo > core || hi - qhi > core)) {
        lo = std::max(lo, qlo - 0.25 * core);
        hi = std::min(hi, qhi + 0.25 * core);
    }
}

}  // namespace

QColor CurveColor(int i) {
    static const QColor colors[] = {QColor(0, 90, 200),  QColor(210, 40, 40),  QColor(0, 150, 60),
                                    QColor(160, 60, 180), QColor(230, 130, 0), QColor(0, 160, 170),
                                    QColor(120, 80, 30),  QColor(90, 90, 90)};
    // The colours repeat after eight curves: curve 8 is drawn like curve 0.
    return colors[static_cast<std::size_t>(i) % (sizeof colors / sizeof colors[0])];
}

CyclePlot::CyclePlot(QWidget* parent) : QCustomPlot(parent) {
    setObjectName(QStringLiteral("Plot"));
    // Thin polylines drawn in one piece: several thousand points stay fast
    // with antialiasing on.
    setPlottingHint(QCP::phFastPolylines, true);
    setAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeScatters);
    setMouseTracking(true);
    legend->setVisible(true);
    legend->setFont(AxisFont(9));
    legend->setBrush(QColor(255, 255, 255, 220));
    // Inset element 0 is the legend, which QCustomPlot puts there itself; placeLegend relies on
    // the same index.
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    for (QCPAxis* a : {xAxis, yAxis, yAxis2}) StyleAxis(a);
}

// The result is kept by pointer, not copied: the cursor, the mark and the mouse handlers read it
// later, so the caller must keep it alive and unmoved while it is shown. clearItems deletes the
// old cursor and mark lines, whose pointers are set anew further down; nothing in between may use
// them.
void CyclePlot::showCycle(const Mechanism& names, const CycleResult& c, const CyclePlotOptions& o) {
    clearGraphs();
    clearItems();
    curves_.clear();
    dots_.clear();
    tracers_.clear();
    cycle_ = &c;
    options_ = o;

    // One position for each sample, in the order of the motion, so index k here matches index k of
    // the channels' values.
    const std::vector<double>& xv = AxisValues(c, o.Axis);
    const QVector<double> x(xv.begin(), xv.end());
    xAxis->setLabel(CoreText(AxisTitle(names, c, o.Axis)));
    const bool degrees = o.Axis == CycleAxis::Driver && c.Driver.Rotary;
    if (degrees) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(DegreeTickStep(std::abs(xv.empty() ? 360 : xv.back() - xv.front())));
        // ssNone keeps the ticker to exactly the step given; the other strategies may widen it to
        // suit the tick count.
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        xAxis->setTicker(ticker);
    } else {
        // A fresh ticker is needed here because the degree ticker of an earlier cycle would
        // otherwise stay on the axis.
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    // The axis reads in the order of the motion.
    xAxis->setRangeReversed(xv.size() > 1 && xv.back() < xv.front());
    // The range is given low to high even for a falling motion, and the reversed flag does the
    // turning: a motion from 360 to 0 has the range 0 to 360, drawn with 360 at the left.
    if (!xv.empty()) xAxis->setRange(std::min(xv.front(), xv.back()), std::max(xv.front(), xv.back()));

    // One unit to an axis: the first unit on the left, the second on the
    // right, any further ones on axes added to the right of those.
    for (QCPAxis* a : extraAxes_) axisRect()->removeAxis(a);
    // The graphs were cleared first, so none still hangs on a removed axis. The stored home view
    // does keep pointers to these axes until it is refilled below, so it must not be applied
    // before then.
    extraAxes_.clear();
    const std::vector<int> axisOf = ValueAxesOfChannels(c.Channels);
    const int axisCount = axisOf.empty() ? 1 : *std::max_element(axisOf.begin(), axisOf.end()) + 1;
    std::vector<QCPAxis*> axes{yAxis, yAxis2};
    for (int a = 2; a < axisCount; ++a) {
        QCPAxis* extra = axisRect()->addAxis(QCPAxis::atRight);
        StyleAxis(extra);
        extra->grid()->setVisible(false);
        extraAxes_.push_back(extra);
        axes.push_back(extra);
    }
    // At least two groups even when a single unit is in use, because group 1 is read next to
    // decide whether the right axis shows.
    std::vector<std::vector<std::size_t>> byAxis(static_cast<std::size_t>(std::max(2, axisCount)));
    for (std::size_t i = 0; i < axisOf.size(); ++i) byAxis[static_cast<std::size_t>(axisOf[i])].push_back(i);
    yAxis2->setVisible(!byAxis[1].empty());
    for (std::size_t a = 0; a < byAxis.size(); ++a) {
        if (byAxis[a].empty()) continue;
        axes[a]->setLabel(ValueAxisTitle(names, c, byAxis[a]));
        std::vector<double> all;
        // All channels of the axis go into one pool, so that one range suits them together.
        // Unbounded and non-finite samples stay out, as they would spoil the sorting and the
        // limits.
        for (std::size_t i : byAxis[a])
            for (int k = 0; k < c.count(); ++k)
                if (!IsSingularSample(c, i, k) && std::isfinite(c.Values[i][static_cast<std::size_t>(k)]))
                    all.push_back(c.Values[i][static_cast<std::size_t>(k)]);
        double lo = 0, hi = 0;
        RobustRange(all, lo, hi);
        if (lo <= hi) FitRange(axes[a], lo, hi);
    }
    if (byAxis[0].empty()) yAxis->setLabel(QString());

    // Curves are appended in channel order, so a curve's index in the list is its channel's index.
    for (std::size_t i = 0; i < c.Channels.size(); ++i) {
        QCPAxis* valueAxis = axes[static_cast<std::size_t>(axisOf[i])];
        const QColor color = CurveColor(static_cast<int>(i));
        QCPGraph* g = addGraph(xAxis, valueAxis);
        g->setName(CoreText(ChannelTitle(names, c.Channels[i])));
        g->setPen(QPen(color, 1.5));
        // A driver turning clockwise runs its axis downwards: the graph sorts it.
        const bool rising = xv.size() < 2 || xv.back() >= xv.front();
        if (i < c.Singular.size() && !c.Singular[i].empty()) {
            // Unbounded at a limit: no point there, the curve marked as going
            // to infinity beside the limit's line.
            QVector<double> kx, ky;
            for (int k = 0; k < c.count(); ++k) {
                if (IsSingularSample(c, i, k)) {
                    const bool start = k == 0;
                    // The words of different channels are staggered downwards so that they don't
                    // overlap at a shared limit: channel 0 sits at 0.04 of the height, channel 7
                    // at 0.46, and channel 8 starts again at the top.
                    lineLabel(CoreText(UnboundedAtLimitText()), color, xv[static_cast<std::size_t>(k)],
                              0.04 + 0.06 * static_cast<double>(i % 8),
                              start == rising ? Qt::AlignLeft : Qt::AlignRight);
                    continue;
                }
                kx.push_back(xv[static_cast<std::size_t>(k)]);
                ky.push_back(c.Values[i][static_cast<std::size_t>(k)]);
            }
            // The last argument is QCPGraph's "already sorted" flag. Falling positions must pass
            // false, because the graph finds its visible points by searching keys in rising order.
            g->setData(kx, ky, rising);
        } else {
            g->setData(x, QVector<double>(c.Values[i].begin(), c.Values[i].end()), rising);
        }
        curves_.push_back(g);

        // The extremes: a filled triangle at the maximum, an open one at the
        // minimum, the unbounded samples at a limit left out.
        const CurveExtremes e = ChannelExtremes(c, i, o.Axis);
        // The extremes are graphs of a single point on the curve's own axes, so they follow
        // zooming and panning, and the legend's search for a free corner counts them. They are not
        // in the list of curves, so they get no tracer and no thicker pen in print.
        QCPGraph* ext = addGraph(xAxis, valueAxis);
        ext->removeFromLegend();
        ext->setLineStyle(QCPGraph::lsNone);
        ext->setPen(QPen(color, 1.5));
        ext->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangle, color, color, 9));
        ext->addData(e.Max.At, e.Max.Value);
        QCPGraph* low = addGraph(xAxis, valueAxis);
        low->removeFromLegend();
        low->setLineStyle(QCPGraph::lsNone);
        low->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, color, Qt::white, 9));
        low->addData(e.Min.At, e.Min.Value);

        if (o.SelfCheck && !c.Check[i].empty()) {
            // About ninety dots a curve, so that the line shows between them.
            const std::size_t every = std::max<std::size_t>(1, xv.size() / 90);
            QCPGraph* d = addGraph(xAxis, valueAxis);
            d->setName(g->name() + tr("（差分）"));
            d->setLineStyle(QCPGraph::lsNone);
            d->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, color.darker(150), Qt::white, 5));
            // With 720 samples the stride is 8 and 90 dots appear; with 100 it is 1 and each
            // sample gets a dot. The check values are read at the same index as the positions, so
            // a channel that has any must have one for each sample.
            for (std::size_t k = 0; k < xv.size(); k += every) d->addData(xv[k], c.Check[i][k]);
            dots_.push_back(d);
        }
    }

    // The ends: limit positions dashed, a failure in red.
    if (c.count() > 0) {
        if (c.StartsAtLimit) endLine(0, false);
        if (c.End != CycleEnd::FullCycle) endLine(c.count() - 1, c.End == CycleEnd::Failed);
    }

    markLine_ = verticalLine(QPen(QColor(0, 130, 0), 1, Qt::DashDotLine));
    // Heights count from the top, so 0.87 puts these words just above those of the end lines at
    // 0.93, and the two stay readable when the animation stands at a limit.
    markLabel_ = lineLabel(tr("动画位置"), QColor(0, 130, 0), 0, 0.87, Qt::AlignLeft);
    cursorLine_ = verticalLine(QPen(QColor(60, 60, 60), 1));
    for (QCPGraph* g : curves_) {
        auto* t = new QCPItemTracer(this);
        t->setGraph(g);
        t->setStyle(QCPItemTracer::tsCircle);
        t->setSize(7);
        t->setPen(g->pen());
        t->setBrush(Qt::white);
        tracers_.push_back(t);
    }
    // The items are new, so the last animation position is applied to them again; it outlives a
    // change of cycle or axis.
    setAnimationMark(mark_);
    setCursorSample(0);
    // The whole cycle's view, for a double click to come back to.
    home_.clear();
    // The ranges are stored before the legend is placed, because placing it may raise the value
    // axes. Stored afterwards, that room would be added again at each return to this view.
    for (QCPAxis* a : shownAxes()) home_.emplace_back(a, a->range());
    placeLegend();
    atHome_ = true;
}

void CyclePlot::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    // The corner free of data, and the room above it, depend on the size.
    if (atHome_ && legendPlace_ == LegendPlace::Auto) {
        // The plain ranges come back first, since placeLegend raises the axes from where they
        // stand: without this, each resize would stack more room on top. A view the user has
        // zoomed or panned is left alone by the test above.
        for (const auto& [axis, range] : home_) axis->setRange(range);
        placeLegend();
    }
}

std::vector<QCPAxis*> CyclePlot::shownAxes() const {
    std::vector<QCPAxis*> axes{xAxis, yAxis};
    // The right axis counts only while it carries channels; added axes exist only when they do.
    if (yAxis2->visible()) axes.push_back(yAxis2);
    axes.insert(axes.end(), extraAxes_.begin(), extraAxes_.end());
    return axes;
}

void CyclePlot::zoomAbout(QPointF pixel, double factor) {
    // Written as a negation so that a NaN is refused along with zero and negative factors.
    if (!(factor > 0)) return;
    // The value under the pixel stays in place on each axis. A factor of 2 about 50 turns a range
    // of 0 to 100 into 25 to 75.
    for (QCPAxis* a : shownAxes())
        a->scaleRange(1 / factor, a->pixelToCoord(a == xAxis ? pixel.x() : pixel.y()));
    // From here on a resize keeps the user's view instead of restoring the whole cycle.
    atHome_ = false;
    replot(rpQueuedReplot);
}

void CyclePlot::zoomToBox(const QRect& r) {
    if (r.width() < 2 || r.height() < 2) return;
    for (QCPAxis* a : shownAxes()) {
        // Pixel rows grow downwards, so the box's bottom gives the lower value. Taking the smaller
        // and larger of the two ends below also covers a reversed x axis.
        const double p = a->pixelToCoord(a == xAxis ? r.left() : r.bottom());
        const double q = a->pixelToCoord(a == xAxis ? r.right() : r.top());
        a->setRange(std::min(p, q), std::max(p, q));
    }
    atHome_ = false;
    replot(rpQueuedReplot);
}

void CyclePlot::panBy(QPointF d) {
    for (QCPAxis* a : shownAxes()) {
        const double by = a == xAxis ? d.x() : d.y();
        // The shift is the difference between two pixels' values, which takes care of the scale
        // and the direction of each axis. On a range of 0 to 100 over 500 pixels, a drag of 50 to
        // the right gives -10 to 90, so the curve follows the pointer.
        a->moveRange(a->pixelToCoord(0) - a->pixelToCoord(by));
    }
    atHome_ = false;
    replot(rpQueuedReplot);
}

void CyclePlot::fitToData() {
    for (const auto& [axis, range] : home_) axis->setRange(range);
    // Placed after the ranges are back, because the automatic place tests where the samples fall
    // in pixels.
    placeLegend();
    atHome_ = true;
    replot(rpQueuedReplot);
}

void CyclePlot::setLegendPlace(LegendPlace place) {
    legendPlace_ = place;
    // A fixed corner leaves the ranges as they are, including any room made earlier for the
    // legend.
    if (place == LegendPlace::Auto)
        fitToData();  // the room it may make is made on the whole cycle's view
    else
        placeLegend();
    replot(rpQueuedReplot);
}

QRect CyclePlot::legendRect() {
    // The layout is otherwise brought up to date at the next replot, so the rectangle could still
    // be the old one.
    updateLayout();
    return legend->visible() ? legend->rect() : QRect();
}

// Counts points of all graphs, the extremes and check dots among them, not the line segments
// between points. The result depends on the current ranges and layout, so both must be up to date.
int CyclePlot::samplesInside(const QRect& r) const {
    int n = 0;
    for (int i = 0; i < graphCount(); ++i) {
        const QCPGraph* g = graph(i);
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
            const QPointF p(g->keyAxis()->coordToPixel(it->key), g->valueAxis()->coordToPixel(it->value));
            n += r.contains(p.toPoint());
        }
    }
    return n;
}

void CyclePlot::placeLegend() {
    legend->setVisible(legendPlace_ != LegendPlace::Hidden);
    if (legendPlace_ == LegendPlace::Hidden) return;
    struct Corner {
        LegendPlace place;
        Qt::Alignment align;
    };
    // The order is the order of preference: the automatic search takes the first free corner, the
    // top right before the others.
    static const Corner corners[] = {{LegendPlace::TopRight, Qt::AlignTop | Qt::AlignRight},
                                     {LegendPlace::TopLeft, Qt::AlignTop | Qt::AlignLeft},
                                     {LegendPlace::BottomRight, Qt::AlignBottom | Qt::AlignRight},
                                     {LegendPlace::BottomLeft, Qt::AlignBottom | Qt::AlignLeft}};
    QCPLayoutInset* inset = axisRect()->insetLayout();
    for (const Corner& c : corners)
        if (c.place == legendPlace_) {
            inset->setInsetAlignment(0, c.align);
            return;
        }
    // Auto: a corner where the legend, with a few pixels round it (the marks'
    // size), covers no sample of any curve, extremes and dots included.
    for (const Corner& c : corners) {
        inset->setInsetAlignment(0, c.align);
        // The legend's rectangle moves only when the layout is worked out again; without this,
        // each corner would be judged by the position of the one before.
        updateLayout();
        if (samplesInside(legend->outerRect().adjusted(-6, -6, 6, 6)) == 0) return;
    }
    // None: the value axes reach higher, so that the data end below it.
    inset->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    updateLayout();
    const double need = legend->outerRect().bottom() - axisRect()->rect().top() + 8;
    const double h = axisRect()->rect().height();
    // With less than about 20 pixels left for the data, raising the axes would crush the curves,
    // so the legend stays at the top right over them.
    if (h <= need + 20) return;
    for (QCPAxis* a : shownAxes()) {
        if (a == xAxis) continue;
        const QCPRange r = a->range();
        // Raising the top by d moves the old top down by h * d / (size + d) pixels; setting that
        // equal to need gives this d. With h 400, need 100 and a range of 0 to 30, d is 10: the
        // axis ends at 40 and the value 30 lies 100 pixels below the top.
        a->setRangeUpper(r.upper + r.size() * need / (h - need));
    }
}

void CyclePlot::legendMenu(QPoint at) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("LegendMenu"));
    // popup returns at once, so the menu has to live on the heap; it deletes itself on closing and
    // takes its actions and their group along.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* places = new QActionGroup(menu);
    const std::pair<LegendPlace, const char*> items[] = {
        {LegendPlace::Auto, QT_TR_NOOP("图例：不遮挡曲线")},
        {LegendPlace::TopRight, QT_TR_NOOP("图例：右上")},
        {LegendPlace::TopLeft, QT_TR_NOOP("图例：左上")},
        {LegendPlace::BottomRight, QT_TR_NOOP("图例：右下")},
        {LegendPlace::BottomLeft, QT_TR_NOOP("图例：左下")},
        {LegendPlace::Hidden, QT_TR_NOOP("隐藏图例")}};
    int n = 0;
    for (const auto& [place, text] : items) {
        QAction* a = menu->addAction(tr(text));
        // The names run from Legend0 to Legend5 in the order of the table, so reordering the table
        // renames the actions.
        a->setObjectName(QStringLiteral("Legend%1").arg(n++));
        a->setCheckable(true);
        a->setChecked(place == legendPlace_);
        places->addAction(a);
        // The place is copied under its own name because a structured binding can't be captured
        // directly in C++17.
        connect(a, &QAction::triggered, this, [this, place = place] { setLegendPlace(place); });
    }
    menu->addSeparator();
    QAction* fit = menu->addAction(tr("显示整个周期（双击）"));
    fit->setObjectName(QStringLiteral("FitCycle"));
    connect(fit, &QAction::triggered, this, &CyclePlot::fitToData);
    menu->popup(mapToGlobal(at));
}

// The x of both points is a plot value and the y a fraction of the axis rectangle, so the line
// follows the x axis but spans the full height whatever the value axes show. To move it, callers
// set both points to the same x.
QCPItemStraightLine* CyclePlot::verticalLine(const QPen& pen) {
    auto* l = new QCPItemStraightLine(this);
    l->setPen(pen);
    l->setClipToAxisRect(true);
    l->point1->setTypeX(QCPItemPosition::ptPlotCoords);
    l->point1->setTypeY(QCPItemPosition::ptAxisRectRatio);
    l->point2->setTypeX(QCPItemPosition::ptPlotCoords);
    l->point2->setTypeY(QCPItemPosition::ptAxisRectRatio);
    l->point1->setCoords(0, 0);
    l->point2->setCoords(0, 1);
    return l;
}

QCPItemText* CyclePlot::lineLabel(const QString& text, const QColor& color, double x, double topFraction,
                                  Qt::Alignment side) {
    auto* t = new QCPItemText(this);
    t->setText(text);
    t->setColor(color);
    t->setFont(AxisFont(9));
    t->setPadding(QMargins(4, 0, 4, 0));
    // The side names the edge of the text that touches x: AlignLeft writes to the right of the
    // line, AlignRight to the left. The padding keeps the words off the line itself.
    t->setPositionAlignment(side | Qt::AlignTop);
    t->position->setTypeX(QCPItemPosition::ptPlotCoords);
    t->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    t->position->setCoords(x, topFraction);
    t->setClipToAxisRect(true);
    return t;
}

void CyclePlot::endLine(int k, bool failed) {
    const QColor color = failed ? QColor(200, 0, 0) : QColor(Qt::darkGray);
    QCPItemStraightLine* l = verticalLine(QPen(color, failed ? 2 : 1, failed ? Qt::SolidLine : Qt::DashLine));
    // Reads the stored cycle and axis choice, so showCycle has to set both before drawing the
    // ends.
    const double x = axisValue(k);
    l->point1->setCoords(x, 0);
    l->point2->setCoords(x, 1);
    // The words lie inside the cycle: right of a line at its start, left of one at its end.
    const bool atStart = k == 0 && cycle_->count() > 1;
    const bool reversed = xAxis->rangeReversed();
    lineLabel(failed ? tr("装配失败") : tr("极限位置"), color, x, 0.93,
              atStart != reversed ? Qt::AlignLeft : Qt::AlignRight);
}

double CyclePlot::axisValue(double index) const {
    if (!cycle_ || cycle_->count() == 0) return 0;
    const std::vector<double>& xv = AxisValues(*cycle_, options_.Axis);
    const int last = cycle_->count() - 1;
    index = std::clamp(index, 0.0, static_cast<double>(last));
    // The lower neighbour stops one short of the last sample so that k + 1 stays in range. With
    // five samples, index 4 gives k 3 and a weight of 1 on sample 4; index 2.25 mixes three
    // quarters of sample 2 with one quarter of sample 3.
    const int k = std::min(static_cast<int>(index), std::max(0, last - 1));
    if (last == 0) return xv[0];
    const double u = index - k;
    return xv[static_cast<std::size_t>(k)] * (1 - u) + xv[static_cast<std::size_t>(k + 1)] * u;
}

// Moves the cursor without emitting cursorMoved; the mouse handlers emit it themselves, so a
// caller setting the sample gets no echo.
void CyclePlot::setCursorSample(int k) {
    if (!cycle_ || cycle_->count() == 0 || !cursorLine_) return;
    cursor_ = std::clamp(k, 0, cycle_->count() - 1);
    const double x = axisValue(cursor_);
    cursorLine_->point1->setCoords(x, 0);
    cursorLine_->point2->setCoords(x, 1);
    // The tracers don't interpolate: where a curve has no point at this x, as at an unbounded
    // sample, its dot sits on the nearest point it has.
    for (QCPItemTracer* t : tracers_) t->setGraphKey(x);
    replot(QCustomPlot::rpQueuedReplot);
}

int CyclePlot::sampleAtPixel(double px) const {
    if (!cycle_ || cycle_->count() == 0) return 0;
    const double x = xAxis->pixelToCoord(px);
    const std::vector<double>& xv = AxisValues(*cycle_, options_.Axis);
    int best = 0;
    // Compares all samples, so the direction in which the positions run doesn't matter. On a tie
    // the earlier sample wins.
    for (int k = 1; k < cycle_->count(); ++k)
        if (std::abs(xv[static_cast<std::size_t>(k)] - x) < std::abs(xv[static_cast<std::size_t>(best)] - x)) best = k;
    return best;
}

void CyclePlot::setAnimationMark(double index) {
    // Remembered before the check for the line, so a position given before a cycle is shown takes
    // effect as soon as showCycle applies it. A negative index hides the mark.
    mark_ = index;
    if (!markLine_) return;
    const bool shown = index >= 0 && cycle_ && cycle_->count() > 0;
    markLine_->setVisible(shown);
    markLabel_->setVisible(shown);
    if (!shown) return;
    const double x = axisValue(index);
    markLine_->point1->setCoords(x, 0);
    markLine_->point2->setCoords(x, 1);
    markLabel_->position->setCoords(x, 0.87);
}

void CyclePlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        boxStart_ = event->pos();
        if (!box_) box_ = new QRubberBand(QRubberBand::Rectangle, this);
        box_->setGeometry(QRect(boxStart_, QSize()));
        box_->show();
        // Right and middle presses stop here and don't reach QCustomPlot's own handling or move
        // the cursor.
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panLast_ = event->position();
        return;
    }
    QCustomPlot::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !cycle_) return;
    setCursorSample(sampleAtPixel(event->position().x()));
    emit cursorMoved(cursor_);
}

void CyclePlot::mouseMoveEvent(QMouseEvent* event) {
    if (box_ && box_->isVisible() && (event->buttons() & Qt::RightButton)) {
        box_->setGeometry(QRect(boxStart_, event->pos()).normalized());
        return;
    }
    if (panning_ && (event->buttons() & Qt::MiddleButton)) {
        panBy(event->position() - panLast_);
        panLast_ = event->position();
        return;
    }
    QCustomPlot::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton) || !cycle_) return;
    const int k = sampleAtPixel(event->position().x());
    // The signal goes out when the pointer reaches another sample, not for each pixel moved.
    if (k == cursor_) return;
    setCursorSample(k);
    emit cursorMoved(cursor_);
}

void CyclePlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && box_ && box_->isVisible()) {
        box_->hide();
        // The drag may run in any direction, so the corners are put in order before the size is
        // measured.
        const QRect r = QRect(boxStart_, event->pos()).normalized();
        // A drag zooms into its box; a click is for the legend's menu.
        if (r.width() > 4 && r.height() > 4)
            zoomToBox(r);
        else
            legendMenu(event->pos());
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = false;
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void CyclePlot::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    // The first press of the pair has already moved the cursor; only the view is reset here.
    if (event->button() == Qt::LeftButton) fitToData();
}

void CyclePlot::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120 units. Two notches zoom by 1.15 squared, about 1.32, and
    // the same turn back undoes it; finer devices give fractions of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) zoomAbout(event->position(), std::pow(1.15, steps));
    event->accept();
}

QByteArray CyclePlot::pictureBytes(PictureFormat format, const PictureOptions& options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const int w = options.Size.isEmpty() ? width() : options.Size.width();
    const int h = options.Size.isEmpty() ? height() : options.Size.height();
    // This return comes before the plot is changed, so there is nothing to put back.
    if (w < 1 || h < 1 || options.Dpi < 1) return {};

    // What the picture changes of the plot on the screen, put back after it.
    std::vector<std::function<void()>> restore;
    QCPTextElement* title = nullptr;
    if (!options.Title.isEmpty()) {
        plotLayout()->insertRow(0);
        QFont bold = AxisFont(12);
        bold.setBold(true);
        title = new QCPTextElement(this, options.Title, bold);
        plotLayout()->addElement(0, 0, title);
        // Taking the title out leaves an empty row at the top; simplify removes it, so the plot
        // regains its height.
        restore.push_back([this, title] {
            plotLayout()->remove(title);
            plotLayout()->simplify();
        });
    }
    if (options.Print) {
        // For a handout: black text, ticks and axes, a faint grid, curves
        // half as bold again, and none of what serves the screen alone (the
        // cursor with its dots, the animation's position).
        std::vector<QCPAbstractItem*> screenOnly{cursorLine_, markLine_, markLabel_};
        screenOnly.insert(screenOnly.end(), tracers_.begin(), tracers_.end());
        for (QCPAbstractItem* item : screenOnly) {
            // The cursor and mark items are null until a cycle has been shown.
            if (!item) continue;
            const bool shown = item->visible();
            restore.push_back([item, shown] { item->setVisible(shown); });
            item->setVisible(false);
        }
        for (QCPAxis* a : shownAxes()) {
            const QPen base = a->basePen(), tick = a->tickPen(), sub = a->subTickPen(), grid = a->grid()->pen();
            const QColor label = a->labelColor(), ticks = a->tickLabelColor();
            // Captured by value, because the saved pens and colours are locals of this loop pass
            // while the call comes after the drawing.
            restore.push_back([=] {
                a->setBasePen(base);
                a->setTickPen(tick);
                a->setSubTickPen(sub);
                a->grid()->setPen(grid);
                a->setLabelColor(label);
                a->setTickLabelColor(ticks);
            });
            a->setBasePen(QPen(Qt::black, 1));
            a->setTickPen(QPen(Qt::black, 1));
            a->setSubTickPen(QPen(Qt::black, 1));
            a->grid()->setPen(QPen(QColor(210, 210, 210), 0.5, Qt::DotLine));
            a->setLabelColor(Qt::black);
            a->setTickLabelColor(Qt::black);
        }
        for (QCPGraph* g : curves_) {
            const QPen pen = g->pen();
            restore.push_back([g, pen] { g->setPen(pen); });
            QPen bold = pen;
            bold.setWidthF(pen.widthF() * 1.5);
            g->setPen(bold);
        }
        const QColor text = legend->textColor();
        const QPen border = legend->borderPen();
        restore.push_back([this, text, border] {
            legend->setTextColor(text);
            legend->setBorderPen(border);
        });
        legend->setTextColor(Qt::black);
        legend->setBorderPen(QPen(Qt::black, 1));
    }

    bool ok = false;
    switch (format) {
        case PictureFormat::Png: {
            // Dpi / 96 device pixels a logical one, and the resolution
            // recorded in the file for a word processor to size it by.
            QImage image = toPixmap(w, h, options.Dpi / 96.0).toImage();
            // At 300 dpi a plot 800 wide becomes 2500 pixels at 11811 per metre, about 8.33
            // inches, the same as 800 / 96.
            const int perMetre = static_cast<int>(std::lround(options.Dpi / 0.0254));
            image.setDotsPerMeterX(perMetre);
            image.setDotsPerMeterY(perMetre);
            ok = !image.isNull() && image.save(&buffer, "PNG");
            break;
        }
        case PictureFormat::Pdf: {
            // One page exactly the plot's size in points, no margins, drawn
            // as vectors.
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("Tavolin"));
            pdf.setTitle(tr("运动线图"));
            QPageLayout layout;
            layout.setMode(QPageLayout::FullPageMode);
            layout.setOrientation(QPageLayout::Portrait);
            layout.setMargins(QMarginsF(0, 0, 0, 0));
            layout.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
            // Set before the painter begins, since the first page takes its size at that moment.
            pdf.setPageLayout(layout);
            QCPPainter painter;
            // Failing here leaves the switch with ok still false instead of returning, so the plot
            // is still restored below.
            if (!painter.begin(&pdf)) break;
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNoCaching);
            // Maps the plot's w by h units onto the whole page, whatever the writer's resolution.
            painter.setWindow(QRect(0, 0, w, h));
            toPainter(&painter, w, h);
            ok = painter.end();
            break;
        }
        case PictureFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(QSize(w, h));
            svg.setViewBox(QRect(0, 0, w, h));
            svg.setTitle(tr("运动线图"));
            QCPPainter painter;
            if (!painter.begin(&svg)) break;
            toPainter(&painter, w, h);
            ok = painter.end();
            break;
        }
    }
    buffer.close();
    // The drawing above must not return early, or the screen would keep the print colours and the
    // title. The steps are undone last to first, and the queued replot then shows the plot as it
    // was.
    for (auto it = restore.rbegin(); it != restore.rend(); ++it) (*it)();
    if (!restore.empty()) replot(rpQueuedReplot);
    if (!ok) return QByteArray();
    // An SVG names font lists a viewer without the design's fonts can draw from.
    return format == PictureFormat::Svg ? WithFontFallbacks(bytes) : bytes;
}

}  // namespace tavolin
