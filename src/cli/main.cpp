// tavolin-analyze: the batch analysis tool. Loads a mechanism file, plans the
// analysis as the Finish command does, and prints the first frame and the
// following motion steps as CSV, one row per element per printed tick.
//
// Exit status: 0 all ticks ran; 1 the command line is wrong, the file cannot
// be opened or is malformed (nothing on stdout), or the output could not be
// written; 2 the mechanism cannot
// be analysed (the header alone on stdout); 3 a frame failed to assemble
// (the good ticks before it are on stdout, and stderr says why: the group
// at its limit with the exact limit position, or the frame check that failed).
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/batch_run.h"
#include "cli/design_command.h"
#include "cli/forces_command.h"
#include "cli/messages.h"
#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/limits.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism_file.h"
#include "core/plots/cycle_loops.h"

namespace tavolin {
namespace {

// PlanForBatch hands back 2 or 3 directly as the exit status, and the force mode holds equal
// constants of its own, so these values cannot change here alone.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitNotAnalysable = 2;
constexpr int kExitAssemblyFailed = 3;

constexpr const char* kUsage =
    "Usage: tavolin-analyze FILE.KMA [--ticks N] [--every K] [--reciprocating]\n"
    "       tavolin-analyze FILE.KMA --limits [--ticks N]\n"
    "       tavolin-analyze FILE.KMA --loops\n"
    "       tavolin-analyze FILE.KMA --forces [--ticks N] [--every K] [--reciprocating]\n"
    "       tavolin-analyze --design KIND OPTIONS -o OUT.KMA\n"
    "       tavolin-analyze --help | --version\n"
    "       (any of these with --lang zh|en)\n";

// Repeats facts the code holds elsewhere: the defaults of Options, the upper bound in TakeCount,
// the words of LoopKindName and the columns written by Analyse. A change to one of those needs the
// same change here.
constexpr const char* kHelp =
    "Analyses the motion of a mechanism file (*.KMA) and prints it as CSV.\n"
    "\n"
    "The analysis is planned as the Finish command plans it, the time step makes\n"
    "the fastest driving member turn 1 degree per tick, and the first frame is\n"
    "printed as tick 0, followed by N motion steps.\n"
    "\n"
    "Options:\n"
    "  --ticks N         motion steps after the first frame, 0 to 1000000000\n"
    "                    (default 360)\n"
    "  --every K         print every K-th tick only: 0, K, 2K, ..., K from 1 to\n"
    "                    1000000000 (default 1)\n"
    "  --reciprocating   reverse the drivers when a frame cannot be assembled,\n"
    "                    instead of stopping\n"
    "  --limits          print the exact limit positions ahead (forward) and\n"
    "                    behind (backward, every speed reversed) within N ticks:\n"
    "                    direction,ticks,kind,index,value, where ticks is the\n"
    "                    fractional number of ticks to the limit and value the\n"
    "                    first driving member's v1 there (empty when none)\n"
    "  --loops           print the figures of the recognised loops (four-bars,\n"
    "                    slider-cranks, guide bars) as CSV\n"
    "                    loop,kind,elements,figure,value,unit,at: loops numbered\n"
    "                    from 1, kind four-bar, slider-crank or guide-bar,\n"
    "                    elements the moving bar<N> and slider<N> joined by ';',\n"
    "                    the input first; one row per figure that applies:\n"
    "                      class  crank-rocker, double-crank, double-rocker,\n"
    "                             triple-rocker, change-point, crank-slider,\n"
    "                             rocker-slider, rotating-guide, oscillating-guide\n"
    "                      transmission-angle-min  least transmission angle\n"
    "                             (acute, between coupler and the output's\n"
    "                             direction of motion), deg; 90 throughout\n"
    "                             for a guide bar (at 0)\n"
    "                      coupler-angle-min, coupler-angle-max  four-bars: the\n"
    "                             angle between coupler and output link at their\n"
    "                             joint, 0 to 180, deg\n"
    "                      swing  rocker or guide swing, deg\n"
    "                      stroke  slider travel, length\n"
    "                      limit-angle  crank angle between the limit\n"
    "                             positions, deg (a crank driving a\n"
    "                             reciprocating output only)\n"
    "                      time-ratio  the working stroke's time over the\n"
    "                             return's (likewise)\n"
    "                    at: the input's position where the angle figures occur\n"
    "                    (a bar's angle in [0, 360) deg, a slider's position)\n"
    "  --forces          print the forces of every printed tick instead of the\n"
    "                    motion: tick,what,index,on,by,v1,v2,v3,unit with the\n"
    "                    reactions in the pairs, the drivers' balancing torques\n"
    "                    or forces, the shaking force and moment on the frame and\n"
    "                    the residual of the virtual-power check (N, N·m)\n"
    "  --design KIND     design a mechanism from requirements and write it to\n"
    "                    -o OUT.KMA (no FILE): crank-rocker --rocker C --swing\n"
    "                    PSI --time-ratio K (--frame D | --best-transmission);\n"
    "                    slider-crank --stroke H --time-ratio K --offset E;\n"
    "                    quick-return --time-ratio K --frame D. Prints\n"
    "                    name,value: crank, coupler, rocker, frame, offset,\n"
    "                    guide as they apply, limit-angle and\n"
    "                    transmission-angle-min (degrees)\n"
    "  --lang zh|en      write the messages in Chinese or English (default: the\n"
    "                    language the program saved, else the locale's; the\n"
    "                    CSV is the same in both)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Output: the header tick,kind,index,v1,v2,v3,v4,v5,v6 and, per printed tick,\n"
    "every point (X, Y, Vx, Vy, Ax, Ay), bar (Angle, Omega, Alpha, Length),\n"
    "slider (Position, Velocity, Accel) and gear (Angle, Omega, Alpha), each kind\n"
    "in ascending index. Unused fields are empty; numbers round-trip exactly.\n"
    "A tick whose frame failed to assemble prints no rows: with --reciprocating\n"
    "the ticks on which the drivers reverse are absent from the output.\n"
    "\n"
    "Exit status: 0 all ticks ran; 1 wrong command line, the file cannot be\n"
    "opened or is malformed, or the output could not be written; 2 the\n"
    "mechanism cannot be analysed, or the reciprocating mode is refused;\n"
    "3 a frame failed to assemble: the good ticks before it are printed, and\n"
    "stderr explains the failure in one line, \"tick N: \" and the reason (the\n"
    "group that reached its limit and the exact limit position, or the frame\n"
    "check that failed and the driving member's position).\n";

// The two Given flags exist because the numbers cannot tell: --every 1 equals the default, yet it
// still clashes with --limits and --loops. With --limits, Ticks is the reach of the search instead
// of a number of steps.
struct Options {
    std::string File;
    long Ticks = 360;
    long Every = 1;
    bool Reciprocating = false;
    bool Limits = false;
    bool Loops = false;
    bool EveryGiven = false;
    bool TicksGiven = false;
};

// A whole non-negative decimal number, at most `max`.
bool ParseCount(std::string_view text, long max, long& value) {
    long v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space and no plus sign, and reports an overflow in ec. For "12x"
    // it succeeds with 12 but ptr stops at the x, so the comparison with end refuses it.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < 0 || v > max) return false;
    value = v;
    return true;
}

// Error means the reason is already printed and only the usage is left for main to add; Help and
// Version end the run without needing a file.
enum class ParseResult { Run, Help, Version, Error };

// NotThis leaves i alone so the next option can be tried. After Taken, i stands on the last
// argument used, which the loop's ++i then passes.
enum class OptionMatch { NotThis, Taken, Error };

// "--ticks N", "--ticks=N" and the same for "--every": a whole number of at
// least `low`. Counts stay far below what a long or the tick column holds.
OptionMatch TakeCount(std::string_view name, long low, int argc, char** argv, int& i,
                      long& target) {
    constexpr long kMaxCount = 1000000000L;
    const std::string_view arg = argv[i];
    if (arg.substr(0, name.size()) != name) return OptionMatch::NotThis;
    std::string_view value;
    if (arg.size() == name.size()) {
        if (i + 1 >= argc) {
            Complain(Say("%1 后面应有一个数", "%1 needs a number", {argv[i]}));
            return OptionMatch::Error;
        }
        // The next argument is taken whatever it looks like: "--ticks --every" fails with
        // "--every" named as the bad value.
        value = argv[++i];
    } else if (arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
    } else {
        return OptionMatch::NotThis;
    }
    // ParseCount stores the number before low is compared, so --every 0 leaves 0 in target. The
    // Error return ends parsing, which keeps that 0 away from the modulo in Analyse.
    if (!ParseCount(value, kMaxCount, target) || target < low) {
        Complain(Say("%1 取 %2 到 %3 之间的整数，而不是“%4”", "%1 takes a whole number from %2 to %3, not \"%4\"",
                     {std::string(name), std::to_string(low), std::to_string(kMaxCount), std::string(value)}));
        return OptionMatch::Error;
    }
    return OptionMatch::Taken;
}

// Reads from left to right and stops at the first thing that decides: --help before a wrong option
// shows the help, after it the error wins. Combinations are judged after the loop, so the order of
// the options does not matter there.
ParseResult ParseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        if (arg == "--version") return ParseResult::Version;
        if (arg == "--reciprocating") {
            o.Reciprocating = true;
            continue;
        }
        if (arg == "--limits") {
            o.Limits = true;
            continue;
        }
        if (arg == "--loops") {
            o.Loops = true;
            continue;
        }
        OptionMatch match = TakeCount("--ticks", 0, argc, argv, i, o.Ticks);
        if (match == OptionMatch::Taken) o.TicksGiven = true;
        // --every is tried only when the argument was not --ticks, because a taken count may have
        // moved i on to its value, and TakeCount reads argv[i] afresh.
        if (match == OptionMatch::NotThis) {
            match = TakeCount("--every", 1, argc, argv, i, o.Every);
            if (match == OptionMatch::Taken) o.EveryGiven = true;
        }
        if (match == OptionMatch::Error) return ParseResult::Error;
        if (match == OptionMatch::Taken) continue;
        // A lone "-" passes as a file name, since only longer words starting with a dash count as
        // options.
        if (arg.size() > 1 && arg[0] == '-') {
            Complain(Say("没有 %1 这个选项", "unknown option %1", {argv[i]}));
            return ParseResult::Error;
        }
        if (!o.File.empty()) {
            Complain(Say("一次只能分析一个机构文件", "only one mechanism file can be analysed"));
            return ParseResult::Error;
        }
        o.File = arg;
    }
    if (o.File.empty()) {
        Complain(Say("没有给出机构文件", "no mechanism file given"));
        return ParseResult::Error;
    }
    // --ticks stays allowed with --limits, where it sets how far the search reaches.
    if (o.Limits && (o.EveryGiven || o.Reciprocating)) {
        Complain(Say("--limits 不能与 --every 或 --reciprocating 同用", "--limits takes no --every and no --reciprocating"));
        return ParseResult::Error;
    }
    if (o.Loops && (o.Limits || o.TicksGiven || o.EveryGiven || o.Reciprocating)) {
        Complain(Say("--loops 不能与 --ticks、--every、--reciprocating 或 --limits 同用",
                     "--loops takes no --ticks, --every, --reciprocating or --limits"));
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

// The motion's rows: tick, kind, index, then the values padded to six fields.
class CsvWriter : public CsvBuffer {
public:
    // Takes at most six values; more would widen the row beyond the header. A slider gives three,
    // so three bare commas follow: "5,slider,2,1.5,0,0,,," still has nine columns. endRow lets the
    // buffer drain during long runs.
    void row(long tick, const char* kind, int index, std::initializer_list<double> values) {
        integer(tick);
        out_ += ',';
        out_ += kind;
        out_ += ',';
        integer(index);
        int fields = 0;
        for (double v : values) {
            out_ += ',';
            number(v);
            ++fields;
        }
        for (; fields < 6; ++fields) out_ += ',';
        endRow();
    }
};

// Prints the state that the plan or the last step left in the mechanism. The tables are numbered
// from 1, and the index in a row is that number, so the loops run up to and including count().
void PrintFrame(CsvWriter& csv, const Mechanism& m, long tick) {
    for (int i = 1; i <= m.Points.count(); ++i) {
        const PointRec& p = m.Points[i];
        csv.row(tick, "point", i, {p.X, p.Y, p.Vx, p.Vy, p.Ax, p.Ay});
    }
    for (int i = 1; i <= m.Bars.count(); ++i) {
        const BarRec& b = m.Bars[i];
        csv.row(tick, "bar", i, {b.Angle, b.Omega, b.Alpha, b.Length});
    }
    for (int i = 1; i <= m.Sliders.count(); ++i) {
        const SliderRec& s = m.Sliders[i];
        csv.row(tick, "slider", i, {s.Position, s.Velocity, s.Accel});
    }
    for (int i = 1; i <= m.Gears.count(); ++i) {
        const GearRec& g = m.Gears[i];
        csv.row(tick, "gear", i, {g.Angle, g.Omega, g.Alpha});
    }
}

// These words go into the CSV, which is the same in both languages, so they do not pass through
// Say as the names in CheckName do.
const char* DriverKindWord(int kind) {
    switch (kind) {
        case kDriverBar: return "bar";
        case kDriverSlider: return "slider";
        case kDriverGear: return "gear";
        default: return "";
    }
}

// Used in a message on stderr, so it follows the language. A kind without a case still gets a
// general name, which keeps the sentence in LimitRow whole.
std::string CheckName(int kind) {
    switch (kind) {
        case kFailBarLength: return Say("杆长检查", "the bar length check");
        case kFailBarFix: return Say("固联角检查", "the fixed angle check");
        case kFailGearMesh: return Say("齿轮啮合检查", "the gear mesh check");
        case kFailProxyBar: return Say("代用主动杆的标定", "the proxy bar calibration");
        default: return Say("一项装配检查", "a frame check");
    }
}

// The direction of a limit search as the messages name it.
std::string DirectionName(std::string_view direction) {
    return direction == "forward" ? Say("向前", "forward") : Say("向后", "backward");
}

// One row of the limits: direction, ticks, kind, index, value; ticks and
// value empty when no limit lies within reach.
void LimitRow(CsvWriter& csv, const char* direction, const LimitResult& r) {
    csv.text(direction);
    csv.text(",");
    if (r.found) csv.number(r.ticks);
    csv.text(",");
    csv.text(DriverKindWord(r.driverKind));
    csv.text(",");
    csv.number(r.driverIndex);
    csv.text(",");
    if (r.found) csv.number(r.value);
    csv.text("\n");
    // A check that fails during the search is told on stderr beside the row; it does not change
    // the exit status, which PrintLimits returns as 0.
    if (r.checkFailed) {
        char at[32];
        const auto end = std::to_chars(at, at + sizeof at, r.failureTicks).ptr;
        Complain(Say("%1：在到达极限位置之前，%2在第 %3 步不通过：%4",
                     "%1: %2 fails at tick %3 before any limit: %4",
                     {DirectionName(direction), CheckName(r.failure.Kind), std::string(at, end),
                      ShownText(r.explanation)}));
    }
}

// Both searches start from the planned position: m is const here and Analyse calls this before any
// step. With the default of 360, one looks up to 360 ticks ahead and the other as far back.
// Finding no limit is a result, not an error, so the status is 0.
int PrintLimits(CsvWriter& csv, const Mechanism& m, long ticks) {
    LimitRow(csv, "forward", FindLimit(m, +1, static_cast<double>(ticks)));
    LimitRow(csv, "backward", FindLimit(m, -1, static_cast<double>(ticks)));
    csv.flush();
    return kExitOk;
}

// One row of the loop figures; `unit` and `at` may be empty.
void FigureRow(CsvWriter& csv, const std::string& head, const char* figure, double value,
               const char* unit, const double* at = nullptr) {
    // head already holds loop, kind and elements with its closing comma, so four fields remain to
    // be written. With a null at the row ends in a comma and the last column is empty.
    csv.text(head);
    csv.text(figure);
    csv.text(",");
    csv.number(value);
    csv.text(",");
    csv.text(unit);
    csv.text(",");
    if (at) csv.number(*at);
    csv.text("\n");
}

const char* LoopKindName(LoopKind k) {
    // Without a default a compiler can warn when a LoopKind is added and not named here; the
    // return after the switch covers a value outside the enumeration.
    switch (k) {
        case LoopKind::FourBar: return "four-bar";
        case LoopKind::SliderCrank: return "slider-crank";
        case LoopKind::GuideBar: return "guide-bar";
    }
    return "";
}

// The loop's moving elements, the input first.
std::string LoopElements(const Loop& l) {
    // The names are joined by semicolons so that the list stays one CSV field, as in
    // "bar1;bar2;slider1".
    auto bar = [](int i) { return "bar" + std::to_string(i); };
    auto slider = [](int i) { return "slider" + std::to_string(i); };
    switch (l.Kind) {
        case LoopKind::FourBar: return bar(l.Input) + ";" + bar(l.Coupler) + ";" + bar(l.Output);
        case LoopKind::SliderCrank:
            return l.InputIsSlider ? slider(l.Input) + ";" + bar(l.Coupler) + ";" + bar(l.Crank)
                                   : bar(l.Input) + ";" + bar(l.Coupler) + ";" + slider(l.Output);
        case LoopKind::GuideBar: return bar(l.Input) + ";" + slider(l.Block) + ";" + bar(l.Output);
    }
    return "";
}

int PrintLoops(CsvWriter& csv, const Mechanism& m) {
    // A mechanism without recognised loops gives an empty list, and the output is then the header
    // alone with status 0.
    const std::vector<LoopReport> loops = AnalyseLoops(m);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const Loop& l = loops[i].Loop;
        const LoopFigures& f = loops[i].Figures;
        const std::string head =
            std::to_string(i + 1) + "," + LoopKindName(l.Kind) + "," + LoopElements(l) + ",";
        // The class is a word, not a number, so this row is put together without FigureRow. The
        // two closing commas stand for the empty unit and at:
        // "1,four-bar,bar1;bar2;bar3,class,crank-rocker,," has the seven columns of the header.
        csv.text(head);
        csv.text("class,");
        csv.text(LoopClassName(f.Class));
        csv.text(",,\n");
        // The flags say which figures hold for this loop; an unset one drops its row rather than
        // print a number that means nothing.
        if (f.HasTransmission)
            FigureRow(csv, head, "transmission-angle-min", f.TransmissionMin, "deg", &f.TransmissionMinAt);
        if (f.HasCouplerAngle) {
            FigureRow(csv, head, "coupler-angle-min", f.CouplerAngleMin, "deg", &f.CouplerAngleMinAt);
            FigureRow(csv, head, "coupler-angle-max", f.CouplerAngleMax, "deg", &f.CouplerAngleMaxAt);
        }
        if (f.HasSwing) FigureRow(csv, head, "swing", f.Swing, "deg");
        if (f.HasStroke) FigureRow(csv, head, "stroke", f.Stroke, "length");
        if (f.Reciprocating) {
            FigureRow(csv, head, "limit-angle", f.LimitAngle, "deg");
            FigureRow(csv, head, "time-ratio", f.TimeRatio, "");
        }
    }
    csv.flush();
    return kExitOk;
}

// The steps depend on their order: the load must succeed before anything is put on stdout, the
// plan prepares the state that limits, loops and tick 0 read, and StepMotion then changes that
// state in place.
int Analyse(const Options& o) {
    // The tables are large: one mechanism lives in static storage.
    static Mechanism m;
    const FileResult loaded = LoadMechanism(m, o.File);
    if (!loaded.Ok) {
        Complain(Say("%1：%2", "%1: %2", {o.File, ShownFileError(loaded.Error)}));
        return kExitBadInput;
    }

    CsvWriter csv;
    // The header goes into the buffer before the plan, so a refused mechanism still leaves it on
    // stdout.
    csv.text(o.Limits  ? "direction,ticks,kind,index,value\n"
             : o.Loops ? "loop,kind,elements,figure,value,unit,at\n"
                       : "tick,kind,index,v1,v2,v3,v4,v5,v6\n");

    // A result of -1 means go on, so 0 and above is returned as the exit status. Parsing has ruled
    // out --reciprocating for limits and loops, so those are planned with it off.
    if (const int refused = PlanForBatch(m, o.Reciprocating, csv); refused >= 0) return refused;
    if (o.Limits) return PrintLimits(csv, m, o.Ticks);
    if (o.Loops) return PrintLoops(csv, m);

    PrintFrame(csv, m, 0);
    for (long tick = 1; tick <= o.Ticks; ++tick) {
        const StepOutcome step = StepMotion(m);
        if (step == StepOutcome::Failed) {
            // Hands over the good rows before the explanation appears, so they come first when
            // both streams go to one terminal.
            csv.flush();
            ReportFailure(m, tick);
            return kExitAssemblyFailed;
        }
        // The frame on which the drivers turned round failed to assemble: it
        // is no data, and its tick prints no rows.
        if (step == StepOutcome::Reversed) continue;
        // With --ticks 10 --every 3 this prints 3, 6 and 9 after tick 0; the steps between are
        // computed all the same.
        if (tick % o.Every == 0) PrintFrame(csv, m, tick);
    }
    csv.flush();
    return kExitOk;
}

// A run whose rows could not all be written (a full disk, a closed pipe
// reader) must not report success.
int CheckOutput(int status) {
    // fflush shows errors on what was still buffered, ferror those of earlier writes, which stdio
    // remembers. Success turns into 1, but a status such as 3 is kept.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(Say("无法写出输出结果", "the output could not be written"));
        return status == kExitOk ? kExitBadInput : status;
    }
    return status;
}

}  // namespace
}  // namespace tavolin

