// The soak: runs tavolin-analyze on mechanism files for many ticks in both
// modes and reads what it prints. Every printed number must be finite, and in
// every printed frame each bar's end points (from the printed point rows)
// must lie at the bar's printed length within 1e-9 relative. The Length
// column alone cannot show drift (it is the stored length); the distance
// between the printed end points can.
//
//   tavolin_soak_check --analyze PROGRAM [--ticks N] [--jobs J] FILE.KMA...
//
// One line per run (file and mode) with the ticks printed, the worst
// relative drift and where it was; exit 1 when any run breaks a rule.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "core/model/mechanism.h"
#include "core/model/mechanism_file.h"

namespace {

// Relative to the bar's length: for a length of 10, end points 10.00000002 apart drift by 2e-9 and
// fail. The failure text in Run spells the value out, so change both together.
constexpr double kTolerance = 1e-9;

struct Bar {
    int EndA = 0, EndB = 0;
};

// The defaults are what the report line shows when a run never gets going: Status -1 with no exit
// status obtained, LastTick and WorstTick -1 for no tick, and WorstBar 0 because bars count from
// 1.
struct RunResult {
    std::string Name;
    bool Ok = true;
    std::string Problem;  // the first broken rule
    long Frames = 0, LastTick = -1;
    int Status = -1;
    double WorstDrift = 0;
    long WorstTick = -1;
    int WorstBar = 0;
};

// The rows of one printed tick, checked when the next tick starts.
class FrameChecker {
public:
    // Slot 0 stays unused because points and bars are numbered from 1. NAN marks a value not yet
    // printed in the current frame. len_ takes its size from the member bars_, since the parameter
    // has been moved from by then, so bars_ must stay declared before it. r is held by reference
    // and must outlive the checker.
    FrameChecker(std::vector<Bar> bars, int points, RunResult& r)
        : bars_(std::move(bars)), x_(points + 1, NAN), y_(points + 1, NAN), len_(bars_.size(), NAN), r_(r) {}

    // Splits one line into tick, kind, index and six values, and files those under the current
    // frame. A change of tick is the only sign that a frame is complete, so the previous one is
    // checked before anything from the new one is stored.
    void row(std::string_view line) {
        std::string_view f[9];
        int n = 0;
        for (std::size_t start = 0; n < 9; ++n) {
            const std::size_t comma = line.find(',', start);
            f[n] = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
            if (comma == std::string_view::npos) {
                // The last field has no comma after it and must be counted before leaving: "a,b"
                // ends with n at 2, and eight commas give the nine wanted.
                ++n;
                break;
            }
            start = comma + 1;
        }
        if (n != 9) return fail("a row without nine fields: " + std::string(line));
        long tick = 0;
        int index = 0;
        if (!number(f[0], tick) || !number(f[2], index)) return fail("a row without tick and index: " + std::string(line));
        if (tick != tick_) {
            finishFrame();
            tick_ = tick;
        }
        double v[6];
        for (int k = 0; k < 6; ++k) {
            v[k] = 0;
            // An empty field is allowed and leaves the value at 0; only text that is present has
            // to parse.
            if (f[3 + k].empty()) continue;
            // from_chars accepts "nan" and "inf" as doubles, so a successful parse alone does not
            // prove the number finite.
            if (!number(f[3 + k], v[k]) || !std::isfinite(v[k]))
                return fail("tick " + std::to_string(tick) + ": " + std::string(f[1]) + " " +
                            std::to_string(index) + " holds " + std::string(f[3 + k]));
        }
        if (f[1] == "point" && index > 0 && index < static_cast<int>(x_.size())) {
            x_[static_cast<std::size_t>(index)] = v[0];
            y_[static_cast<std::size_t>(index)] = v[1];
        } else if (f[1] == "bar" && index > 0 && index < static_cast<int>(len_.size())) {
            // The bar's printed length is the fourth value, field 6 counted from 0; a point's x
            // and y are fields 3 and 4.
            len_[static_cast<std::size_t>(index)] = v[3];
        }
    }

    void finishFrame() {
        // The first row also arrives here through the change from -1, when there is no frame to
        // check yet.
        if (tick_ < 0) return;
        ++r_.Frames;
        r_.LastTick = tick_;
        for (std::size_t b = 1; b < bars_.size(); ++b) {
            const double length = len_[b];
            const auto a = static_cast<std::size_t>(bars_[b].EndA), e = static_cast<std::size_t>(bars_[b].EndB);
            const double d = std::hypot(x_[e] - x_[a], y_[e] - y_[a]);
            // A missing end point or length is still NAN and makes this test fail, so an
            // incomplete frame cannot pass unnoticed.
            if (!std::isfinite(d) || !std::isfinite(length))
                return fail("tick " + std::to_string(tick_) + ": bar " + std::to_string(b) + " or its ends not printed");
            // A length of zero or less cannot serve as the divisor for a relative drift.
            if (length <= 0) continue;
            const double drift = std::fabs(d - length) / length;
            if (drift > r_.WorstDrift) {
                r_.WorstDrift = drift;
                r_.WorstTick = tick_;
                r_.WorstBar = static_cast<int>(b);
            }
        }
        // Cleared so that a row left out of the next frame shows up as missing instead of reusing
        // this frame's value.
        std::fill(x_.begin(), x_.end(), NAN);
        std::fill(y_.begin(), y_.end(), NAN);
        std::fill(len_.begin(), len_.end(), NAN);
    }

private:
    template <class T>
    static bool number(std::string_view s, T& out) {
        // Requiring the parse to end at the last character rejects text such as "12x"; an empty
        // string fails as well.
        const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
        return res.ec == std::errc{} && res.ptr == s.data() + s.size();
    }
    // Keeps the first problem only. Reading goes on after a failure, so the pipe is drained and
    // the program can still reach its own exit status.
    void fail(const std::string& what) {
        if (r_.Ok) r_.Problem = what;
        r_.Ok = false;
    }

