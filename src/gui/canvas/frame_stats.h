// The animation's achieved tick rate, for seeing dropped ticks: with the
// environment variable TAVOLIN_FRAME_STATS=1 the main window counts its ticks
// and prints, once a second on stderr,
//
//     tavolin: 50 ticks/s, tick mean 0.42 ms, worst 1.10 ms, redrawn 12 %
//
// where a tick's time is its handler (the engine's step and the canvas
// redraw) plus the canvas repaint that follows it, and the last figure the
// mean share of the canvas its region redraw covered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QElapsedTimer>

namespace tavolin {

class FrameStats {
public:
    // True when TAVOLIN_FRAME_STATS is set to 1.
    static bool requested();

    // Where the lines go (stderr by default), and the clock in nanoseconds
    // (a monotonic one by default; a test steps its own).
    explicit FrameStats(std::function<void(const std::string&)> out = {},
                        std::function<std::int64_t()> clock = {});

    void tickStarted();
    // The tick's handler is done; its redraw covered `share` (0..1) of the canvas.
    void tickEnded(double share);
    // A repaint of the canvas that took `ns` nanoseconds; it belongs to the
    // tick before it.
    void painted(std::int64_t ns);

    // The line for one period (exposed for tests).
    static std::string Line(int ticks, double seconds, double meanMs, double worstMs,
                            double meanShare);

private:
    void closeTick();
    void report();

    std::function<void(const std::string&)> out_;
    QElapsedTimer timer_;
    std::function<std::int64_t()> now_;
    std::int64_t periodStart_ = 0;
    std::int64_t tickStart_ = 0;
    std::int64_t current_ = -1;  // the open tick's time so far, -1 when none
    int ticks_ = 0;
    double sumNs_ = 0, worstNs_ = 0, sumShare_ = 0;
};

}  // namespace tavolin
