// The fixed-connection browser over the connections at one point: the order
// of stepping (table order, skipping connections at other points), the
// refused steps at either end, the angle shown as a magnitude in degrees and
// stored back with its sign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editing/fix_browser.h"

namespace tavolin {
namespace {

constexpr double kDeg = kPi / 180;

// Connections at point 5 with -30, 45 and 120.5 degrees, interleaved with
// two at point 2.
struct Browser : ::testing::Test {
    Mechanism m;
    void SetUp() override {
        for (auto [point, degrees] : std::vector<std::pair<int, double>>{
                 {2, 10}, {5, -30}, {5, 45}, {2, 20}, {5, 120.5}}) {
            BarFixRec f;
            f.Point = static_cast<Ref>(point);
            f.FixAngle = degrees * kDeg;
            m.BarFixes.append(f);
        }
    }
};

TEST_F(Browser, StepsThroughTheConnectionsAtThePoint) {
    FixBrowserState b = OpenFixBrowserAt(m, 5, 3);
    struct Step {
        FixStep (*step)(const Mechanism&, FixBrowserState&);
        FixStep result;
        int shown;
        const char* text;
        bool negative;
    };
    EXPECT_EQ(b.Shown, 2);
    EXPECT_EQ(FixAngleText(b), "30.00");
    EXPECT_TRUE(b.AngleNegative);
    const Step steps[] = {
        {PreviousFix, FixStep::IsFirst, 2, "30.00", true},
        {NextFix, FixStep::Moved, 3, "45.00", false},
        {NextFix, FixStep::Moved, 5, "120.50", false},
        {NextFix, FixStep::NoNext, 5, "120.50", false},
        {PreviousFix, FixStep::Moved, 3, "45.00", false},
        {PreviousFix, FixStep::Moved, 2, "30.00", true},
        {PreviousFix, FixStep::IsFirst, 2, "30.00", true},
    };
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(s.step(m, b), s.result) << "step " << i;
        EXPECT_EQ(b.Shown, s.shown) << "step " << i;
        EXPECT_EQ(FixAngleText(b), s.text) << "step " << i;
        EXPECT_EQ(b.AngleNegative, s.negative) << "step " << i;
        ++i;
    }
}

TEST_F(Browser, OneConnectionRefusesBothSteps) {
    m.BarFixes[4].Point = 7;
    FixBrowserState b = OpenFixBrowserAt(m, 7, 1);
    EXPECT_EQ(b.Shown, 4);
    EXPECT_EQ(NextFix(m, b), FixStep::NoNext);
    EXPECT_EQ(PreviousFix(m, b), FixStep::IsFirst);
    EXPECT_EQ(b.Shown, 4);
}

TEST_F(Browser, ACountBeyondTheTableIsHeldToIt) {
    FixBrowserState b = OpenFixBrowserAt(m, 5, 9);
    EXPECT_EQ(b.Count, 3);
    for (int k = 0; k < 5; ++k) NextFix(m, b);
    EXPECT_EQ(b.Shown, 5);
    EXPECT_EQ(OpenFixBrowserAt(m, 9, 1).Shown, 0);  // no connection there
}

TEST_F(Browser, TheTypedMagnitudeKeepsTheStoredSign) {
    struct Case {
        int steps;         // NextFix before confirming
        std::string typed;
        int record;
        double degrees;    // stored afterwards
    };
    const Case cases[] = {
        {0, "45", 2, -45},       // -30 shows as 30.00; 45 typed is stored as -45
        {1, "60.25", 3, 60.25},
        {0, "-10", 2, 10},       // a typed sign is turned by the stored one
        {2, "400", 5, 400},      // no range test
    };
    for (const Case& c : cases) {
        m.BarFixes.clear();
        SetUp();
        const Mechanism before = m;
        FixBrowserState b = OpenFixBrowserAt(m, 5, 3);
        for (int k = 0; k < c.steps; ++k) NextFix(m, b);
        EXPECT_EQ(ConfirmFixAngleField(m, b, c.typed), EditResult::Done) << c.typed;
        EXPECT_NEAR(m.BarFixes[c.record].FixAngle, c.degrees * kDeg, 1e-12) << c.typed;
        for (int r = 1; r <= m.BarFixes.count(); ++r)
            if (r != c.record) EXPECT_EQ(m.BarFixes[r].FixAngle, before.BarFixes[r].FixAngle) << r;
    }
}

TEST_F(Browser, EmptyOrUnreadableAngleWritesNothing) {
    for (const char* typed : {"", "-", "1.2.3", "3-"}) {
        FixBrowserState b = OpenFixBrowserAt(m, 5, 3);
        EXPECT_EQ(ConfirmFixAngleField(m, b, typed), EditResult::MissingInput) << typed;
        EXPECT_DOUBLE_EQ(m.BarFixes[2].FixAngle, -30 * kDeg) << typed;
    }
}

TEST(BrowserText, MagnitudeInDegreesWithTwoToSixDecimals) {
    const std::pair<double, const char*> cases[] = {
        {kPi / 2, "90.00"}, {-kPi, "180.00"}, {0, "0.00"}, {0.123456789 * kPi / 180, "0.123457"}};
    for (const auto& [radians, text] : cases) {
        FixBrowserState b;
        b.EditAngle = radians;
        EXPECT_EQ(FixAngleText(b), text);
    }
}

}  // namespace
}  // namespace tavolin
