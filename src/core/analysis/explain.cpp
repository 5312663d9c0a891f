// Texts of the failure and limit explanations.
#include "analysis/explain.h"

#include <charconv>
#include <cmath>

#include "analysis/checks.h"
#include "analysis/closure.h"
#include "analysis/limits.h"
#include "model/format.h"
#include "model/queries.h"

namespace tavolin {

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    char buf[64];
    const double scale = std::pow(10.0, decimals);
    if (std::fabs(std::round(value * scale)) == 0) value = 0;  // no "-0.000"
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string StepKindName(int kind) {
    switch (kind) {
        case kStepBarEnd: return "杆端点（已知转动）";
        case kStepDyadRRR: return "RRR 二级杆组";
        case kStepDyadRRP: return "RRP 二级杆组";
        case kStepDyadRPR: return "RPR 二级杆组";
        case kStepDyadPRP: return "PRP 二级杆组";
        case kStepDyadRPP: return "RPP 二级杆组";
        case kStepBarFromPoints: return "两已知点定杆";
        case kStepArbPoint: return "杆上任意点";
        case kStepArbPointBar: return "由任意点定杆";
        case kStepGearMesh: return "齿轮啮合";
        case kStepGearMeshOnCarrier: return "行星轮啮合";
        case kStepGearBarFix: return "齿轮与杆固联";
        case kStepGearOnCarrier: return "中心已知的齿轮";
        case kStepBarFixedAngle: return "固联杆转角";
        case kStepGearPairCarrier: return "行星架";
        default: return "未知步骤";
    }
}

std::string PointName(const Mechanism& m, int point) {
    if (m.Points.inUse(point) && !m.Points[point].Name.empty()) return m.Points[point].Name;
    return ElementName(kPointWord, point);
}

std::string BarName(const Mechanism& m, int bar) {
    if (m.Bars.inUse(bar) && !m.Bars[bar].Name.empty()) return m.Bars[bar].Name;
    return ElementName(kBarWord, bar);
}

std::string SliderName(const Mechanism& m, int slider) {
    if (m.Sliders.inUse(slider) && !m.Sliders[slider].Name.empty()) return m.Sliders[slider].Name;
    return ElementName(kSliderWord, slider);
}

std::string GearName(int gear) { return ElementName("齿轮", gear); }

namespace {

std::string Degrees(double radians) {
    double d = std::fmod(radians * 180 / kPi, 360.0);
    if (d < 0) d += 360;
    if (Fixed(d, 4) == "360.0000") d = 0;
    return Fixed(d, 4) + "°";
}

std::string Len(double v) { return Fixed(v, 3); }

// The elements a group is named by, e.g. "杆 2、杆 3".
std::string GroupElements(const Mechanism& m, const FailureRec& g) {
    switch (g.Kind) {
        case kFailDyadRRR: return BarName(m, g.Ref1) + "、" + BarName(m, g.Ref2);
        case kFailDyadRRP: return BarName(m, g.Ref1) + "、" + SliderName(m, g.Ref2);
        case kFailDyadRPR: {
            std::string s = SliderName(m, g.Ref1) + "、" + BarName(m, g.Ref2);
            if (g.Ref3 >= 1) s += "、" + BarName(m, g.Ref3);
            return s;
        }
        case kFailDyadPRP:
        case kFailDyadRPP: return SliderName(m, g.Ref1) + "、" + SliderName(m, g.Ref2);
        default: return std::string();
    }
}

// The condition in numbers; `atLimit` reads it as reached, else as broken.
std::string Reason(const Mechanism& m, int n, bool atLimit) {
    const GroupClosure c = StepClosure(m, n);
    const FailureRec g = GroupRecord(m, n);
    const SolvePlan& p = m.Plan;
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    const char* equal = "等于";
    switch (g.Kind) {
        case kFailDyadRRR: {
            const std::string pair = BarName(m, g.Ref1) + " 与" + BarName(m, g.Ref2);
            if (c.Stretched)
                return pair + " 长度之和 " + Len(c.Length1 + c.Length2) + " " +
                       (atLimit ? equal : "小于") + "两端点距离 " + Len(c.Distance) +
                       (atLimit ? "（拉直共线）" : "");
            return pair + " 长度之差 " + Len(std::fabs(c.Length1 - c.Length2)) + " " +
                   (atLimit ? equal : "大于") + "两端点距离 " + Len(c.Distance) +
                   (atLimit ? "（重叠共线）" : "");
        }
        case kFailDyadRRP:
            return BarName(m, g.Ref1) + " 长度 " + Len(c.Length1) + " " + (atLimit ? equal : "小于") +
                   PointName(m, p.DyadRRP[r].P) + " 到" + SliderName(m, g.Ref2) +
                   " 销轴所在导路线的距离 " + Len(c.Distance);
        case kFailDyadRPR:
            return SliderName(m, g.Ref1) + " 的销轴（" + PointName(m, p.DyadRPR[r].Pin) +
                   "）到导杆转动中心（" + PointName(m, p.DyadRPR[r].Pivot) + "）的距离 " +
                   Len(c.Distance) + " " +
                   (atLimit ? equal : "小于") + "偏距 " + Len(c.Length1);
        case kFailDyadPRP:
        case kFailDyadRPP:
            return SliderName(m, g.Ref1) + " 与" + SliderName(m, g.Ref2) +
                   " 的导路接近平行：夹角正弦 " + Fixed(c.Sine, 4) + " " + (atLimit ? equal : "小于") + " " +
                   Fixed(kLeastSlidingSine, 2);
        default:
            return std::string();
    }
}

std::string GroupTitle(const Mechanism& m, int n) {
    return StepKindName(m.Plan.PlanKinds[static_cast<std::size_t>(n)]) + "（" +
           GroupElements(m, GroupRecord(m, n)) + "）";
}

std::string Percent(double part, double whole) {
    return whole > 0 ? Fixed(100 * part / whole, 2) + "%" : std::string("—");
}

std::string MeshFailure(const Mechanism& m, int k) {
    if (!m.GearMeshes.inUse(k)) return "齿轮啮合检查不通过";
    const GearMeshRec& mesh = m.GearMeshes[k];
    const std::string pair = GearName(mesh.GearA) + " 与" + GearName(mesh.GearB);
    const GearRec& a = m.Gears[mesh.GearA];
    const GearRec& b = m.Gears[mesh.GearB];
    const double nominal = mesh.External ? a.Radius + b.Radius : std::fabs(a.Radius - b.Radius);
    const double d = GearCentreDistance(m, mesh.GearA, mesh.GearB);
    if (std::fabs(d - nominal) > kMeshDistanceTolerance * nominal)
        return "啮合检查：" + pair + " 中心距 " + Len(d) + "，应为 " + Len(nominal) + "（相差 " +
               Percent(std::fabs(d - nominal), nominal) + "，超过 1%）";
    const int h = MeshCarrier(m, k);
    const double wh = h > 0 ? m.Bars[h].Omega : 0.0;
    return "啮合检查：" + pair + " 节圆速度不一致（" + Fixed(std::fabs(a.Radius * (a.Omega - wh)), 4) +
           " 与 " + Fixed(std::fabs(b.Radius * (b.Omega - wh)), 4) + "，或其加速度相差超过 1%）";
}

}  // namespace

std::string DriverPositionText(const Mechanism& m, int kind, int index) {
    switch (kind) {
        case kDriverBar: return BarName(m, index) + " 转角 " + Degrees(m.Bars[index].Angle);
        case kDriverSlider:
            return SliderName(m, index) + " 位置 " + Fixed(m.Sliders[index].Position, 4);
        case kDriverGear: return GearName(index) + " 转角 " + Degrees(m.Gears[index].Angle);
        default: return std::string();
    }
}

std::string DescribeLimit(const Mechanism& m, int n) {
    return GroupTitle(m, n) + "：" + Reason(m, n, true);
}

std::string ExplainGroupFailure(const Mechanism& m, int n) {
    return GroupTitle(m, n) + "不能装配：" + Reason(m, n, false);
}

std::string ExplainCheckFailure(const Mechanism& m) {
    const FailureRec& f = m.FailureRecord;
    switch (f.Kind) {
        case kFailDyadRRR:
        case kFailDyadRRP:
        case kFailDyadRPR:
        case kFailDyadPRP:
        case kFailDyadRPP: {
            const int n = StepOfFailure(m, f);
            return n ? ExplainGroupFailure(m, n) : std::string("二级杆组不能装配");
        }
        case kFailBarLength: {
            if (!m.Bars.inUse(f.Ref1)) return "杆长检查不通过";
            const double d = BarLength(m, f.Ref1);
            const double len = m.Bars[f.Ref1].Length;
            return "杆长检查：" + BarName(m, f.Ref1) + " 长度 " + Len(len) + " 与两端点距离 " + Len(d) +
                   " 相差 " + Percent(std::fabs(len - d), d) + "，超过 0.1%";
        }
        case kFailBarFix: {
            if (!m.BarFixes.inUse(f.Ref1)) return "固联角检查不通过";
            const BarFixRec& x = m.BarFixes[f.Ref1];
            const double a = JointAngle(m, x.FarA, x.Point, x.FarB);
            return "固联角检查：" + BarName(m, x.BarA) + " 与" + BarName(m, x.BarB) + " 的固联角应为 " +
                   Fixed(std::fabs(x.FixAngle) * 180 / kPi, 3) + "°，现为 " +
                   Fixed(std::fabs(a) * 180 / kPi, 3) + "°（相差超过 0.1%）";
        }
        case kFailGearMesh: return MeshFailure(m, f.Ref1);
        case kFailProxyBar:
            return GearName(f.Ref1) + " 不随代用主动杆" + BarName(m, m.ProxyDrive.ProxyBar) +
                   " 转动，无法由它带动";
        default:
            if (m.ProxyDrive.Active > 0)
                return "代用主动杆" + BarName(m, m.ProxyDrive.ProxyBar) + " 每步转角超过 5°";
            return "机构在此位置不能装配";
    }
}

std::string ExplainFrameFailure(const Mechanism& m) {
    int kind = 0, index = 0;
    FirstDriver(m, kind, index);
    std::string s = ExplainCheckFailure(m);
    if (kind != kDriverNone) s += "；此时" + DriverPositionText(m, kind, index);
    return s;
}

std::string NoMotionText() { return "原动件的速度都为零，机构不运动，没有极限位置"; }

std::string NoLimitText(double ticks) {
    return "在 " + Fixed(ticks, 0) + " 步之内没有极限位置";
}

}  // namespace tavolin
