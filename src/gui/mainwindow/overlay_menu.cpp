// The menu "显示": switches for the overlays on Ctrl+1 to Ctrl+5, the vector
// scales, and the points the vectors are drawn at.
#include "gui/mainwindow/overlay_menu.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "core/analysis/explain.h"
#include "core/analysis/forces.h"
#include "core/drawing/group_diagram.h"
#include "core/analysis/instant_centres.h"
#include "core/analysis/velocity_polygon.h"
#include "core/editing/hit_tests.h"
#include "gui/common/settings_file.h"
#include "gui/common/engine_texts.h"
#include "gui/common/overlay_texts.h"
#include "gui/mainwindow/force_frames.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// The group in words: its kind and elements, the drivers' group by its bodies.
QString GroupName(const Mechanism& m, int group, const FreeBodyGroup& g) {
    // In `DiagramAt`, the sole caller, negative groups are already refused, so what falls past
    // this line is group 0, the drivers' group. It has no plan title and is named by its parts: a
    // bar displayed as A and a gear displayed as B give 原动件（A、B）.
    if (group >= 1) return CoreText(PlanGroupTitle(m, group));
    QStringList names;
    for (const FreeBody& b : g.Bodies)
        for (const ElementRef& e : b.Elements) {
            if (e.Kind == ForceElementKind::Bar) names << ElementDisplayName(BarName(m, e.Index));
            if (e.Kind == ForceElementKind::Slider) names << ElementDisplayName(SliderName(m, e.Index));
            if (e.Kind == ForceElementKind::Gear) names << ElementDisplayName(GearName(e.Index));
        }
    return OverlayControl::tr("原动件（%1）").arg(names.join(OverlayControl::tr("、")));
}

}  // namespace

OverlayControl::OverlayControl(MainWindow& window) : QObject(&window), window_(window) {
    // Caption texts are taken once, here. The on/off flags are not loaded yet: `addSwitch` reads
    // them from QSettings when `buildMenu` runs.
    settings_.Texts = OverlayTextsShown();
    lastFreeBody_.Texts = FreeBodyTextsShown();
}

bool OverlayControl::draw(const Mechanism& m, Surface& s) {
    // The free-body switch is tested on its own beside `anyShown()`, so the diagram is drawn even
    // when it is the one thing switched on.
    if (!settings_.anyShown() && !settings_.FreeBody) return false;
    // A scale not chosen yet is fitted to the frame drawn first and then kept,
    // so that vectors compare from frame to frame.
    SettleOverlayScales(m, settings_);
    DrawOverlays(m, settings_, s);
    if (settings_.FreeBody) {
        // The overlays use the `m` passed in, but the diagram takes its frame from the window's
        // `ForceFrames`. The result is kept in `lastFreeBody_`, which `freeBodyShown` and
        // `freeBodyOfFrames` copy later.
        lastFreeBody_.Diagram = freeBody();
        if (lastFreeBody_.Diagram.Why.empty())
            newtonsPerCell_ = FitNewtonsPerCell(lastFreeBody_.Diagram, newtonsPerCell_);
        // With no scale fitted yet, 1 stands in for the drawing alone. `newtonsPerCell_` itself
        // stays 0, so the first diagram that can be drawn still gets a fresh fit.
        lastFreeBody_.NewtonsPerCell = newtonsPerCell_ > 0 ? newtonsPerCell_ : 1;
        DrawFreeBody(lastFreeBody_.Diagram, lastFreeBody_.NewtonsPerCell, lastFreeBody_.Texts, s);
    }
    return true;
}

std::shared_ptr<const FreeBodyShown> OverlayControl::freeBodyShown() const {
    if (!settings_.FreeBody) return nullptr;
    // A copy is handed out, so a picture being made from it is not altered by the next `draw`.
    return std::make_shared<const FreeBodyShown>(lastFreeBody_);
}

FreeBodyDiagram OverlayControl::freeBody() {
    if (!settings_.FreeBody) return FreeBodyDiagram{};
    const Mechanism& model = window_.model();
    // The two refusals here apply to a mechanism that has been analysed. One that has not falls
    // through to `DiagramAt`, which gives its own reason when the analysis is null.
    if (model.AnalysisOk && model.AssemblyFailed) {
        FreeBodyDiagram d;
        d.Why = tr("受力图：运动停在了极限位置或不能装配的位置，此位置没有力分析结果").toStdString();
        return d;
    }
    ForceFrames& forces = *window_.forces();
    if (model.AnalysisOk && forces.drawingChanged()) {
        FreeBodyDiagram d;
        d.Why = tr("受力图：机构已经修改，按“完 成”重新分析之后才有当前位置的受力").toStdString();
        return d;
    }
    // The forces are passed as a callback, so `result()` is asked for only once `DiagramAt` has
    // found a bar and a group to draw. With no bar selected nothing is solved.
    return DiagramAt(forces.analysis(), forces.frame(), settings_.SelectedBar, [&forces] { return forces.result(); });
}

