#include "engine/base/frame_pacer.h"

#include <cmath>

namespace eng {

int FramePacer::stepsAt(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return 1;
    }
    acc_ += now - last_;
    last_ = now;
    // A microsecond of slack, so that waking exactly when nextDue() said takes the step.
    int n = static_cast<int>(std::floor((acc_ + kEarly + 1e-6) / step_));
    if (n > kMaxSteps) {
        acc_ = 0;
        return kMaxSteps;
    }
    if (n < 0) n = 0;
    acc_ -= n * step_;
    return n;
}

void FramePacer::restartAt(double now) {
    started_ = true;
    last_ = now;
    acc_ = 0;
}

}  // namespace eng
