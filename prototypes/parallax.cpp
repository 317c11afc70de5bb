/*
 * Works out the background's place during a board drag and wraps that in a closure. The closure
 * keeps the starting places, so each move is computed afresh and no rounding builds up.
 */
#include "prototypes/parallax.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/console.h"
#include "level/state.h"

namespace tarnvik {

namespace {

// A number as a plain console line: no trailing zeros, no decimal point for a whole number.
std::string plainNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

}  // namespace

// With start and home both at (400, 240), a board at (400, 240) gives (384, 228). A board at x 600
// gives 344, which the clamp raises to 360.
eng::Point parallaxPlace(eng::Point start, eng::Point home, eng::Point followed) {
    const double x = start.x + 64 - 0.2 * followed.x, y = start.y + 36 - 0.2 * followed.y;
    return {std::clamp(x, home.x - 40, home.x + 40), std::clamp(y, home.y - 45, home.y + 50)};
}

DragFollower parallaxBackground(LevelState& s) {
    // Held weakly so that the closure does not keep the picture alive; once it is gone, moves do
    // nothing. The background must exist when this function is called.
    std::weak_ptr<eng::Image> weak = s.background;
    const eng::Point start{s.background->x, s.background->y}, home{s.board.group->x, s.board.group->y};
    const bool printing = s.layout.flags.printout("drag");
    return [weak, start, home, printing](eng::Point followed) {
        auto background = weak.lock();
        if (!background) return;
        if (printing) {
            eng::print(plainNumber(background->y));
            eng::print(plainNumber(followed.y));
        }
        const eng::Point at = parallaxPlace(start, home, followed);
        background->x = at.x;
        background->y = at.y;
    };
}

}  // namespace tarnvik
