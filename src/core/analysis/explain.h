// Failures and limits explained in the program's own words: which group,
// which elements, the reason in numbers, and where the driving member stands.
// The main window shows these texts on its hint line and in its message
// boxes' detail text; tavolin-analyze prints them on stderr.
#pragma once

#include <string>

#include "core/model/mechanism.h"
#include "core/model/text.h"

namespace tavolin {

// The kind of a plan step in words: "RRR 二级杆组", "RRP 二级杆组", ...,
// "齿轮啮合", "行星架".
Text StepKindName(int kind);

// The group of plan step n in words: "RRP 二级杆组（杆 2、滑块 1）".
Text PlanGroupTitle(const Mechanism& m, int n);

// An element's name: a bar's (or track's, or extension bar's) own Name,
// "滑块 n" for a slider, "点 n", "齿轮 n".
std::string PointName(const Mechanism& m, int point);
std::string BarName(const Mechanism& m, int bar);
std::string SliderName(const Mechanism& m, int slider);
std::string GearName(int gear);

// The driving member's position: "杆 1 转角 129.8386°" (bar and gear: the
// angle in degrees in [0, 360)), "滑块 1 位置 12.3456".
Text DriverPositionText(const Mechanism& m, int driverKind, int driverIndex);

// The group of plan step n and its condition at the current frame, at its
// limit: "RRR 二级杆组（杆 2、杆 3）：杆 2 与杆 3 长度之和 11.000 等于两端点距离 11.000（拉直共线）".
Text DescribeLimit(const Mechanism& m, int n);

// Why the group of step n cannot close at the current frame:
// "RRR 二级杆组（杆 2、杆 3）不能装配：杆 2 与杆 3 长度之和 11.000 小于两端点距离 11.006".
Text ExplainGroupFailure(const Mechanism& m, int n);

// A failed frame, from FailureRecord: the group and its reason for the
// dyads, the check and what drifted by how much for the frame checks
// (kinds -1, 1, 8), the gear that does not follow its proxy bar (kind 7);
// then where the first driving member stands.
Text ExplainFrameFailure(const Mechanism& m);
// The same without the driving member's position.
Text ExplainCheckFailure(const Mechanism& m);

Text NoMotionText();
Text NoLimitText(double ticks);

// A number with a fixed count of decimals, locale-free: Fixed(11.0055, 3) == "11.006".
std::string Fixed(double value, int decimals);

}  // namespace tavolin
