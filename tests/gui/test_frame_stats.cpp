// The tick counter behind TAVOLIN_FRAME_STATS: one line a second with the
// ticks achieved, their mean and worst time and the share redrawn.
#include <QtTest>


#include <string>
#include <vector>

#include "gui/canvas/frame_stats.h"

using tavolin::FrameStats;

class TestFrameStats : public QObject {
    Q_OBJECT

private slots:
    void theLineNamesRateTimesAndShare() {
        QCOMPARE(FrameStats::Line(50, 1.0, 0.4249, 1.1, 0.12),
                 std::string("tavolin: 50 ticks/s, tick mean 0.42 ms, worst 1.10 ms, redrawn 12 %"));
        QCOMPARE(FrameStats::Line(98, 2.0, 1, 2, 1),
                 std::string("tavolin: 49 ticks/s, tick mean 1.00 ms, worst 2.00 ms, redrawn 100 %"));
    }

    // Ticks 20 ms apart, each with 5 ms of work and a 1 ms repaint, on a
    // clock the test steps itself: 50 ticks a second, a mean of 6 ms, one
    // line once a second (and none before a whole second has passed).
    void countsTicksOverASecond() {
        std::vector<std::string> lines;
        std::int64_t now = 0;
        FrameStats stats([&](const std::string& l) { lines.push_back(l); }, [&] { return now; });
        constexpr std::int64_t kMs = 1000000;
        for (int tick = 0; tick < 65; ++tick) {
            stats.tickStarted();
            now += 5 * kMs;
            stats.tickEnded(0.25);
            stats.painted(1 * kMs);
            now += 15 * kMs;
        }
        stats.tickStarted();
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0], FrameStats::Line(50, 1.0, 6.0, 6.0, 0.25));
        QCOMPARE(lines[0], std::string("tavolin: 50 ticks/s, tick mean 6.00 ms, worst 6.00 ms, redrawn 25 %"));
    }
};

QTEST_MAIN(TestFrameStats)
#include "test_frame_stats.moc"