// The checks run from the cheapest to the solve, and the first that fails puts its reason in
// `Why`; an empty `Why` is what `draw` and `freeBodyOfFrames` take as a diagram that can be
// scaled. `solve` must not be called before `analysis` is known to be non-null: the callback in
// `freeBodyOfFrames` dereferences that same analysis.
FreeBodyDiagram OverlayControl::DiagramAt(const ForceAnalysis* analysis, const Mechanism& m, int bar,
                                          const std::function<const ForceResult*()>& solve) {
    FreeBodyDiagram d;
    auto why = [&d](const QString& text) {
        d.Why = (tr("受力图：") + text).toStdString();
        return d;
    };
    if (!analysis) {
        d.Why = tr("受力图：按“完 成”分析机构之后才有当前位置的受力").toStdString();
        return d;
    }
    if (!analysis->ok()) return why(EngineText(analysis->message()));
    if (bar < 1) {
        d.Why = tr("受力图：在查看状态下按住 Shift 键点击一根杆，选定要画受力图的杆组").toStdString();
        return d;
    }
    const int group = analysis->groupOf({ForceElementKind::Bar, bar});
    if (group < 0) {
        // The selected number may no longer name a bar in use, so the name is read only after
        // `inUse` and is otherwise empty.
        d.Why = tr("受力图：%1 属于机架，不在任何杆组中")
                    .arg(ElementDisplayName(m.Bars.inUse(bar) ? m.Bars[bar].Name : std::string()))
                    .toStdString();
        return d;
    }
    const ForceResult* r = solve();
    // With no result there is no message to pass on, yet the prefix alone keeps `Why` non-empty,
    // so callers still see a refusal.
    if (!r) return why(QString());
    if (!r->Ok) return why(EngineText(r->Message));
    const FreeBodyGroup g = analysis->freeBody(m, group, *r);
    if (!g.Ok) return why(EngineText(g.Message));
    // This assignment replaces the whole of `d`, so the title has to be set after it.
    d = DiagramOf(m, g);
    d.Title = (tr("受力图：") + GroupName(m, group, g)).toStdString();
    return d;
}

// The returned function captures the state and the bar number but not `this`. Selecting another
// bar or rescaling the canvas afterwards does not change an export already begun.
std::function<FreeBodyShown(const Mechanism&)> OverlayControl::freeBodyOfFrames() const {
    if (!settings_.FreeBody) return {};
    // The frames of a cycle carry the plan: one analysis, made from the
    // first, serves them all; the scale is kept from frame to frame as on
    // the canvas, starting from the canvas's.
    struct State {
        std::unique_ptr<ForceAnalysis> analysis;
        FreeBodyShown shown;
    };
    // Shared ownership is needed because std::function requires a copyable callable and the state
    // holds a unique_ptr. Copies of the function therefore share one analysis and one scale.
    auto state = std::make_shared<State>();
    state->shown = lastFreeBody_;
    const int bar = settings_.SelectedBar;
    return [state, bar](const Mechanism& frame) {
        // The analysis is built from the first frame that was analysed and could be assembled.
        // Frames before it pass a null analysis and come back with a reason instead of a diagram.
        if (!state->analysis && frame.AnalysisOk && !frame.AssemblyFailed)
            state->analysis = std::make_unique<ForceAnalysis>(frame, frame.Dyn);
        ForceResult r;
        // `r` lives on this call's stack, which is enough: the pointer to it is used only inside
        // `DiagramAt`.
        state->shown.Diagram = DiagramAt(state->analysis.get(), frame, bar, [&] {
            r = state->analysis->solve(frame);
            return &r;
        });
        // A frame without a diagram leaves the scale alone, so the next good frame continues from
        // the last fitted one.
        if (state->shown.Diagram.Why.empty())
            state->shown.NewtonsPerCell = FitNewtonsPerCell(state->shown.Diagram, state->shown.NewtonsPerCell);
        return state->shown;
    };
}

