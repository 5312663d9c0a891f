// The mechanism: every element table, the driver lists, the global scalars of an
// analysis, the solve plan and the gear proxy-drive state, in one value.
//
// The GUI owns one instance and hands it to every window; the engine, the
// editing functions and the file module take it by reference. A test builds
// its own in a few lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/dynamics.h"
#include "core/model/solve_plan.h"
#include "core/model/table.h"

namespace tavolin {

using Ref = std::int16_t;  // 1-based record number; 0 = none in a stored field

// pi as the system uses it everywhere.
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;
constexpr double kHalfPi = 1.5707963267949;

// A node: joint, fixed pivot, point carried by a bar, or an end of a track.
struct PointRec {
    Ref Id = 0;
    std::string Name;
    double X = 0, Y = 0;
    double Vx = 0, Vy = 0;
    double Ax = 0, Ay = 0;
    bool Known = false;    // position, velocity, acceleration determined this frame
    bool IsJoint = false;  // can take connections; false only for track end points
    bool IsFixed = false;  // ground pivot
};

// A point carried rigidly by a bar away from its ends ("任意点").
struct ArbPointRec {
    Ref Point = 0;
    Ref Bar = 0;
    double Distance = 0;  // from RefPoint along the bar
    Ref RefPoint = 0;     // bar end Distance is measured from (EndA at creation)
    bool Confirmed = false;  // distance confirmed in its window; not in the file
};

// A link. Tracks ("滑道") and slider extension bars ("外伸杆") are bars with flags.
struct BarRec {
    Ref Id = 0;
    std::string Name;
    Ref EndA = 0, EndB = 0;
    double Length = 0;
    double Angle = 0;  // direction from EndA to EndB
    double Omega = 0;
    double Alpha = 0;
    bool LengthKnown = false;
    bool OmegaKnown = false;
    bool AngleKnown = false;
    bool AlphaKnown = false;
    bool Solved = false;
    bool GuideLocked = false;
    bool Confirmed = false;
    bool IsTrack = false;
    bool IsExtension = false;
};

// A slider block on a guide bar, optionally carrying an extension bar.
struct SliderRec {
    std::string Name;
    Ref Id = 0;
    Ref ExtPoint = 0;  // far end of the extension bar; == Point without one
    Ref Point = 0;     // the block's own point, on the guide
    double Position = 0;  // distance of Point from the guide's EndA
    double Velocity = 0;
    double Accel = 0;
    double ExtLength = 0;
    Ref Guide = 0;  // 0 until attached
    std::string GuideName;
    bool ExtLengthKnown = false;
    bool HasExtension = false;
    bool Known = false;  // motion prescribed: a driving slider
    bool Confirmed = false;
};

// A rigid connection ("固联") of two bars at a common point.
struct BarFixRec {
    Ref BarA = 0, BarB = 0;
    double FixAngle = 0;  // signed angle at Point from FarA to FarB when made
    Ref Point = 0;
    Ref FarA = 0, FarB = 0;
};

struct GearRec {
    Ref Id = 0;
    Ref Center = 0;
    double Spare1 = 0, Spare2 = 0;
    double Radius = 0;  // pitch radius
    double Angle = 0;
    double Omega = 0;
    double RelOmega = 0;  // relative to RefBar
    double RelAlpha = 0;  // relative to RefBar; not in the file
    Ref RefBar = 0;
    double Alpha = 0;
    double Phase = 0;
    bool OmegaKnown = false;
    bool AlphaKnown = false;
    bool PhaseKnown = false;
    bool IsRelative = false;
    bool Solved = false;
    bool Confirmed = false;  // not in the file
};

// A rigid connection of a bar and a gear.
struct GearFixRec {
    Ref Bar = 0;
    Ref Gear = 0;
    double FixAngle = 0;  // bar Angle minus gear Angle when made
    Ref Point = 0;        // the bar's EndA when made
    bool Spare = false;
};

struct GearMeshRec {
    Ref GearA = 0;  // existed first
    Ref GearB = 0;  // drawn against it
    bool External = false;
    bool Solved = false;
};

struct ProxyDriveState {
    Ref Active = 0;  // 0 not needed, 1 a proxy bar drives, -1 none found
    Ref ProxyBar = 0;
    Ref Gear = 0;
};

// FailureRecord.Kind values.
enum FailureKind : std::int16_t {
    kFailNone = 0,
    kFailBarLength = -1,
    kFailGearMesh = 1,
    kFailDyadRRR = 2,
    kFailDyadRRP = 3,
    kFailDyadRPR = 4,
    kFailDyadPRP = 5,
    kFailDyadRPP = 6,
    kFailProxyBar = 7,
    kFailBarFix = 8,
};

struct FailureRec {
    std::int16_t Kind = 0;
    Ref Ref1 = 0, Ref2 = 0, Ref3 = 0, Ref4 = 0, Ref5 = 0, Ref6 = 0, Ref7 = 0, Ref8 = 0;
};

constexpr int kMaxPoints = 300;
constexpr int kMaxArbPoints = 300;
constexpr int kMaxBars = 300;
constexpr int kMaxSliders = 140;
constexpr int kMaxBarFixes = 500;
constexpr int kMaxGears = 100;
constexpr int kMaxGearFixes = 100;
constexpr int kMaxGearMeshes = 100;
constexpr int kMaxDrivers = 100;

struct Mechanism {
    Table<PointRec, kMaxPoints> Points;
    Table<ArbPointRec, kMaxArbPoints> ArbPoints;
    Table<BarRec, kMaxBars> Bars;
    Table<SliderRec, kMaxSliders> Sliders;
    Table<BarFixRec, kMaxBarFixes> BarFixes;
    Table<GearRec, kMaxGears> Gears;
    Table<GearFixRec, kMaxGearFixes> GearFixes;
    Table<GearMeshRec, kMaxGearMeshes> GearMeshes;
    Table<Ref, kMaxDrivers> DriverBars;
    Table<Ref, kMaxDrivers> DriverSliders;
    Table<Ref, kMaxDrivers> DriverGears;

    double TimeStep = 0;
    bool AnalysisOk = false;
    bool AssemblyFailed = false;
    // Reciprocating mode: the frame now in the tables failed to assemble and
    // the drivers turned round on it. It is shown but never given out as data.
    bool FrameReversed = false;
    bool ReciprocatingMode = false;
    std::string RemarkText;
    double MaxDriverSpeed = 0;
    ProxyDriveState ProxyDrive;
    FailureRec FailureRecord;
    GearRec ProxyGearCopy;  // the driving gear's record as the user gave it
    SolvePlan Plan;

    // The force analysis' inputs, saved in the file's extension section.
    Dynamics Dyn;
    // The bars whose length a drag keeps (ascending numbers, each once),
    // saved in the file's extension section; they follow their bars through
    // deletion and renumbering, and the undo snapshots carry them.
    std::vector<Ref> LockedBars;
    // The extension sections of the file this program does not know (a later
    // version's), byte for byte, written back after its own when saved.
    std::string KeptExtensions;
};

}  // namespace tavolin
