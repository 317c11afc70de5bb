#pragma once
#include <cstdint>
#include <optional>
#include <random>

namespace eng {

class Random {
public:
    void seed(uint64_t s) { gen_.seed(s); }
    // Seeds with the current time in whole seconds, unless a fixed seed was given for the run
    // (tests and --seed), which then takes the clock's place.
    void seedFromClock();
    std::optional<uint64_t> fixedSeed;
    // A whole number from lo to hi, both included.
    int64_t integer(int64_t lo, int64_t hi);
    // A real number in [0, 1).
    double real();
private:
    std::mt19937_64 gen_{0};
};

}  // namespace eng
