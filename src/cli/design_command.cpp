/*
 * Turns the --design command line into a linkage, saves it as a .KMA file and prints its figures
 * as name,value rows. IsDesignCommand tells the caller whether to come here; RunDesignCommand then
 * fills a Request through ParseRequest, checks the numbers with Need, calls the design function of
 * the kind, builds a mechanism from the first solution and saves it. The CSV comes last, so a
 * refusal, a missing solution or a failed save puts no rows on stdout. Angles are degrees on the
 * command line and in the CSV, radians in between.
 */
#include "cli/design_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "core/design/linkage_design.h"
#include "core/model/mechanism_file.h"

namespace tavolin {

namespace {

// π to the last bit of a double (the model's own constant is the design's
// shorter one, kept for what the files and the engine have always computed).
constexpr double kHalfTurn = 3.14159265358979323846;

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitNoSolution = 2;

// The options each kind takes (a value each, but --best-transmission).
const std::map<std::string, std::set<std::string>>& KindOptions() {
    // Built on the first call and shared by later ones. ParseRequest uses the keys as the list of
    // valid kinds, so a new kind needs an entry here as well as a branch in RunDesignCommand,
    // whose last else takes whatever is not one of the first two.
    static const std::map<std::string, std::set<std::string>> kinds = {
        {"crank-rocker", {"--rocker", "--swing", "--time-ratio", "--frame", "--best-transmission"}},
        {"slider-crank", {"--stroke", "--time-ratio", "--offset"}},
        {"quick-return", {"--time-ratio", "--frame"}},
    };
    return kinds;
}

// Prints the reason and the usage and hands back the status, so callers can write it as one
// return; ParseRequest drops the value with a comma expression and returns false instead.
int Refuse(const std::string& what) {
    Complain(what);
    PrintUsageHint("Usage: tavolin-analyze --design crank-rocker --rocker C --swing PSI --time-ratio K\n"
               "                       (--frame D | --best-transmission) -o OUT.KMA\n"
               "       tavolin-analyze --design slider-crank --stroke H --time-ratio K --offset E -o OUT.KMA\n"
               "       tavolin-analyze --design quick-return --time-ratio K --frame D -o OUT.KMA\n");
    return kExitBadInput;
}

bool ParseNumber(std::string_view text, double& v) {
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and stops at the first character it cannot use, so "12mm" is
    // refused because ptr does not reach the end. It also reads "inf" and "nan", which isfinite
    // keeps out of the range checks in Need.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end && std::isfinite(v);
}

// Values is keyed by the option as typed, dashes included, and a repeated option keeps its last
// number. Best stands apart because --best-transmission takes no value.
struct Request {
    std::string Kind, Out;
    std::map<std::string, double> Values;
    bool Best = false;
};

// Reads the command line; an error message on stderr and false when it is wrong.
bool ParseRequest(int argc, char** argv, Request& r, int& status) {
    status = kExitBadInput;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--design" || arg == "-o") {
            if (i + 1 >= argc) return Refuse(Say("%1 后面应有一个值", "%1 needs a value", {arg})), false;
            (arg == "-o" ? r.Out : r.Kind) = argv[++i];
            continue;
        }
        if (arg == "--best-transmission") {
            r.Best = true;
            continue;
        }
        // These belong to the motion and force modes. They are tested before the general --
        // branch, which would otherwise take them for design options and demand a number.
        if (arg == "--ticks" || arg == "--every" || arg == "--reciprocating" || arg == "--limits" ||
            arg == "--loops" || arg == "--forces" || arg.rfind("--ticks=", 0) == 0 ||
            arg.rfind("--every=", 0) == 0)
            return Refuse(Say("%1 不能与 --design 同用", "%1 cannot be combined with --design", {arg})), false;
        // Any other long option takes the next argument as its number at once, so "--offset -5"
        // reads -5 rather than an option. Whether the kind knows the name is settled after the
        // loop.
        if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
            if (i + 1 >= argc) return Refuse(Say("%1 后面应有一个数", "%1 needs a number", {arg})), false;
            double v = 0;
            if (!ParseNumber(argv[i + 1], v))
                return Refuse(Say("%1 取一个数，而不是“%2”", "%1 takes a number, not \"%2\"", {arg, argv[i + 1]})), false;
            r.Values[arg] = v;
            ++i;
            continue;
        }
        if (!arg.empty() && arg[0] == '-') return Refuse(Say("没有 %1 这个选项", "unknown option %1", {arg})), false;
        return Refuse(Say("设计模式不读机构文件（它用 -o 写出一个）",
                          "the design mode reads no mechanism file (it writes one with -o)")), false;
    }
    // Checked once the whole line is read, since --design may follow the options it governs.
    const auto kind = KindOptions().find(r.Kind);
    if (kind == KindOptions().end())
        return Refuse(Say("--design 取 crank-rocker、slider-crank 或 quick-return，而不是“%1”",
                          "--design takes crank-rocker, slider-crank or quick-return, not \"%1\"", {r.Kind})), false;
    for (const auto& [name, value] : r.Values)
        if (!kind->second.count(name))
            return Refuse(Say("%1 不用 %2", "%1 takes no %2", {r.Kind, name})), false;
    if (r.Best && !kind->second.count("--best-transmission"))
        return Refuse(Say("%1 不用 %2", "%1 takes no %2", {r.Kind, "--best-transmission"})), false;
    if (r.Out.empty()) return Refuse(Say("设计模式需要 -o OUT.KMA", "the design mode needs -o OUT.KMA")), false;
    return true;
}

