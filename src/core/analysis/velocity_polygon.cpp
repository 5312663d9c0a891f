// Velocity polygons of the revolute dyad and of the bar-and-slider dyad.
#include "core/analysis/velocity_polygon.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tavolin {

namespace {

// Vertices and edges added in the order the textbook draws them.
class PolygonBuilder {
public:
    // Both references must outlive the builder, which writes straight into the caller's polygon.
    // The add methods return indices, which stay valid while the vectors grow, unlike references
    // to their elements.
    PolygonBuilder(const Mechanism& m, VelocityPolygon& p) : m_(m), p_(p) {}

    int vertex(int point) {
        const PointRec& pt = m_.Points[point];
        p_.Vertices.push_back({pt.Name, pt.Vx, pt.Vy});
        return static_cast<int>(p_.Vertices.size()) - 1;
    }
    int vertex(const std::string& name, double vx, double vy) {
        p_.Vertices.push_back({name, vx, vy});
        return static_cast<int>(p_.Vertices.size()) - 1;
    }
    // Draws a velocity from vertex 0, so the pole has to be the first vertex added. The edge
    // vector equals the vertex coordinates because the pole is at (0, 0).
    int absolute(int v) {
        const PolygonVertex& x = p_.Vertices[static_cast<std::size_t>(v)];
        return edge(0, v, x.Vx, x.Vy, false);
    }
    // w k x (to - from) of a bar turning with w.
    int turning(int vFrom, int vTo, int from, int to, double w) {
        const PointRec& a = m_.Points[from];
        const PointRec& b = m_.Points[to];
        // With w = 2 and an offset of (3, 0) from one point to the other, the edge is (0, 6):
        // perpendicular to the bar and w times its length.
        return edge(vFrom, vTo, -w * (b.Y - a.Y), w * (b.X - a.X), true);
    }
    int edge(int from, int to, double vx, double vy, bool relative) {
        p_.Edges.push_back({from, to, vx, vy, relative});
        return static_cast<int>(p_.Edges.size()) - 1;
    }
    // The circuit pole -> a -> b -> back to the pole along c.
    void circuit(int a, int b, int c) { p_.Circuits.push_back({{{a, 1}, {b, 1}, {c, -1}}}); }

private:
    const Mechanism& m_;
    VelocityPolygon& p_;
};

bool PointsInUse(const Mechanism& m, std::initializer_list<int> points) {
    for (int p : points)
        if (!m.Points.inUse(p)) return false;
    return true;
}

VelocityPolygon PolygonOfRRR(const Mechanism& m, const DyadRRRRow& row, const std::string& pole) {
    VelocityPolygon out;
    // Every index is checked before use, since the row was recorded at planning time and is used
    // here to index the tables.
    if (!PointsInUse(m, {row.P, row.Q, row.R}) || !m.Bars.inUse(row.Bar1) || !m.Bars.inUse(row.Bar2))
        return out;
    out.Found = true;
    out.Title = m.Bars[row.Bar1].Name + " " + m.Bars[row.Bar2].Name;
    PolygonBuilder b(m, out);
    b.vertex(pole, 0, 0);
    // The declarations run left to right, which fixes the vertex numbers: pole 0, P 1, R 2, Q 3.
    const int p = b.vertex(row.P), r = b.vertex(row.R), q = b.vertex(row.Q);
    const int op = b.absolute(p), orr = b.absolute(r), oq = b.absolute(q);
    const int pq = b.turning(p, q, row.P, row.Q, m.Bars[row.Bar1].Omega);
    const int rq = b.turning(r, q, row.R, row.Q, m.Bars[row.Bar2].Omega);
    // Both circuits end on the same edge oq, so each bar gives its own route to the velocity of Q.
    // With vP = (1, 0) and pq = (0, 6), the first closes when vQ = (1, 6).
    b.circuit(op, pq, oq);
    b.circuit(orr, rq, oq);
    return out;
}

VelocityPolygon PolygonOfRRP(const Mechanism& m, const DyadRRPRow& row, const std::string& pole) {
    VelocityPolygon out;
    if (!PointsInUse(m, {row.P, row.Q, row.RefEnd}) || !m.Bars.inUse(row.Bar) ||
        !m.Bars.inUse(row.Guide) || !m.Sliders.inUse(row.Slider))
        return out;
    const BarRec& guide = m.Bars[row.Guide];
    const SliderRec& sl = m.Sliders[row.Slider];
    out.Found = true;
    out.Title = m.Bars[row.Bar].Name + " " + sl.Name;
    PolygonBuilder b(m, out);
    b.vertex(pole, 0, 0);
    const int p = b.vertex(row.P), q = b.vertex(row.Q);
    // G: the guide's point under the pin, moving with the guide about its
    // reference end r.
    const PointRec& r = m.Points[row.RefEnd];
    const PointRec& Q = m.Points[row.Q];
    // This is the velocity of the guide extended to the position of Q. With r at rest in the
    // origin, Omega 2 and Q at (3, 1), G gets (-2, 6).
    const double gx = r.Vx - guide.Omega * (Q.Y - r.Y), gy = r.Vy + guide.Omega * (Q.X - r.X);
    const int g = b.vertex(sl.GuideName.empty() ? guide.Name : sl.GuideName, gx, gy);
    const int op = b.absolute(p), oq = b.absolute(q), og = b.absolute(g);
    const int pq = b.turning(p, q, row.P, row.Q, m.Bars[row.Bar].Omega);
    // The block slides along the guide's direction seen from r.
    const double th = row.RefEnd == guide.EndB ? guide.Angle + kPi : guide.Angle;
    // Velocity is signed along the direction leading away from RefEnd. For a guide Angle of 0 and
    // Velocity 2 the edge is (2, 0) from EndA and (-2, 0) from EndB.
    const int gq = b.edge(g, q, sl.Velocity * std::cos(th), sl.Velocity * std::sin(th), true);
    b.circuit(op, pq, oq);
    // The second route to Q runs through the guide: the velocity of G plus the sliding velocity.
    b.circuit(og, gq, oq);
    return out;
}

// A slider pinned at a known point J, sliding on a guide that turns about the
// fixed pivot O: v_J = v_G + v_slide, G the guide's point under the pin.
VelocityPolygon PolygonOfRPR(const Mechanism& m, const DyadRPRRow& row, const std::string& pole) {
    VelocityPolygon out;
    // Only the members this polygon reads are checked; the arm and the far end play no part in it.
    if (!PointsInUse(m, {row.Pin, row.Pivot}) || !m.Bars.inUse(row.Guide) ||
        !m.Sliders.inUse(row.Slider))
        return out;
    const BarRec& guide = m.Bars[row.Guide];
    const SliderRec& sl = m.Sliders[row.Slider];
    out.Found = true;
    out.Title = sl.Name + " " + guide.Name;
    PolygonBuilder b(m, out);
    b.vertex(pole, 0, 0);
    const PointRec& O = m.Points[row.Pivot];
    const PointRec& J = m.Points[row.Pin];
    const int j = b.vertex(row.Pin);
    const double gx = O.Vx - guide.Omega * (J.Y - O.Y), gy = O.Vy + guide.Omega * (J.X - O.X);
    const int g = b.vertex(guide.Name, gx, gy);
    const int oj = b.absolute(j), og = b.absolute(g);
    // The block slides along the guide's direction, its Angle.
    const int gj = b.edge(g, j, sl.Velocity * std::cos(guide.Angle),
                          sl.Velocity * std::sin(guide.Angle), true);
    // A single circuit, since the pin's velocity is compared with just one route, the one through
    // the guide.
    b.circuit(og, gj, oj);
    return out;
}

}  // namespace