    std::vector<Bar> bars_;
    std::vector<double> x_, y_, len_;
    RunResult& r_;
    long tick_ = -1;
};

// Makes one shell word of a path, because popen hands the command to a shell. A quote inside
// closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

RunResult Run(const std::string& analyze, const std::string& file, bool reciprocating, long ticks) {
    RunResult r;
    r.Name = file.substr(file.find_last_of('/') + 1) + (reciprocating ? " reciprocating" : " strict");
    auto m = std::make_unique<tavolin::Mechanism>();
    const tavolin::FileResult loaded = tavolin::LoadMechanism(*m, file);
    if (!loaded.Ok) {
        r.Ok = false;
        r.Problem = loaded.Error;
        return r;
    }
    // The mechanism is loaded here only to learn which points each bar joins; the coordinates and
    // lengths come from the printed rows.
    std::vector<Bar> bars(static_cast<std::size_t>(m->Bars.count()) + 1);
    for (int b = 1; b <= m->Bars.count(); ++b) bars[static_cast<std::size_t>(b)] = {m->Bars[b].EndA, m->Bars[b].EndB};
    FrameChecker check(std::move(bars), m->Points.count(), r);

    const std::string cmd = Quoted(analyze) + " " + Quoted(file) + " --ticks " + std::to_string(ticks) +
                            (reciprocating ? " --reciprocating" : "") + " 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        r.Ok = false;
        r.Problem = "cannot run " + analyze;
        return r;
    }
    std::vector<char> buf(1 << 20);
    std::string pending;
    bool header = true;
    // A read can end in the middle of a line, so the unfinished tail stays in pending and is
    // completed by the next read.
    for (std::size_t got; (got = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) {
        pending.append(buf.data(), got);
        std::size_t start = 0;
        for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string_view line(pending.data() + start, nl - start);
            if (header) header = false;
            else check.row(line);
        }
        // Only after the loop, because each line is a view into pending.
        pending.erase(0, start);
    }
    // No later tick follows the last frame to trigger its check.
    check.finishFrame();
    const int raw = ::pclose(pipe);
    r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // 0: every tick ran; 3 in the strict mode: the motion stopped on a frame
    // that cannot be assembled (a limit position), after the good ticks; 2:
    // the reciprocating mode refused (a gear proxy drive).
    const bool accepted = r.Status == 0 || (r.Status == 3 && !reciprocating) || (r.Status == 2 && reciprocating);
    if (!accepted && r.Ok) {
        r.Ok = false;
        r.Problem = "exit status " + std::to_string(r.Status);
    }
    // Only status 0 promises the full count; a run that ended with an accepted 2 or 3 may stop
    // earlier.
    if (r.Status == 0 && r.LastTick != ticks && r.Ok) {
        r.Ok = false;
        r.Problem = "last tick printed " + std::to_string(r.LastTick);
    }
    if (r.WorstDrift > kTolerance && r.Ok) {
        r.Ok = false;
        r.Problem = "drift beyond 1e-9";
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::string analyze;
    long ticks = 10000;
    unsigned jobs = 2;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--analyze" && i + 1 < argc) analyze = argv[++i];
        else if (a == "--ticks" && i + 1 < argc) ticks = std::atol(argv[++i]);
        else if (a == "--jobs" && i + 1 < argc) jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else files.push_back(a);
    }
    if (analyze.empty() || files.empty() || ticks < 1) {
        std::fprintf(stderr, "usage: tavolin_soak_check --analyze PROGRAM [--ticks N] [--jobs J] FILE.KMA...\n");
        return 2;
    }
    std::vector<std::pair<std::string, bool>> runs;
    // Each file gives two runs, strict first.
    for (const std::string& f : files)
        for (const bool rec : {false, true}) runs.emplace_back(f, rec);
    std::vector<RunResult> results(runs.size());
    std::atomic<std::size_t> next{0};
    std::mutex out;
    auto worker = [&] {
        // The atomic counter hands each index to one thread, so results needs no lock: its size is
        // fixed and no two threads write the same element. The mutex only keeps report lines
        // whole, and they appear in order of completion.
        for (std::size_t k; (k = next++) < runs.size();) {
            results[k] = Run(analyze, runs[k].first, runs[k].second, ticks);
            const RunResult& r = results[k];
            std::lock_guard<std::mutex> lock(out);
            std::printf("%-36s exit %d, %ld frames to tick %ld, worst drift %.3g (bar %d, tick %ld)%s%s\n",
                        r.Name.c_str(), r.Status, r.Frames, r.LastTick, r.WorstDrift, r.WorstBar, r.WorstTick,
                        r.Ok ? "" : ": FAILED, ", r.Problem.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    // No more threads than runs: one file with --jobs 8 starts two.
    for (unsigned j = 0; j < std::min<std::size_t>(jobs, runs.size()); ++j) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    double worst = 0;
    std::string where = "-";
    bool ok = true;
    // Safe to read without a lock once all threads are joined. On equal drift the earlier run is
    // named, and "-" remains when no run drifted at all.
    for (const RunResult& r : results) {
        ok = ok && r.Ok;
        if (r.WorstDrift > worst) {
            worst = r.WorstDrift;
            where = r.Name;
        }
    }
    std::printf("%zu runs of %ld ticks: %s; worst drift %.3g (%s)\n", runs.size(), ticks, ok ? "all sound" : "FAILED",
                worst, where.c_str());
    return ok ? 0 : 1;
}
