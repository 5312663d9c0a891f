// The force mode of the batch tool: the mechanism is planned and stepped as
// in the normal run, and every printed tick gives the reactions in its pairs,
// the balancing torque or force of each driver, the shaking force and moment
// on the frame and the residual of the virtual-power check.
#include "cli/forces_command.h"

#include "cli/batch_run.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/forces.h"
#include "core/analysis/limits.h"
#include "core/model/engine_messages.h"
#include "core/model/mechanism_file.h"

namespace tavolin {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitNotAnalysable = 2;
constexpr int kExitAssemblyFailed = 3;
// Fits a 32-bit long, and so does the tick loop's last increment past it.
constexpr long kMaxCount = 1000000000L;

struct ForceOptions {
    std::string File;
    long Ticks = 360;
    long Every = 1;
    bool Reciprocating = false;
};

int Refuse(const std::string& what) {
    Complain(what);
    PrintUsageHint("Usage: tavolin-analyze FILE.KMA --forces [--ticks N] [--every K] [--reciprocating]\n");
    return kExitBadInput;
}

// "--name N" or "--name=N": a whole number from `low` to 1000000000.
bool TakeCount(std::string_view name, long low, int argc, char** argv, int& i, long& target,
               bool& matched, std::string& error) {
    // False means a wrong value, with the text in error. True with matched unset means the
    // argument is something else; true with matched set means it was consumed, along with the next
    // one in the "--name N" form, where i is moved on.
    const std::string_view arg = argv[i];
    matched = false;
    std::string_view value;
    if (arg == name) {
        if (i + 1 >= argc) {
            error = Say("%1 后面应有一个数", "%1 needs a number", {std::string(name)});
            matched = true;
            return false;
        }
        value = argv[++i];
    } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
    } else {
        // Only '=' may follow the name inside one argument, so --ticks5 falls through to here and
        // Parse reports it as unknown.
        return true;
    }
    matched = true;
    long v = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, v);
    // An empty value, trailing characters and a number too large for a long fail here too; target
    // then keeps its old value.
    if (ec != std::errc() || ptr != end || v < low || v > kMaxCount) {
        error = Say("%1 取 %2 到 %3 之间的整数，而不是“%4”", "%1 takes a whole number from %2 to %3, not \"%4\"",
                    {std::string(name), std::to_string(low), std::to_string(kMaxCount), std::string(value)});
        return false;
    }
    target = v;
    return true;
}

// Fills the options from left to right and stops at the first mistake. It prints nothing itself:
// the text goes to error, and RunForcesCommand passes it to Refuse, which adds the usage.
bool Parse(int argc, char** argv, ForceOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--forces") continue;
        if (arg == "--reciprocating") {
            o.Reciprocating = true;
            continue;
        }
        if (arg == "--limits" || arg == "--loops") {
            error = Say("--forces 不能与 %1 同用", "--forces cannot be combined with %1", {std::string(arg)});
            return false;
        }
        bool matched = false;
        if (!TakeCount("--ticks", 0, argc, argv, i, o.Ticks, matched, error)) return false;
        // A consumed count must skip the rest of the loop body, as arg still views the option and
        // would be reported as unknown below.
        if (matched) continue;
        if (!TakeCount("--every", 1, argc, argv, i, o.Every, matched, error)) return false;
        if (matched) continue;
        if (arg.size() > 1 && arg[0] == '-') {
            error = Say("没有 %1 这个选项", "unknown option %1", {std::string(arg)});
            return false;
        }
        if (!o.File.empty()) {
            error = Say("一次只能分析一个机构文件", "only one mechanism file can be analysed");
            return false;
        }
        o.File = arg;
    }
    if (o.File.empty()) {
        error = Say("没有给出机构文件", "no mechanism file given");
        return false;
    }
    return true;
}

// The force rows: elements named as `bar3`, `frame`; a negative zero as 0.
class Csv : public CsvBuffer {
public:
    // Adding 0.0 turns -0.0 into 0.0 and leaves other values as they are. The base method is not
    // virtual, so this holds for calls made through a Csv, not through a CsvBuffer reference.
    void number(double v) { CsvBuffer::number(v + 0.0); }
    void element(const ElementRef& e) {
        switch (e.Kind) {
            // The frame has no number, hence the return; the other kinds break to have their index
            // appended, as in "slider2".
            case ForceElementKind::Frame: text("frame"); return;
            case ForceElementKind::Bar: text("bar"); break;
            case ForceElementKind::Slider: text("slider"); break;
            case ForceElementKind::Gear: text("gear"); break;
        }
        integer(e.Index);
    }
};

const char* const kNewton = "N";
const char* const kNewtonMetre = "N·m";

