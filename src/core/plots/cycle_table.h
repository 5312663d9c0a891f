// What the cycle diagram shows and exports of a computed cycle, Qt-free: the
// names and units of the quantities, the horizontal axis, the extremes of a
// curve, numbers with the significant figures they need, and the CSV tables
// (every sample, or N equal positions).
#pragma once

#include <string>
#include <vector>

#include "core/analysis/cycle.h"
#include "core/model/text.h"

namespace tavolin {

// The horizontal axis: the first driver's position, or time.
enum class CycleAxis { Driver, Time };

// "点 3", "杆 2", "滑块 1", "齿轮 1" (bars and sliders by their own names).
std::string ElementTitle(const Mechanism& m, CycleElement element, int index);
// What a channel is of: the element's name, or for a reaction its pair and
// the two elements ("转动副 点 3（杆 2 作用于 杆 1）"), "整个机构".
Text ChannelElementText(const Mechanism& m, const CycleChannel& c);
// "X坐标", "X方向速度", "角速度", "位置", ...
Text QuantityName(CycleQuantity q);
// "长度单位", "长度单位/时间单位", "°", "rad/时间单位²", ..., "N", "N·m", "W"
Text QuantityUnit(CycleQuantity q);
// "点 3 X方向速度（长度单位/时间单位）"
Text ChannelTitle(const Mechanism& m, const CycleChannel& c);
// The horizontal axis' title: "杆 1 转角（°）", "滑块 1 位置（长度单位）",
// "时间（时间单位）".
Text AxisTitle(const Mechanism& m, const CycleResult& cycle, CycleAxis axis);
// The horizontal coordinate of every sample.
const std::vector<double>& AxisValues(const CycleResult& cycle, CycleAxis axis);

// `digits` significant figures, without exponent for ordinary magnitudes and
// without trailing zeros: 0.0012345 -> "0.001235", 1234.5 -> "1235", 0 -> "0".
std::string FormatSignificant(double value, int digits = 5);

// The largest and the smallest value of a curve and where they lie. An
// extreme inside the curve is refined by the parabola through the sample and
// its two neighbours.
struct CurveExtreme {
    double Value = 0;
    double At = 0;     // horizontal coordinate
    double Index = 0;  // fractional sample index
};
struct CurveExtremes {
    CurveExtreme Max, Min;
    // Samples were left out: the curve goes to infinity there (at an exact
    // limit position), and the extremes are those of the rest.
    bool Unbounded = false;
};
CurveExtremes FindExtremes(const std::vector<double>& x, const std::vector<double>& y);
// The same without the samples `skip` (ascending indices), the Singular
// samples of a cycle's channel.
CurveExtremes FindExtremes(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<int>& skip);
// The extremes of channel c of a cycle against the horizontal axis chosen,
// its unbounded samples left out; a force channel's as found between the
// samples on the exact solution.
CurveExtremes ChannelExtremes(const CycleResult& cycle, std::size_t channel, CycleAxis axis);

// The title of the column and the line of the residual of the check by
// virtual power: "虚功率校核相对残差".
Text PowerResidualTitle();

// What a curve that grows without bound at a limit shows in place of a
// number: "→ ∞ 在极限位置".
Text UnboundedAtLimitText();

// The fractional sample index at horizontal coordinate `x` (the nearest
// whole turn of a rotary driver counted in), or -1 outside the cycle.
double IndexAtDriverPosition(const CycleResult& cycle, double driverValue);

// The CSV of the cycle: a byte order mark, a header row with the position
// number, the first driver's position, the time and one column per channel
// (element, quantity and unit), then one row per sample in `rows` (every
// sample when empty). Numbers have twelve significant figures. A sample at
// an exact limit where the channel is unbounded (CycleResult::Singular) has
// an empty cell, and that column's header says so. With force channels a
// last column holds the residual of the check by virtual power.
std::string CycleCsv(const Mechanism& m, const CycleResult& cycle, const std::vector<int>& rows = {});

// Each value axis of the diagram carries one unit. The axis of every channel:
// the units numbered in the order their first channel comes (0 the left
// axis, 1 the right one, 2 and on further axes to the right).
std::vector<int> ValueAxesOfChannels(const std::vector<CycleChannel>& channels);
// The most value axes a diagram shows: a curve of one more unit is refused.
inline constexpr int kMaxValueAxes = 4;

// Rounding noise is not data: a value below 1e-12 of its curve's range (the
// span of its values and 0) is shown as 0.
double CurveRange(const std::vector<double>& values);
double WithoutNoise(double value, double range);

// Table sizes of the N-position export.
inline constexpr int kPositionTableSizes[] = {12, 24, 36, 72, 360};

}  // namespace tavolin