int main(int argc, char** argv) {
    // Goes first: the parsers below know no --lang and would refuse it, and their messages need
    // the language settled.
    if (!tavolin::TakeLanguage(argc, argv)) {
        tavolin::PrintUsageHint(tavolin::kUsage);
        return tavolin::kExitBadInput;
    }
    // Design is asked before forces, so a line with both reaches the design parser, which refuses
    // --forces. Both modes read the command line with parsers of their own.
    if (tavolin::IsDesignCommand(argc, argv)) return tavolin::RunDesignCommand(argc, argv);
    if (tavolin::IsForcesCommand(argc, argv)) return tavolin::RunForcesCommand(argc, argv);
    tavolin::Options options;
    switch (tavolin::ParseArguments(argc, argv, options)) {
        case tavolin::ParseResult::Help:
            std::fputs(tavolin::kUsage, stdout);
            std::fputs("\n", stdout);
            std::fputs(tavolin::kHelp, stdout);
            return tavolin::CheckOutput(tavolin::kExitOk);
        case tavolin::ParseResult::Version:
            std::printf("tavolin-analyze %s\n", TAVOLIN_VERSION);
            return tavolin::CheckOutput(tavolin::kExitOk);
        case tavolin::ParseResult::Error:
            tavolin::PrintUsageHint(tavolin::kUsage);
            return tavolin::kExitBadInput;
        case tavolin::ParseResult::Run:
            break;
    }
    // Analyse has returned and its writer is destroyed before the check runs, so the rows have
    // left the buffer.
    return tavolin::CheckOutput(tavolin::Analyse(options));
}
