// Kinetostatics group by group (see forces.h for the formulation).
#include "core/analysis/forces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

#include "core/analysis/closure.h"
#include "core/analysis/planner.h"
#include "core/analysis/step_solvers.h"
#include "core/model/queries.h"

namespace tavolin {

std::string ForcesTooManyDriversMessage() {
    return "原动件数多于机构的自由度数，不能进行力分析！";
}

std::string ForcesGroupRefusedMessage(int step) {
    return "第" + std::to_string(step) + "步的杆组不是静定的，不能用本方法进行力分析！";
}

std::string ForcesUndeterminedMessage() {
    return "有构件的运动不是由分析步骤确定的，不能进行力分析！";
}

std::string ForcesLimitPositionMessage() {
    return "机构处在极限位置，运动副反力无穷大，此位置没有力分析结果。";
}

namespace {

constexpr int kFrame = 0;  // body number of the frame

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec Left(Vec a) { return {-a.y, a.x}; }  // turned a quarter turn counter-clockwise
Vec Dir(double angle) { return {std::cos(angle), std::sin(angle)}; }

// Union-find over the elements: bars 1..nb, sliders nb+1..nb+ns, gears after.
struct Sets {
    std::vector<int> parent;
    explicit Sets(int n) : parent(static_cast<std::size_t>(n)) {
        std::iota(parent.begin(), parent.end(), 0);
    }
    int find(int a) {
        while (parent[static_cast<std::size_t>(a)] != a) a = parent[static_cast<std::size_t>(a)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(a)])];
        return a;
    }
    void join(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
};

}  // namespace

struct ForceAnalysis::Model {
    struct Incidence {
        int Body = 0;
        int Unknown = -1;  // x at Unknown, y at Unknown + 1
        ElementRef Element;
    };
    struct Pin {
        int Point = 0;
        bool Fixed = false;
        int Group = -1;     // the group its two equations belong to (-1: fixed)
        int Equation = -1;  // its first equation
        ElementRef Carrier;
        std::vector<Incidence> At;
    };
    struct Slide {
        int Slider = 0, Guide = 0;
        int Block = 0, GuideBody = 0;
        int Unknown = -1;  // N, then M
        int DriveUnknown = -1;  // the balancing force of a driving slider
    };
    struct Mesh {
        int Index = 0;
        int BodyA = 0, BodyB = 0;
        int Unknown = -1;
        double Pressure = kDefaultPressureAngle;
        double CosPressure = 0, SinPressure = 0;
    };
    struct Driver {
        ElementRef Element;
        int Body = 0, Reaction = kFrame;
        int Unknown = -1;
    };
    struct Body {
        int Group = -1;
        int RefPoint = 0;  // moments are taken about this point
        int Equation = -1;
    };

    int nb = 0, ns = 0, ng = 0;
    std::vector<int> bodyOf;        // element node -> body (0 frame)
    std::vector<int> extBarSlider;  // bar -> slider it extends (0 none)
    std::vector<Body> bodies;       // [0] the frame
    std::vector<Pin> pins;
    std::vector<int> pinOfPoint;    // point -> pin (-1 none)
    std::vector<int> pointBody;     // point -> its one body when it is no pin (0 none)
    std::vector<Slide> slides;
    std::vector<Mesh> meshes;
    std::size_t pinRows = 0;  // the reactions' rows of the pins
    std::vector<Driver> drivers;
    std::vector<int> unknownGroup;
    std::vector<int> equationGroup;
    std::vector<int> groups;  // descending
    std::vector<std::vector<int>> groupUnknowns, groupEquations;  // per entry of groups
    bool ok = true;
    std::string message;
    Dynamics dyn;

    // The coefficients' places are the same at every frame: the first solve
    // records the (equation, unknown) of each coefficient in the order they
    // are written, and each group's system is assembled from that list.
    struct Entry {
        int Row = 0;    // row in the group's system
        int Col = 0;    // its column, or -1 for an unknown a later group found
        int Unknown = 0;
        int Slot = 0;   // index into the coefficients of the frame
        int Cell = 0;   // Row·n + Col in the group's n×n matrix
    };
    bool recorded = false;
    std::vector<std::pair<int, int>> slots;
    // The working storage of a frame, kept from one frame to the next so a
    // frame allocates nothing but its result.
    struct MeshGeometry {
        double cx = 0, cy = 0, dx = 0, dy = 0, bx = 0, by = 0;  // contact, line of action, contact to B
    };
    struct SlideGeometry {
        double qx = 0, qy = 0, tx = 0, ty = 0;  // the slider's point, the guide's direction
    };
    struct Scratch {
        std::vector<double> bodyOmega, known, vals, x, a, rhs, meshSign;
        std::vector<char> omegaSet;
        // The check by virtual power: the sum of the powers, the sums of
        // the forces' and the torques' magnitudes, and the frame's largest
        // speed and angular speed.
        double powerSum = 0, forceSizes = 0, torqueSizes = 0, speed = 0, turning = 0;
        std::vector<int> col, nz;
        std::vector<double> big;
        std::vector<MeshGeometry> meshGeo;
        std::vector<SlideGeometry> slideGeo;
        std::vector<Vec> refPos;
    };
    Scratch scratch;
    std::vector<std::vector<Entry>> groupEntries;
    // Per group, the cells of its matrix that any coefficient writes, each
    // once: every other cell is zero before the elimination.
    struct Cell {
        int Index = 0, Row = 0;
        bool operator<(const Cell& o) const { return Index < o.Index; }
        bool operator==(const Cell& o) const { return Index == o.Index; }
    };
    std::vector<std::vector<Cell>> groupCells;
    void recordEntries();

    int barNode(int b) const { return b; }
    int sliderNode(int s) const { return nb + s; }
    int gearNode(int g) const { return nb + ns + g; }
    int bodyOfBar(int b) const { return b >= 1 && b <= nb ? bodyOf[static_cast<std::size_t>(b)] : kFrame; }
    int bodyOfSlider(int s) const { return bodyOf[static_cast<std::size_t>(sliderNode(s))]; }
    int bodyOfGear(int g) const { return bodyOf[static_cast<std::size_t>(gearNode(g))]; }
    int addUnknowns(int n, int group) {
        const int first = static_cast<int>(unknownGroup.size());
        for (int i = 0; i < n; ++i) unknownGroup.push_back(group);
        return first;
    }
    int addEquations(int n, int group) {
        const int first = static_cast<int>(equationGroup.size());
        for (int i = 0; i < n; ++i) equationGroup.push_back(group);
        return first;
    }

    void build(const Mechanism& m, const Dynamics& d);
    void findBodies(const Mechanism& m);
    void findGroups(const Mechanism& m);
    void findPins(const Mechanism& m);
    void findPairs(const Mechanism& m, const Dynamics& d);
    void countGroups();
};

namespace {

// The extension bar of slider s: the extension bar joining its two points.
int FindExtensionBar(const Mechanism& m, int s) {
    const SliderRec& sl = m.Sliders[s];
    if (!sl.HasExtension) return -1;
    for (int b = 1; b <= m.Bars.count(); ++b) {
        const BarRec& bar = m.Bars[b];
        if (!bar.IsExtension) continue;
        if ((bar.EndA == sl.Point && bar.EndB == sl.ExtPoint) ||
            (bar.EndB == sl.Point && bar.EndA == sl.ExtPoint))
            return b;
    }
    return -1;
}

bool IsFrameBar(const Mechanism& m, int b) {
    const BarRec& bar = m.Bars[b];
    if (bar.IsTrack) return true;
    const bool fixedA = bar.EndA >= 1 && bar.EndA <= m.Points.count() && m.Points[bar.EndA].IsFixed;
    const bool fixedB = bar.EndB >= 1 && bar.EndB <= m.Points.count() && m.Points[bar.EndB].IsFixed;
    return fixedA && fixedB && !IsDriverBar(m, b);
}

bool ValidPoint(const Mechanism& m, int p) { return p >= 1 && p <= m.Points.count(); }

// The unit vector from a bar's EndA to its EndB: from its ends, which the
// solvers place at its Length along its Angle (no sine or cosine per frame).
Vec BarUnit(const Mechanism& m, int bar) {
    const BarRec& b = m.Bars[bar];
    if (b.Length > 0 && ValidPoint(m, b.EndA) && ValidPoint(m, b.EndB)) {
        const PointRec& a = m.Points[b.EndA];
        const PointRec& e = m.Points[b.EndB];
        const double dx = e.X - a.X, dy = e.Y - a.Y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len > 0) return {dx / len, dy / len};
    }
    return {std::cos(b.Angle), std::sin(b.Angle)};
}

}  // namespace

