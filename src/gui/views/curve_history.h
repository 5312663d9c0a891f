// The curve windows' shared ring buffer: three channels of the last 721
// samples and the slot the next sample goes to.
#pragma once

#include <array>
#include <cstdint>

namespace tavolin {

struct CurveHistory {
    static constexpr int kSamples = 721;
    std::array<std::array<double, kSamples>, 3> Samples{};
    std::int16_t CurveSampleIndex = 0;  // 0..720

    void clear() { *this = CurveHistory{}; }
};

}  // namespace tavolin
