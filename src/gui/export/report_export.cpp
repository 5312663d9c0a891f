// The printed report: the analysis as a rich-text document laid out on A4
// pages and painted page by page on Qt's PDF writer, with a footer of its own.
#include "gui/export/report_export.h"

#include "core/plots/live_paths.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <memory>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/structure.h"
#include "core/model/mechanism_file.h"
#include "core/model/queries.h"
#include "core/plots/cycle_loops.h"
#include "core/plots/cycle_table.h"
#include "gui/common/engine_texts.h"
#include "gui/common/language.h"
#include "gui/common/overlay_texts.h"
#include "gui/common/safe_file.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// Both the PDF writer's resolution and the footer's millimetre conversion in PaintReport come from
// this value, so they change together. At 300 dots per inch a millimetre is about 11.8 device
// pixels.
constexpr int kReportDpi = 300;
// Serves as the number of divisions asked of ComputeCycle and as the number in the table's
// heading, which keeps the two in step.
constexpr int kTablePositions = 12;

// Table cells take this text without Esc, so it must stay free of markup characters.
QString Num(double v) { return QString::fromStdString(FormatSignificant(v, 6)); }
QString Esc(const QString& s) { return s.toHtmlEscaped(); }

// The report's words, in the windows' language.
class ReportText {
    // The macro gives tr() to a class that is no QObject. Its argument is the translation context,
    // so renaming it would cut the strings off from their translations.
    Q_DECLARE_TR_FUNCTIONS(ReportText)
public:
    static QString title() { return tr("机构分析报告"); }
    static QString untitled() { return tr("未命名"); }
    static QString drawing() { return tr("机构简图"); }
    static QString remark() { return tr("备注"); }
    static QString noRemark() { return tr("（没有备注）"); }
    static QString elements() { return tr("构件与参数"); }
    static QString element() { return tr("构件"); }
    static QString parameters() { return tr("参数"); }
    static QString driver() { return tr("原动件"); }
    static QString fixedPoint(double x, double y) { return tr("固定点 (%1, %2)").arg(Num(x), Num(y)); }
    static QString movingPoint(double x, double y) { return tr("活动点 (%1, %2)").arg(Num(x), Num(y)); }
    static QString bar(const QString& a, const QString& b, double length, double angle) {
        // The form of arg() that takes several strings fills all places in one pass, so a name
        // that itself contains something like %3 stays as it is. Chained calls would fill that
        // too.
        return tr("%1—%2，长度 %3，方位角 %4°").arg(a, b, Num(length), Num(angle));
    }
    static QString track(const QString& a, const QString& b, double length) {
        return tr("滑道 %1—%2，长度 %3").arg(a, b, Num(length));
    }
    static QString slider(const QString& guide, double position) {
        return tr("在 %1 上，位置 %2").arg(guide, Num(position));
    }
    static QString gear(const QString& centre, double radius) {
        return tr("中心 %1，节圆半径 %2").arg(centre, Num(radius));
    }
    static QString angularSpeed(double w) { return tr("ω = %1 rad/时间单位").arg(Num(w)); }
    static QString linearSpeed(double v) { return tr("v = %1 长度单位/时间单位").arg(Num(v)); }
    static QString structure() { return tr("机构组成"); }
    // This text carries markup, so StructureSection inserts it without Esc. Each chained arg()
    // fills the lowest place still open, so the calls must keep the order %1 to %6; %3 appears
    // twice and is filled at once. A four-bar linkage with 3 moving bodies and 4 revolute pairs
    // reads 3×3 − 2×4 − 0 = 1, where the result is taken from the analysis and not worked out
    // here.
    static QString dof(const DegreesOfFreedom& d) {
        return tr("自由度 F = 3n − 2P<sub>L</sub> − P<sub>H</sub> = 3×%1 − 2×%2 − %3 = <b>%4</b>"
                  "（活动构件 %1 个，转动副 %5 个，移动副 %6 个，高副 %3 个）")
            .arg(d.MovingBodies)
            .arg(d.Revolute + d.Prismatic)
            .arg(d.HigherPairs)
            .arg(d.Value)
            .arg(d.Revolute)
            .arg(d.Prismatic);
    }
    static QString drivers(int n, const QString& names) {
        // The names are filled in last, so a percent sign in one of them is not taken for a place.
        return n == 0 ? tr("原动件 0 个") : tr("原动件 %1 个：%2").arg(n).arg(names);
    }
    static QString step() { return tr("顺序"); }
    static QString groupKind() { return tr("杆组类型"); }
    static QString determines() { return tr("确定的元素"); }
    static QString needs() { return tr("需要的已知元素"); }
    static QString loops() { return tr("回路特性"); }
    static QString noLoops() { return tr("机构中没有可识别的铰链四杆、曲柄滑块或导杆回路。"); }
    static QString diagrams() { return tr("运动线图"); }
    static QString table() { return tr("%1 个位置的运动参数").arg(kTablePositions); }
    static QString position() { return tr("位置"); }
    static QString page(int p, int n) { return tr("第 %1 页，共 %2 页").arg(p).arg(n); }
    static QString onlyPdf() { return tr("报告只能保存为 .pdf 文件："); }
    static QString nothingToDraw() { return tr("机构中没有可以画出的内容。"); }
    static QString cannotAnalyse() { return tr("机构不能分析："); }
    static QString cannotAnalyseHere() { return tr("机构在初始位置不能分析。"); }
    static QString noSuchBar(int bar) { return tr("机构中没有这根杆：%1").arg(bar); }
    static QString openFailed() { return tr("打开文件失败："); }
    static QString writeFailed(const QString& path, const QString& reason) {
        return tr("不能写入文件：%1（%2）").arg(path, reason);
    }
    static QString pdfFailed() { return tr("生成报告失败。"); }
};