void ForceAnalysis::Model::findBodies(const Mechanism& m) {
    nb = m.Bars.count();
    ns = m.Sliders.count();
    ng = m.Gears.count();
    const int nodes = nb + ns + ng + 1;
    // Node 0 stands for the frame.
    Sets sets(nodes);
    extBarSlider.assign(static_cast<std::size_t>(nb + 1), 0);
    for (int b = 1; b <= nb; ++b)
        if (IsFrameBar(m, b)) sets.join(0, barNode(b));
    for (const BarFixRec& f : m.BarFixes)
        if (f.BarA >= 1 && f.BarA <= nb && f.BarB >= 1 && f.BarB <= nb)
            sets.join(barNode(f.BarA), barNode(f.BarB));
    for (const GearFixRec& f : m.GearFixes)
        if (f.Bar >= 1 && f.Bar <= nb && f.Gear >= 1 && f.Gear <= ng)
            sets.join(barNode(f.Bar), gearNode(f.Gear));
    for (int s = 1; s <= ns; ++s) {
        const int ext = FindExtensionBar(m, s);
        if (ext < 0) continue;
        extBarSlider[static_cast<std::size_t>(ext)] = s;
        sets.join(sliderNode(s), barNode(ext));
    }
    // Number the bodies: the frame 0, then in the order of their first element.
    std::map<int, int> number;
    number[sets.find(0)] = kFrame;
    bodyOf.assign(static_cast<std::size_t>(nodes), kFrame);
    bodies.assign(1, Body{});
    for (int n = 1; n < nodes; ++n) {
        const int root = sets.find(n);
        auto it = number.find(root);
        if (it == number.end()) {
            it = number.emplace(root, static_cast<int>(bodies.size())).first;
            bodies.push_back(Body{});
        }
        bodyOf[static_cast<std::size_t>(n)] = it->second;
    }
}

// Replays the plan on a copy whose velocities are not numbers: after each step
// the elements whose velocity became a number are the ones it determined. A
// body's group is the first step that determined any of its elements (0: the
// drivers and the driving sliders' placing, before the first step). An
// element that no step determines does not move: it joins the frame.
void ForceAnalysis::Model::findGroups(const Mechanism& m) {
    auto copy = std::make_unique<Mechanism>(m);
    Mechanism& c = *copy;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // As the analysis reset has it: the fixed pivots and the tracks' end
    // points are known before any step.
    for (PointRec& p : c.Points)
        if (p.IsJoint && !p.IsFixed) p.Vx = p.Vy = nan;
    // A proxy bar that drives a gear is turned by the tick itself, before
    // the steps, as a driving bar is.
    const int proxy = c.ProxyDrive.Active > 0 ? c.ProxyDrive.ProxyBar : 0;
    for (int b = 1; b <= nb; ++b)
        if (!c.Bars[b].IsTrack && !IsDriverBar(c, b) && b != proxy) c.Bars[b].Omega = nan;
    for (int s = 1; s <= ns; ++s)
        if (!IsDriverSlider(c, s)) c.Sliders[s].Velocity = nan;
    for (int g = 1; g <= ng; ++g)
        if (c.Gears[g].IsRelative || !IsDriverGear(c, g)) c.Gears[g].Omega = nan;

    auto pointKnown = [&](int p) {
        return ValidPoint(c, p) && std::isfinite(c.Points[p].Vx);
    };
    auto elementKnown = [&](int node) {
        if (node <= nb) {
            const BarRec& b = c.Bars[node];
            return std::isfinite(b.Omega) && (pointKnown(b.EndA) || pointKnown(b.EndB));
        }
        if (node <= nb + ns) return std::isfinite(c.Sliders[node - nb].Velocity);
        const GearRec& g = c.Gears[node - nb - ns];
        return std::isfinite(g.Omega) && pointKnown(g.Center);
    };
    const int nodes = nb + ns + ng;
    auto mark = [&](int step) {
        for (int n = 1; n <= nodes; ++n) {
            Body& body = bodies[static_cast<std::size_t>(bodyOf[static_cast<std::size_t>(n)])];
            if (&body != &bodies[kFrame] && body.Group < 0 && elementKnown(n)) body.Group = step;
        }
    };
    PlaceDriverSliders(c);
    mark(0);
    for (int i = 1; i <= c.Plan.PlanLength; ++i) {
        SolveStep(c, i);
        mark(i);
    }
    // Every moving body of a planned mechanism is determined by some step; one
    // that is not would silently join the frame and hide its forces.
    std::vector<int> renumber(bodies.size(), kFrame);
    std::vector<Body> kept(1);
    for (std::size_t b = 1; b < bodies.size(); ++b) {
        if (bodies[b].Group < 0) {
            ok = false;
            message = ForcesUndeterminedMessage();
            return;
        }
        renumber[b] = static_cast<int>(kept.size());
        kept.push_back(bodies[b]);
    }
    for (int& b : bodyOf) b = renumber[static_cast<std::size_t>(b)];
    bodies = std::move(kept);
}

void ForceAnalysis::Model::findPins(const Mechanism& m) {
    const int np = m.Points.count();
    // The element by which each body meets each point: its lowest-numbered
    // bar, else its slider block, else its gear.
    std::vector<std::map<int, ElementRef>> at(static_cast<std::size_t>(np + 1));
    auto meet = [&](int p, int body, ElementRef e) {
        if (!ValidPoint(m, p) || body == kFrame) return;
        at[static_cast<std::size_t>(p)].emplace(body, e);
    };
    auto barElement = [&](int b) {
        const int s = extBarSlider[static_cast<std::size_t>(b)];
        return s ? ElementRef{ForceElementKind::Slider, s} : ElementRef{ForceElementKind::Bar, b};
    };
    for (int b = 1; b <= nb; ++b) {
        meet(m.Bars[b].EndA, bodyOfBar(b), barElement(b));
        meet(m.Bars[b].EndB, bodyOfBar(b), barElement(b));
        for (const ArbPointRec& a : m.ArbPoints)
            if (a.Bar == b) meet(a.Point, bodyOfBar(b), barElement(b));
    }
    for (int s = 1; s <= ns; ++s) meet(m.Sliders[s].Point, bodyOfSlider(s), {ForceElementKind::Slider, s});
    for (int g = 1; g <= ng; ++g) meet(m.Gears[g].Center, bodyOfGear(g), {ForceElementKind::Gear, g});

    pinOfPoint.assign(static_cast<std::size_t>(np + 1), -1);
    pointBody.assign(static_cast<std::size_t>(np + 1), kFrame);
    for (int p = 1; p <= np; ++p) {
        const auto& here = at[static_cast<std::size_t>(p)];
        const bool fixed = m.Points[p].IsFixed;
        if (here.empty()) continue;
        if (here.size() == 1 && !fixed) {
            pointBody[static_cast<std::size_t>(p)] = here.begin()->first;
            continue;
        }
        Pin pin;
        pin.Point = p;
        pin.Fixed = fixed;
        int earliest = std::numeric_limits<int>::max();
        for (const auto& [body, e] : here) {
            pin.At.push_back({body, -1, e});
            earliest = std::min(earliest, bodies[static_cast<std::size_t>(body)].Group);
        }
        std::sort(pin.At.begin(), pin.At.end(), [](const Incidence& a, const Incidence& b) {
            if (a.Element.Kind != b.Element.Kind) return a.Element.Kind < b.Element.Kind;
            return a.Element.Index < b.Element.Index;
        });
        for (Incidence& i : pin.At)
            i.Unknown = addUnknowns(2, bodies[static_cast<std::size_t>(i.Body)].Group);
        if (fixed) {
            pin.Carrier = {ForceElementKind::Frame, 0};
        } else {
            pin.Group = earliest;
            pin.Equation = addEquations(2, earliest);
            pin.Carrier = pin.At.front().Element;  // a bar when there is one: bars sort first
        }
        pinRows += fixed ? pin.At.size() : pin.At.size() - 1;
        pinOfPoint[static_cast<std::size_t>(p)] = static_cast<int>(pins.size());
        pins.push_back(std::move(pin));
    }
    // Every body takes its moments about one of its points.
    for (int p = np; p >= 1; --p)
        for (const auto& [body, e] : at[static_cast<std::size_t>(p)])
            bodies[static_cast<std::size_t>(body)].RefPoint = p;
}

