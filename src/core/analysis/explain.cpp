// Texts of the failure and limit explanations.
#include "core/analysis/explain.h"

#include <charconv>
#include <cmath>

#include "core/analysis/checks.h"
#include "core/analysis/closure.h"
#include "core/analysis/limits.h"
#include "core/model/format.h"
#include "core/model/queries.h"

namespace tavolin {

// Non-finite values return early as words. A finite value whose fixed form needs more than the 64
// characters of the buffer comes back as "?", so callers get some text for every input.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    char buf[64];
    const double scale = std::pow(10.0, decimals);
    // Rounding at the printed scale finds values that would show only zeros: -0.0004 with 3
    // decimals scales to -0.4, rounds to negative zero and is replaced by plain 0. Without this
    // the sign would survive into the text.
    if (std::fabs(std::round(value * scale)) == 0) value = 0;  // no "-0.000"
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

// Takes the kStep values kept in PlanKinds, not the kFail values of a FailureRec; the two sets
// name the same dyads but are switched on separately.
Text StepKindName(int kind) {
    switch (kind) {
        case kStepBarEnd: return Tr("杆端点（已知转动）");
        case kStepDyadRRR: return Tr("RRR 二级杆组");
        case kStepDyadRRP: return Tr("RRP 二级杆组");
        case kStepDyadRPR: return Tr("RPR 二级杆组");
        case kStepDyadPRP: return Tr("PRP 二级杆组");
        case kStepDyadRPP: return Tr("RPP 二级杆组");
        case kStepBarFromPoints: return Tr("两已知点定杆");
        case kStepArbPoint: return Tr("杆上任意点");
        case kStepArbPointBar: return Tr("由任意点定杆");
        case kStepGearMesh: return Tr("齿轮啮合");
        case kStepGearMeshOnCarrier: return Tr("行星轮啮合");
        case kStepGearBarFix: return Tr("齿轮与杆固联");
        case kStepGearOnCarrier: return Tr("中心已知的齿轮");
        case kStepBarFixedAngle: return Tr("固联杆转角");
        case kStepGearPairCarrier: return Tr("行星架");
        default: return Tr("未知步骤");
    }
}

// The stored name wins; an unnamed or unused entry falls back to a name made from its index. The
// inUse test comes first so that an unused slot is never read.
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

std::string GearName(int gear) { return ElementName(kGearWord, gear); }

namespace {

// Angles run on over whole turns, so the turns are dropped before printing: 750° reads 30.0000°.
// fmod keeps the sign of its argument, hence the added 360, which turns -30 into 330.
Text Degrees(double radians) {
    double d = std::fmod(radians * 180 / kPi, 360.0);
    if (d < 0) d += 360;
    // Just under a full turn the rounding itself can give 360: 359.99996 prints as "360.0000" at 4
    // decimals. Comparing the printed text catches exactly those cases and shows 0 instead.
    if (Fixed(d, 4) == "360.0000") d = 0;
    return Verbatim(Fixed(d, 4) + "°");
}

Text Len(double v) { return Verbatim(Fixed(v, 3)); }
Text Num(double v, int decimals) { return Verbatim(Fixed(v, decimals)); }

Text PointN(const Mechanism& m, int point) { return NameText(PointName(m, point)); }
Text BarN(const Mechanism& m, int bar) { return NameText(BarName(m, bar)); }
Text SliderN(const Mechanism& m, int slider) { return NameText(SliderName(m, slider)); }
Text GearN(int gear) { return NameText(GearName(gear)); }

// The elements a group is named by, e.g. "杆 2、杆 3".
Text GroupElements(const Mechanism& m, const FailureRec& g) {
    switch (g.Kind) {
        case kFailDyadRRR: return Enumeration({BarN(m, g.Ref1), BarN(m, g.Ref2)});
        case kFailDyadRRP: return Enumeration({BarN(m, g.Ref1), SliderN(m, g.Ref2)});
        case kFailDyadRPR: {
            std::vector<Text> s = {SliderN(m, g.Ref1), BarN(m, g.Ref2)};
            // Ref3 is the arm, and 0 means the guide turns directly about its pivot, so there is
            // no third element to name.
            if (g.Ref3 >= 1) s.push_back(BarN(m, g.Ref3));
            return Enumeration(s);
        }
        case kFailDyadPRP:
        case kFailDyadRPP: return Enumeration({SliderN(m, g.Ref1), SliderN(m, g.Ref2)});
        default: return Verbatim(std::string());
    }
}

// The condition in numbers; `atLimit` reads it as reached, else as broken.
Text Reason(const Mechanism& m, int n, bool atLimit) {
    // The closure supplies the measured numbers and the record the elements' indices. Both
    // describe step n, so they match each other whichever failure the mechanism currently has
    // recorded.
    const GroupClosure c = StepClosure(m, n);
    const FailureRec g = GroupRecord(m, n);
    const SolvePlan& p = m.Plan;
    // Row of the step in the table of its own kind. It may index DyadRRP or DyadRPR only inside
    // the matching case below.
    const int r = p.PlanRows[static_cast<std::size_t>(n)];
    switch (g.Kind) {
        case kFailDyadRRR: {
            const Text a = BarN(m, g.Ref1), b = BarN(m, g.Ref2);
            // Two bars fail to meet in two ways. Too far apart: lengths 3 and 2 over a distance of
            // 6, sum 5 < 6. Too close: lengths 5 and 2 over a distance of 2, difference 3 > 2.
            // Stretched selects the first wording.
            if (c.Stretched) {
                const std::vector<Text> args = {a, b, Len(c.Length1 + c.Length2), Len(c.Distance)};
                return atLimit ? Tr("%1 与%2 长度之和 %3 等于两端点距离 %4（拉直共线）", args)
                               : Tr("%1 与%2 长度之和 %3 小于两端点距离 %4", args);
            }
            const std::vector<Text> args = {a, b, Len(std::fabs(c.Length1 - c.Length2)), Len(c.Distance)};
            return atLimit ? Tr("%1 与%2 长度之差 %3 等于两端点距离 %4（重叠共线）", args)
                           : Tr("%1 与%2 长度之差 %3 大于两端点距离 %4", args);
        }
        case kFailDyadRRP: {
            // The record names bar, slider and guide but not the known point P, which is therefore
            // read from the plan row.
            const std::vector<Text> args = {BarN(m, g.Ref1), Len(c.Length1), PointN(m, p.DyadRRP[r].P),
                                            SliderN(m, g.Ref2), Len(c.Distance)};
            return atLimit ? Tr("%1 长度 %2 等于%3 到%4 销轴所在导路线的距离 %5", args)
                           : Tr("%1 长度 %2 小于%3 到%4 销轴所在导路线的距离 %5", args);
        }
        case kFailDyadRPR: {
            // Here Length1 is the offset and Distance runs from pin to pivot. The inequality is
            // the reverse of the RRP one: a distance of 2 with an offset of 3 cannot close.
            const std::vector<Text> args = {SliderN(m, g.Ref1), PointN(m, p.DyadRPR[r].Pin),
                                            PointN(m, p.DyadRPR[r].Pivot), Len(c.Distance), Len(c.Length1)};
            return atLimit ? Tr("%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 等于偏距 %5", args)
                           : Tr("%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 小于偏距 %5", args);
        }
        case kFailDyadPRP:
        case kFailDyadRPP: {
            // The sine gets 4 decimals because at 2 a value of 0.0098 would print as 0.01 and seem
            // equal to a limit of 0.01.
            const std::vector<Text> args = {SliderN(m, g.Ref1), SliderN(m, g.Ref2), Num(c.Sine, 4),
                                            Num(kLeastSlidingSine, 2)};
            return atLimit ? Tr("%1 与%2 的导路接近平行：夹角正弦 %3 等于 %4", args)
                           : Tr("%1 与%2 的导路接近平行：夹角正弦 %3 小于 %4", args);
        }
        default:
            return Verbatim(std::string());
    }
}

Text GroupTitle(const Mechanism& m, int n) {
    return Tr("%1（%2）", {StepKindName(m.Plan.PlanKinds[static_cast<std::size_t>(n)]),
                          GroupElements(m, GroupRecord(m, n))});
}

Text Percent(double part, double whole) {
    // A whole that is zero, negative or NaN gives a dash, which keeps the division away from zero.
    return Verbatim(whole > 0 ? Fixed(100 * part / whole, 2) + "%" : std::string("—"));
}

// Works out again from the current state which mesh condition broke, since the record gives only
// the mesh. Distance is tested first; the speed text is what remains when the distance is within
// tolerance.
Text MeshFailure(const Mechanism& m, int k) {
    if (!m.GearMeshes.inUse(k)) return Tr("齿轮啮合检查不通过");
    const GearMeshRec& mesh = m.GearMeshes[k];
    const Text a = GearN(mesh.GearA), b = GearN(mesh.GearB);
    const GearRec& ga = m.Gears[mesh.GearA];
    const GearRec& gb = m.Gears[mesh.GearB];
    // Radii 30 and 10 need centres 40 apart when meshing externally and 20 apart when one gear
    // lies inside the other.
    const double nominal = mesh.External ? ga.Radius + gb.Radius : std::fabs(ga.Radius - gb.Radius);
    const double d = GearCentreDistance(m, mesh.GearA, mesh.GearB);
    if (std::fabs(d - nominal) > kMeshDistanceTolerance * nominal)
        return Tr("啮合检查：%1 与%2 中心距 %3，应为 %4（相差 %5，超过 1%）",
                  {a, b, Len(d), Len(nominal), Percent(std::fabs(d - nominal), nominal)});
    const int h = MeshCarrier(m, k);
    // Pitch speeds are taken relative to the carrier, or to the ground when there is none: radius
    // 2, gear speed 5 and carrier speed 1 give 2 * (5 - 1) = 8. Signs are dropped in the text, as
    // external gears turn opposite ways.
    const double wh = h > 0 ? m.Bars[h].Omega : 0.0;
    return Tr("啮合检查：%1 与%2 节圆速度不一致（%3 与 %4，或其加速度相差超过 1%）",
              {a, b, Num(std::fabs(ga.Radius * (ga.Omega - wh)), 4), Num(std::fabs(gb.Radius * (gb.Omega - wh)), 4)});
}

}  // namespace

Text PlanGroupTitle(const Mechanism& m, int n) { return GroupTitle(m, n); }

// The index must belong to the table that kind selects; it is used without an inUse test. Any
// other kind gives an empty text.
Text DriverPositionText(const Mechanism& m, int kind, int index) {
    switch (kind) {
        case kDriverBar: return Tr("%1 转角 %2", {BarN(m, index), Degrees(m.Bars[index].Angle)});
        case kDriverSlider: return Tr("%1 位置 %2", {SliderN(m, index), Num(m.Sliders[index].Position, 4)});
        case kDriverGear: return Tr("%1 转角 %2", {GearN(index), Degrees(m.Gears[index].Angle)});
        default: return Verbatim(std::string());
    }
}

Text DescribeLimit(const Mechanism& m, int n) { return Tr("%1：%2", {GroupTitle(m, n), Reason(m, n, true)}); }

Text ExplainGroupFailure(const Mechanism& m, int n) {
    return Tr("%1不能装配：%2", {GroupTitle(m, n), Reason(m, n, false)});
}

Text ExplainCheckFailure(const Mechanism& m) {
    const FailureRec& f = m.FailureRecord;
    switch (f.Kind) {
        case kFailDyadRRR:
        case kFailDyadRRP:
        case kFailDyadRPR:
        case kFailDyadPRP:
        case kFailDyadRPP: {
            // A step number of 0 stands for no matching step, and the general sentence is used,
            // because the detailed one needs a plan row to read.
            const int n = StepOfFailure(m, f);
            return n ? ExplainGroupFailure(m, n) : Tr("二级杆组不能装配");
        }
        case kFailBarLength: {
            if (!m.Bars.inUse(f.Ref1)) return Tr("杆长检查不通过");
            const double d = BarLength(m, f.Ref1);
            const double len = m.Bars[f.Ref1].Length;
            // The percentage is relative to the measured distance, not the stored length: length
            // 100 over a distance of 99.5 reads 0.50%.
            return Tr("杆长检查：%1 长度 %2 与两端点距离 %3 相差 %4，超过 0.1%",
                      {BarN(m, f.Ref1), Len(len), Len(d), Percent(std::fabs(len - d), d)});
        }
        case kFailBarFix: {
            if (!m.BarFixes.inUse(f.Ref1)) return Tr("固联角检查不通过");
            const BarFixRec& x = m.BarFixes[f.Ref1];
            const double a = JointAngle(m, x.FarA, x.Point, x.FarB);
            // Both angles are shown by size only, so a stored -π/2 reads 90.000°.
            return Tr("固联角检查：%1 与%2 的固联角应为 %3°，现为 %4°（相差超过 0.1%）",
                      {BarN(m, x.BarA), BarN(m, x.BarB), Num(std::fabs(x.FixAngle) * 180 / kPi, 3),
                       Num(std::fabs(a) * 180 / kPi, 3)});
        }
        case kFailGearMesh: return MeshFailure(m, f.Ref1);
        case kFailProxyBar:
            // Only the gear comes from the record; the bar is read from ProxyDrive, which must
            // still hold the failed drive when this runs.
            return Tr("%1 不随代用主动杆%2 转动，无法由它带动", {GearN(f.Ref1), BarN(m, m.ProxyDrive.ProxyBar)});
        default:
            // Reached when the record names no known kind. An active proxy drive then selects the
            // step-angle message.
            if (m.ProxyDrive.Active > 0)
                return Tr("代用主动杆%1 每步转角超过 5°", {BarN(m, m.ProxyDrive.ProxyBar)});
            return Tr("机构在此位置不能装配");
    }
}

// The driver's position is read as it stands at the call, so this must run before the drivers move
// on from the failed frame. With no driver the position clause is left out.
Text ExplainFrameFailure(const Mechanism& m) {
    int kind = 0, index = 0;
    FirstDriver(m, kind, index);
    Text s = ExplainCheckFailure(m);
    if (kind != kDriverNone) s = Tr("%1；此时%2", {s, DriverPositionText(m, kind, index)});
    return s;
}

Text NoMotionText() { return Tr("原动件的速度都为零，机构不运动，没有极限位置"); }

Text NoLimitText(double ticks) { return Tr("在 %1 步之内没有极限位置", {Num(ticks, 0)}); }

}  // namespace tavolin
