// Gear-train kinematics: meshes on fixed centres and on carriers, gear-bar
// fixes, gears driven relative to a bar, and the carrier of a meshing pair.
#include "core/analysis/gears.h"

#include <cmath>

#include "core/analysis/rigid.h"

namespace tavolin {

namespace {

// A ratio of radii, or 0 where its denominator is negligible against the radii
// it is formed from (a gear of radius 0, an internal mesh of two equal radii).
// Such a mesh transmits nothing: the relation is left free and the driven
// member keeps its drawn angle instead of getting an infinite or undefined
// speed. `scale` is the sum of the magnitudes of the radii involved; with a
// scale of 0 only an exact 0 counts as negligible.
double RadiusRatio(double num, double den, double scale) {
    if (std::fabs(den) <= 1e-9 * scale) return 0.0;
    return num / den;
}

// sigma * R1/R2: the driven gear's turn per turn of the driving one, with the
// mesh sign sigma = -1 for an external mesh (it turns the other way) and +1 for
// an internal one.
double MeshRatio(const GearRec& driving, const GearRec& driven, bool external) {
    const double r1 = driving.Radius, r2 = driven.Radius;
    const double sigma = external ? -1.0 : 1.0;
    return sigma * RadiusRatio(r1, r2, std::fabs(r1) + std::fabs(r2));
}

// Phase rule: on the gear's first solve its drawn angle is kept and the
// constant between it and the relation's angle is stored; afterwards the angle
// is the relation's value plus that constant, so the teeth keep their drawn
// orientation.
void ApplyPhase(GearRec& g, double relationAngle) {
    if (!g.PhaseKnown) {
        g.Phase = g.Angle - relationAngle;
        g.PhaseKnown = true;
    } else {
        g.Angle = relationAngle + g.Phase;
    }
}

// Effective speed of a gear in the carrier relation: relative to the carrier
// when the gear is driven relative to that very bar, absolute otherwise.
struct GearSpeed {
    double omega, alpha;
};
GearSpeed EffectiveSpeed(const GearRec& g, int carrier) {
    if (g.IsRelative && g.RefBar == carrier) return {g.RelOmega, g.RelAlpha};
    return {g.Omega, g.Alpha};
}

// Carrier speed from the two gears' effective speeds (omega or alpha alike).
// External mesh: RB(wB - wc) = -RA(wA - wc); internal: RB(wB - wc) = RA(wA - wc).
// Case 1 has both absolute; case 2 takes B relative to the carrier (wB - wc
// given), case 3 A relative to it.
double CarrierRate(int caseNo, bool external, double ra, double rb, double wa, double wb) {
    const double scale = std::fabs(ra) + std::fabs(rb);
    if (external) {
        const double num = rb * wb + ra * wa;
        switch (caseNo) {
            case 1: return RadiusRatio(num, ra + rb, scale);
            case 2: return RadiusRatio(num, ra, scale);
            default: return RadiusRatio(num, rb, scale);
        }
    }
    const double num = ra * wa - rb * wb;
    switch (caseNo) {
        case 1: return RadiusRatio(num, ra - rb, scale);
        case 2: return RadiusRatio(num, ra, scale);
        default: return -RadiusRatio(num, rb, scale);
    }
}

}  // namespace

void SolveGearMesh(Mechanism& m, int g1, int g2, bool external) {
    const GearRec& a = m.Gears[g1];
    GearRec& b = m.Gears[g2];
    const double k = MeshRatio(a, b, external);
    b.Omega = k * a.Omega;
    b.Alpha = k * a.Alpha;
    b.OmegaKnown = true;
    b.AlphaKnown = true;
    ApplyPhase(b, k * a.Angle);
    b.Solved = true;
}

void SolveGearMeshOnCarrier(Mechanism& m, int g1, int g2, int c, bool external) {
    const BarRec& carrier = m.Bars[c];
    const double wc = carrier.Omega, ac = carrier.Alpha, tc = carrier.Angle;
    const GearRec& a = m.Gears[g1];
    GearRec& b = m.Gears[g2];
    // Willis: in the carrier's frame the pair meshes as on fixed centres.
    const double k = MeshRatio(a, b, external);
    b.Omega = wc + k * (a.Omega - wc);
    b.OmegaKnown = true;
    b.Alpha = ac + k * (a.Alpha - ac);
    b.AlphaKnown = true;
    ApplyPhase(b, tc + k * (a.Angle - tc));
    b.Solved = true;
}

void SolveGearBarFix(Mechanism& m, int f, bool barFromGear) {
    const GearFixRec& fix = m.GearFixes[f];
    BarRec& b = m.Bars[fix.Bar];
    GearRec& g = m.Gears[fix.Gear];
    const double phi = fix.FixAngle;
    // FixAngle was taken with the fix's Point as the bar's EndA; a bar whose
    // EndA is no longer that point points the other way (pi further).
    const bool fromEndA = b.EndA == fix.Point;
    if (barFromGear) {
        b.Omega = g.Omega;
        b.Alpha = g.Alpha;
        double angle = fromEndA ? g.Angle + phi : g.Angle - kPi + phi;
        UnwrapAngle(b.Angle, angle);
        b.Angle = angle;
        b.AngleKnown = true;
        b.OmegaKnown = true;
        b.AlphaKnown = true;
        b.Solved = true;
        return;
    }
    g.Omega = b.Omega;
    g.Alpha = b.Alpha;
    g.OmegaKnown = true;
    g.AlphaKnown = true;
    double angle = fromEndA ? b.Angle - phi : b.Angle + kPi - phi;
    if (!g.PhaseKnown) {
        g.Phase = 0;
        g.PhaseKnown = true;
    }
    angle += g.Phase;
    UnwrapAngle(g.Angle, angle);
    g.Angle = angle;
    g.Solved = true;
}

void SolveGearOnCarrier(Mechanism& m, int g) {
    GearRec& gear = m.Gears[g];
    if (gear.IsRelative) {
        const BarRec& r = m.Bars[gear.RefBar];
        gear.Omega = r.Omega + gear.RelOmega;
        gear.Alpha = r.Alpha + gear.RelAlpha;
        gear.OmegaKnown = true;
        gear.AlphaKnown = true;
    }
    gear.Solved = true;
}

double GearPairCarrierAngle(const Mechanism& m, int a, int b, bool external) {
    const GearRec& ga = m.Gears[a];
    const GearRec& gb = m.Gears[b];
    const double ra = ga.Radius, rb = gb.Radius;
    const double scale = std::fabs(ra) + std::fabs(rb);
    if (external) return RadiusRatio(rb * gb.Angle + ra * ga.Angle, ra + rb, scale);
    return RadiusRatio(ra * ga.Angle - rb * gb.Angle, ra - rb, scale);
}

void SolveGearPairCarrier(Mechanism& m, int a, int b, int c, int caseNo, bool external,
                          double offset) {
    if (caseNo < 1 || caseNo > 3) return;
    BarRec& carrier = m.Bars[c];
    double angle = GearPairCarrierAngle(m, a, b, external) + offset;
    UnwrapAngle(carrier.Angle, angle);
    carrier.Angle = angle;

    GearRec& ga = m.Gears[a];
    GearRec& gb = m.Gears[b];
    const GearSpeed sa = EffectiveSpeed(ga, c);
    const GearSpeed sb = EffectiveSpeed(gb, c);
    const double wc = CarrierRate(caseNo, external, ga.Radius, gb.Radius, sa.omega, sb.omega);
    const double ac = CarrierRate(caseNo, external, ga.Radius, gb.Radius, sa.alpha, sb.alpha);
    if (caseNo == 2) {
        gb.Omega = sb.omega + wc;
        gb.Alpha = sb.alpha + ac;
        gb.OmegaKnown = true;
        gb.AlphaKnown = true;
    } else if (caseNo == 3) {
        ga.Omega = sa.omega + wc;
        ga.Alpha = sa.alpha + ac;
        ga.OmegaKnown = true;
        ga.AlphaKnown = true;
    }
    carrier.Omega = wc;
    carrier.Alpha = ac;
    carrier.AngleKnown = true;
    carrier.OmegaKnown = true;
    carrier.AlphaKnown = true;
}

}  // namespace tavolin