void ForceAnalysis::Model::findPairs(const Mechanism& m, const Dynamics& d) {
    auto later = [&](int a, int b) {
        return std::max(bodies[static_cast<std::size_t>(a)].Group, bodies[static_cast<std::size_t>(b)].Group);
    };
    for (int s = 1; s <= ns; ++s) {
        const SliderRec& sl = m.Sliders[s];
        Slide slide;
        slide.Slider = s;
        slide.Guide = sl.Guide;
        slide.Block = bodyOfSlider(s);
        slide.GuideBody = bodyOfBar(sl.Guide);
        if (slide.Block == kFrame && slide.GuideBody == kFrame) continue;
        if (slide.Block == slide.GuideBody) continue;
        const int group = later(slide.Block, slide.GuideBody);
        slide.Unknown = addUnknowns(2, group);
        if (IsDriverSlider(m, s)) {
            slide.DriveUnknown = addUnknowns(1, group);
            drivers.push_back({{ForceElementKind::Slider, s}, slide.Block, slide.GuideBody, slide.DriveUnknown});
        }
        slides.push_back(slide);
    }
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& r = m.GearMeshes[k];
        Mesh mesh;
        mesh.Index = k;
        mesh.BodyA = bodyOfGear(r.GearA);
        mesh.BodyB = bodyOfGear(r.GearB);
        if (mesh.BodyA == mesh.BodyB) continue;
        for (const MeshAngleRec& a : d.MeshAngles)
            if (a.Mesh == k) mesh.Pressure = a.PressureAngle;
        mesh.CosPressure = std::cos(mesh.Pressure);
        mesh.SinPressure = std::sin(mesh.Pressure);
        mesh.Unknown = addUnknowns(1, later(mesh.BodyA, mesh.BodyB));
        meshes.push_back(mesh);
    }
    for (int b : m.DriverBars) {
        const int body = bodyOfBar(b);
        if (body == kFrame) continue;
        drivers.push_back({{ForceElementKind::Bar, b}, body, kFrame,
                           addUnknowns(1, bodies[static_cast<std::size_t>(body)].Group)});
    }
    for (int g : m.DriverGears) {
        const int body = bodyOfGear(g);
        if (body == kFrame) continue;
        const GearRec& gear = m.Gears[g];
        const int reaction = gear.IsRelative ? bodyOfBar(gear.RefBar) : kFrame;
        drivers.push_back({{ForceElementKind::Gear, g}, body, reaction,
                           addUnknowns(1, bodies[static_cast<std::size_t>(body)].Group)});
    }
    std::sort(drivers.begin(), drivers.end(), [](const Driver& a, const Driver& b) {
        if (a.Element.Kind != b.Element.Kind) return a.Element.Kind < b.Element.Kind;
        return a.Element.Index < b.Element.Index;
    });
}

void ForceAnalysis::Model::countGroups() {
    for (std::size_t b = 1; b < bodies.size(); ++b)
        bodies[b].Equation = addEquations(3, bodies[b].Group);
    if (unknownGroup.size() > equationGroup.size()) {
        ok = false;
        message = ForcesTooManyDriversMessage();
        return;
    }
    std::map<int, std::pair<std::vector<int>, std::vector<int>>, std::greater<int>> byGroup;
    for (std::size_t u = 0; u < unknownGroup.size(); ++u)
        byGroup[unknownGroup[u]].first.push_back(static_cast<int>(u));
    for (std::size_t e = 0; e < equationGroup.size(); ++e)
        byGroup[equationGroup[e]].second.push_back(static_cast<int>(e));
    for (auto& [group, sets] : byGroup) {
        if (sets.first.size() != sets.second.size()) {
            ok = false;
            message = ForcesGroupRefusedMessage(group);
            return;
        }
        groups.push_back(group);
        groupUnknowns.push_back(std::move(sets.first));
        groupEquations.push_back(std::move(sets.second));
    }
}

void ForceAnalysis::Model::build(const Mechanism& m, const Dynamics& d) {
    findBodies(m);
    findGroups(m);
    if (!ok) return;
    findPins(m);
    findPairs(m, d);
    countGroups();
}

void ForceAnalysis::Model::recordEntries() {
    std::vector<int> row(equationGroup.size(), -1), col(unknownGroup.size(), -1);
    std::vector<int> groupOf(equationGroup.size(), -1);
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        for (std::size_t i = 0; i < groupEquations[gi].size(); ++i) {
            row[static_cast<std::size_t>(groupEquations[gi][i])] = static_cast<int>(i);
            groupOf[static_cast<std::size_t>(groupEquations[gi][i])] = static_cast<int>(gi);
        }
        for (std::size_t j = 0; j < groupUnknowns[gi].size(); ++j)
            col[static_cast<std::size_t>(groupUnknowns[gi][j])] = static_cast<int>(j);
    }
    groupEntries.assign(groups.size(), {});
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto [e, u] = slots[k];
        const int gi = groupOf[static_cast<std::size_t>(e)];
        if (gi < 0) continue;
        const bool local = unknownGroup[static_cast<std::size_t>(u)] == equationGroup[static_cast<std::size_t>(e)];
        const int r = row[static_cast<std::size_t>(e)], c = local ? col[static_cast<std::size_t>(u)] : -1;
        const int n = static_cast<int>(groupUnknowns[static_cast<std::size_t>(gi)].size());
        groupEntries[static_cast<std::size_t>(gi)].push_back({r, c, u, static_cast<int>(k), r * n + c});
    }
    groupCells.assign(groups.size(), {});
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        std::vector<Cell>& cells = groupCells[gi];
        for (const Entry& en : groupEntries[gi])
            if (en.Col >= 0) cells.push_back({en.Cell, en.Row});
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    recorded = true;
}

ForceAnalysis::ForceAnalysis(const Mechanism& m, const Dynamics& d) : model_(std::make_unique<Model>()) {
    model_->dyn = d;
    model_->build(m, d);
    if (model_->ok) {
        solve(m);  // records where the coefficients go
        model_->recordEntries();
    }
}

ForceAnalysis::~ForceAnalysis() = default;
bool ForceAnalysis::ok() const { return model_->ok; }
const std::string& ForceAnalysis::message() const { return model_->message; }


namespace {

// The kinematics of the frame in metres, seconds and radians. With the time
// unit a second (the usual case) the divisions by it are left out: x / 1 is x.
struct Si {
    const Mechanism& m;
    double L, T;
    bool seconds = T == 1;
    double perT(double x) const { return seconds ? x : x / T; }
    double perT2(double x) const { return seconds ? x : x / T / T; }
    Vec pos(int p) const { return {m.Points[p].X * L, m.Points[p].Y * L}; }
    Vec vel(int p) const { return {perT(m.Points[p].Vx * L), perT(m.Points[p].Vy * L)}; }
    Vec acc(int p) const { return {perT2(m.Points[p].Ax * L), perT2(m.Points[p].Ay * L)}; }
    double omega(double w) const { return perT(w); }
    double alpha(double a) const { return perT2(a); }
};

// Where two gears of a mesh touch: the pitch point, where their pitch
// circles meet on the line of the centres (beyond the inner gear's centre,
// away from the ring's, for an inner mesh), and the unit vector from A's
// centre to B's (+X where the centres coincide), in metres.
struct MeshContact {
    Vec pitch, along;
};
MeshContact ContactOf(const Si& si, const GearMeshRec& r) {
    const GearRec& ga = si.m.Gears[r.GearA];
    const GearRec& gb = si.m.Gears[r.GearB];
    const Vec a = si.pos(ga.Center), b = si.pos(gb.Center);
    const Vec ab = b - a;
    const double dist = std::hypot(ab.x, ab.y);
    const Vec e = dist > 0 ? (1 / dist) * ab : Vec{1, 0};
    const double ra = ga.Radius * si.L, rb = gb.Radius * si.L;
    return {(r.External || ra > rb) ? a + ra * e : b - rb * e, e};
}

// The linear equations of one frame, row e reading Σ coefficient·x + known = 0:
// the coefficients in the order they are written (their places recorded once).
struct Rows {
    std::vector<double>& vals;
    std::vector<double>& known;
    std::vector<std::pair<int, int>>* record = nullptr;
    void add(int e, int u, double c) {
        vals.push_back(c);
        if (record) record->emplace_back(e, u);
    }
};

// Gaussian elimination with partial pivoting on a row-equilibrated n×n system;
// false when a pivot vanishes (the group cannot carry its loads: a limit
// position, or a group that is not determinate). A group's system is sparse
// (each pair force appears in the equations of two bodies): the zeros are
// passed over, which leaves every other operation and its rounding as the
// full elimination has them. `cells`, when given, lists the cells that can
// be non-zero before the elimination (the others are zero).
bool SolveDense(std::vector<double>& a, std::vector<double>& b, int n,
                const std::vector<ForceAnalysis::Model::Cell>* cells,
                ForceAnalysis::Model::Scratch& sc) {
    auto A = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i * n + j)]; };
    if (cells) {
        std::vector<double>& big = sc.big;
        big.assign(static_cast<std::size_t>(n), 0);
        for (const auto& c : *cells) {
            double& r = big[static_cast<std::size_t>(c.Row)];
            r = std::max(r, std::fabs(a[static_cast<std::size_t>(c.Index)]));
        }
        for (int i = 0; i < n; ++i) {
            const double r = big[static_cast<std::size_t>(i)];
            if (r == 0 || !std::isfinite(r)) return false;
            b[static_cast<std::size_t>(i)] /= r;
        }
        for (const auto& c : *cells) {
            double& v = a[static_cast<std::size_t>(c.Index)];
            if (v != 0) v /= big[static_cast<std::size_t>(c.Row)];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            double big = 0;
            for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(A(i, j)));
            if (big == 0 || !std::isfinite(big)) return false;
            for (int j = 0; j < n; ++j)
                if (A(i, j) != 0) A(i, j) /= big;
            b[static_cast<std::size_t>(i)] /= big;
        }
    }
    std::vector<int>& nz = sc.nz;
    nz.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        int piv = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A(i, k)) > std::fabs(A(piv, k))) piv = i;
        if (!(std::fabs(A(piv, k)) > 1e-11)) return false;
        if (piv != k) {
            for (int j = k; j < n; ++j) std::swap(A(k, j), A(piv, j));
            std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(piv)]);
        }
        // The pivot row's other non-zero columns; the column below the pivot
        // is not read again.
        int count = 0;
        for (int j = k + 1; j < n; ++j)
            if (A(k, j) != 0) nz[static_cast<std::size_t>(count++)] = j;
        const double pivot = A(k, k), bk = b[static_cast<std::size_t>(k)];
        for (int i = k + 1; i < n; ++i) {
            if (A(i, k) == 0) continue;
            const double f = A(i, k) / pivot;
            for (int c = 0; c < count; ++c) {
                const int j = nz[static_cast<std::size_t>(c)];
                A(i, j) -= f * A(k, j);
            }
            b[static_cast<std::size_t>(i)] -= f * bk;
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        double v = b[static_cast<std::size_t>(k)];
        for (int j = k + 1; j < n; ++j)
            if (A(k, j) != 0) v -= A(k, j) * b[static_cast<std::size_t>(j)];
        b[static_cast<std::size_t>(k)] = v / A(k, k);
    }
    return true;
}

