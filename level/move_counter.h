#pragma once
// The move counter: the move count and four rolling digit wheels (thousands to units) clipped by
// one mask, over the counter panel's windows.
#include <array>
#include <string>

#include "engine/scene/display.h"

namespace tarnvik {

struct MoveCounter {
    long long count = 0;
    std::array<eng::GroupPtr, 4> wheels;  // thousands, hundreds, tens, units

    void build(eng::Group& view);
    // One accepted tile tap.
    void advance();
    // The four digits the wheels show (at rest), e.g. "0010".
    std::string shown() const;

    static constexpr double kRestY = -385;   // lower "0" in the window
    static constexpr double kNineY = -25;    // "9" in the window
    static constexpr double kTopY = 15;      // upper "0", only at the end of a roll
    static constexpr double kRestMaskY = 410;
};

}  // namespace tarnvik
