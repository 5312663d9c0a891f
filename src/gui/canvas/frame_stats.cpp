// The tick counter of the animation.
#include "gui/canvas/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace tavolin {

// An unset or non-numeric variable reads as 0, which leaves the counting off.
bool FrameStats::requested() { return qEnvironmentVariableIntValue("TAVOLIN_FRAME_STATS") == 1; }

FrameStats::FrameStats(std::function<void(const std::string&)> out,
                       std::function<std::int64_t()> clock)
    : out_(std::move(out)), now_(std::move(clock)) {
    if (!out_) out_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    if (!now_) {
        timer_.start();
        now_ = [this] { return timer_.nsecsElapsed(); };
    }
    periodStart_ = now_();
}

// 51 ticks in 1.02 s print as 50 ticks/s, and a share of 0.12 as 12 %; a period of zero length
// gives a rate of 0 instead of a division by zero.
std::string FrameStats::Line(int ticks, double seconds, double meanMs, double worstMs,
                             double meanShare) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "tavolin: %.0f ticks/s, tick mean %.2f ms, worst %.2f ms, redrawn %.0f %%",
                  seconds > 0 ? ticks / seconds : 0.0, meanMs, worstMs, 100 * meanShare);
    return buf;
}

// The previous tick is closed only here, since its repaint may come after tickEnded(); closing it
// there would lose that time.
void FrameStats::tickStarted() {
    closeTick();
    tickStart_ = now_();
    current_ = 0;
}

void FrameStats::tickEnded(double share) {
    if (current_ < 0) return;
    current_ += now_() - tickStart_;
    sumShare_ += share;
}

void FrameStats::painted(std::int64_t ns) {
    if (current_ >= 0) current_ += ns;
}

void FrameStats::closeTick() {
    if (current_ >= 0) {
        ++ticks_;
        sumNs_ += static_cast<double>(current_);
        worstNs_ = std::max(worstNs_, static_cast<double>(current_));
        current_ = -1;
    }
    report();
}

// Checked as a tick starts, so a period can run past one second and the rate divides by its real
// length. A period with no closed tick prints nothing but still restarts.
void FrameStats::report() {
    const std::int64_t now = now_();
    const double seconds = (now - periodStart_) / 1e9;
    if (seconds < 1) return;
    if (ticks_ > 0)
        out_(Line(ticks_, seconds, sumNs_ / ticks_ / 1e6, worstNs_ / 1e6, sumShare_ / ticks_));
    periodStart_ = now;
    ticks_ = 0;
    sumNs_ = worstNs_ = sumShare_ = 0;
}

}  // namespace tavolin