// The input's position for the ranged loads: the first driving bar's or
// gear's angle in degrees within 0..360, else the first driving slider's
// position.
bool InputPosition(const Mechanism& m, double& value, bool& angular) {
    angular = true;
    if (m.DriverBars.count() > 0) {
        value = m.Bars[m.DriverBars[1]].Angle;
    } else if (m.DriverSliders.count() > 0) {
        value = m.Sliders[m.DriverSliders[1]].Position;
        angular = false;
        return true;
    } else if (m.DriverGears.count() > 0) {
        value = m.Gears[m.DriverGears[1]].Angle;
    } else {
        return false;
    }
    value = std::fmod(value * 180 / kPi, 360.0);
    if (value < 0) value += 360;
    return true;
}

bool LoadActive(const LoadRec& load, bool haveInput, double input, bool angular) {
    if (!load.Ranged) return true;
    if (!haveInput) return false;
    if (!angular) return input >= std::min(load.From, load.To) && input <= std::max(load.From, load.To);
    auto round = [](double a) {
        a = std::fmod(a, 360.0);
        return a < 0 ? a + 360 : a;
    };
    const double from = round(load.From), to = round(load.To);
    return from <= to ? (input >= from && input <= to) : (input >= from || input <= to);
}

// False at a frame whose kinematics are not exact: a value that is not a
// number, or a moving bar whose ends' velocities do not differ by ω × (B − A).
// A solver that finds its group in line (an exact limit position) gives its
// bars no rotation there; the ends then disagree by the whole relative speed
// of the group, where a sound frame agrees to rounding. The rounding is that
// of the speeds the group's velocities were computed from, which are the
// mechanism's: the disagreement is weighed against the largest point speed
// and the largest speed of a bar's end about the other at this frame. A bar
// at rest for the instant (a rocker at its extreme position) is then judged
// by the speeds that moved it, not by its own, which are rounding alone.
// 1e-6 of that scale leaves ample room for rounding.
// Whether a revolute or one-slider dyad of the plan sits at the limit of its
// closure (in line, or its pin line touching the bar's circle) to within a
// billionth of its size: the frame the limit search found, where the rates
// grow without bound. Its rates are finite only by rounding (a rocker's ω of
// millions), and so would be the reactions: no numbers there. A frame a
// tick away from the limit is a hundredth of its size from it, far off.
bool AtAGroupsLimit(const Mechanism& m) {
    const SolvePlan& p = m.Plan;
    for (int n = 1; n <= p.PlanLength; ++n) {
        const int kind = p.PlanKinds[static_cast<std::size_t>(n)];
        if (kind != kStepDyadRRR && kind != kStepDyadRRP && kind != kStepDyadRPR) continue;
        const GroupClosure g = StepClosure(m, n);
        if (!g.HasCondition) continue;
        const double size = std::max(std::fabs(g.Length1), std::max(std::fabs(g.Length2), std::fabs(g.Distance)));
        if (std::fabs(g.Margin) <= 1e-9 * size) return true;
    }
    return false;
}

bool KinematicsExact(const Mechanism& m, const ForceAnalysis::Model& md) {
    double speed = 0;
    for (const PointRec& p : m.Points) {
        if (!std::isfinite(p.X + p.Y + p.Vx + p.Vy + p.Ax + p.Ay)) return false;
        speed = std::max(speed, std::fabs(p.Vx) + std::fabs(p.Vy));
    }
    double turning = 0;
    for (int b = 1; b <= md.nb; ++b) {
        if (md.bodyOfBar(b) == kFrame) continue;
        const BarRec& bar = m.Bars[b];
        if (!std::isfinite(bar.Omega + bar.Alpha)) return false;
        turning = std::max(turning, std::fabs(bar.Omega) * bar.Length);
    }
    const double tolerance = 1e-6 * (speed + turning);
    for (int b = 1; b <= md.nb; ++b) {
        if (md.bodyOfBar(b) == kFrame) continue;
        const BarRec& bar = m.Bars[b];
        if (!ValidPoint(m, bar.EndA) || !ValidPoint(m, bar.EndB)) continue;
        const PointRec& a = m.Points[bar.EndA];
        const PointRec& e = m.Points[bar.EndB];
        const double w = bar.Omega;
        const double ex = e.Vx - a.Vx + w * (e.Y - a.Y);
        const double ey = e.Vy - a.Vy - w * (e.X - a.X);
        if (std::fabs(ex) + std::fabs(ey) > tolerance) return false;
    }
    return true;
}

}  // namespace

namespace {

// One frame's solution, phase by phase: the loads of the bodies (inertia,
// weight, external loads, each with its power), the unknowns' coefficients,
// each group's system from the last group to the first, the reactions as the
// user reads them, the shaking force, the check by virtual power. It works in
// the analysis's kept storage, so a frame allocates nothing but what its
// result needs beyond the capacity it already has.
class FrameSolve {
public:
    using Model = ForceAnalysis::Model;

    FrameSolve(const Mechanism& m, Model& md)
        : m_(m),
          md_(md),
          d_(md.dyn),
          si_{m, MetresPer(md.dyn.Length), md.dyn.SecondsPerTimeUnit > 0 ? md.dyn.SecondsPerTimeUnit : 1},
          sc_(md.scratch),
          rows_{sc_.vals, sc_.known} {
        // The first solve records where the coefficients go.
        if (!md.recorded) {
            md.slots.clear();
            rows_.record = &md.slots;
        }
    }

    void loadBodies();
    void fillCoefficients();
    bool solveGroups();
    void readReactions(ForceResult& out);
    void shakingForce(ForceResult& out);
    void powerCheck(ForceResult& out);

private:
    double xv(int u) const { return sc_.x[static_cast<std::size_t>(u)]; }
    Vec refPos(int body) const { return sc_.refPos[static_cast<std::size_t>(body)]; }
    int equationOf(int body) const { return md_.bodies[static_cast<std::size_t>(body)].Equation; }
    double& known(int e) { return sc_.known[static_cast<std::size_t>(e)]; }

    // Each power, with its force's or torque's magnitude and the speed it
    // acts at, which join the frame's largest (see powerCheck).
    void power(Vec f, Vec v) {
        sc_.powerSum += Dot(f, v);
        sc_.forceSizes += std::sqrt(Dot(f, f));
        sc_.speed = std::max(sc_.speed, std::sqrt(Dot(v, v)));
    }
    void turning(double moment, double w) {
        sc_.powerSum += moment * w;
        sc_.torqueSizes += std::fabs(moment);
        sc_.turning = std::max(sc_.turning, std::fabs(w));
    }

    void knownForce(int body, Vec at, Vec f) {
        if (body == kFrame) return;
        const int e = equationOf(body);
        known(e) += f.x;
        known(e + 1) += f.y;
        known(e + 2) += Cross(at - refPos(body), f);
    }
    void knownCouple(int body, double c) {
        if (body == kFrame) return;
        known(equationOf(body) + 2) += c;
    }
    void unknownForce(int body, int u, Vec at, Vec w) {
        if (body == kFrame) return;
        const int e = equationOf(body);
        rows_.add(e, u, w.x);
        rows_.add(e + 1, u, w.y);
        rows_.add(e + 2, u, Cross(at - refPos(body), w));
    }
    void unknownCouple(int body, int u, double sign) {
        if (body == kFrame) return;
        rows_.add(equationOf(body) + 2, u, sign);
    }
    void forceAtPoint(int p, Vec f);
    void massAt(int body, Vec s, Vec v, Vec a, double mass, double inertia, double w, double al);
    void setBodyOmegas();
    void startPowers();
    bool solveGroup(std::size_t gi);

