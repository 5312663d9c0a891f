/*
 * Pins how numbers and element names become text and how text becomes numbers again. FormatNumber
 * is checked against display patterns, where the pattern sets the decimals, and FormatFileDouble
 * against the form written to files, which keeps up to 15 significant digits. ParseNumber closes
 * the loop: a random test writes a value, reads it back and expects the second writing to match
 * the first. The tables hold exact strings, so a change in rounding, in the sign of zero or in the
 * switch to exponent form shows up as a failed row.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "core/model/format.h"

namespace tavolin {
namespace {

// The blank between word and number is the place of the sign: 3 gives "点 3", while -1 gives "杆-1"
// with no blank.
TEST(ElementName, KindWordThenSignPositionThenNumber) {
    EXPECT_EQ(ElementName(kPointWord, 3), "点 3");
    EXPECT_EQ(ElementName(kSliderWord, 12), "滑块 12");
    EXPECT_EQ(ElementName(kTrackWord, 0), "道 0");
    EXPECT_EQ(ElementName(kBarWord, -1), "杆-1");  // the sign takes the blank's place
}

// One row: the value, the pattern it is formatted with, and the exact text expected.
struct PatternCase {
    double value;
    const char* pattern;
    const char* shown;
};

TEST(FormatNumber, DisplayPatterns) {
    const PatternCase cases[] = {
        // A bare point stays when no decimals are left.
        {5, "0.######", "5."},
        {0, "0.######", "0."},
        {-0.5, "0.######", "-0.5"},
        {1.23456789, "0.######", "1.234568"},
        {0.1 + 0.2, "0.######", "0.3"},
        {99.9999999, "0.######", "100."},
        {1e20, "0.######", "100000000000000000000."},
        // Minimum decimals are kept, the optional ones dropped when zero.
        {5, "0.00####", "5.00"},
        {2.5, "0.00####", "2.50"},
        {3.14159265358979, "0.00####", "3.141593"},
        {-12.3456, "0.00", "-12.35"},
        {9.999, "0.00", "10.00"},
        {123456789.123, "0.00", "123456789.12"},
        {1.23456, "0.00000", "1.23456"},
        {-7, "0.00000", "-7.00000"},
        {7.5, "0", "8"},
        // Halves round away from zero on the 15-digit decimal value, whatever
        // side of the half the binary value lies on.
        {0.125, "0.00", "0.13"},
        {0.285, "0.00", "0.29"},   // binary 0.28499999999999998
        {1.005, "0.00", "1.01"},   // binary 1.00499999999999989
        {-0.005, "0.00", "-0.01"},
        {1.5e-5, "0.00000", "0.00002"},
        {5e-7, "0.######", "0.000001"},
        // Values that show as zero carry no sign.
        {-0.004, "0.00", "0.00"},
        {-1e-7, "0.######", "0."},
        {1e-300, "0.00000", "0.00000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.shown) << c.value << " with " << c.pattern;
}

// The same value 2 goes through each named pattern, so the results differ by the pattern alone: no
// forced decimals when editable, two for read-only fields and labels, five for tables. NaN and
// infinity have no digits to lay out and give fixed words.
TEST(FormatNumber, NamedPatternsAndNonFinite) {
    EXPECT_EQ(FormatNumber(2, kEditablePattern), "2.");
    EXPECT_EQ(FormatNumber(2, kReadOnlyPattern), "2.00");
    EXPECT_EQ(FormatNumber(2, kLabelPattern), "2.00");
    EXPECT_EQ(FormatNumber(2, kTablePattern), "2.00000");
    EXPECT_EQ(FormatNumber(std::nan(""), kLabelPattern), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), kLabelPattern), "-Inf");
}

TEST(FormatFileDouble, ListWritingForm) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {100, "100"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {1234.5, "1234.5"},
        {3.1415926535898, "3.1415926535898"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-0.244978663126864, "-0.244978663126864"},
        // Fixed form from 1E-04 up to below 1E+15, exponent form outside.
        {1e-4, "0.0001"},
        {1.2345e-5, "1.2345E-05"},
        {1.5e-7, "1.5E-07"},
        {123456789012345, "123456789012345"},
        {999999999999999.4, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounds up into exponent form
        {1e15, "1E+15"},
        {-2.5e20, "-2.5E+20"},
        {1e100, "1E+100"},
        {DBL_MAX, "1.79769313486232E+308"},
        {5e-324, "4.94065645841247E-324"},
    };
    // The value is added to the message because several rows differ only in late digits.
    for (const auto& [value, written] : cases) EXPECT_EQ(FormatFileDouble(value), written) << value;
}

// The tolerance follows from 15 digits: for a mantissa just above 1 the last digit is worth 1e-14,
// so rounding moves the value by up to 5e-15 of itself. The bound of 6e-15 leaves the rest for
// binary rounding.
TEST(FormatFileDouble, ReadsBackToFifteenDigitsAndWritesTheSameAgain) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int k = 0; k < 20000; ++k) {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string once = FormatFileDouble(v);
        double back = 0;
        // Fatal, because after a failed parse the checks below would compare against the initial
        // 0.
        ASSERT_TRUE(ParseNumber(once, back)) << once;
        // Half a unit in the 15th digit, plus the binary rounding of the value read.
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * 6e-15) << once;
        // One trip may lose digits, but the second must lose none, or a file would drift each time
        // it is loaded and saved.
        EXPECT_EQ(FormatFileDouble(back), once);
    }
}

TEST(ParseNumber, AcceptsEveryWrittenForm) {
    const std::pair<const char*, double> good[] = {
        {"0", 0},        {"5", 5},           {"-5", -5},          {"+5", 5},      {".5", 0.5},
        {"-.5", -0.5},   {"5.", 5},          {"1.5E-07", 1.5e-7}, {"1.5e-7", 1.5e-7},
        {"1D+02", 100},  {"1d2", 100},       {" 3.25\t", 3.25},   {"1E5", 1e5},   {"-0", 0},
        {"0.333333333333333", 0.333333333333333},
    };
    for (const auto& [text, expected] : good) {
        // No row expects -99, so a parse that reports success without storing a value is caught.
        double v = -99;
        EXPECT_TRUE(ParseNumber(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // These are refused whole, with no reading of a valid start: "1.5.3" does not give 1.5, and
    // "1E" lacks its exponent digits. "1e400" is well formed but too large for a double, and the
    // last entry is a full-width digit.
    const char* bad[] = {"", " ", ".", "-", "+", "abc", "1,5", "1.5.3", "1E", "1E+", "E5",
                         "inf", "nan", "0x10", "1e400", "5 5", "--5", "+-5", "5#", "１"};
    for (const char* text : bad) {
        double v = -99;
        EXPECT_FALSE(ParseNumber(text, v)) << text;
        // A refused text must leave the output as it was, so a caller can keep its old value.
        EXPECT_EQ(v, -99) << text;
    }
}

}  // namespace
}  // namespace tavolin
