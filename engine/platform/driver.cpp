/*
 * Touches gather in a queue that the next frame hands to the engine in one step.
 */
#include "engine/platform/driver.h"

#include <cmath>

namespace eng {

// Rounds up: 101 ms is 6.06 frames, so 7; the tiny subtraction keeps rounding error from adding a
// frame.
int Driver::framesFor(double ms) { return ms <= 0 ? 0 : static_cast<int>(std::ceil(ms * 60.0 / 1000.0 - 1e-9)); }

void Driver::touch(TouchPhase phase, double x, double y) {
    if (phase == TouchPhase::Began) {
        // Moves and the release carry this id and start point until the next press.
        ++id_;
        sx_ = x;
        sy_ = y;
    }
    queued_.push_back(TouchEvent{phase, x, y, sx_, sy_, id_});
}

void Driver::tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
}

void Driver::drag(double x1, double y1, double x2, double y2, double ms) {
    int n = std::max(1, framesFor(ms));
    touch(TouchPhase::Began, x1, y1);
    frame();
    for (int i = 1; i <= n; ++i) {
        double p = static_cast<double>(i) / n;
        touch(TouchPhase::Moved, x1 + (x2 - x1) * p, y1 + (y2 - y1) * p);
        // Shares the last move's frame, so 100 ms steps 7 frames: the press, then 6 moves.
        if (i == n) touch(TouchPhase::Ended, x2, y2);
        frame();
    }
}

void Driver::frame() {
    auto q = std::move(queued_);
    queued_.clear();
    e_.step(q);
}

void Driver::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Driver::waitMs(double ms) { frames(framesFor(ms)); }

}  // namespace eng
