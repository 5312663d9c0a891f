// The solve plan: the recorded solve steps of an analysis, replayed every frame.
#pragma once

#include <cstdint>

namespace tavolin {

struct SolvePlan {
    std::int16_t PlanLength = 0;
};

}  // namespace tavolin