QString Name(const std::string& n) { return ElementDisplayName(n); }
QString ShownPointName(const Mechanism& m, int p) {
    // An index that is not in use gives a question mark, and its record is not read.
    return m.Points.inUse(p) ? Name(m.Points[p].Name) : QStringLiteral("?");
}

QString Heading(const QString& text) { return QStringLiteral("<h2>") + Esc(text) + QStringLiteral("</h2>"); }

// A table: a header row, then rows of cells already escaped. The header is
// the table's head, which the layout repeats at the top of every page the
// table runs on.
QString HtmlTable(const QStringList& header, const std::vector<QStringList>& rows) {
    QString t = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><thead><tr>");
    // Header texts must come in plain, because they are escaped here; one escaped beforehand would
    // show its entities on paper.
    for (const QString& h : header) t += QStringLiteral("<th>") + Esc(h) + QStringLiteral("</th>");
    t += QStringLiteral("</tr></thead>");
    for (const QStringList& r : rows) {
        t += QStringLiteral("<tr>");
        for (const QString& c : r) t += QStringLiteral("<td>") + c + QStringLiteral("</td>");
        t += QStringLiteral("</tr>");
    }
    return t + QStringLiteral("</table>");
}

// Looks the index up in the driver list of its kind. An element that is not a driver, or is of
// another kind, gives an empty string, which leaves its driver cell blank.
QString DriverSpeed(const Mechanism& m, CycleElement kind, int index) {
    switch (kind) {
        case CycleElement::Bar:
            for (int b : m.DriverBars) if (b == index) return ReportText::angularSpeed(m.Bars[index].Omega);
            break;
        case CycleElement::Slider:
            for (int s : m.DriverSliders) if (s == index) return ReportText::linearSpeed(m.Sliders[index].Velocity);
            break;
        case CycleElement::Gear:
            for (int g : m.DriverGears) if (g == index) return ReportText::angularSpeed(m.Gears[index].Omega);
            break;
        default: break;
    }
    return QString();
}

QString ElementsSection(const Mechanism& m) {
    std::vector<QStringList> rows;
    // Elements are numbered from 1, so the loops here run up to and including count().
    for (int p = 1; p <= m.Points.count(); ++p) {
        const PointRec& r = m.Points[p];
        if (!r.IsJoint) continue;  // a track's end: shown with its track
        // The third cell stays empty but has to be there, to keep the row as wide as the header.
        rows.push_back({Esc(Name(r.Name)), Esc(r.IsFixed ? ReportText::fixedPoint(r.X, r.Y)
                                                         : ReportText::movingPoint(r.X, r.Y)),
                        QString()});
    }
    for (int b = 1; b <= m.Bars.count(); ++b) {
        const BarRec& r = m.Bars[b];
        const QString a = ShownPointName(m, r.EndA), e = ShownPointName(m, r.EndB);
        // Radians become degrees from 0 up to 360. The inner fmod can leave a negative value,
        // which adding 360 lifts, and the outer one takes a surplus turn off again: −90 goes to
        // 270, while 450 goes to 90, then 450, then 90.
        const double degrees = std::fmod(std::fmod(r.Angle * 180 / kPi, 360) + 360, 360);
        rows.push_back({Esc(Name(r.Name)),
                        Esc(r.IsTrack ? ReportText::track(a, e, r.Length) : ReportText::bar(a, e, r.Length, degrees)),
                        Esc(DriverSpeed(m, CycleElement::Bar, b))});
    }
    for (int s = 1; s <= m.Sliders.count(); ++s) {
        const SliderRec& r = m.Sliders[s];
        rows.push_back({Esc(Name(r.Name)), Esc(ReportText::slider(Name(r.GuideName), r.Position)),
                        Esc(DriverSpeed(m, CycleElement::Slider, s))});
    }
    for (int g = 1; g <= m.Gears.count(); ++g) {
        const GearRec& r = m.Gears[g];
        rows.push_back({Esc(Name(GearName(g))), Esc(ReportText::gear(ShownPointName(m, r.Center), r.Radius)),
                        Esc(DriverSpeed(m, CycleElement::Gear, g))});
    }
    return Heading(ReportText::elements()) +
           HtmlTable({ReportText::element(), ReportText::parameters(), ReportText::driver()}, rows);
}

