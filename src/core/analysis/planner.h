// The analysis planner: decides in which order the mechanism can be computed,
// records that order as the solve plan and solves the first frame on the way.
//
// Starting from what is given (fixed points, tracks, driving members) the
// planner applies fourteen rules, pass after pass, in a fixed order, each over
// its candidates in ascending record number. A rule that finds a group whose
// unknowns follow from what is known records a step and solves it at once, so
// that later rules of the same pass see it known. To keep planning fast on
// mechanisms of the table capacities, the rules read what they search (bars
// and carried points by point, points by bar, fixed connections by point and
// by bar, sliders by extension point and by guide name) from a PlanIndex built
// once from the tables; the visiting order is exactly that of a scan over the
// tables, so the plan is the same.
#pragma once

#include <cstdint>
#include <vector>

#include "core/analysis/engine.h"

namespace tavolin {

// What the rules search, grouped by the element they search from. Every list
// is in ascending record number. Built from the tables' structure (ends,
// carried points, fixed connections, guides, names), which planning does not
// change: build a new one whenever the tables were edited.
class PlanIndex {
public:
    explicit PlanIndex(const Mechanism& m);

    using List = std::vector<std::int16_t>;
    const List& barsWithEnd(int point) const { return at(barsWithEnd_, point); }
    const List& barsCarrying(int point) const { return at(barsCarrying_, point); }
    const List& pointsOn(int bar) const { return at(pointsOn_, bar); }
    const List& fixesAt(int point) const { return at(fixesAt_, point); }
    const List& fixesOf(int bar) const { return at(fixesOf_, bar); }
    const List& arbRecordsOf(int bar) const { return at(arbRecordsOf_, bar); }
    const List& slidersWithExtPoint(int point) const { return at(slidersWithExt_, point); }
    // The sliders whose Name is the GuideName of this slider (itself excluded).
    const List& guideSliders(int slider) const { return at(guideSliders_, slider); }
    // FindArbPoint: the first ArbPoints record of the point, -1 when none.
    int firstArbRecord(int point) const;
    // FindKnownPointOnBar: the first known point the bar carries, -1 when none.
    int knownPointOn(const Mechanism& m, int bar) const;
    // FindBarThroughGears: the first bar carrying both centres, -1 when none.
    int barThroughPoints(int p1, int p2) const;

private:
    static const List& at(const std::vector<List>& v, int i);
    std::vector<List> barsWithEnd_, barsCarrying_, pointsOn_, fixesAt_, fixesOf_, arbRecordsOf_,
        slidersWithExt_, guideSliders_;
    std::vector<std::int16_t> firstArb_;
};

// Puts every driving slider on its track from its Position, Velocity and Accel.
// Called at the start of planning and of every replay.
void PlaceDriverSliders(Mechanism& m);

// Resolves what the replay and the frame checks would otherwise look up every
// frame: the driving sliders' extension bars and the bar through each meshing
// pair's centres. Called when planning starts and after each reset within it.
void ResolvePlanLookups(Mechanism& m, const PlanIndex& index);

// One pass of the rules A, B, C, D, E, F, I, G, H, J, K, L, then M and N when
// `withFixedAngles` (the proxy search leaves those two out).
void RunPlanPass(Mechanism& m, const PlanIndex& index, bool withFixedAngles);

// Every point is Known and every gear Solved.
bool EverythingKnown(const Mechanism& m);

// The angle offset of a bar c fixed by BarFixes record f to a solved bar e at
// point d: the first form when c is the record's BarA, the second when it is
// its BarB. `arbRecord` is FindArbPoint(d).
double FixOffsetAsBarA(const Mechanism& m, int f, int c, int e, int arbRecord);
double FixOffsetAsBarB(const Mechanism& m, int f, int c, int e, int arbRecord);

// ---- Recording ----
// Each appends one step with these columns, resolves what its solver would
// search for, and solves it at once. False, recording nothing, when the plan
// or the kind's table is full (the plan's CapacityExceeded is then set).
bool RecordBarEnd(Mechanism& m, int bar, int ref, int joint, int far, double offset);
bool RecordDyadRRR(Mechanism& m, int bar1, int bar2, int p, int q, int r, int branch);
bool RecordDyadRRP(Mechanism& m, int p, int q, int bar, int slider, int guide, int refEnd,
                   bool offsetSide, bool extensionSide);
bool RecordDyadRPR(Mechanism& m, int slider, int guide, int arm, int pin, int block, int pivot,
                   int farEnd, int joint, double angle, bool offsetSide, bool armSide);
bool RecordDyadPRP(Mechanism& m, int slider1, int slider2, int guide1, int guide2, bool side1,
                   bool side2, int refEnd1, int refEnd2);
bool RecordDyadRPP(Mechanism& m, int slider1, int slider2, int guide, double angle, bool side,
                   int refEnd);
bool RecordBarFromPoints(Mechanism& m, int bar, int point1, int point2);
bool RecordArbPoint(Mechanism& m, int record);
bool RecordArbPointBar(Mechanism& m, int record);
bool RecordGearMesh(Mechanism& m, int known, int driven, bool external);
bool RecordGearMeshOnCarrier(Mechanism& m, int known, int driven, int carrier, bool external);
bool RecordGearBarFix(Mechanism& m, int fix, bool gearToBar);
bool RecordGearOnCarrier(Mechanism& m, int gear);
bool RecordBarFixedAngle(Mechanism& m, int joint, int bar, int ref, double offset);
bool RecordGearPairCarrier(Mechanism& m, int gearA, int gearB, int carrier, int pairCase,
                           bool external, double offset);

}  // namespace tavolin
