// Element names, display patterns and the file's number form, all built on
// std::to_chars / std::from_chars so that no locale can change them.
#include "core/model/format.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tavolin {
namespace {

// |value| (finite, non-zero) to 15 significant digits: `digits` holds exactly
// 15 decimal digits d0 d1 ... d14 and the value is d0.d1...d14 x 10^exponent.
struct Decimal15 {
    std::string digits;
    int exponent = 0;
};

// The sign is dropped, so callers add it themselves. They must filter out NaN and infinities
// first, as those texts have no exponent part to split at.
Decimal15 ToDecimal15(double value) {
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 14);
    assert(res.ec == std::errc{});
    // Form: d.dddddddddddddde[+-]xx
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    Decimal15 d;
    d.digits.reserve(15);
    d.digits.push_back(text[0]);
    d.digits.append(text.substr(2, e - 2));
    const std::string_view exp = text.substr(e + 1);
    // from_chars refuses a leading plus, so it is stepped over; a minus is read as part of the
    // number.
    std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), d.exponent);
    return d;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Inf" : "-Inf";
}

// Adds one to a string of decimal digits.
void Increment(std::string& n) {
    // The carry runs from the last digit: "299" becomes "300". All nines fall through the loop and
    // gain a digit, "99" to "100".
    for (std::size_t k = n.size(); k-- > 0;) {
        if (n[k] != '9') {
            ++n[k];
            return;
        }
        n[k] = '0';
    }
    n.insert(n.begin(), '1');
}

struct Pattern {
    bool point = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// "0.00####" gives a point, at least 2 and at most 6 decimals; "0" gives neither point nor
// decimals.
Pattern ParsePattern(std::string_view p) {
    Pattern out;
    assert(!p.empty() && p[0] == '0');
    if (p.size() < 2) return out;
    assert(p[1] == '.');
    out.point = true;
    for (std::size_t k = 2; k < p.size(); ++k) {
        if (p[k] == '0') {
            assert(out.maxDecimals == out.minDecimals && "zeros come before '#'");
            ++out.minDecimals;
        } else {
            assert(p[k] == '#');
        }
        ++out.maxDecimals;
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ElementName(std::string_view kind, int number) {
    std::string name(kind);
    // For a negative number the minus from to_string takes the place of the blank.
    if (number >= 0) name.push_back(' ');
    name += std::to_string(number);
    return name;
}

std::string FormatNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Pattern p = ParsePattern(pattern);

    // n = |value| x 10^maxDecimals rounded half away from zero, as digits.
    std::string n = "0";
    if (value != 0) {
        const Decimal15 d = ToDecimal15(value);
        // Digit k of d has place value 10^(exponent - k + maxDecimals) in n.
        const int lastKept = d.exponent + p.maxDecimals;  // index of the units digit of n
        // 0.285 with "0.00" has exponent -1, so lastKept is 1 and n starts as "28". For a negative
        // lastKept n stays "0".
        if (lastKept >= 0) {
            n.clear();
            // Beyond the 15 known digits zeros fill the places, so 1e20 is written in full.
            for (int k = 0; k <= lastKept; ++k) n.push_back(k < 15 ? d.digits[static_cast<std::size_t>(k)] : '0');
        }
        const int roundDigit = lastKept + 1;
        // The next digit decides alone: the 5 of 0.285 lifts "28" to "29". For 0.007 the index is
        // 0 and the 7 lifts "0" to "1"; for 0.0004 it is -1 and nothing is added.
        if (roundDigit >= 0 && roundDigit < 15 && d.digits[static_cast<std::size_t>(roundDigit)] >= '5') Increment(n);
    }

    const auto decimals = static_cast<std::size_t>(p.maxDecimals);
    // Leading zeros leave at least one digit before the point: "29" with 2 decimals becomes "029",
    // shown as 0.29.
    if (n.size() <= decimals) n.insert(0, decimals + 1 - n.size(), '0');
    std::string intPart = n.substr(0, n.size() - decimals);
    std::string frac = n.substr(n.size() - decimals);
    while (frac.size() > static_cast<std::size_t>(p.minDecimals) && frac.back() == '0') frac.pop_back();

    // Judged on the rounded digits, so -0.001 with "0.00" shows no minus sign.
    const bool zero = n.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !zero) out.push_back('-');
    out += intPart;
    if (p.point) {
        out.push_back('.');
        out += frac;
    }
    return out;
}

std::string FormatFileDouble(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    const Decimal15 d = ToDecimal15(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int x = d.exponent;

    std::string out;
    if (value < 0) out.push_back('-');
    // The exponent is the one after rounding to 15 digits, so 999999999999999.9 counts as 1E+15
    // and takes this form.
    if (x < -4 || x >= 15) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(x < 0 ? '-' : '+');
        const int ax = std::abs(x);
        if (ax < 10) out.push_back('0');
        out += std::to_string(ax);
    } else if (x >= 0) {
        const auto intDigits = static_cast<std::size_t>(x) + 1;
        // Zeros fill the places up to the units: 150 has digits "15" and x = 2, so one zero is
        // added.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            // 12.5 has digits "125" and x = 1, so the point goes after two digits.
            out.append(digits, 0, intDigits);
            out.push_back('.');
            out.append(digits, intDigits, std::string::npos);
        }
    } else {
        out += "0.";
        // For 0.0001 x is -4, which gives three zeros after the point.
        out.append(static_cast<std::size_t>(-x - 1), '0');
        out += digits;
    }
    return out;
}

bool ParseNumber(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);

    // Check the shape first: from_chars alone would also take "inf", "nan" and
    // would not take a leading '+' or a 'D' exponent.
    std::string buf;
    // buf collects a normalised copy in the form from_chars takes: "+1D+02" becomes "1e+02".
    buf.reserve(text.size());
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        if (text[k] == '-') buf.push_back('-');
        ++k;
    }
    int mantissaDigits = 0;
    while (k < text.size() && IsDigit(text[k])) buf.push_back(text[k++]), ++mantissaDigits;
    if (k < text.size() && text[k] == '.') {
        buf.push_back(text[k++]);
        while (k < text.size() && IsDigit(text[k])) buf.push_back(text[k++]), ++mantissaDigits;
    }
    // Refuses empty text, a lone sign and a lone point, while ".5" and "5." pass.
    if (mantissaDigits == 0) return false;
    if (k < text.size() && (text[k] == 'E' || text[k] == 'e' || text[k] == 'D' || text[k] == 'd')) {
        buf.push_back('e');
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) buf.push_back(text[k++]);
        int expDigits = 0;
        while (k < text.size() && IsDigit(text[k])) buf.push_back(text[k++]), ++expDigits;
        // An exponent letter needs at least one digit after it, so "1E" is refused.
        if (expDigits == 0) return false;
    }
    if (k != text.size()) return false;

    double v = 0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    // A well-formed number can still fail here: "1E999" is too large for a double.
    if (res.ec != std::errc{} || res.ptr != buf.data() + buf.size() || !std::isfinite(v)) return false;
    // The only write to value, reached after every check, so a failed read leaves the caller's
    // number alone.
    value = v;
    return true;
}

}  // namespace tavolin