// Points are tried before bars, so with vectors on, a click that hits both changes the point picks
// and leaves the selected bar. A click that misses every point still goes on to the bar test if an
// overlay that uses a bar is on.
bool OverlayControl::shiftClick(const Mechanism& m, double x, double y, double scaleWidth) {
    const bool vectors = settings_.Velocities || settings_.Accelerations;
    const bool groups = settings_.LoopCentres || settings_.VelocityPolygon;
    if (vectors) {
        const int p = HitPoint(m, x, y, Tol50(scaleWidth));
        if (p > 0) {
            std::vector<int> picks = settings_.PickedPoints;
            // With picks 3 and 5, a click on point 5 leaves 3, and a click on point 7 gives 3, 5,
            // 7. Removing the last pick leaves the list empty, which the point menu shows as all
            // moving points.
            const auto at = std::find(picks.begin(), picks.end(), p);
            if (at != picks.end())
                picks.erase(at);
            else
                picks.push_back(p);
            setPickedPoints(picks);
            return true;
        }
    }
    if (groups || settings_.FreeBody) {
        const int b = HitBar(m, x, y, Tol50(scaleWidth));
        if (b > 0) {
            // The messages only inform: the bar is selected in either case. At most one appears,
            // the loop's first. The free-body diagram needs none here, as it carries its own
            // reason in `Why`.
            if (settings_.LoopCentres && !FindLoopOfBar(m, b).found)
                window_.BZT(tr("这根杆不在四杆或曲柄滑块回路中"));
            else if (settings_.VelocityPolygon && !GroupVelocityPolygon(m, b, "").Found)
                window_.BZT(tr("这根杆不属于一个二杆组"));
            setSelectedBar(b);
            return true;
        }
    }
    return false;
}

// Unlike the setters, this does not redraw the canvas. The switches keep their state; only picks
// and scales are dropped.
void OverlayControl::forgetSelection() {
    settings_.PickedPoints.clear();
    // Element numbers start at 1, so 0 means no bar; the tests `bar < 1` and `SelectedBar < 1`
    // rely on this.
    settings_.SelectedBar = 0;
    // The next mechanism gets scales of its own.
    settings_.VelocityPerCell = 0;
    settings_.AccelerationPerCell = 0;
    newtonsPerCell_ = 0;
}

// The member pointer and the fit function must belong to the same quantity. If no scale is set
// (0), the step starts from the fitted value: direction +1 then stores `NiceStep(fitted, -1)`, and
// direction 0 stores the fitted value itself.
void OverlayControl::rescale(double OverlaySettings::*perCell,
                             double (*fit)(const Mechanism&, const OverlaySettings&), int direction) {
    const double fitted = fit(window_.displayed(), settings_);
    const double now = settings_.*perCell > 0 ? settings_.*perCell : fitted;
    // Longer vectors: less of the magnitude per cell.
    settings_.*perCell = direction == 0 ? fitted : NiceStep(now, -direction);
    changed();
}

void OverlayControl::scaleVelocities(int direction) {
    rescale(&OverlaySettings::VelocityPerCell, FitVelocityPerCell, direction);
}

void OverlayControl::scaleAccelerations(int direction) {
    rescale(&OverlaySettings::AccelerationPerCell, FitAccelerationPerCell, direction);
}

void OverlayControl::setPickedPoints(std::vector<int> points) {
    settings_.PickedPoints = std::move(points);
    changed();
}

void OverlayControl::setSelectedBar(int bar) {
    settings_.SelectedBar = bar;
    changed();
}

void OverlayControl::changed() { window_.RedrawCanvas(); }

// `flag` names the setting the switch drives and `key` the place it is stored, under "overlays/".
// A changed key loses the user's saved choice, since a missing value reads as off.
QAction* OverlayControl::addSwitch(QMenu* menu, const QString& caption, const char* name,
                                   const char* shortcut, bool OverlaySettings::*flag, const char* key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setCheckable(true);
    const QString settingsKey = QStringLiteral("overlays/") + QString::fromLatin1(key);
    settings_.*flag = QSettings().value(settingsKey, false).toBool();
    // The saved state is applied before the signal is connected, so building the menu neither
    // writes the settings back nor shows the hint about picking a bar.
    a->setChecked(settings_.*flag);
    connect(a, &QAction::toggled, this, [this, flag, settingsKey](bool on) {
        settings_.*flag = on;
        QSettings settings;
        // A failed write is reported, but the switch still takes effect for this session.
        if (!StoreSetting(settings, settingsKey, on))
            window_.BZT(tr("无法保存程序的设置：%1").arg(settings.fileName()));
        const bool usesBar = flag == &OverlaySettings::LoopCentres || flag == &OverlaySettings::VelocityPolygon ||
                             flag == &OverlaySettings::FreeBody;
        if (on && usesBar && settings_.SelectedBar < 1)
            window_.BZT(tr("在查看状态下按住 Shift 键点击一根杆，选定它所在的回路和杆组"));
        changed();
    });
    return a;
}