QString StructureSection(const Mechanism& m) {
    // The number of drivers shown comes from this analysis, while their names are collected below
    // from the mechanism's own lists, bars first, then sliders, then gears.
    const MechanismStructure s = AnalyseStructure(m);
    std::vector<ElementId> drivers;
    for (int b : m.DriverBars) drivers.push_back({kElementBar, b});
    for (int sl : m.DriverSliders) drivers.push_back({kElementSlider, sl});
    for (int g : m.DriverGears) drivers.push_back({kElementGear, g});
    QString html = Heading(ReportText::structure()) + QStringLiteral("<p>") + ReportText::dof(s.Dof) +
                   QStringLiteral("<br/>") + Esc(ReportText::drivers(s.Drivers, CoreText(ElementList(m, drivers)))) +
                   QStringLiteral("</p>");
    std::vector<QStringList> rows;
    // One row for each group of the plan, in the plan's order; a group that needs nothing known
    // beforehand gets a dash.
    for (const PlanGroup& g : s.Groups)
        rows.push_back({QString::number(g.Step), Esc(CoreText(StepKindName(g.Kind))),
                        Esc(CoreText(ElementList(m, g.Determines))),
                        g.Needs.empty() ? QStringLiteral("—") : Esc(CoreText(ElementList(m, g.Needs)))});
    html += HtmlTable({ReportText::step(), ReportText::groupKind(), ReportText::determines(), ReportText::needs()}, rows);
    // With an incomplete plan the table above holds the groups that were found, and the
    // explanation follows it.
    if (!s.Complete) html += QStringLiteral("<p>") + Esc(CoreText(ExplainPlan(m, s))) + QStringLiteral("</p>");
    return html;
}

QString LoopsSection(const std::vector<LoopReport>& loops) {
    QString html = Heading(ReportText::loops());
    // The heading stays even without loops, with a sentence in place of the reports.
    if (loops.empty()) return html + QStringLiteral("<p>") + Esc(ReportText::noLoops()) + QStringLiteral("</p>");
    for (const LoopReport& l : loops) {
        html += QStringLiteral("<p>");
        for (std::size_t k = 0; k < l.Lines.size(); ++k) {
            if (k) html += QStringLiteral("<br/>");
            const QString line = Esc(CoreText(l.Lines[k]));
            // The first line of a loop's report is set bold as its headline; the others follow in
            // the same paragraph, parted by line breaks.
            html += k == 0 ? QStringLiteral("<b>") + line + QStringLiteral("</b>") : line;
        }
        html += QStringLiteral("</p>");
    }
    return html;
}

// A nice step for about `count` divisions of `span`.
double TickStep(double span, int count) {
    // A span that is zero, negative or not a number ends here with 1, so log10 gets a positive
    // value and the tick loops a step above zero.
    if (!(span > 0)) return 1;
    // The wanted step is rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. A span of 360 in 8
    // divisions gives raw 45 and power 10; 10, 20 and 25 are too small, so the step is 50.
    // Rounding up keeps the divisions at or below the count asked for.
    const double raw = span / count, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * power) return f * power;
    // Reached when rounding leaves raw a hair above ten times the power.
    return 10 * power;
}

