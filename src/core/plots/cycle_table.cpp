// Names, units, extremes and CSV of the cycle diagrams.
#include "core/plots/cycle_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/model/format.h"
#include "core/plots/csv.h"

namespace tavolin {

namespace {

std::string Number(double v, int digits) {
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Inf" : "-Inf");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}


}  // namespace

std::string ElementTitle(const Mechanism& m, CycleElement element, int index) {
    switch (element) {
        case CycleElement::Point: return ElementName(kPointWord, index);
        case CycleElement::Bar:
            return m.Bars.inUse(index) ? m.Bars[index].Name : ElementName(kBarWord, index);
        case CycleElement::Slider:
            return m.Sliders.inUse(index) ? m.Sliders[index].Name : ElementName(kSliderWord, index);
        case CycleElement::Gear: return ElementName(kGearWord, index);
        case CycleElement::Pin: return ElementName(kPointWord, index);
        case CycleElement::SlidePair:
            return m.Sliders.inUse(index) ? m.Sliders[index].Name : ElementName(kSliderWord, index);
        case CycleElement::Mesh:
        case CycleElement::Whole: break;
    }
    return {};
}

namespace {

Text BodyText(const Mechanism& m, const CycleBody& b) {
    return b.isFrame() ? Tr("机架") : NameText(ElementTitle(m, b.Element, b.Index));
}

}  // namespace

Text ChannelElementText(const Mechanism& m, const CycleChannel& c) {
    switch (c.Element) {
        case CycleElement::Pin:
            return Tr("转动副 %1（%2 作用于 %3）",
                      {NameText(ElementTitle(m, c.Element, c.Index)), BodyText(m, c.By), BodyText(m, c.On)});
        case CycleElement::SlidePair:
            return Tr("移动副 %1（%2 作用于 %3）",
                      {NameText(ElementTitle(m, c.Element, c.Index)), BodyText(m, c.By), BodyText(m, c.On)});
        case CycleElement::Mesh:
            return Tr("啮合 %1（%2 作用于 %3）", {Verbatim(std::to_string(c.Index)), BodyText(m, c.By), BodyText(m, c.On)});
        case CycleElement::Whole: return Tr("整个机构");
        default: return NameText(ElementTitle(m, c.Element, c.Index));
    }
}

Text QuantityName(CycleQuantity q) {
    switch (q) {
        case CycleQuantity::X: return Tr("X坐标");
        case CycleQuantity::Y: return Tr("Y坐标");
        case CycleQuantity::Vx: return Tr("X方向速度");
        case CycleQuantity::Vy: return Tr("Y方向速度");
        case CycleQuantity::V: return Tr("速度大小");
        case CycleQuantity::Ax: return Tr("X方向加速度");
        case CycleQuantity::Ay: return Tr("Y方向加速度");
        case CycleQuantity::A: return Tr("加速度大小");
        case CycleQuantity::Angle: return Tr("角位移");
        case CycleQuantity::Omega: return Tr("角速度");
        case CycleQuantity::Alpha: return Tr("角加速度");
        case CycleQuantity::Position: return Tr("位置");
        case CycleQuantity::Velocity: return Tr("速度");
        case CycleQuantity::Accel: return Tr("加速度");
        case CycleQuantity::ForceX: return Tr("反力 Fx");
        case CycleQuantity::ForceY: return Tr("反力 Fy");
        case CycleQuantity::Force: return Tr("反力大小");
        case CycleQuantity::BalanceTorque: return Tr("平衡力矩");
        case CycleQuantity::BalanceForce: return Tr("平衡力");
        case CycleQuantity::ShakingX: return Tr("摇动力 Fx");
        case CycleQuantity::ShakingY: return Tr("摇动力 Fy");
        case CycleQuantity::Shaking: return Tr("摇动力大小");
        case CycleQuantity::ShakingMoment: return Tr("对原点的摇动力矩");
        case CycleQuantity::InputPower: return Tr("输入功率");
    }
    return {};
}

Text QuantityUnit(CycleQuantity q) {
    switch (q) {
        case CycleQuantity::X:
        case CycleQuantity::Y:
        case CycleQuantity::Position: return Tr("长度单位");
        case CycleQuantity::Vx:
        case CycleQuantity::Vy:
        case CycleQuantity::V:
        case CycleQuantity::Velocity: return Tr("长度单位/时间单位");
        case CycleQuantity::Ax:
        case CycleQuantity::Ay:
        case CycleQuantity::A:
        case CycleQuantity::Accel: return Tr("长度单位/时间单位²");
        case CycleQuantity::Angle: return Verbatim("°");
        case CycleQuantity::Omega: return Tr("rad/时间单位");
        case CycleQuantity::Alpha: return Tr("rad/时间单位²");
        // The force analysis works in SI: masses in kg, the drawing's units
        // converted by the dynamics setting.
        case CycleQuantity::ForceX:
        case CycleQuantity::ForceY:
        case CycleQuantity::Force:
        case CycleQuantity::BalanceForce:
        case CycleQuantity::ShakingX:
        case CycleQuantity::ShakingY:
        case CycleQuantity::Shaking: return Verbatim("N");
        case CycleQuantity::BalanceTorque:
        case CycleQuantity::ShakingMoment: return Verbatim("N·m");
        case CycleQuantity::InputPower: return Verbatim("W");
    }
    return {};
}

Text ChannelTitle(const Mechanism& m, const CycleChannel& c) {
    return Tr("%1 %2（%3）", {ChannelElementText(m, c), QuantityName(c.Quantity), QuantityUnit(c.Quantity)});
}

Text AxisTitle(const Mechanism& m, const CycleResult& cycle, CycleAxis axis) {
    if (axis == CycleAxis::Time) return Tr("时间（时间单位）");
    const Text name = NameText(ElementTitle(m, cycle.Driver.Element, cycle.Driver.Index));
    return cycle.Driver.Rotary ? Tr("%1 转角（°）", {name}) : Tr("%1 位置（长度单位）", {name});
}

const std::vector<double>& AxisValues(const CycleResult& cycle, CycleAxis axis) {
    return axis == CycleAxis::Time ? cycle.Time : cycle.Driver1;
}

std::string FormatSignificant(double value, int digits) {
    if (value == 0 || !std::isfinite(value)) return Number(value == 0 ? 0.0 : value, digits);
    const double magnitude = std::floor(std::log10(std::abs(value)));
    if (magnitude < -5 || magnitude >= 15) return Number(value, digits);
    // Decimals that leave `digits` significant figures, trailing zeros dropped.
    const int decimals = std::max(0, digits - 1 - static_cast<int>(magnitude));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

CurveExtremes FindExtremes(const std::vector<double>& x, const std::vector<double>& y) {
    return FindExtremes(x, y, {});
}

CurveExtremes FindExtremes(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<int>& skip) {
    CurveExtremes e;
    e.Unbounded = !skip.empty();
    const std::size_t n = std::min(x.size(), y.size());
    // A sample without a number (a force the analysis did not give) is no
    // extreme either.
    auto skipped = [&skip, &y](std::size_t k) {
        return !std::isfinite(y[k]) || std::find(skip.begin(), skip.end(), static_cast<int>(k)) != skip.end();
    };
    std::size_t first = 0;
    while (first < n && skipped(first)) ++first;
    if (first >= n) return e;
    std::size_t hi = first, lo = first;
    for (std::size_t k = first + 1; k < n; ++k) {
        if (skipped(k)) continue;
        if (y[k] > y[hi]) hi = k;
        if (y[k] < y[lo]) lo = k;
    }
    auto refine = [&](std::size_t k) {
        CurveExtreme r{y[k], x[k], static_cast<double>(k)};
        if (k == 0 || k + 1 >= n || skipped(k - 1) || skipped(k + 1)) return r;
        // Vertex of the parabola through (k-1, k, k+1), in index units.
        const double a = y[k - 1], b = y[k], c = y[k + 1];
        const double den = a - 2 * b + c;
        if (den == 0) return r;
        const double u = 0.5 * (a - c) / den;  // within [-1/2, 1/2] at a true extreme
        if (std::abs(u) > 1) return r;
        r.Value = b - 0.25 * (a - c) * u;
        r.Index = static_cast<double>(k) + u;
        const std::size_t side = u < 0 ? k - 1 : k + 1;
        r.At = x[k] + std::abs(u) * (x[side] - x[k]);
        return r;
    };
    e.Max = refine(hi);
    e.Min = refine(lo);
    return e;
}

CurveExtremes ChannelExtremes(const CycleResult& cycle, std::size_t channel, CycleAxis axis) {
    static const std::vector<int> none;
    CurveExtremes e = FindExtremes(AxisValues(cycle, axis), cycle.Values[channel],
                                   channel < cycle.Singular.size() ? cycle.Singular[channel] : none);
    // A force channel's extremes were found on the exact solution.
    if (channel < cycle.Exact.size()) {
        auto take = [axis](CurveExtreme& to, const CycleResult::ExactExtreme& from) {
            if (!from.Found) return;
            to = {from.Value, axis == CycleAxis::Time ? from.Time : from.Driver, from.Index};
        };
        take(e.Max, cycle.Exact[channel].Max);
        take(e.Min, cycle.Exact[channel].Min);
    }
    return e;
}

Text PowerResidualTitle() { return Tr("虚功率校核相对残差"); }

Text UnboundedAtLimitText() { return Tr("→ ∞ 在极限位置"); }

double IndexAtDriverPosition(const CycleResult& cycle, double value) {
    const std::vector<double>& d = cycle.Driver1;
    if (d.empty()) return -1;
    const double first = d.front(), last = d.back();
    const double lo = std::min(first, last), hi = std::max(first, last);
    if (cycle.Driver.Rotary) value -= 360 * std::floor((value - lo) / 360);
    if (value < lo - 1e-9 || value > hi + 1e-9) return -1;
    if (d.size() == 1) return 0;
    // The driver moves one way through the cycle: a bisection on its values.
    const bool rising = last >= first;
    std::size_t a = 0, b = d.size() - 1;
    while (b - a > 1) {
        const std::size_t mid = (a + b) / 2;
        if ((d[mid] <= value) == rising) a = mid; else b = mid;
    }
    const double span = d[b] - d[a];
    const double u = span == 0 ? 0 : std::clamp((value - d[a]) / span, 0.0, 1.0);
    return static_cast<double>(a) + u;
}

std::vector<int> ValueAxesOfChannels(const std::vector<CycleChannel>& channels) {
    std::vector<std::string> units;
    std::vector<int> out;
    for (const CycleChannel& c : channels) {
        const std::string u = QuantityUnit(c.Quantity).str();
        auto it = std::find(units.begin(), units.end(), u);
        if (it == units.end()) it = units.insert(units.end(), u);
        out.push_back(static_cast<int>(it - units.begin()));
    }
    return out;
}

double CurveRange(const std::vector<double>& values) {
    double lo = 0, hi = 0;
    for (double v : values)
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    return hi - lo;
}

double WithoutNoise(double value, double range) {
    return std::abs(value) < 1e-12 * range ? 0.0 : value;
}

std::string CycleCsv(const Mechanism& m, const CycleResult& cycle, const std::vector<int>& rows) {
    std::string out = kUtf8ByteOrderMark;
    out += CsvField("序号") + "," + CsvField(AxisTitle(m, cycle, CycleAxis::Driver).str()) + "," +
           CsvField(AxisTitle(m, cycle, CycleAxis::Time).str());
    for (std::size_t c = 0; c < cycle.Channels.size(); ++c) {
        Text title = ChannelTitle(m, cycle.Channels[c]);
        // Unbounded at a limit: the cell there stays empty, and the header says why.
        if (c < cycle.Singular.size() && !cycle.Singular[c].empty())
            title = Tr("%1（极限位置处趋于无穷，该处留空）", {title});
        out += "," + CsvField(title.str());
    }
    // With the forces, their check at every position.
    const bool residual = !cycle.PowerResidual.empty();
    if (residual) out += "," + CsvField(PowerResidualTitle().str());
    out += "\r\n";
    auto row = [&](int k) {
        const auto i = static_cast<std::size_t>(k);
        out += std::to_string(k) + "," + Number(cycle.Driver1[i], 12) + "," + Number(cycle.Time[i], 12);
        for (std::size_t c = 0; c < cycle.Values.size(); ++c) {
            out += ",";
            const double v = cycle.Values[c][i];
            if (!IsSingularSample(cycle, c, k) && std::isfinite(v)) out += Number(v, 12);
        }
        if (residual) {
            out += ",";
            if (i < cycle.PowerResidual.size() && std::isfinite(cycle.PowerResidual[i]))
                out += Number(cycle.PowerResidual[i], 3);
        }
        out += "\r\n";
    };
    if (rows.empty())
        for (int k = 0; k < cycle.count(); ++k) row(k);
    for (int k : rows)
        if (k >= 0 && k < cycle.count()) row(k);
    return out;
}

}  // namespace tavolin
