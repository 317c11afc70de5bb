/*
 * Draws numbers from one generator, so the order of calls matters as much as the seed.
 */
#include "engine/base/random.h"

#include <ctime>

namespace eng {

void Random::seedFromClock() { seed(fixedSeed ? *fixedSeed : static_cast<uint64_t>(std::time(nullptr))); }

int64_t Random::integer(int64_t lo, int64_t hi) {
    // The distribution requires lo <= hi.
    if (hi < lo) return lo;
    std::uniform_int_distribution<int64_t> d(lo, hi);
    return d(gen_);
}

double Random::real() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(gen_);
}

}  // namespace eng