    const Mechanism& m_;
    Model& md_;
    const Dynamics& d_;
    const Si si_;
    Model::Scratch& sc_;
    Rows rows_;
};

// Each body's angular velocity, for the powers of its couples, and the point
// its moments are taken about.
void FrameSolve::setBodyOmegas() {
    const std::size_t nbodies = md_.bodies.size();
    sc_.refPos.resize(nbodies);
    for (std::size_t b = 1; b < nbodies; ++b) sc_.refPos[b] = si_.pos(md_.bodies[b].RefPoint);
    sc_.bodyOmega.assign(nbodies, 0);
    sc_.omegaSet.assign(nbodies, 0);
    auto setOmega = [&](int body, double w) {
        if (body == kFrame || sc_.omegaSet[static_cast<std::size_t>(body)]) return;
        sc_.bodyOmega[static_cast<std::size_t>(body)] = w;
        sc_.omegaSet[static_cast<std::size_t>(body)] = 1;
    };
    for (int b = 1; b <= md_.nb; ++b) setOmega(md_.bodyOfBar(b), si_.omega(m_.Bars[b].Omega));
    for (int g = 1; g <= md_.ng; ++g) setOmega(md_.bodyOfGear(g), si_.omega(m_.Gears[g].Omega));
    for (int s = 1; s <= md_.ns; ++s) {
        const int guide = m_.Sliders[s].Guide;
        const bool moving = guide >= 1 && guide <= md_.nb && md_.bodyOfBar(guide) != kFrame;
        setOmega(md_.bodyOfSlider(s), moving ? si_.omega(m_.Bars[guide].Omega) : 0);
    }
}

// A known force at a point: the pin's when the point joins bodies (the pin is
// part of its carrier, so the carrier takes the load), else its one body's; a
// fixed point's loads stay in the frame.
void FrameSolve::forceAtPoint(int p, Vec f) {
    if (!ValidPoint(m_, p)) return;
    power(f, si_.vel(p));
    const int pin = md_.pinOfPoint[static_cast<std::size_t>(p)];
    if (pin >= 0) {
        const auto& pn = md_.pins[static_cast<std::size_t>(pin)];
        if (pn.Fixed) return;
        // The massless pin: Σ (force the pin exerts on each body) = f.
        known(pn.Equation) -= f.x;
        known(pn.Equation + 1) -= f.y;
        return;
    }
    knownForce(md_.pointBody[static_cast<std::size_t>(p)], si_.pos(p), f);
}

// A mass's inertia force and couple and its weight, applied to its body.
void FrameSolve::massAt(int body, Vec s, Vec v, Vec a, double mass, double inertia, double w, double al) {
    if (body == kFrame || (mass == 0 && inertia == 0)) return;
    const Vec f = (-mass) * a + Vec{0, d_.Gravity ? -mass * kGravity : 0};
    knownForce(body, s, f);
    knownCouple(body, -inertia * al);
    power(f, v);
    turning(-inertia * al, w);
}

// The powers' sums start from nothing, the frame's speeds from the largest
// of its moving points and bodies.
void FrameSolve::startPowers() {
    sc_.powerSum = sc_.forceSizes = sc_.torqueSizes = 0;
    double v2 = 0;
    for (int p = 1; p <= m_.Points.count(); ++p) {
        if (md_.pinOfPoint[static_cast<std::size_t>(p)] < 0 && md_.pointBody[static_cast<std::size_t>(p)] == kFrame)
            continue;
        const PointRec& q = m_.Points[p];
        v2 = std::max(v2, q.Vx * q.Vx + q.Vy * q.Vy);
    }
    sc_.speed = si_.perT(std::sqrt(v2) * si_.L);
    sc_.turning = 0;
    for (std::size_t b = 1; b < sc_.bodyOmega.size(); ++b)
        sc_.turning = std::max(sc_.turning, std::fabs(sc_.bodyOmega[b]));
}

// The known terms of every body's equations: inertia, weight and the external
// loads active at this position, with their powers.
void FrameSolve::loadBodies() {
    setBodyOmegas();
    startPowers();
    sc_.known.assign(md_.equationGroup.size(), 0);

    for (const BarMassRec& r : d_.BarMasses) {
        if (r.Bar < 1 || r.Bar > md_.nb) continue;
        const BarRec& b = m_.Bars[r.Bar];
        const int body = md_.bodyOfBar(r.Bar);
        if (body == kFrame || !ValidPoint(m_, b.EndA)) continue;
        const Vec u = BarUnit(m_, r.Bar);
        const double along = r.CentreGiven ? r.Along : b.Length / 2;
        const double normal = r.CentreGiven ? r.Normal : 0;
        const Vec rel = si_.L * (along * u + normal * Left(u));
        const double w = si_.omega(b.Omega), al = si_.alpha(b.Alpha);
        const Vec s = si_.pos(b.EndA) + rel;
        const Vec v = si_.vel(b.EndA) + w * Left(rel);
        const Vec a = si_.acc(b.EndA) + al * Left(rel) - (w * w) * rel;
        const double len = b.Length * si_.L;
        const double inertia = r.InertiaGiven ? r.Inertia : r.Mass * len * len / 12;
        massAt(body, s, v, a, r.Mass, inertia, w, al);
    }
    for (const SliderMassRec& r : d_.SliderMasses) {
        if (r.Slider < 1 || r.Slider > md_.ns) continue;
        const int p = m_.Sliders[r.Slider].Point;
        if (!ValidPoint(m_, p)) continue;
        massAt(md_.bodyOfSlider(r.Slider), si_.pos(p), si_.vel(p), si_.acc(p), r.Mass, 0, 0, 0);
    }
    for (const GearMassRec& r : d_.GearMasses) {
        if (r.Gear < 1 || r.Gear > md_.ng) continue;
        const GearRec& g = m_.Gears[r.Gear];
        if (!ValidPoint(m_, g.Center)) continue;
        massAt(md_.bodyOfGear(r.Gear), si_.pos(g.Center), si_.vel(g.Center), si_.acc(g.Center), r.Mass,
               r.Inertia, si_.omega(g.Omega), si_.alpha(g.Alpha));
    }

    if (d_.Loads.empty()) return;
    double input = 0;
    bool angular = true;
    const bool haveInput = InputPosition(m_, input, angular);
    for (const LoadRec& load : d_.Loads) {
        if (!LoadActive(load, haveInput, input, angular)) continue;
        switch (load.Kind) {
            case LoadKind::Force: {
                double dir = load.Direction;
                if (load.Bar >= 1 && load.Bar <= md_.nb) dir += m_.Bars[load.Bar].Angle;
                forceAtPoint(load.Point, load.Value * Dir(dir));
                break;
            }
            case LoadKind::Torque: {
                int body = kFrame;
                if (load.Bar >= 1 && load.Bar <= md_.nb) body = md_.bodyOfBar(load.Bar);
                else if (load.Gear >= 1 && load.Gear <= md_.ng) body = md_.bodyOfGear(load.Gear);
                if (body == kFrame) break;
                knownCouple(body, load.Value);
                turning(load.Value, sc_.bodyOmega[static_cast<std::size_t>(body)]);
                break;
            }
            case LoadKind::Resistance: {
                if (load.Slider < 1 || load.Slider > md_.ns) break;
                const SliderRec& sl = m_.Sliders[load.Slider];
                if (sl.Guide < 1 || sl.Guide > md_.nb || !ValidPoint(m_, sl.Point)) break;
                const double v = sl.Velocity;
                const double sign = v > 0 ? -1 : (v < 0 ? 1 : 0);
                const Vec f = (sign * load.Value) * BarUnit(m_, sl.Guide);
                knownForce(md_.bodyOfSlider(load.Slider), si_.pos(sl.Point), f);
                power(f, si_.vel(sl.Point));
                break;
            }
        }
    }
}

// The unknowns' coefficients, in the order recorded at the first solve; the
// meshes' lines of action take the sign `meshSign` chooses.
void FrameSolve::fillCoefficients() {
    sc_.vals.clear();
    if (rows_.record) rows_.record->clear();
    for (const auto& pin : md_.pins) {
        const Vec at = si_.pos(pin.Point);
        for (const auto& i : pin.At) {
            unknownForce(i.Body, i.Unknown, at, {1, 0});
            unknownForce(i.Body, i.Unknown + 1, at, {0, 1});
            if (!pin.Fixed) {
                rows_.add(pin.Equation, i.Unknown, 1);
                rows_.add(pin.Equation + 1, i.Unknown + 1, 1);
            }
        }
    }
    for (std::size_t k = 0; k < md_.slides.size(); ++k) {
        const auto& sl = md_.slides[k];
        const SliderRec& r = m_.Sliders[sl.Slider];
        const Vec q = si_.pos(r.Point);
        const Vec t = BarUnit(m_, sl.Guide);
        sc_.slideGeo[k] = {q.x, q.y, t.x, t.y};
        const Vec n = Left(t);
        unknownForce(sl.Block, sl.Unknown, q, n);
        unknownForce(sl.GuideBody, sl.Unknown, q, -1.0 * n);
        unknownCouple(sl.Block, sl.Unknown + 1, 1);
        unknownCouple(sl.GuideBody, sl.Unknown + 1, -1);
        if (sl.DriveUnknown >= 0) {
            unknownForce(sl.Block, sl.DriveUnknown, q, t);
            unknownForce(sl.GuideBody, sl.DriveUnknown, q, -1.0 * t);
        }
    }
    for (std::size_t k = 0; k < md_.meshes.size(); ++k) {
        const auto& mesh = md_.meshes[k];
        const GearMeshRec& r = m_.GearMeshes[mesh.Index];
        const MeshContact contact = ContactOf(si_, r);
        const Vec c = contact.pitch, e = contact.along;
        const Vec b = si_.pos(m_.Gears[r.GearB].Center);
        const Vec dir = mesh.CosPressure * Left(e) + (sc_.meshSign[k] * mesh.SinPressure) * e;
        sc_.meshGeo[k] = {c.x, c.y, dir.x, dir.y, b.x - c.x, b.y - c.y};
        unknownForce(mesh.BodyB, mesh.Unknown, c, dir);
        unknownForce(mesh.BodyA, mesh.Unknown, c, -1.0 * dir);
    }
    for (const auto& dr : md_.drivers) {
        if (dr.Element.Kind == ForceElementKind::Slider) continue;
        unknownCouple(dr.Body, dr.Unknown, 1);
        unknownCouple(dr.Reaction, dr.Unknown, -1);
    }
}

// Group gi's system, with everything the groups solved before it as known
// loads; false when it cannot carry them.
bool FrameSolve::solveGroup(std::size_t gi) {
    const auto& us = md_.groupUnknowns[gi];
    const auto& es = md_.groupEquations[gi];
    const int n = static_cast<int>(us.size());
    std::vector<double>& a = sc_.a;
    std::vector<double>& rhs = sc_.rhs;
    std::vector<double>& x = sc_.x;
    a.assign(static_cast<std::size_t>(n * n), 0);
    rhs.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rhs[static_cast<std::size_t>(i)] = -sc_.known[static_cast<std::size_t>(es[static_cast<std::size_t>(i)])];
    if (md_.recorded) {
        for (const Model::Entry& en : md_.groupEntries[gi]) {
            const double c = sc_.vals[static_cast<std::size_t>(en.Slot)];
            if (en.Col >= 0) a[static_cast<std::size_t>(en.Cell)] += c;
            else rhs[static_cast<std::size_t>(en.Row)] -= c * x[static_cast<std::size_t>(en.Unknown)];
        }
    } else {
        // The first solve, while the places are recorded: search them.
        std::vector<int>& col = sc_.col;
        for (int j = 0; j < n; ++j) col[static_cast<std::size_t>(us[static_cast<std::size_t>(j)])] = j;
        for (std::size_t k = 0; k < md_.slots.size(); ++k) {
            const auto [e, u] = md_.slots[k];
            const auto it = std::find(es.begin(), es.end(), e);
            if (it == es.end()) continue;
            const int i = static_cast<int>(it - es.begin());
            const int j = col[static_cast<std::size_t>(u)];
            if (j >= 0) a[static_cast<std::size_t>(i * n + j)] += sc_.vals[k];
            else rhs[static_cast<std::size_t>(i)] -= sc_.vals[k] * x[static_cast<std::size_t>(u)];
        }
        for (int j = 0; j < n; ++j) col[static_cast<std::size_t>(us[static_cast<std::size_t>(j)])] = -1;
    }
    const std::vector<Model::Cell>* cells = md_.recorded ? &md_.groupCells[gi] : nullptr;
    if (!SolveDense(a, rhs, n, cells, sc_)) return false;
    for (int j = 0; j < n; ++j) x[static_cast<std::size_t>(us[static_cast<std::size_t>(j)])] = rhs[static_cast<std::size_t>(j)];
    return true;
}

// The groups from the last to the first. A mesh's teeth push: the force on
// each gear points from the contact towards its own axis; a solution that
// pulls takes the other line of action, once.
bool FrameSolve::solveGroups() {
    sc_.x.assign(md_.unknownGroup.size(), 0);
    if (!md_.recorded) sc_.col.assign(md_.unknownGroup.size(), -1);
    for (std::size_t gi = 0; gi < md_.groups.size(); ++gi) {
        if (md_.groupUnknowns[gi].empty()) continue;
        for (std::size_t tries = 0;; ++tries) {
            if (!solveGroup(gi)) return false;
            bool flipped = false;
            for (std::size_t k = 0; k < md_.meshes.size() && tries < md_.meshes.size(); ++k) {
                const auto& mesh = md_.meshes[k];
                if (md_.unknownGroup[static_cast<std::size_t>(mesh.Unknown)] != md_.groups[gi]) continue;
                const double f = xv(mesh.Unknown);
                const auto& geo = sc_.meshGeo[k];
                const double radial = f * (geo.dx * geo.bx + geo.dy * geo.by);
                if (radial < 0 && sc_.meshSign[k] > 0) {
                    sc_.meshSign[k] = -1;
                    flipped = true;
                }
            }
            if (!flipped) break;
            fillCoefficients();
        }
    }
    return true;
}

// The reactions as the user reads them: at a pin, the force each other
// element exerts on the pin's carrier (on the frame at a fixed pin).
void FrameSolve::readReactions(ForceResult& out) {
    for (const auto& pin : md_.pins) {
        for (std::size_t k = pin.Fixed ? 0 : 1; k < pin.At.size(); ++k) {
            const auto& i = pin.At[k];
            out.Pins.push_back({pin.Point, pin.Carrier, i.Element, -xv(i.Unknown), -xv(i.Unknown + 1)});
        }
    }
    for (std::size_t k = 0; k < md_.slides.size(); ++k) {
        const auto& sl = md_.slides[k];
        const Vec t{sc_.slideGeo[k].tx, sc_.slideGeo[k].ty};
        const double normal = xv(sl.Unknown), moment = xv(sl.Unknown + 1);
        const Vec fn = normal * Left(t);
        const ElementRef guide =
            sl.GuideBody == kFrame ? ElementRef{} : ElementRef{ForceElementKind::Bar, sl.Guide};
        out.Slides.push_back({sl.Slider, guide, fn.x, fn.y, normal, moment});
    }
    for (std::size_t k = 0; k < md_.meshes.size(); ++k) {
        const auto& mesh = md_.meshes[k];
        const GearMeshRec& r = m_.GearMeshes[mesh.Index];
        const double f = xv(mesh.Unknown);
        const Vec onB = f * Vec{sc_.meshGeo[k].dx, sc_.meshGeo[k].dy};
        out.Meshes.push_back({mesh.Index, {ForceElementKind::Gear, r.GearB}, {ForceElementKind::Gear, r.GearA},
                              onB.x, onB.y, std::fabs(f)});
    }
    for (const auto& dr : md_.drivers) out.Balances.push_back({dr.Element, xv(dr.Unknown)});
}

// What the moving parts exert on the frame: the fixed pins, the sliding pairs
// and meshes with the frame, the drives' reactions; the moment about the
// origin.
void FrameSolve::shakingForce(ForceResult& out) {
    Vec shakeF;
    double shakeM = 0;
    auto onFrame = [&](Vec at, Vec f) {
        shakeF = shakeF + f;
        shakeM += Cross(at, f);
    };
    for (const auto& pin : md_.pins) {
        if (!pin.Fixed) continue;
        const Vec at = si_.pos(pin.Point);
        for (const auto& i : pin.At) onFrame(at, {-xv(i.Unknown), -xv(i.Unknown + 1)});
    }
    for (std::size_t k = 0; k < md_.slides.size(); ++k) {
        const auto& sl = md_.slides[k];
        const auto& geo = sc_.slideGeo[k];
        const Vec q{geo.qx, geo.qy}, t{geo.tx, geo.ty};
        const double moment = xv(sl.Unknown + 1);
        const Vec fn = xv(sl.Unknown) * Left(t);
        const Vec onBlock = fn + (sl.DriveUnknown >= 0 ? xv(sl.DriveUnknown) : 0) * t;
        if (sl.GuideBody == kFrame) {
            onFrame(q, -1.0 * onBlock);
            shakeM -= moment;
        } else if (sl.Block == kFrame) {
            onFrame(q, onBlock);
            shakeM += moment;
        }
    }
    for (std::size_t k = 0; k < md_.meshes.size(); ++k) {
        const auto& mesh = md_.meshes[k];
        const auto& geo = sc_.meshGeo[k];
        const Vec onB = xv(mesh.Unknown) * Vec{geo.dx, geo.dy};
        const Vec contact{geo.cx, geo.cy};
        if (mesh.BodyA == kFrame) onFrame(contact, -1.0 * onB);
        if (mesh.BodyB == kFrame) onFrame(contact, onB);
    }
    for (const auto& dr : md_.drivers)
        if (dr.Element.Kind != ForceElementKind::Slider && dr.Reaction == kFrame) shakeM -= xv(dr.Unknown);
    out.ShakingFx = shakeF.x;
    out.ShakingFy = shakeF.y;
    out.ShakingMoment = shakeM;
}

// The balancing powers join the applied and inertia ones. The residual is
// their sum over the size of the powers of this frame: each force's
// magnitude times the frame's largest speed, each torque's times its largest
// angular speed, the power each could have at this frame's speeds. Weighed
// so, a frame where the powers themselves vanish (a dead point: the slider at
// rest, the balancing torque nought) is judged against what its loads and
// speeds are, not rounding against rounding; it is 0 when nothing moves or
// nothing is loaded.
void FrameSolve::powerCheck(ForceResult& out) {
    for (const auto& dr : md_.drivers) {
        const double value = xv(dr.Unknown);
        double p = 0;
        if (dr.Element.Kind == ForceElementKind::Slider) {
            const double v = m_.Sliders[dr.Element.Index].Velocity * si_.L / si_.T;
            p = value * v;
            sc_.forceSizes += std::fabs(value);
            sc_.speed = std::max(sc_.speed, std::fabs(v));
        } else {
            const double w = sc_.bodyOmega[static_cast<std::size_t>(dr.Body)] -
                             sc_.bodyOmega[static_cast<std::size_t>(dr.Reaction)];
            p = value * w;
            sc_.torqueSizes += std::fabs(value);
            sc_.turning = std::max(sc_.turning, std::fabs(w));
        }
        out.InputPower += p;
        sc_.powerSum += p;
    }
    const double size = sc_.forceSizes * sc_.speed + sc_.torqueSizes * sc_.turning;
    out.PowerResidual = size > 0 ? std::fabs(sc_.powerSum) / size : 0;
}

}  // namespace

