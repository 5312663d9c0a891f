// The classic loops the cycle diagrams recognise in a planned mechanism, and
// what a textbook says of them over a cycle:
//   four-bar ("铰链四杆机构"): a driving bar turning about a fixed pivot whose
//     pin carries an RRR dyad closing on a second fixed pivot;
//   slider-crank ("曲柄滑块机构"): the pin carrying an RRP dyad whose block runs
//     on a slide track, or a driving block on a track whose pin carries an
//     RRR dyad closing on a fixed pivot (the crank driven by its slider);
//   guide-bar ("导杆机构"): the block on the pin sliding along a bar that turns
//     about a fixed pivot.
// Every figure comes from its exact condition on the loop's lengths and
// pivots, never from samples of the motion: the input's range from where the
// dyad stretches or folds flat, the extreme positions of a reciprocating
// output where crank and coupler lie in line (the guide tangent to the crank
// circle for the guide bar), the coupler angle's extremes where the input
// lies along the frame or at an end of its range. The links are named by
// what they do (a crank turns fully, a rocker swings), the input as the input.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/model/text.h"

namespace tavolin {

enum class LoopKind { FourBar, SliderCrank, GuideBar };

struct Loop {
    LoopKind Kind = LoopKind::FourBar;
    // The driving element: a bar, or for a slider-crank driven by its block
    // the slider (InputIsSlider).
    int Input = 0;
    bool InputIsSlider = false;
    int Crank = 0;    // the bar about the fixed pivot O2 (the input unless InputIsSlider)
    int Coupler = 0;  // four-bar, slider-crank: the bar from the pin A to the joint B
    int Output = 0;   // four-bar: the side link about O4; slider-crank: the slider; guide-bar: the guide bar
    int Block = 0;    // guide-bar: the slider on the crank pin
    int Pivot = 0, Pin = 0, Joint = 0, OutputPivot = 0;  // points O2, A, B, O4 (0 when none)
    // Lengths: crank a, coupler b, the other side link c, frame d (four-bar);
    // a, b and the signed offset e of the crank pivot from the line the joint
    // runs on (slider-crank); a and the distance d of the two pivots (guide-bar).
    double A = 0, B = 0, C = 0, D = 0, E = 0;
};

// The loops of a planned mechanism (AnalysisOk), in plan order.
std::vector<Loop> RecognizeLoops(const Mechanism& planned);

// Grashof: the shortest plus the longest link against the other two.
enum class GrashofClass {
    CrankRocker,   // the shortest is a side link: it turns fully
    DoubleCrank,   // the shortest is the frame
    DoubleRocker,  // the shortest is the coupler
    ChangePoint,   // s + l = p + q
    NonGrashof,    // s + l > p + q: no link turns fully
};
GrashofClass ClassifyFourBar(double crank, double coupler, double rocker, double frame);

// The loop's class by the motion of its links.
enum class LoopClass {
    CrankRocker,       // one side link turns fully, the other swings
    DoubleCrank,       // both side links turn fully
    DoubleRocker,      // Grashof with the coupler shortest: both side links swing
    TripleRocker,      // non-Grashof: no link turns fully
    ChangePoint,       // s + l = p + q (or its slider and guide forms): the output is indeterminate at the flat positions
    CrankSlider,       // the crank of a slider-crank turns fully (a + |e| < b)
    RockerSlider,      // it swings
    RotatingGuide,     // the guide turns fully with the crank (a > d)
    OscillatingGuide,  // the guide swings (a < d)
};

// The batch tool's name of a class ("crank-rocker", ...).
const char* LoopClassName(LoopClass c);

// Positions of the input: a bar's angle in degrees in [0, 360) (the bar's own
// angle, from its first end to its second), or a slider's position.
struct LoopFigures {
    LoopClass Class = LoopClass::CrankRocker;
    bool InputTurnsFully = false;
    // The input's range when it does not turn fully: from InputLow to
    // InputHigh (a bar: continuing upwards from InputLow, InputHigh may pass 360).
    double InputLow = 0, InputHigh = 0;

    // γmin: the least transmission angle (the acute angle between coupler
    // and output's direction of motion, 90° at best) and where.
    bool HasTransmission = false;
    double TransmissionMin = 0, TransmissionMinAt = 0;
    // Four-bars: μ, the angle at the joint B between the coupler (B to A)
    // and the output link (B to O4), 0° to 180°, its least and greatest value.
    bool HasCouplerAngle = false;
    double CouplerAngleMin = 0, CouplerAngleMinAt = 0;
    double CouplerAngleMax = 0, CouplerAngleMaxAt = 0;

    // Change point: the input positions where the links lie flat and the
    // output's motion is indeterminate (two of them at most).
    std::vector<double> ChangePoints;

    bool HasSwing = false;   // the rocker or guide swing ψ in degrees
    double Swing = 0;
    bool HasStroke = false;  // the slider's travel between its extreme positions
    double Stroke = 0;
    // A crank turning fully and driving a reciprocating output.
    bool Reciprocating = false;
    double LimitAngle = 0;                     // θ: crank angle between the two limit positions, less 180
    double ForwardCrank = 0, ReturnCrank = 0;  // crank travel of the working (slower) and return strokes
    double TimeRatio = 0;                      // K = (180 + θ) / (180 − θ)
    double WorkingStart = 0;                   // the input's position at the limit the working stroke starts from
};

// The figures of a recognised loop of the planned mechanism `m`.
LoopFigures MeasureLoop(const Mechanism& m, const Loop& l);

struct LoopReport {
    tavolin::Loop Loop;
    LoopFigures Figures;
    std::vector<Text> Lines;  // the summary the diagram shows, in words
};

// Plans a copy of `m`, recognises its loops and works out their figures.
// Empty when the mechanism cannot be analysed or has none of these loops.
std::vector<LoopReport> AnalyseLoops(const Mechanism& m);
// The same for a copy already planned as AnalyseLoops plans it (strict mode,
// AnalysisOk), such as a cycle's Analysed mechanism.
std::vector<LoopReport> LoopsOfPlanned(const Mechanism& planned);

// Where the diagrams start a cycle of a whole turn: where a textbook does
// (at the limit position the working stroke starts from, when the first
// driver is the crank of a loop with one, else at the driver's 0°), or where
// the mechanism stands.
enum class CycleStartChoice { Textbook, Drawn };

struct CycleStartPlan {
    bool Move = false;       // start at DriverAngle (the request's StartDriver)
    double DriverAngle = 0;  // degrees, the first driver's own angle
    Text Said;               // which start, in words
};

CycleStartPlan PlanCycleStart(const Mechanism& m, const std::vector<LoopReport>& loops, CycleStartChoice choice);

}  // namespace tavolin
