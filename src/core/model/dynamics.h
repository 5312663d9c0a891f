// The inputs of the force analysis: what one length and one time unit of the
// drawing are, the masses and inertias of the bars, sliders and gears,
// gravity, the external loads and the pressure angles of the meshes.
//
// The mechanism holds one (Mechanism::Dyn); the kinematics never read it. A
// value with no records (the default) means zero masses and no loads; the
// force analysis then gives the reactions of a massless, unloaded mechanism.
// Its records name their elements by number and follow them through deletion
// and renumbering (ForgetElement).
#pragma once

#include <cstdint>
#include <vector>

namespace tavolin {

using Ref = std::int16_t;  // as in mechanism.h: a 1-based record number

// Standard gravity, in m/s², along -Y of the drawing.
constexpr double kGravity = 9.80665;

// The default pressure angle of a mesh (20°), in radians (π as the system has it).
constexpr double kDefaultPressureAngle = 20 * 3.1415926535898 / 180;

enum class LengthUnit { Millimetre, Centimetre, Metre };

// Metres in one length unit.
inline double MetresPer(LengthUnit u) {
    switch (u) {
        case LengthUnit::Millimetre: return 0.001;
        case LengthUnit::Centimetre: return 0.01;
        case LengthUnit::Metre: return 1;
    }
    return 1;
}

// A bar's mass. The centre of mass lies `Along` length units from EndA in the
// direction of EndB and `Normal` units to the left of that direction; without
// CentreGiven it is the midpoint. The moment of inertia about the centre is in
// kg·m²; without InertiaGiven it is m·L²/12 (L in metres).
struct BarMassRec {
    Ref Bar = 0;
    double Mass = 0;  // kg
    bool CentreGiven = false;
    double Along = 0, Normal = 0;
    bool InertiaGiven = false;
    double Inertia = 0;
};

// A slider block's mass, its centre at the slider's point. Its extension bar
// is part of its body and takes a bar record of its own.
struct SliderMassRec {
    Ref Slider = 0;
    double Mass = 0;  // kg
};

// A gear's mass (centre at its axis) and moment of inertia about the axis.
struct GearMassRec {
    Ref Gear = 0;
    double Mass = 0;     // kg
    double Inertia = 0;  // kg·m²
};

enum class LoadKind {
    Force,       // at Point: Value newtons in Direction
    Torque,      // on Bar or Gear: Value N·m, counter-clockwise positive
    Resistance,  // on Slider: Value newtons along its guide, against its velocity
};

// An external load. A force's Direction (radians, counter-clockwise from +X)
// is fixed in the frame when Bar is 0, else measured from the direction of
// Bar (EndA to EndB) and turning with it. A ranged load acts only while the
// input (the first driving member: a bar's or gear's angle in degrees taken
// round to 0..360, a slider's position in length units) lies from From to To;
// for an angle the range runs counter-clockwise and may pass 360.
struct LoadRec {
    LoadKind Kind = LoadKind::Force;
    Ref Point = 0;   // Force
    Ref Bar = 0;     // Force: the bar it turns with (0: fixed in the frame); Torque: the bar
    Ref Gear = 0;    // Torque on a gear
    Ref Slider = 0;  // Resistance
    double Value = 0;
    double Direction = 0;
    bool Ranged = false;
    double From = 0, To = 0;
};

// A mesh's pressure angle when it is not the default.
struct MeshAngleRec {
    Ref Mesh = 0;
    double PressureAngle = kDefaultPressureAngle;  // radians
};

struct Dynamics {
    LengthUnit Length = LengthUnit::Millimetre;
    double SecondsPerTimeUnit = 1;
    bool Gravity = false;
    std::vector<BarMassRec> BarMasses;
    std::vector<SliderMassRec> SliderMasses;
    std::vector<GearMassRec> GearMasses;
    std::vector<LoadRec> Loads;
    std::vector<MeshAngleRec> MeshAngles;
};

// True when the value is the default: nothing to write to a file.
bool IsDefault(const Dynamics& d);

// Every setting and record the same, in the same order (an edit of the
// dynamics data is an undo step of its own).
bool SameDynamics(const Dynamics& a, const Dynamics& b);

enum class DynElement { Point, Bar, Slider, Gear, Mesh };

// Element k of the kind was deleted and the later ones moved down by one: the
// records naming it go (a force turning with a deleted bar goes with it), the
// references above k are decremented.
void ForgetElement(Dynamics& d, DynElement kind, int k);

}  // namespace tavolin