// Rebuilt from the model each time, because points may be added, removed or renamed between
// openings. `clear()` also deletes the old actions the menu owns, and their connections with them.
void OverlayControl::fillPointMenu(QMenu* menu) {
    menu->clear();
    const Mechanism& m = window_.model();
    QAction* all = menu->addAction(tr("全部运动点"));
    all->setObjectName(QStringLiteral("MS_AllPoints"));
    all->setCheckable(true);
    all->setChecked(settings_.PickedPoints.empty());
    connect(all, &QAction::triggered, this, [this] { setPickedPoints({}); });
    menu->addSeparator();
    // Points are numbered from 1. Fixed ones are skipped, since they do not move and have no
    // vectors to pick.
    for (int p = 1; p <= m.Points.count(); ++p) {
        if (m.Points[p].IsFixed) continue;
        QAction* a = menu->addAction(ElementDisplayName(m.Points[p].Name));
        a->setObjectName(QStringLiteral("MS_Point%1").arg(p));
        a->setCheckable(true);
        const auto& picks = settings_.PickedPoints;
        a->setChecked(std::find(picks.begin(), picks.end(), p) != picks.end());
        connect(a, &QAction::triggered, this, [this, p](bool on) {
            std::vector<int> next = settings_.PickedPoints;
            // Removing the number first keeps it from appearing twice, whatever the list held
            // before.
            next.erase(std::remove(next.begin(), next.end(), p), next.end());
            if (on) next.push_back(p);
            setPickedPoints(next);
        });
    }
}

QMenu* OverlayControl::buildMenu() {
    QMenu* menu = window_.menuBar()->addMenu(tr("显示"));
    menu->setObjectName(QStringLiteral("M_XianShi"));
    addSwitch(menu, tr("速度矢量"), "MS_SuDu", "Ctrl+1", &OverlaySettings::Velocities, "velocities");
    addSwitch(menu, tr("加速度矢量"), "MS_JiaSuDu", "Ctrl+2", &OverlaySettings::Accelerations,
              "accelerations");
    addSwitch(menu, tr("加速度分为法向与切向"), "MS_FenJie", "", &OverlaySettings::AccelerationParts,
              "accelerationParts");
    addSwitch(menu, tr("各杆的瞬心"), "MS_ShunXin", "Ctrl+3", &OverlaySettings::BarCentres, "barCentres");
    addSwitch(menu, tr("选定回路的全部瞬心"), "MS_SanXin", "Ctrl+4", &OverlaySettings::LoopCentres,
              "loopCentres");
    addSwitch(menu, tr("选定杆组的速度多边形"), "MS_DuoBianXing", "Ctrl+5",
              &OverlaySettings::VelocityPolygon, "velocityPolygon");
    addSwitch(menu, tr("选定杆组的受力图"), "MS_ShouLiTu", "Ctrl+7", &OverlaySettings::FreeBody, "freeBody");
    menu->addSeparator();

    QMenu* scales = menu->addMenu(tr("矢量比例"));
    scales->setObjectName(QStringLiteral("M_BiLi"));
    // `handler` is `auto` because each lambda has its own type. These items keep no state of their
    // own, so unlike the switches they are not checkable.
    auto item = [this](QMenu* mn, const QString& caption, const char* name, auto handler) {
        QAction* a = mn->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    item(scales, tr("速度矢量放大"), "MS_SuDuDa", [this] { scaleVelocities(+1); });
    item(scales, tr("速度矢量缩小"), "MS_SuDuXiao", [this] { scaleVelocities(-1); });
    item(scales, tr("速度比例适合"), "MS_SuDuShiHe", [this] { scaleVelocities(0); });
    scales->addSeparator();
    item(scales, tr("加速度矢量放大"), "MS_JiaSuDuDa", [this] { scaleAccelerations(+1); });
    item(scales, tr("加速度矢量缩小"), "MS_JiaSuDuXiao", [this] { scaleAccelerations(-1); });
    item(scales, tr("加速度比例适合"), "MS_JiaSuDuShiHe", [this] { scaleAccelerations(0); });

    QMenu* points = menu->addMenu(tr("显示矢量的点"));
    points->setObjectName(QStringLiteral("M_DianXuanZe"));
    // Refilling just before the submenu opens brings in the current points and also picks made by
    // Shift+click on the canvas. The direct call below gives it entries from the start.
    connect(points, &QMenu::aboutToShow, this, [this, points] { fillPointMenu(points); });
    fillPointMenu(points);
    return menu;
}

OverlayControl* AddOverlayMenu(MainWindow& window) {
    auto* control = new OverlayControl(window);
    control->setObjectName(QStringLiteral("Overlays"));
    control->buildMenu();
    return control;
}

}  // namespace tavolin
