// Number and name formatting shared by every window and by the mechanism file.
//
// Everything here is locale-independent (std::to_chars / std::from_chars): once
// Qt runs, printf and strtod follow the user's locale and could write "1,5".
#pragma once

#include <string>
#include <string_view>

namespace tavolin {

// Kind words of element names.
inline constexpr std::string_view kPointWord = "点";
inline constexpr std::string_view kBarWord = "杆";
inline constexpr std::string_view kTrackWord = "道";
inline constexpr std::string_view kSliderWord = "滑块";
inline constexpr std::string_view kGearWord = "齿轮";

// An element name: the kind word, then the number with its sign position, which
// is a blank for a number >= 0: ElementName("点", 3) == "点 3",
// ElementName("杆", -1) == "杆-1".
std::string ElementName(std::string_view kind, int number);

// Display patterns.
inline constexpr std::string_view kEditablePattern = "0.######";  // editable values
inline constexpr std::string_view kReadOnlyPattern = "0.00####";  // read-only lengths and angles
inline constexpr std::string_view kLabelPattern = "0.00";         // curve labels
inline constexpr std::string_view kTablePattern = "0.00000";      // numeric tables

// Formats `value` by a pattern of the form "0", or "0." followed by m zeros and
// then k '#': at least one integer digit, at least m and at most m + k decimals
// (trailing zeros beyond m dropped), and the decimal point whenever the pattern
// has one, even with no decimals left: FormatNumber(5, "0.######") == "5.",
// FormatNumber(5, "0.00####") == "5.00", FormatNumber(2.5, "0.00") == "2.50".
//
// The value is first taken to 15 significant digits, then rounded half away
// from zero at the last shown decimal, so 0.285 shows as 0.29 with "0.00" (its
// binary value lies just below 0.285). A value that rounds to zero shows no
// minus sign ("0.00", never "-0.00"). Magnitudes of any size are written in
// full, without exponent. NaN and infinities show as "NaN", "Inf", "-Inf".
std::string FormatNumber(double value, std::string_view pattern);

// Writes a double as the mechanism file holds it: up to 15 significant digits,
// "." as separator, no exponent from 1E-04 up to below 1E+15, exponent form
// outside that (mantissa, "E", sign, at least two digits: 1.5E-07, 2E+20),
// trailing zeros and a bare point dropped, a leading zero before the point
// (0.5), and 0 (also -0) as "0". Only finite values are meant to be written;
// NaN and infinities give "NaN", "Inf", "-Inf".
std::string FormatFileDouble(double value);

// Reads a number in any usual written form: surrounding blanks, an optional
// sign, digits with or without a decimal point (".5", "5.", "5"), an optional
// exponent with E, e, D or d ("1.5E-07", "1.5e-7", "1D+02"). The whole text
// must be the number; the result must be finite. Returns false otherwise and
// leaves `value` unchanged.
bool ParseNumber(std::string_view text, double& value);

}  // namespace tavolin