// One curve of a cycle against the first driver, on white paper: its title,
// framed axes with labelled ticks, the curve in one dark line; its unbounded
// samples left out.
QImage CurvePicture(const Mechanism& names, const CycleResult& cycle, std::size_t channel, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("宋体"));
    // The letters grow with the picture but not below 12 pixels; a height of 700 gives 31.
    font.setPixelSize(std::max(12, size.height() / 22));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const std::vector<double>& x = AxisValues(cycle, CycleAxis::Driver);
    const std::vector<double>& y = cycle.Values[channel];
    // The range starts from the first sample, so the cycle must hold at least one.
    double x0 = x.front(), x1 = x.front(), y0 = 0, y1 = 0;
    bool any = false;
    // The horizontal range takes in all samples, the vertical one just the bounded and finite
    // ones. The axis thus covers the whole cycle, while an unbounded sample cannot squeeze the
    // rest of the curve flat.
    for (int k = 0; k < cycle.count(); ++k) {
        x0 = std::min(x0, x[static_cast<std::size_t>(k)]);
        x1 = std::max(x1, x[static_cast<std::size_t>(k)]);
        if (IsSingularSample(cycle, channel, k) || !std::isfinite(y[static_cast<std::size_t>(k)])) continue;
        const double v = y[static_cast<std::size_t>(k)];
        // The first usable value sets both ends. Starting from the zeros above would pull zero
        // into a curve that runs from, say, 80 to 90.
        if (!any) y0 = y1 = v;
        y0 = std::min(y0, v);
        y1 = std::max(y1, v);
        any = true;
    }
    // A driver range without width is opened to 1, because px divides by it.
    if (x1 <= x0) x1 = x0 + 1;
    const double range = CurveRange(y);
    // A constant curve has no height to divide by in py, so its range is opened by 5% of its value
    // to both sides: 40 gives 38 to 42, and the padding below makes that 37.8 to 42.2. A curve at
    // zero, or one without a usable sample, gets a millionth to each side before the padding.
    if (y1 - y0 <= 1e-9 * std::max(1.0, range)) {
        const double half = std::max(std::abs(y0) * 0.05, 1e-6);
        y0 -= half;
        y1 += half;
    }
    const double pad = (y1 - y0) * 0.05;
    y0 -= pad;
    y1 += pad;
    // The left margin holds the widest label expected plus 14 pixels, and 16 are left free on the
    // right. Of the 4.2 line heights taken off, 1.8 lie above for the title and 2.4 below for the
    // tick labels and the axis title.
    const QRectF plot(fm.horizontalAdvance(QStringLiteral("-0000.000")) + 14, fm.height() * 1.8,
                      size.width() - fm.horizontalAdvance(QStringLiteral("-0000.000")) - 30,
                      size.height() - fm.height() * 4.2);
    auto px = [&](double v) { return plot.left() + (v - x0) / (x1 - x0) * plot.width(); };
    // Counted up from the bottom edge, because an image's y grows downwards.
    auto py = [&](double v) { return plot.bottom() - (v - y0) / (y1 - y0) * plot.height(); };
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, size.width(), fm.height() * 1.5), Qt::AlignCenter,
               CoreText(ChannelTitle(names, cycle.Channels[channel])));
    QPen grid(QColor(200, 200, 200));
    grid.setWidthF(1);
    const double xs = TickStep(x1 - x0, 8), ys = TickStep(y1 - y0, 5);
    // Ticks start at the first multiple of the step inside the range: from 30 with step 50 that is
    // 50. The small allowance at the end keeps the last tick when the repeated additions overshoot
    // by a rounding error, and a tick that close to zero is labelled 0 instead of with the
    // leftover.
    for (double t = std::ceil(x0 / xs) * xs; t <= x1 + 1e-9 * xs; t += xs) {
        p.setPen(grid);
        p.drawLine(QPointF(px(t), plot.top()), QPointF(px(t), plot.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(px(t) - 60, plot.bottom() + 2, 120, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(FormatSignificant(std::abs(t) < 1e-9 * xs ? 0 : t, 6)));
    }
    for (double t = std::ceil(y0 / ys) * ys; t <= y1 + 1e-9 * ys; t += ys) {
        p.setPen(grid);
        p.drawLine(QPointF(plot.left(), py(t)), QPointF(plot.right(), py(t)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, py(t) - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(FormatSignificant(std::abs(t) < 1e-9 * ys ? 0 : t, 6)));
    }
    // The frame comes after the grid so that it covers the ends of the grid lines.
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRect(plot);
    p.drawText(QRectF(plot.left(), size.height() - fm.height() * 1.3, plot.width(), fm.height() * 1.2),
               Qt::AlignCenter, CoreText(AxisTitle(names, cycle, CycleAxis::Driver)));
    QPainterPath path;
    bool pen = false;
    for (int k = 0; k < cycle.count(); ++k) {
        const double v = y[static_cast<std::size_t>(k)];
        // An unusable sample lifts the pen, and the next good one starts a new stretch with
        // moveTo. Without this a straight line would bridge the gap and look like computed values.
        if (IsSingularSample(cycle, channel, k) || !std::isfinite(v)) {
            pen = false;
            continue;
        }
        const QPointF at(px(x[static_cast<std::size_t>(k)]), py(v));
        if (pen) path.lineTo(at);
        else path.moveTo(at);
        pen = true;
    }
    // The clip is set last, since the title and labels painted before lie outside the plot and
    // would be cut away.
    p.setClipRect(plot);
    p.setPen(QPen(QColor(0, 0, 160), 3));
    p.drawPath(path);
    return image;
}

// The mechanism as analysed at the position drawn; false with the reason
// when it cannot be.
bool Analysed(const Mechanism& m, Mechanism& planned, QString& error) {
    // All the work is done on the copy, so the caller's mechanism keeps its state. The structure
    // is checked before the motion is planned, and error is written just when the answer is false.
    planned = m;
    UserMessage refused;
    if (!CheckStructure(planned, refused)) {
        error = ReportText::cannotAnalyse() + EngineText(refused.Text);
        return false;
    }
    ResetAnalysis(planned);
    PlanMotion(planned);
    // PlanMotion's outcome is read from these two flags on the mechanism; either one is enough to
    // refuse.
    if (!planned.AnalysisOk || planned.AssemblyFailed) {
        error = ReportText::cannotAnalyseHere();
        return false;
    }
    return true;
}

// The rich-text layout scales an image's given size by the device's
// resolution over the screen's; the factor, measured on a probe, turns a
// size in device pixels into the size to give.
double ImageScale(QPaintDevice* device) {
    QTextDocument probe;
    // The probe must be laid out for the same device as the report, or the factor would belong to
    // another resolution.
    probe.documentLayout()->setPaintDevice(device);
    probe.setDocumentMargin(0);
    probe.setHtml(QStringLiteral("<img src=\"probe:image\" width=\"1000\" height=\"10\"/>"));
    probe.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("probe:image")), QImage(1, 1, QImage::Format_RGB32));
    // The image asks for a width of 1000, so the width that comes out shows the factor: 3125 would
    // mean 3.125, and PaintReport then divides the page width by that.
    const double w = probe.idealWidth();
    // Without a measurable width the factor is 1, which keeps that division defined.
    return w > 0 ? w / 1000 : 1;
}