// tick,what,index,on,by,v1,v2,v3,unit; `index` 0 and a null `by` are empty.
void Row(Csv& csv, long tick, const char* what, int index, const ElementRef* on, const ElementRef* by,
         double v1, const double* v2, const double* v3, const char* unit) {
    // A balance of 3.5 on bar 1 at tick 12 becomes "12,balance,1,bar1,,3.5,,,N·m". The commas are
    // written whether or not a field is filled, which keeps nine columns; v2 and v3 are pointers
    // so that an absent value differs from a zero.
    csv.integer(tick);
    csv.text(",");
    csv.text(what);
    csv.text(",");
    if (index > 0) csv.integer(index);
    csv.text(",");
    if (on) csv.element(*on);
    csv.text(",");
    if (by) csv.element(*by);
    csv.text(",");
    csv.number(v1);
    csv.text(",");
    if (v2) csv.number(*v2);
    csv.text(",");
    if (v3) csv.number(*v3);
    csv.text(",");
    csv.text(unit);
    csv.endRow();
}

void PrintForces(Csv& csv, long tick, const ForceResult& r) {
    for (const PinReaction& p : r.Pins) Row(csv, tick, "reaction", p.Point, &p.On, &p.By, p.Fx, &p.Fy, nullptr, kNewton);
    for (const SlideReaction& s : r.Slides) {
        const ElementRef on{ForceElementKind::Slider, s.Slider};
        Row(csv, tick, "reaction", s.Slider, &on, &s.Guide, s.Fx, &s.Fy, &s.Moment, kNewton);
    }
    for (const MeshReaction& g : r.Meshes) Row(csv, tick, "reaction", g.Mesh, &g.On, &g.By, g.Fx, &g.Fy, nullptr, kNewton);
    // A slider driver is balanced by a force, other drivers by a torque, hence the choice of unit.
    for (const BalanceResult& b : r.Balances)
        Row(csv, tick, "balance", b.Driver.Index, &b.Driver, nullptr, b.Value, nullptr, nullptr,
            b.Driver.Kind == ForceElementKind::Slider ? kNewton : kNewtonMetre);
    // Relies on a default ElementRef naming the frame; index 0 leaves that column empty.
    const ElementRef frame{};
    Row(csv, tick, "shaking", 0, &frame, nullptr, r.ShakingFx, &r.ShakingFy, &r.ShakingMoment, kNewton);
    Row(csv, tick, "power-residual", 0, nullptr, nullptr, r.PowerResidual, nullptr, nullptr, "");
}

// One printed tick: its rows, or at an exact limit position a line on stderr
// and no rows (the reactions are unbounded there).
void Tick(Csv& csv, const ForceAnalysis& fa, const Mechanism& m, long tick) {
    // The outcome is not returned: a tick without a solution costs its rows but neither stops the
    // run nor changes the exit status.
    const ForceResult r = fa.solve(m);
    if (r.Ok) {
        PrintForces(csv, tick, r);
        return;
    }
    Complain(Say("第 %1 步：%2", "tick %1: %2", {std::to_string(tick), ShownMessage(r.Message)}));
}

int Run(const ForceOptions& o) {
    static Mechanism m;  // the tables are large
    const FileResult loaded = LoadMechanism(m, o.File);
    if (!loaded.Ok) {
        Complain(Say("%1：%2", "%1: %2", {o.File, ShownFileError(loaded.Error)}));
        return kExitBadInput;
    }
    // Made after the file is loaded, so an unreadable file leaves stdout empty, while later
    // refusals still leave the header.
    Csv csv;
    csv.text("tick,what,index,on,by,v1,v2,v3,unit\n");
    if (const int refused = PlanForBatch(m, o.Reciprocating, csv); refused >= 0) return refused;
    // The file's dynamics data; without it zero masses and loads, lengths in mm.
    const ForceAnalysis fa(m, m.Dyn);
    if (!fa.ok()) {
        csv.flush();
        std::fprintf(stderr, "%s\n", ShownMessage(fa.message()).c_str());
        return kExitNotAnalysable;
    }
    Tick(csv, fa, m, 0);
    for (long tick = 1; tick <= o.Ticks; ++tick) {
        // The motion is stepped through unprinted ticks as well, since a step starts from the
        // state the last one left in m; --ticks 10 --every 4 prints 0, 4 and 8.
        const StepOutcome step = StepMotion(m);
        if (step == StepOutcome::Failed) {
            csv.flush();
            ReportFailure(m, tick);
            return kExitAssemblyFailed;
        }
        if (step == StepOutcome::Reversed) continue;  // a failed frame is no data
        if (tick % o.Every == 0) Tick(csv, fa, m, tick);
    }
    csv.flush();
    return kExitOk;
}

}  // namespace

bool IsForcesCommand(int argc, char** argv) {
    bool forces = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") return false;
        // No early return here: a --help or --version further on still has to turn the answer to
        // false.
        if (arg == "--forces") forces = true;
    }
    return forces;
}

int RunForcesCommand(int argc, char** argv) {
    ForceOptions o;
    std::string error;
    if (!Parse(argc, argv, o, error)) return Refuse(error);
    const int status = Run(o);
    // Run's Csv is gone by now and its buffer handed over, so this flush covers the last rows. An
    // earlier status such as 3 is kept; only 0 becomes 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(Say("无法写出输出结果", "the output could not be written"));
        return status == kExitOk ? kExitBadInput : status;
    }
    return status;
}

}  // namespace tavolin
