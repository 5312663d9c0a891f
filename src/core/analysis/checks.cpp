// The structure check before planning and the frame checks after every replay.
#include "core/analysis/checks.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/rigid.h"
#include "core/model/engine_messages.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin {

namespace {

// Direction from point a to point b by the carrier-bar rule: atan of the slope
// (plus pi when a lies right of b) while the x difference exceeds 1e-6,
// otherwise straight up, or straight down when a lies above b.
double CarrierAngle(const PointRec& a, const PointRec& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    if (std::fabs(dx) > kNegligible) return std::atan(dy / dx) + (a.X > b.X ? kPi : 0.0);
    return a.Y > b.Y ? -kHalfPi : kHalfPi;
}

// Appends the bar that carries two meshing gears whose centres no bar joins.
// A full bar table leaves the pair without one (planning then reports the
// missing conditions) rather than writing past it.
void AddCarrierBar(Mechanism& m, int ca, int cb) {
    if (m.Bars.full()) return;
    BarRec b;
    const int n = m.Bars.count() + 1;
    b.Id = static_cast<Ref>(n);
    b.Name = ElementName(kBarWord, n);
    b.EndA = static_cast<Ref>(ca);
    b.EndB = static_cast<Ref>(cb);
    b.Angle = CarrierAngle(m.Points[ca], m.Points[cb]);
    b.LengthKnown = b.GuideLocked = b.Confirmed = true;
    m.Bars.append(b);
    m.Bars[n].Length = BarLength(m, n);
}

double Radius(const Mechanism& m, int gear) { return m.Gears[gear].Radius; }

// Two rim speeds agree within 1 % of the larger; negligible ones always agree.
bool SpeedsAgree(double u, double v) {
    const double big = std::max(u, v);
    return big <= kNegligible || std::fabs(u - v) <= kMeshSpeedTolerance * big;
}

}  // namespace

bool CheckStructure(Mechanism& m, UserMessage& message) {
    for (const SliderRec& s : m.Sliders) {
        if (s.GuideName.empty() && s.Guide == 0) {
            message = SliderWithoutGuideMessage(s.Name);
            return false;
        }
    }
    if (m.DriverBars.empty() && m.DriverSliders.empty() && m.DriverGears.empty()) {
        message = NoDriverMessage();
        return false;
    }
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& mesh = m.GearMeshes[k];
        if (!m.Gears.inUse(mesh.GearA) || !m.Gears.inUse(mesh.GearB)) continue;
        const int ca = m.Gears[mesh.GearA].Center, cb = m.Gears[mesh.GearB].Center;
        if (!m.Points.inUse(ca) || !m.Points.inUse(cb) || ca == cb) continue;
        if (m.Points[ca].IsFixed && m.Points[cb].IsFixed) continue;
        if (FindBarThroughPoints(m, ca, cb) < 1) AddCarrierBar(m, ca, cb);
    }
    return true;
}

void CheckBarLengths(Mechanism& m) {
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const BarRec& b = m.Bars[i];
        if (b.IsTrack || !m.Points.inUse(b.EndA) || !m.Points.inUse(b.EndB)) continue;
        const double d = BarLength(m, i);
        if (d > kNegligible && std::fabs(b.Length - d) > kBarLengthTolerance * d) {
            RecordFailure(m, kFailBarLength, i);
            return;
        }
    }
}

void CheckFixAngles(Mechanism& m) {
    for (int f = 1; f <= m.BarFixes.count(); ++f) {
        const BarFixRec& x = m.BarFixes[f];
        const double a = JointAngle(m, x.FarA, x.Point, x.FarB);
        const double fix = std::fabs(x.FixAngle);
        if (std::fabs(std::fabs(a) - fix) > kFixAngleTolerance * fix) {
            RecordFailure(m, kFailBarFix, f);
            return;
        }
    }
}

void CheckMeshDistances(Mechanism& m) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearMeshRec& mesh = m.GearMeshes[k];
        const double ra = Radius(m, mesh.GearA), rb = Radius(m, mesh.GearB);
        const double nominal = mesh.External ? ra + rb : std::fabs(ra - rb);
        const double d = GearCentreDistance(m, mesh.GearA, mesh.GearB);
        if (std::fabs(d - nominal) > kMeshDistanceTolerance * nominal) {
            RecordFailure(m, kFailGearMesh, k);
            return;
        }
    }
}

int MeshCarrier(const Mechanism& m, int mesh) {
    const SolvePlan& p = m.Plan;
    if (p.MeshCarriersResolved == m.GearMeshes.count())
        return p.MeshCarrier[static_cast<std::size_t>(mesh)];
    return FindBarThroughGears(m, m.GearMeshes[mesh].GearA, m.GearMeshes[mesh].GearB);
}

void CheckMeshSpeeds(Mechanism& m) {
    for (int k = 1; k <= m.GearMeshes.count(); ++k) {
        const GearRec& a = m.Gears[m.GearMeshes[k].GearA];
        const GearRec& b = m.Gears[m.GearMeshes[k].GearB];
        const int h = MeshCarrier(m, k);
        const double wh = h > 0 ? m.Bars[h].Omega : 0.0;
        const double ah = h > 0 ? m.Bars[h].Alpha : 0.0;
        const bool omegaOk = SpeedsAgree(std::fabs(a.Radius * (a.Omega - wh)),
                                         std::fabs(b.Radius * (b.Omega - wh)));
        const bool alphaOk = SpeedsAgree(std::fabs(a.Radius * (a.Alpha - ah)),
                                         std::fabs(b.Radius * (b.Alpha - ah)));
        if (!omegaOk || !alphaOk) {
            RecordFailure(m, kFailGearMesh, k);
            return;
        }
    }
}

void ClearFailure(Mechanism& m) {
    m.FailureRecord = FailureRec{};
    m.AssemblyFailed = false;
}

}  // namespace tavolin