ReportResult Failed(const QString& error) {
    ReportResult r;
    r.Ok = false;
    r.Error = error;
    return r;
}

}  // namespace

bool IsReportPath(const QString& path) { return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

std::vector<CycleChannel> ReportDefaultChannels(const Mechanism& m) {
    using Qy = CycleQuantity;
    // The choice falls through from one kind to the next and always pairs two quantities of one
    // element. Bars are searched from the last one down, passing over tracks and drivers: with a
    // driving crank as bar 1 and a coupler as bar 2, bar 2's angle and angular speed are shown.
    for (int i = m.Bars.count(); i >= 1; --i)
        if (!m.Bars[i].IsTrack && !IsDriverBar(m, i))
            return {{CycleElement::Bar, i, Qy::Angle}, {CycleElement::Bar, i, Qy::Omega}};
    for (int i = 1; i <= m.Sliders.count(); ++i)
        if (!IsDriverSlider(m, i))
            return {{CycleElement::Slider, i, Qy::Position}, {CycleElement::Slider, i, Qy::Velocity}};
    for (int i = 1; i <= m.Points.count(); ++i)
        if (!m.Points[i].IsFixed && m.Points[i].IsJoint)
            return {{CycleElement::Point, i, Qy::X}, {CycleElement::Point, i, Qy::Y}};
    // Gears are taken without asking whether they drive, as is bar 1 below, so that a mechanism
    // with nothing driven to show can still have a diagram.
    if (m.Gears.count() > 0)
        return {{CycleElement::Gear, m.Gears.count(), Qy::Angle}, {CycleElement::Gear, m.Gears.count(), Qy::Omega}};
    if (m.Bars.count() > 0) return {{CycleElement::Bar, 1, Qy::Angle}, {CycleElement::Bar, 1, Qy::Omega}};
    return {};
}

namespace {

// The report's pages painted on `device` (the PDF writer, or a printer):
// A4 with the margins set here, a footer on every page.
ReportResult PaintReport(const Mechanism& m, const Mechanism& planned, const ReportOptions& options,
                         const QImage& drawing, QSize pictureSize,
                         const std::vector<std::vector<CycleChannel>>& diagrams, QPagedPaintDevice& device) {
    // The layout has to be set before anything is measured, because the margins decide the width
    // and height read from the device below. On A4 they leave 174 by 270 mm.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter));
    const QString fileName =
        options.FileName.isEmpty() ? ReportText::untitled() : QFileInfo(options.FileName).fileName();
    const double width = device.width();
    const double imageScale = ImageScale(&device);
    // The width to write in the HTML so that an image fills the text width once the layout has
    // scaled it.
    const int imageWidth = static_cast<int>(width / imageScale);
    const double dpmm = kReportDpi / 25.4;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10);
    // Without shaping Latin text has no ligatures: "figures" stays six
    // letters that a reader's search (and pdftotext) finds.
    font.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 18pt; } h2 { font-size: 13pt; margin-top: 12px; } "
                                            "th { background-color: #e8e8e8; }"));

    QString html = QStringLiteral("<h1 align=\"center\">") + Esc(ReportText::title()) +
                   QStringLiteral("</h1><p align=\"center\">") + Esc(fileName) + QStringLiteral("</p>");
    html += Heading(ReportText::drawing()) +
            QStringLiteral("<p align=\"center\"><img src=\"report:drawing\" width=\"%1\" height=\"%2\"/></p>")
                .arg(imageWidth)
                .arg(imageWidth * pictureSize.height() / pictureSize.width());
    // The remark is escaped first and its line ends become tags afterwards; the other way round
    // the tags themselves would be escaped and printed.
    html += Heading(ReportText::remark()) + QStringLiteral("<p>") +
            (m.RemarkText.empty() ? Esc(ReportText::noRemark())
                                  : Esc(QString::fromStdString(m.RemarkText)).replace(QLatin1Char('\n'), QStringLiteral("<br/>"))) +
            QStringLiteral("</p>");
    html += ElementsSection(m);
    html += StructureSection(m);
    html += LoopsSection(AnalyseLoops(m));

    // The diagrams: each curve against the first driver over the cycle from
    // the position drawn.
    std::vector<QImage> curves;
    // The pictures of all diagrams are collected in one list, and a picture's index there is the
    // number in its image name.
    html += Heading(ReportText::diagrams());
    const QSize curveSize(2000, 700);
    for (const std::vector<CycleChannel>& channels : diagrams) {
        CycleRequest request;
        request.Channels = channels;
        const CycleResult cycle = ComputeCycle(m, request);
        // A diagram that cannot be computed leaves its message in its place, and the report goes
        // on with the next one.
        if (!cycle.Ok) {
            html += QStringLiteral("<p>") + Esc(EngineText(cycle.Message.Text)) + QStringLiteral("</p>");
            continue;
        }
        // Titles are looked up in the mechanism the cycle was computed on when the result carries
        // it. The reference may point into the result, so it must not outlive this pass of the
        // loop.
        const Mechanism& names = cycle.Analysed ? *cycle.Analysed : planned;
        // An explanation is printed just for a cycle that ended before it was complete.
        if (cycle.End != CycleEnd::FullCycle && !cycle.EndExplanation.empty())
            html += QStringLiteral("<p>") + Esc(CoreText(cycle.EndExplanation)) + QStringLiteral("</p>");
        for (std::size_t c = 0; c < cycle.Channels.size(); ++c) {
            // The picture is added first, so size() − 1 below is its own index, the same number
            // under which it is registered after setHtml.
            curves.push_back(CurvePicture(names, cycle, c, curveSize));
            html += QStringLiteral("<p align=\"center\"><img src=\"report:curve%1\" width=\"%2\" height=\"%3\"/></p>")
                        .arg(curves.size() - 1)
                        .arg(imageWidth)
                        .arg(imageWidth * curveSize.height() / curveSize.width());
        }
    }

    // The 12 equal positions of the cycle, every curve of every diagram.
    std::vector<CycleChannel> all;
    for (const auto& channels : diagrams)
        for (const CycleChannel& c : channels)
            if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
    CycleRequest tableRequest;
    tableRequest.Channels = all;
    tableRequest.Divisions = kTablePositions;
    // All columns come from a single computation, so the cells of a row belong to the same driver
    // position.
    const CycleResult table = ComputeCycle(m, tableRequest);
    html += Heading(ReportText::table());
    if (table.Ok && table.count() > 0) {
        const Mechanism& names = table.Analysed ? *table.Analysed : planned;
        QStringList header{ReportText::position(), CoreText(AxisTitle(names, table, CycleAxis::Driver))};
        for (const CycleChannel& c : table.Channels) header << CoreText(ChannelTitle(names, c));
        std::vector<QStringList> rows;
        for (int k = 0; k < table.count(); ++k) {
            QStringList row{QString::number(k), Num(table.Driver1[static_cast<std::size_t>(k)])};
            for (std::size_t c = 0; c < table.Channels.size(); ++c) {
                const double v = table.Values[c][static_cast<std::size_t>(k)];
                // An unbounded sample is shown as words. Other values pass through WithoutNoise,
                // judged against the range of their whole column and not by themselves.
                row << (IsSingularSample(table, c, k) ? Esc(CoreText(UnboundedAtLimitText()))
                                                      : Num(WithoutNoise(v, CurveRange(table.Values[c]))));
            }
            rows.push_back(row);
        }
        html += HtmlTable(header, rows);
    } else {
        html += QStringLiteral("<p>") + Esc(EngineText(table.Message.Text)) + QStringLiteral("</p>");
    }

    doc.setHtml(html);
    // These names must match the src attributes written above, and the images are registered
    // before pageCount() asks for the finished layout.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("report:drawing")), drawing);
    for (std::size_t k = 0; k < curves.size(); ++k)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("report:curve%1").arg(k)), curves[k]);
    // The lowest 8 mm of the page belong to the footer, and the text is laid out in what remains,
    // 262 mm of the 270.
    const double footer = 8 * dpmm;
    const double pageHeight = device.height() - footer;
    doc.setPageSize(QSizeF(width, pageHeight));
    // The count is needed before painting starts, because the footer of the first page already
    // names the total.
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&device)) return Failed(ReportText::pdfFailed());
    // Without a valid date in the options the report carries today's.
    const QDateTime date = options.Date.isValid() ? options.Date : QDateTime::currentDateTime();
    const QString dateText = QLocale(CurrentLanguage() == kEnglish ? QLocale::English : QLocale::Chinese)
                                 .toString(date.date(), QStringLiteral("yyyy-MM-dd"));
    QFont small(QStringLiteral("宋体"));
    small.setPointSizeF(8);
    small.setStyleStrategy(QFont::PreferNoShaping);
    for (int page = 0; page < pages; ++page) {
        // The first page exists as soon as the painter has begun; a call for page 0 would leave a
        // blank sheet in front.
        if (page > 0) device.newPage();
        painter.save();
        // The document is one tall strip of pages. Moving it up by the heights of the pages before
        // brings the wanted part to the top of the sheet; the clip is given in the strip's
        // coordinates, since it is applied after the move.
        painter.translate(0, -page * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * pageHeight, width, pageHeight);
        // Otherwise the text would take its colour from the application's palette, which can be
        // light under a dark theme.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        // Drops the move and the clip, which would carry the footer off and cut it away.
        painter.restore();
        painter.setFont(small);
        painter.setPen(QPen(Qt::black, 0.2 * dpmm));
        // The rule lies 2 mm below the text area. The footer's words start 1 mm under it and have
        // the remaining 5 of the 8 mm, down to the bottom margin.
        const double top = pageHeight + 2 * dpmm;
        painter.drawLine(QPointF(0, top), QPointF(width, top));
        const QRectF line(0, top + 1 * dpmm, width, footer - 3 * dpmm);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, fileName);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, ReportText::page(page + 1, pages));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, dateText);
    }
    // The PDF is completed by end(), so WriteReport must not commit its file before this has
    // succeeded.
    if (!painter.end()) return Failed(ReportText::pdfFailed());
    ReportResult r;
    r.Pages = pages;
    return r;
}

}  // namespace