ForceResult ForceAnalysis::solve(const Mechanism& m) const {
    ForceResult out;
    solve(m, out);
    return out;
}

void ForceAnalysis::solve(const Mechanism& m, ForceResult& out) const {
    Model& md = *model_;
    out.Ok = false;
    out.Message.clear();
    out.Pins.clear();
    out.Slides.clear();
    out.Meshes.clear();
    out.Balances.clear();
    out.ShakingFx = out.ShakingFy = out.ShakingMoment = 0;
    out.PowerResidual = out.InputPower = 0;
    if (!md.ok) {
        out.Message = md.message;
        return;
    }
    // (The first solve records where the coefficients go, whatever the frame.)
    if (md.recorded && (!KinematicsExact(m, md) || AtAGroupsLimit(m))) {
        out.Message = ForcesLimitPositionMessage();
        return;
    }
    md.scratch.meshSign.assign(md.meshes.size(), 1.0);
    md.scratch.meshGeo.resize(md.meshes.size());
    md.scratch.slideGeo.resize(md.slides.size());

    FrameSolve frame(m, md);
    frame.loadBodies();
    frame.fillCoefficients();
    if (!frame.solveGroups()) {
        out.Message = ForcesLimitPositionMessage();
        return;
    }
    out.Pins.reserve(md.pinRows);
    out.Slides.reserve(md.slides.size());
    out.Meshes.reserve(md.meshes.size());
    out.Balances.reserve(md.drivers.size());
    frame.readReactions(out);
    frame.shakingForce(out);
    frame.powerCheck(out);
    out.Ok = true;
}