VelocityPolygon GroupVelocityPolygon(const Mechanism& m, int bar, const std::string& poleName) {
    const SolvePlan& plan = m.Plan;
    // Stops an index of 0 from matching a row whose optional bar is absent.
    if (bar < 1) return {};
    // The first step in plan order that contains the bar decides, and its polygon is returned even
    // if that comes back empty. Rows are checked against the table's Count before they are read.
    for (int k = 1; k <= plan.PlanLength; ++k) {
        const int row = plan.PlanRows[k];
        if (plan.PlanKinds[k] == kStepDyadRRR && row >= 1 && row <= plan.DyadRRR.Count) {
            const DyadRRRRow& d = plan.DyadRRR[row];
            if (d.Bar1 == bar || d.Bar2 == bar) return PolygonOfRRR(m, d, poleName);
        } else if (plan.PlanKinds[k] == kStepDyadRRP && row >= 1 && row <= plan.DyadRRP.Count) {
            const DyadRRPRow& d = plan.DyadRRP[row];
            if (d.Bar == bar) return PolygonOfRRP(m, d, poleName);
        } else if (plan.PlanKinds[k] == kStepDyadRPR && row >= 1 && row <= plan.DyadRPR.Count) {
            const DyadRPRRow& d = plan.DyadRPR[row];
            // Guide and arm lead to the same polygon, which is drawn for the guide.
            if (d.Guide == bar || d.Arm == bar) return PolygonOfRPR(m, d, poleName);
        }
    }
    return {};
}

// Returns the largest gap over the circuits, not their sum. A polygon without circuits gives 0, so
// the result alone does not tell an empty polygon from a closed one.
double PolygonClosureError(const VelocityPolygon& p) {
    double worst = 0;
    for (const PolygonCircuit& c : p.Circuits) {
        double x = 0, y = 0;
        for (const auto& [e, sign] : c.Edges) {
            // The sign runs an edge backwards: (1, 0) + (0, 6) - (1, 6) gives no gap, while a last
            // edge of (1, 5.9) would leave 0.1.
            x += sign * p.Edges[static_cast<std::size_t>(e)].Vx;
            y += sign * p.Edges[static_cast<std::size_t>(e)].Vy;
        }
        worst = std::max(worst, std::hypot(x, y));
    }
    return worst;
}

}  // namespace tavolin