namespace {

// What every page needs before it is painted: the analysed copy, the
// drawing and the diagrams' curves to show.
struct ReportParts {
    Mechanism Planned;
    QImage Drawing;
    // Its proportions also set the drawing's height on the page: 910 to 1400 makes it 0.65 of the
    // width.
    QSize PictureSize{1400, 910};
    // An inner list is one diagram, computed as one cycle; each of its channels becomes a picture
    // of its own.
    std::vector<std::vector<CycleChannel>> Diagrams;
};

// Gathers the steps that can refuse a mechanism, so that WriteReport learns of a refusal before it
// opens the target file. The parts are complete just when the result is Ok.
ReportResult PrepareReport(const Mechanism& m, const ReportOptions& options, ReportParts& parts) {
    if (m.Points.empty()) return Failed(ReportText::nothingToDraw());
    QString error;
    if (!Analysed(m, parts.Planned, error)) return Failed(error);
    // The drawing, as the picture export draws it, overlays at the position drawn.
    PictureLook look = options.Look;
    if (look.Overlays.anyShown()) {
        const int bar = look.Overlays.SelectedBar;
        // Zero means that no bar is selected. The range is tested before inUse, so the lookup gets
        // a valid index.
        if (bar != 0 && (bar < 1 || bar > parts.Planned.Bars.count() || !parts.Planned.Bars.inUse(bar)))
            return Failed(ReportText::noSuchBar(bar));
        // The scales are settled on the analysed copy and before rendering. They go into the local
        // look, which leaves the caller's options as they were.
        SettleOverlayScales(parts.Planned, look.Overlays);
    }
    ViewRect view;
    if (!PictureView(m, parts.PictureSize, view)) return Failed(ReportText::nothingToDraw());
    // Paths that the caller supplied are used again; they are computed here just when they are to
    // be shown and none were given.
    if (look.CyclePaths && !look.Paths) look.Paths = std::make_shared<const LivePaths>(ComputeLivePaths(m));
    // With overlays the analysed copy is drawn, the same one their scales were settled on; without
    // them the mechanism is drawn as given.
    parts.Drawing = RenderPicture(look.Overlays.anyShown() ? parts.Planned : m, view, parts.PictureSize, look);
    parts.Diagrams = options.Diagrams;
    if (parts.Diagrams.empty()) parts.Diagrams.push_back(ReportDefaultChannels(m));
    // A default-made result stands for success here, as the callers go on when its Ok is set.
    return ReportResult{};
}

}  // namespace