// ---- The free-body diagram ----

std::string FreeBodyElementName(const ElementRef& e) {
    switch (e.Kind) {
        case ForceElementKind::Frame: return "0";
        case ForceElementKind::Bar: return std::to_string(e.Index);
        case ForceElementKind::Slider: return "S" + std::to_string(e.Index);
        case ForceElementKind::Gear: return "Z" + std::to_string(e.Index);
    }
    return "?";
}

namespace {

std::string ReactionLabel(const ElementRef& by, const ElementRef& on) {
    const std::string a = FreeBodyElementName(by), b = FreeBodyElementName(on);
    return a.size() == 1 && b.size() == 1 ? "R" + a + b : "R" + a + "," + b;
}

}  // namespace

int ForceAnalysis::groupOf(const ElementRef& e) const {
    const Model& md = *model_;
    if (!md.ok) return -1;
    int body = kFrame;
    switch (e.Kind) {
        case ForceElementKind::Frame: return -1;
        case ForceElementKind::Bar:
            if (e.Index >= 1 && e.Index <= md.nb) body = md.bodyOfBar(e.Index);
            break;
        case ForceElementKind::Slider:
            if (e.Index >= 1 && e.Index <= md.ns) body = md.bodyOfSlider(e.Index);
            break;
        case ForceElementKind::Gear:
            if (e.Index >= 1 && e.Index <= md.ng) body = md.bodyOfGear(e.Index);
            break;
    }
    return body == kFrame ? -1 : md.bodies[static_cast<std::size_t>(body)].Group;
}

std::vector<int> ForceAnalysis::groups() const {
    std::vector<int> out;
    const Model& md = *model_;
    if (!md.ok) return out;
    for (int g : md.groups) {
        const bool hasBody = std::any_of(md.bodies.begin() + 1, md.bodies.end(),
                                         [g](const Model::Body& b) { return b.Group == g; });
        if (hasBody) out.push_back(g);
    }
    return out;
}

