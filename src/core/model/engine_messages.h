// The messages of the analysis engine, in one place: the structural refusals,
// the missing-conditions message, the plan capacity message and the refusal of
// the reciprocating mode under a proxy drive. The engine returns them; the main
// window shows them in a message box and the batch tool prints them.
#pragma once

#include <string>

#include "core/model/messages.h"

namespace tavolin {

// A slider on no guide: "滑块" + its name + "在哪个滑道上？", title "提醒".
UserMessage SliderWithoutGuideMessage(const std::string& sliderName);

// No driving member at all ("缺少原动件", title "警告").
UserMessage NoDriverMessage();

// Planning ended with points or gears left undetermined (title "警告").
UserMessage MissingConditionsMessage();

// The plan would need more steps than the solve plan holds (500 in all, 100
// of one kind); planning stopped (title "警告").
UserMessage PlanCapacityMessage();

// The reciprocating mode cannot be used while a proxy bar drives a gear
// (title "提醒").
UserMessage ReciprocatingRefusedMessage();

}  // namespace tavolin
