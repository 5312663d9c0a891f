// The solve plan: the solve steps an analysis recorded, in execution order,
// replayed on every frame.
//
// Each step names a solver (its kind, 1..15) and a row of that kind's step
// table; column 0 of the row holds the number of the step that owns it, the
// other columns the solver's arguments in call order, typed as the solver
// takes them. Besides those columns a row keeps what the solver would
// otherwise look up by scanning the tables every frame (an extension bar found
// by name, an arbitrary point's record): the planner resolves it once when it
// records the step, so the replay is a straight pass with no searching.
#pragma once

#include <array>
#include <cstdint>

namespace tavolin {

constexpr int kMaxPlanSteps = 500;
constexpr int kMaxStepsPerKind = 100;
constexpr int kStepKindCount = 15;

enum StepKind : std::int16_t {
    kStepBarEnd = 1,            // SolveBarEnd
    kStepDyadRRR = 2,           // SolveDyadRRR
    kStepDyadRRP = 3,           // SolveDyadRRP
    kStepDyadRPR = 4,           // SolveDyadRPR
    kStepDyadPRP = 5,           // SolveDyadPRP
    kStepDyadRPP = 6,           // SolveDyadRPP
    kStepBarFromPoints = 7,     // SolveBarFromPoints
    kStepArbPoint = 8,          // SolveArbPoint
    kStepArbPointBar = 9,       // SolveArbPointBar
    kStepGearMesh = 10,         // SolveGearMesh
    kStepGearMeshOnCarrier = 11,// SolveGearMeshOnCarrier
    kStepGearBarFix = 12,       // SolveGearBarFix
    kStepGearOnCarrier = 13,    // SolveGearOnCarrier
    kStepBarFixedAngle = 14,    // SolveBarFixedAngle
    kStepGearPairCarrier = 15,  // SolveGearPairCarrier
};

// ---- One row type per step kind: Step (column 0), then the arguments ----

struct BarEndRow {  // kind 1
    std::int16_t Step = 0;
    std::int16_t Bar = 0, RefBar = 0, Joint = 0, Far = 0;
    double Offset = 0;
};

struct DyadRRRRow {  // kind 2
    std::int16_t Step = 0;
    std::int16_t Bar1 = 0, Bar2 = 0, P = 0, Q = 0, R = 0;
    std::int16_t Branch = 0;  // +1: Q left of P->R as drawn, -1: right
    std::int16_t ArbP = -1, ArbQ = -1, ArbR = -1;  // resolved: FindArbPoint of P, Q, R
};

struct DyadRRPRow {  // kind 3
    std::int16_t Step = 0;
    std::int16_t P = 0, Q = 0, Bar = 0, Slider = 0, Guide = 0, RefEnd = 0;
    bool OffsetSide = false, ExtensionSide = false;
    std::int16_t ExtBar = -1;  // resolved: the slider's extension bar by name, -1 none
    std::int16_t ArbP = -1, ArbQ = -1;  // resolved: FindArbPoint of P and Q
};

struct DyadRPRRow {  // kind 4
    std::int16_t Step = 0;
    std::int16_t Slider = 0, Guide = 0, Arm = 0, Pin = 0, Block = 0, Pivot = 0, FarEnd = 0,
                 Joint = 0;
    double Angle = 0;
    bool OffsetSide = false, ArmSide = false;
    std::int16_t ExtBar = -1;  // resolved
};

struct DyadPRPRow {  // kind 5
    std::int16_t Step = 0;
    std::int16_t Slider1 = 0, Slider2 = 0, Guide1 = 0, Guide2 = 0;
    bool Side1 = false, Side2 = false;
    std::int16_t RefEnd1 = 0, RefEnd2 = 0;
    std::int16_t ExtBar1 = -1, ExtBar2 = -1;  // resolved
};

struct DyadRPPRow {  // kind 6
    std::int16_t Step = 0;
    std::int16_t Slider1 = 0, Slider2 = 0, Guide = 0;
    double Angle = 0;  // +pi/2 or -pi/2
    bool Side = false;
    std::int16_t RefEnd = 0;
    std::int16_t CarriedGuide = -1, ExtBar1 = -1;  // resolved
};

struct BarFromPointsRow {  // kind 7
    std::int16_t Step = 0;
    std::int16_t Bar = 0, Point1 = 0, Point2 = 0;
    std::int16_t Arb1 = -1, Arb2 = -1;  // resolved: FindArbPoint of the two points
};

struct ArbPointRow {  // kinds 8 and 9
    std::int16_t Step = 0;
    std::int16_t Record = 0;
};

struct GearMeshRow {  // kind 10
    std::int16_t Step = 0;
    std::int16_t KnownGear = 0, DrivenGear = 0;
    bool External = false;
};

struct GearMeshOnCarrierRow {  // kind 11
    std::int16_t Step = 0;
    std::int16_t KnownGear = 0, DrivenGear = 0, Carrier = 0;
    bool External = false;
};

struct GearBarFixRow {  // kind 12
    std::int16_t Step = 0;
    std::int16_t Fix = 0;
    bool GearToBar = false;  // true: the gear moves the bar
};

struct GearOnCarrierRow {  // kind 13
    std::int16_t Step = 0;
    std::int16_t Gear = 0;
};

struct BarFixedAngleRow {  // kind 14
    std::int16_t Step = 0;
    std::int16_t Joint = 0, Bar = 0, RefBar = 0;
    double Offset = 0;
};

struct GearPairCarrierRow {  // kind 15
    std::int16_t Step = 0;
    std::int16_t GearA = 0, GearB = 0, Carrier = 0;
    std::int16_t Case = 0;  // 1, 2 or 3
    bool External = false;
    double Offset = 0;
};

// Rows 1..Count of one kind (row 0 unused).
template <class Row>
struct StepTable {
    std::array<Row, kMaxStepsPerKind + 1> Rows{};
    std::int16_t Count = 0;  // the kind's row counter