ReportResult WriteReport(const Mechanism& m, const ReportOptions& options, const QString& path) {
    if (!IsReportPath(path)) return Failed(ReportText::onlyPdf() + path);
    auto parts = std::make_unique<ReportParts>();
    const ReportResult prepared = PrepareReport(m, options, *parts);
    if (!prepared.Ok) return prepared;
    // Declared before the writer, which keeps a pointer to it, so that the file is still there
    // when the writer is destroyed.
    SafeFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failed(file.failureText());
    QPdfWriter writer(&file);
    writer.setResolution(kReportDpi);
    const QString fileName =
        options.FileName.isEmpty() ? ReportText::untitled() : QFileInfo(options.FileName).fileName();
    writer.setTitle(ReportText::title() + QStringLiteral(" — ") + fileName);
    writer.setCreator(QStringLiteral("Tavolin"));
    ReportResult r = PaintReport(m, parts->Planned, options, parts->Drawing, parts->PictureSize, parts->Diagrams, writer);
    if (!r.Ok) {
        // A report that failed while being painted is given up instead of committed.
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) return Failed(file.failureText());
    // Reached after a successful commit, so a folder where writing failed is not noted as one that
    // worked.
    NoteFolderWorked(path);
    return r;
}

// Takes the same two steps as WriteReport but has no file to open or commit. The device stays the
// caller's, though PaintReport sets its page layout to A4 portrait.
ReportResult PrintReport(const Mechanism& m, const ReportOptions& options, QPagedPaintDevice& device) {
    auto parts = std::make_unique<ReportParts>();
    const ReportResult prepared = PrepareReport(m, options, *parts);
    if (!prepared.Ok) return prepared;
    return PaintReport(m, parts->Planned, options, parts->Drawing, parts->PictureSize, parts->Diagrams, device);
}

