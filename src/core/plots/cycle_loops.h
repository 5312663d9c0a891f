// The classic loops the cycle diagrams recognise in a planned mechanism, and
// what a textbook says of them over a cycle:
//   four-bar ("铰链四杆机构"): a driving bar turning about a fixed pivot whose
//     pin carries an RRR dyad closing on a second fixed pivot;
//   slider-crank ("曲柄滑块机构"): the pin carrying an RRP dyad whose block runs
//     on a slide track;
//   guide-bar ("导杆机构"): the block on the pin sliding along a bar that turns
//     about a fixed pivot (the swinging-guide quick return).
// For each: the link lengths and the Grashof class (crank-existence rule),
// the extreme transmission angles over the cycle (four-bar, slider-crank),
// and, for a crank turning fully and driving a reciprocating output, the
// stroke or swing, the crank angle between the two limit positions and the
// time ratio of the two strokes.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/model/text.h"

namespace tavolin {

enum class LoopKind { FourBar, SliderCrank, GuideBar };

struct Loop {
    LoopKind Kind = LoopKind::FourBar;
    int Crank = 0;    // the driving bar
    int Coupler = 0;  // four-bar, slider-crank: the bar from the pin to the output joint
    int Output = 0;   // four-bar: rocker bar; slider-crank: slider; guide-bar: guide bar
    int Pivot = 0, Pin = 0, Joint = 0, OutputPivot = 0;  // points O2, A, B, O4 (0 when none)
    // Lengths: crank a, coupler b, rocker c, frame d (four-bar); a, b and the
    // offset e of the crank pivot from the block's path (slider-crank); a and
    // the distance d of the two pivots (guide-bar).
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

// What the cycle shows of a loop. Angles in degrees; crank angles measured
// along the crank's motion from the cycle's start.
struct LoopFigures {
    bool HasTransmission = false;
    double TransmissionMin = 0, TransmissionMinAt = 0;  // acute transmission angle, crank angle
    double TransmissionMax = 0, TransmissionMaxAt = 0;
    bool Reciprocating = false;  // a full crank turn moving the output to and fro
    double Stroke = 0;           // slider travel, or rocker swing in degrees
    double LimitAngle = 0;       // crank angle between the two limit positions, less 180
    double ForwardCrank = 0, ReturnCrank = 0;  // crank travel of the two strokes
    double TimeRatio = 0;        // the slower stroke's time over the quicker one's
};

struct LoopReport {
    tavolin::Loop Loop;
    LoopFigures Figures;
    std::vector<Text> Lines;  // the summary the diagram shows, in words
};

// Plans a copy of `m`, recognises its loops and runs one cycle at
// `stepDegrees` to measure them. Empty when the mechanism cannot be analysed
// or has none of these loops.
std::vector<LoopReport> AnalyseLoops(const Mechanism& m, double stepDegrees = 0.1);

}  // namespace tavolin