    Row& operator[](int r) { return Rows[static_cast<std::size_t>(r)]; }
    const Row& operator[](int r) const { return Rows[static_cast<std::size_t>(r)]; }
    bool full() const { return Count >= kMaxStepsPerKind; }
};

struct SolvePlan {
    std::int16_t PlanLength = 0;                     // 0..500
    std::array<std::int16_t, kMaxPlanSteps + 1> PlanKinds{};  // [1..PlanLength]
    std::array<std::int16_t, kMaxPlanSteps + 1> PlanRows{};   // row in the kind's table

    StepTable<BarEndRow> BarEnd;                    // kind 1
    StepTable<DyadRRRRow> DyadRRR;                  // kind 2
    StepTable<DyadRRPRow> DyadRRP;                  // kind 3
    StepTable<DyadRPRRow> DyadRPR;                  // kind 4
    StepTable<DyadPRPRow> DyadPRP;                  // kind 5
    StepTable<DyadRPPRow> DyadRPP;                  // kind 6
    StepTable<BarFromPointsRow> BarFromPoints;      // kind 7
    StepTable<ArbPointRow> ArbPoint;                // kind 8
    StepTable<ArbPointRow> ArbPointBar;             // kind 9
    StepTable<GearMeshRow> GearMesh;                // kind 10
    StepTable<GearMeshOnCarrierRow> GearMeshOnCarrier;  // kind 11
    StepTable<GearBarFixRow> GearBarFix;            // kind 12
    StepTable<GearOnCarrierRow> GearOnCarrier;      // kind 13
    StepTable<BarFixedAngleRow> BarFixedAngle;      // kind 14
    StepTable<GearPairCarrierRow> GearPairCarrier;  // kind 15

    // Resolved once per plan for the replay and the frame checks: the
    // extension bar of each driving slider in DriverSliders order (-1 none),
    // and the first bar through both centres of each gear mesh (-1 none).
    std::array<std::int16_t, 100 + 1> DriverSliderRecord{};  // the slider it was resolved for
    std::array<std::int16_t, 100 + 1> DriverSliderExtBar{};
    std::int16_t DriverSlidersResolved = 0;  // entries valid in the two arrays above
    std::array<std::int16_t, 100 + 1> MeshCarrier{};
    std::int16_t MeshCarriersResolved = -1;  // mesh count they were resolved for, -1 none

    // Set when a step was refused because the plan or its kind's table was
    // full; planning stops on it.
    bool CapacityExceeded = false;

    // True when one more step of the kind fits (500 steps in all, 100 of one kind).
    bool hasRoomFor(int kind) const {
        return PlanLength < kMaxPlanSteps && kind >= 1 && kind <= kStepKindCount &&
               rowCount(kind) < kMaxStepsPerKind;
    }

    // The row counter of a kind (1..15); 0 for any other value.
    std::int16_t rowCount(int kind) const;

    // Empties the plan: PlanLength and all fifteen row counters to 0, the
    // resolved lookups dropped. Rows beyond the counters are left as they are.
    void clear();
};

inline std::int16_t SolvePlan::rowCount(int kind) const {
    switch (kind) {
        case 1: return BarEnd.Count;
        case 2: return DyadRRR.Count;
        case 3: return DyadRRP.Count;
        case 4: return DyadRPR.Count;
        case 5: return DyadPRP.Count;
        case 6: return DyadRPP.Count;
        case 7: return BarFromPoints.Count;
        case 8: return ArbPoint.Count;
        case 9: return ArbPointBar.Count;
        case 10: return GearMesh.Count;
        case 11: return GearMeshOnCarrier.Count;
        case 12: return GearBarFix.Count;
        case 13: return GearOnCarrier.Count;
        case 14: return BarFixedAngle.Count;
        case 15: return GearPairCarrier.Count;
        default: return 0;
    }
}

inline void SolvePlan::clear() {
    PlanLength = 0;
    BarEnd.Count = DyadRRR.Count = DyadRRP.Count = DyadRPR.Count = DyadPRP.Count = 0;
    DyadRPP.Count = BarFromPoints.Count = ArbPoint.Count = ArbPointBar.Count = 0;
    GearMesh.Count = GearMeshOnCarrier.Count = GearBarFix.Count = GearOnCarrier.Count = 0;
    BarFixedAngle.Count = GearPairCarrier.Count = 0;
    DriverSlidersResolved = 0;
    MeshCarriersResolved = -1;
    CapacityExceeded = false;
}

}  // namespace tavolin
