// The tick counter behind TAVOLIN_FRAME_STATS: one line a second with the
// ticks achieved, their mean and worst time and the share redrawn.
#include <QtTest>

#include <QThread>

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

    // Ticks 20 ms apart, each with 5 ms of work and a 1 ms repaint, give
    // about 50 ticks a second, a mean near 6 ms and a line once a second.
    void countsTicksOverASecond() {
        std::vector<std::string> lines;
        FrameStats stats([&](const std::string& l) { lines.push_back(l); });
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1300) {
            stats.tickStarted();
            QThread::msleep(5);
            stats.tickEnded(0.25);
            stats.painted(1000000);
            QThread::msleep(15);
        }
        stats.tickStarted();
        QCOMPARE(lines.size(), std::size_t(1));
        int ticks = 0;
        double mean = 0, worst = 0, share = 0;
        QCOMPARE(std::sscanf(lines[0].c_str(),
                             "tavolin: %d ticks/s, tick mean %lf ms, worst %lf ms, redrawn %lf", &ticks,
                             &mean, &worst, &share),
                 4);
        QVERIFY2(ticks >= 35 && ticks <= 52, lines[0].c_str());
        QVERIFY2(mean >= 5.5 && mean < 12, lines[0].c_str());
        QVERIFY(worst >= mean);
        QCOMPARE(share, 25.0);
    }
};

QTEST_MAIN(TestFrameStats)
#include "test_frame_stats.moc"