ReportResult ExportReportFile(const QString& mechanismFile, const QString& path, const PictureLook& look) {
    // WriteReport tests this again; asking here refuses a wrong name before the mechanism is
    // loaded.
    if (!IsReportPath(path)) return Failed(ReportText::onlyPdf() + path);
    Mechanism m;
    const FileResult r = LoadMechanism(m, QFile::encodeName(mechanismFile).toStdString());
    if (!r.Ok) return Failed(ReportText::openFailed() + FileErrorText(r.Error));
    ReportOptions options;
    options.Look = look;
    // The whole path may be given, since the report and the PDF's title show just its last part.
    // No diagrams are set here.
    options.FileName = mechanismFile;
    return WriteReport(m, options, path);
}

// Returns 0 when the report was written, otherwise 1 with the reason in error.
int RunReportCommand(const QStringList& args, QString& error) {
    PictureLook look;
    look.Background = kCanvasBackground;
    look.Overlays.Texts = OverlayTextsShown();
    QStringList files;
    // Starts at 1 because the first argument is the program's own name.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--report") || args[i].startsWith(QLatin1String("--lang="))) continue;
        if (args[i] == QLatin1String("--lang")) {
            ++i;  // its value was checked before
            continue;
        }
        // Asked before the test for a leading dash below, which would otherwise refuse the picture
        // options as unknown.
        const LookOption taken = TakeLookOption(args, i, look, error);
        if (taken == LookOption::Refused) return 1;
        if (taken == LookOption::Taken) continue;
        if (args[i].startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("unknown option ") + args[i];
            return 1;
        }
        files << args[i];
    }
    // Exactly two names must remain, the mechanism first and the PDF second.
    if (files.size() != 2) {
        error = QStringLiteral("Usage: tavolin --report FILE.KMA OUT.pdf [--lang zh|en] "
                               "[--overlays velocity,acceleration,centres,paths] [--loop BAR] [--print]");
        return 1;
    }
    const ReportResult r = ExportReportFile(files[0], files[1], look);
    if (r.Ok) return 0;
    error = r.Error;
    return 1;
}

}  // namespace tavolin
