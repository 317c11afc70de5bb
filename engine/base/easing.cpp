/*
 * Computes eased progress from closed formulas, one for each curve. Progress at or beyond either
 * end is answered before a curve is chosen, so curves whose formula misses 0 or 1 still start and
 * finish exactly there. The bounce curves share outBounce, turned around or fitted into halves.
 */
#include "engine/base/easing.h"

#include <cmath>

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;

double outBounce(double p) {
    const double n = 7.5625, d = 2.75;
    // The four arcs meet at height 1: here p = 1 / 2.75 gives 7.5625 / 7.5625 = 1.
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) { p -= 1.5 / d; return n * p * p + 0.75; }
    if (p < 2.5 / d) { p -= 2.25 / d; return n * p * p + 0.9375; }
    p -= 2.625 / d;
    return n * p * p + 0.984375;
}
}  // namespace

double ease(Easing e, double p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    switch (e) {
        case Easing::Linear: return p;
        case Easing::InQuad: return p * p;
        case Easing::OutQuad: return 1 - (1 - p) * (1 - p);
        case Easing::InOutQuad: return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
        case Easing::InCubic: return p * p * p;
        case Easing::OutCubic: return 1 - std::pow(1 - p, 3);
        case Easing::InOutCubic: return p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
        case Easing::InSine: return 1 - std::cos(p * kPi / 2);
        case Easing::OutSine: return std::sin(p * kPi / 2);
        case Easing::InOutSine: return -(std::cos(kPi * p) - 1) / 2;
        // Near 0 this tends to 2^-10, about 0.001, not 0; the early return above supplies the
        // exact start.
        case Easing::InExpo: return std::pow(2, 10 * p - 10);
        case Easing::OutExpo: return 1 - std::pow(2, -10 * p);
        case Easing::InOutExpo: return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
        // Dips below 0 first: p = 0.5 gives about -0.088.
        case Easing::InBack: { const double c = 1.70158; return (c + 1) * p * p * p - c * p * p; }
        case Easing::OutBack: { const double c = 1.70158; double q = p - 1; return 1 + (c + 1) * q * q * q + c * q * q; }
        case Easing::InBounce: return 1 - outBounce(1 - p);
        case Easing::OutBounce: return outBounce(p);
        case Easing::InOutBounce: return p < 0.5 ? (1 - outBounce(1 - 2 * p)) / 2 : (1 + outBounce(2 * p - 1)) / 2;
        // Overshoots 1 on the way: p = 0.125 gives about 1.36.
        case Easing::OutElastic: return std::pow(2, -10 * p) * std::sin((p * 10 - 0.75) * (2 * kPi / 3)) + 1;
    }
    return p;
}

}  // namespace eng