// A required value within its range, or a message naming the option.
bool Need(const Request& r, const char* name, double low, bool lowOpen, double high, double& v) {
    const auto it = r.Values.find(name);
    if (it == r.Values.end()) {
        Refuse(Say("%1 需要 %2", "%1 needs %2", {r.Kind, name}));
        return false;
    }
    v = it->second;
    // With lowOpen the bound itself is refused: a swing of 0 fails, while a time ratio of exactly
    // 1 passes. The upper bound is always excluded, so a swing of 180 fails too.
    const bool below = lowOpen ? v <= low : v < low;
    if (below || v >= high) {
        auto g = [](double x) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%g", x);
            return std::string(buf);
        };
        if (std::isinf(high) && lowOpen)
            Refuse(Say("%1 必须大于 %2，而不是 %3", "%1 must be above %2, not %3", {name, g(low), g(v)}));
        else if (std::isinf(high))
            Refuse(Say("%1 不能小于 %2，而不是 %3", "%1 must be at least %2, not %3", {name, g(low), g(v)}));
        else
            Refuse(Say("%1 必须在 %2 与 %3 之间，而不是 %4", "%1 must lie between %2 and %3, not %4",
                       {name, g(low), g(high), g(v)}));
        return false;
    }
    return true;
}

std::string Number(double v) {
    // The shortest form of a double needs at most 24 characters, so 32 is enough and the to_chars
    // result needs no check.
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Degrees(double radians) { return Number(radians * 180 / kHalfTurn); }

}  // namespace

bool IsDesignCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--design") return true;
    return false;
}

int RunDesignCommand(int argc, char** argv) {
    Request r;
    int status = kExitOk;
    if (!ParseRequest(argc, argv, r, status)) return status;
    const double inf = INFINITY;
    double k = 0;
    if (!Need(r, "--time-ratio", 1, false, inf, k)) return kExitBadInput;
    DesignOutcome outcome;
    std::string remark;
    if (r.Kind == "crank-rocker") {
        double c = 0, psi = 0, d = 0;
        if (!Need(r, "--rocker", 0, true, inf, c) || !Need(r, "--swing", 0, true, 180, psi))
            return kExitBadInput;
        const bool hasFrame = r.Values.count("--frame") > 0;
        // Equal means both or neither was given; exactly one of them must settle the frame length.
        if (hasFrame == r.Best) return Refuse(Say("crank-rocker 需要 --frame D 或 --best-transmission 二者之一",
                              "crank-rocker needs either --frame D or --best-transmission"));
        if (hasFrame && !Need(r, "--frame", 0, true, inf, d)) return kExitBadInput;
        // Need has kept the swing between 0 and 180 degrees; it goes in as radians, so 90 becomes
        // about 1.5708.
        outcome = r.Best ? DesignCrankRockerBestTransmission(c, psi * kHalfTurn / 180, k)
                         : DesignCrankRocker(c, psi * kHalfTurn / 180, k, d);
        remark = "按行程速比系数设计的曲柄摇杆机构：摇杆 " + Number(c) + "，摆角 " +
                 Number(psi) + "°，K = " + Number(k) + "。";
    } else if (r.Kind == "slider-crank") {
        double h = 0, e = 0;
        if (!Need(r, "--stroke", 0, true, inf, h)) return kExitBadInput;
        // The offset has no range here: zero and negative numbers pass on to the design, but
        // leaving it out is refused.
        if (!r.Values.count("--offset")) return Refuse("slider-crank needs --offset");
        e = r.Values.at("--offset");
        outcome = DesignSliderCrank(h, k, e);
        remark = "按行程速比系数设计的偏置曲柄滑块机构：行程 " + Number(h) + "，K = " +
                 Number(k) + "，偏距 " + Number(e) + "。";
    } else {
        double d = 0;
        if (!Need(r, "--frame", 0, true, inf, d)) return kExitBadInput;
        outcome = DesignQuickReturn(k, d);
        remark = "按行程速比系数设计的摆动导杆机构：K = " + Number(k) + "，机架 " +
                 Number(d) + "。";
    }
    if (!outcome.Ok) {
        Complain(ShownMessage(outcome.Refusal));
        return kExitNoSolution;
    }
    const LinkageDesign& best = outcome.Solutions.front();
    const auto m = std::make_unique<Mechanism>();
    if (!BuildDesignedMechanism(*m, best, remark)) {
        Complain(Say("设计出的机构无法画出", "the designed mechanism could not be drawn"));
        return kExitNoSolution;
    }
    const FileResult saved = SaveMechanism(*m, r.Out);
    if (!saved.Ok) {
        Complain(Say("%1：%2", "%1: %2", {r.Out, ShownFileError(saved.Error)}));
        return kExitBadInput;
    }
    std::string out = "name,value\n";
    auto row = [&](const char* name, const std::string& v) { out += std::string(name) + "," + v + "\n"; };
    row("crank", Number(best.Crank));
    switch (best.Kind) {
    case DesignKind::CrankRocker:
        row("coupler", Number(best.Coupler));
        row("rocker", Number(best.Rocker));
        row("frame", Number(best.Frame));
        break;
    case DesignKind::SliderCrank:
        row("coupler", Number(best.Coupler));
        row("offset", Number(best.Offset));
        break;
    case DesignKind::QuickReturn:
        row("frame", Number(best.Frame));
        row("guide", Number(best.Guide));
        break;
    }
    row("limit-angle", Degrees(best.LimitAngle));
    row("transmission-angle-min", Degrees(best.TransmissionMin));
    std::fwrite(out.data(), 1, out.size(), stdout);
    // fwrite may only fill stdio's buffer, so a full disk can first show at the flush. The .KMA
    // file is already saved by then and stays.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(Say("无法写出输出结果", "the output could not be written"));
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace tavolin