FreeBodyGroup ForceAnalysis::freeBody(const Mechanism& m, int group, const ForceResult& r) const {
    const Model& md = *model_;
    FreeBodyGroup out;
    out.Group = group;
    if (!md.ok || !r.Ok) {
        out.Message = !md.ok ? md.message : r.Message;
        return out;
    }
    if (group >= 1 && group <= m.Plan.PlanLength)
        out.StepKind = m.Plan.PlanKinds[static_cast<std::size_t>(group)];
    const Dynamics& d = md.dyn;
    const Si si{m, MetresPer(d.Length), d.SecondsPerTimeUnit > 0 ? d.SecondsPerTimeUnit : 1};

    // The group's bodies, numbered in the order of their elements.
    std::vector<int> local(md.bodies.size(), -1);
    const int nodes = md.nb + md.ns + md.ng;
    auto elementOfNode = [&](int n) {
        if (n <= md.nb) return ElementRef{ForceElementKind::Bar, n};
        if (n <= md.nb + md.ns) return ElementRef{ForceElementKind::Slider, n - md.nb};
        return ElementRef{ForceElementKind::Gear, n - md.nb - md.ns};
    };
    for (int n = 1; n <= nodes; ++n) {
        const int body = md.bodyOf[static_cast<std::size_t>(n)];
        if (body == kFrame || md.bodies[static_cast<std::size_t>(body)].Group != group) continue;
        int& k = local[static_cast<std::size_t>(body)];
        if (k < 0) {
            k = static_cast<int>(out.Bodies.size());
            out.Bodies.emplace_back();
        }
        out.Bodies[static_cast<std::size_t>(k)].Elements.push_back(elementOfNode(n));
    }
    if (out.Bodies.empty()) return out;
    out.Ok = true;

    auto add = [&](FreeBodyItem item, int body, ElementRef on, ElementRef by, Vec at, Vec f, std::string label) {
        const int k = body >= 0 ? local[static_cast<std::size_t>(body)] : -1;
        if (k < 0) return;
        FreeBodyAction a;
        a.Item = item;
        a.Body = k;
        a.On = on;
        a.By = by;
        a.X = at.x / si.L;
        a.Y = at.y / si.L;
        a.Fx = f.x;
        a.Fy = f.y;
        a.Label = std::move(label);
        out.Actions.push_back(std::move(a));
    };
    auto addCouple = [&](FreeBodyItem item, int body, ElementRef on, ElementRef by, double c, std::string label) {
        const int k = body >= 0 ? local[static_cast<std::size_t>(body)] : -1;
        if (k < 0) return;
        FreeBodyAction a;
        a.Item = item;
        a.Body = k;
        a.On = on;
        a.By = by;
        a.Couple = true;
        a.Moment = c;
        a.Label = std::move(label);
        out.Actions.push_back(std::move(a));
    };

    // Inertia and weight, per element with a mass.
    auto massAt = [&](int body, ElementRef e, Vec s, Vec acc, double mass, double inertia, double al) {
        if (body == kFrame) return;
        const std::string name = FreeBodyElementName(e);
        if (mass != 0) add(FreeBodyItem::InertiaForce, body, e, e, s, (-mass) * acc, "FI" + name);
        if (inertia * al != 0) addCouple(FreeBodyItem::InertiaCouple, body, e, e, -inertia * al, "MI" + name);
        if (d.Gravity && mass != 0) add(FreeBodyItem::Weight, body, e, e, s, {0, -mass * kGravity}, "G" + name);
    };
    for (const BarMassRec& rec : d.BarMasses) {
        if (rec.Bar < 1 || rec.Bar > md.nb) continue;
        const BarRec& b = m.Bars[rec.Bar];
        if (!ValidPoint(m, b.EndA)) continue;
        const Vec u = BarUnit(m, rec.Bar);
        const double along = rec.CentreGiven ? rec.Along : b.Length / 2;
        const double normal = rec.CentreGiven ? rec.Normal : 0;
        const Vec rel = si.L * (along * u + normal * Left(u));
        const double w = si.omega(b.Omega), al = si.alpha(b.Alpha);
        const Vec acc = si.acc(b.EndA) + al * Left(rel) - (w * w) * rel;
        const double len = b.Length * si.L;
        const double inertia = rec.InertiaGiven ? rec.Inertia : rec.Mass * len * len / 12;
        massAt(md.bodyOfBar(rec.Bar), {ForceElementKind::Bar, static_cast<int>(rec.Bar)}, si.pos(b.EndA) + rel, acc,
               rec.Mass, inertia, al);
    }
    for (const SliderMassRec& rec : d.SliderMasses) {
        if (rec.Slider < 1 || rec.Slider > md.ns) continue;
        const int p = m.Sliders[rec.Slider].Point;
        if (!ValidPoint(m, p)) continue;
        massAt(md.bodyOfSlider(rec.Slider), {ForceElementKind::Slider, static_cast<int>(rec.Slider)}, si.pos(p),
               si.acc(p), rec.Mass, 0, 0);
    }
    for (const GearMassRec& rec : d.GearMasses) {
        if (rec.Gear < 1 || rec.Gear > md.ng) continue;
        const GearRec& g = m.Gears[rec.Gear];
        if (!ValidPoint(m, g.Center)) continue;
        massAt(md.bodyOfGear(rec.Gear), {ForceElementKind::Gear, static_cast<int>(rec.Gear)}, si.pos(g.Center),
               si.acc(g.Center), rec.Mass, rec.Inertia, si.alpha(g.Alpha));
    }

    // The external loads active at this position. A force at a pin acts on
    // the pin's carrier (the pin is part of it), as the solution has it.
    double input = 0;
    bool angular = true;
    const bool haveInput = InputPosition(m, input, angular);
    for (std::size_t k = 0; k < d.Loads.size(); ++k) {
        const LoadRec& load = d.Loads[k];
        if (!LoadActive(load, haveInput, input, angular)) continue;
        const std::string number = std::to_string(k + 1);
        switch (load.Kind) {
            case LoadKind::Force: {
                if (!ValidPoint(m, load.Point)) break;
                double dir = load.Direction;
                if (load.Bar >= 1 && load.Bar <= md.nb) dir += m.Bars[load.Bar].Angle;
                const int pin = md.pinOfPoint[static_cast<std::size_t>(load.Point)];
                int body = md.pointBody[static_cast<std::size_t>(load.Point)];
                ElementRef on{};
                if (pin >= 0) {
                    const auto& pn = md.pins[static_cast<std::size_t>(pin)];
                    if (pn.Fixed) break;
                    body = pn.At.front().Body;
                    on = pn.Carrier;
                }
                add(FreeBodyItem::LoadForce, body, on, on, si.pos(load.Point), load.Value * Dir(dir), "F" + number);
                break;
            }
            case LoadKind::Torque: {
                int body = kFrame;
                ElementRef on{};
                if (load.Bar >= 1 && load.Bar <= md.nb) {
                    body = md.bodyOfBar(load.Bar);
                    on = {ForceElementKind::Bar, static_cast<int>(load.Bar)};
                } else if (load.Gear >= 1 && load.Gear <= md.ng) {
                    body = md.bodyOfGear(load.Gear);
                    on = {ForceElementKind::Gear, static_cast<int>(load.Gear)};
                }
                if (body == kFrame) break;
                addCouple(FreeBodyItem::LoadTorque, body, on, on, load.Value, "M" + number);
                break;
            }
            case LoadKind::Resistance: {
                if (load.Slider < 1 || load.Slider > md.ns) break;
                const SliderRec& sl = m.Sliders[load.Slider];
                if (sl.Guide < 1 || sl.Guide > md.nb || !ValidPoint(m, sl.Point)) break;
                const double v = sl.Velocity;
                const double sign = v > 0 ? -1 : (v < 0 ? 1 : 0);
                const ElementRef on{ForceElementKind::Slider, static_cast<int>(load.Slider)};
                add(FreeBodyItem::Resistance, md.bodyOfSlider(load.Slider), on, on, si.pos(sl.Point),
                    (sign * load.Value) * BarUnit(m, sl.Guide), "Fr" + number);
                break;
            }
        }
    }

    // The pins: each other element's force on the carrier, and the carrier's
    // (the frame's at a fixed pin) on each of them.
    for (const auto& pin : md.pins) {
        const Vec at = si.pos(pin.Point);
        for (std::size_t k = pin.Fixed ? 0 : 1; k < pin.At.size(); ++k) {
            const auto& i = pin.At[k];
            const PinReaction* row = nullptr;
            for (const PinReaction& p : r.Pins)
                if (p.Point == pin.Point && p.By == i.Element) row = &p;
            if (!row) continue;
            const Vec f{row->Fx, row->Fy};  // i on the carrier
            add(FreeBodyItem::PinReaction, i.Body, i.Element, pin.Carrier, at, -1.0 * f,
                ReactionLabel(pin.Carrier, i.Element));
            if (!pin.Fixed)
                add(FreeBodyItem::PinReaction, pin.At.front().Body, pin.Carrier, i.Element, at, f,
                    ReactionLabel(i.Element, pin.Carrier));
        }
    }

    // The sliding pairs: the normal force on its line of action, the point
    // on the line through the slider's point where its moment puts it; a
    // couple alone where the normal force vanishes.
    for (const auto& sl : md.slides) {
        const SlideReaction* row = nullptr;
        for (const SlideReaction& s : r.Slides)
            if (s.Slider == sl.Slider) row = &s;
        if (!row) continue;
        const ElementRef block{ForceElementKind::Slider, sl.Slider};
        const ElementRef guide = sl.GuideBody == kFrame ? ElementRef{} : ElementRef{ForceElementKind::Bar, sl.Guide};
        const Vec q = si.pos(m.Sliders[sl.Slider].Point);
        const Vec t = BarUnit(m, sl.Guide);
        const Vec f{row->Fx, row->Fy};
        if (row->Normal != 0) {
            const Vec at = q + (row->Moment / row->Normal) * t;
            add(FreeBodyItem::SlideReaction, sl.Block, block, guide, at, f, ReactionLabel(guide, block));
            add(FreeBodyItem::SlideReaction, sl.GuideBody, guide, block, at, -1.0 * f, ReactionLabel(block, guide));
        } else if (row->Moment != 0) {
            addCouple(FreeBodyItem::SlideReaction, sl.Block, block, guide, row->Moment, ReactionLabel(guide, block));
            addCouple(FreeBodyItem::SlideReaction, sl.GuideBody, guide, block, -row->Moment,
                      ReactionLabel(block, guide));
        }
    }

    // The meshes: at the pitch point, along the line of action.
    for (const auto& mesh : md.meshes) {
        const MeshReaction* row = nullptr;
        for (const MeshReaction& x : r.Meshes)
            if (x.Mesh == mesh.Index) row = &x;
        if (!row) continue;
        const Vec c = ContactOf(si, m.GearMeshes[mesh.Index]).pitch;
        const Vec f{row->Fx, row->Fy};  // A on B
        add(FreeBodyItem::MeshReaction, mesh.BodyB, row->On, row->By, c, f, ReactionLabel(row->By, row->On));
        add(FreeBodyItem::MeshReaction, mesh.BodyA, row->By, row->On, c, -1.0 * f, ReactionLabel(row->On, row->By));
    }

    // The balancing torques and forces, and their reactions on the body the
    // drive is mounted on when that is a moving one.
    const bool several = md.drivers.size() > 1;
    for (const auto& dr : md.drivers) {
        double value = 0;
        for (const BalanceResult& b : r.Balances)
            if (b.Driver == dr.Element) value = b.Value;
        const std::string suffix = several ? FreeBodyElementName(dr.Element) : std::string();
        if (dr.Element.Kind == ForceElementKind::Slider) {
            const SliderRec& sl = m.Sliders[dr.Element.Index];
            const Vec q = si.pos(sl.Point);
            const Vec f = value * BarUnit(m, sl.Guide);
            const ElementRef guide =
                dr.Reaction == kFrame ? ElementRef{} : ElementRef{ForceElementKind::Bar, static_cast<int>(sl.Guide)};
            add(FreeBodyItem::Balance, dr.Body, dr.Element, guide, q, f, "Fb" + suffix);
            add(FreeBodyItem::Balance, dr.Reaction, guide, dr.Element, q, -1.0 * f, "Fb" + suffix);
        } else {
            ElementRef base{};
            if (dr.Element.Kind == ForceElementKind::Gear && m.Gears[dr.Element.Index].IsRelative)
                base = {ForceElementKind::Bar, static_cast<int>(m.Gears[dr.Element.Index].RefBar)};
            addCouple(FreeBodyItem::Balance, dr.Body, dr.Element, base, value, "Mb" + suffix);
            addCouple(FreeBodyItem::Balance, dr.Reaction, base, dr.Element, -value, "Mb" + suffix);
        }
    }
    return out;
}

}  // namespace tavolin
