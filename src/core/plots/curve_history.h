// The curve windows' shared ring buffer: three channels of the last 721
// samples and the slot the next sample goes to.
//
// The windows store their element's three current values at the slot, step
// the motion, redraw with that slot as the newest sample and then move the
// slot on; closing a window, a model reset and (for the slot) an analysis
// reset start the history afresh.
#pragma once

#include <array>
#include <cstdint>

namespace tavolin {

struct CurveHistory {
    static constexpr int kSamples = 721;  // slots 0..720
    static constexpr int kLastSlot = kSamples - 1;

    std::array<std::array<double, kSamples>, 3> Samples{};
    std::int16_t CurveSampleIndex = 0;  // 0..720

    void clear() { *this = CurveHistory{}; }

    // The slot the next sample goes to; an index outside 0..720 (never set
    // by the windows) counts as slot 0.
    int slot() const {
        return CurveSampleIndex >= 0 && CurveSampleIndex <= kLastSlot ? CurveSampleIndex : 0;
    }

    // Writes the three values at the current slot.
    void store(const std::array<double, 3>& values) {
        const int s = slot();
        for (std::size_t c = 0; c < 3; ++c) Samples[c][static_cast<std::size_t>(s)] = values[c];
    }

    // Moves to the next slot; true when it wrapped from 720 to 0.
    bool advance() {
        const int next = slot() + 1;
        CurveSampleIndex = static_cast<std::int16_t>(next > kLastSlot ? 0 : next);
        return next > kLastSlot;
    }
};

}  // namespace tavolin
