#pragma once
// Feeds touches to the engine frame by frame: the script runner and the test harness share it.
#include <vector>

#include "engine/platform/engine.h"

namespace eng {

class Driver {
public:
    explicit Driver(Engine& e) : e_(e) {}
    // Queues one touch phase for the next frame (coordinates in content units).
    void touch(TouchPhase phase, double x, double y);
    // A press and release at one point within the next frame.
    void tap(double x, double y);
    // A press at (x1, y1), moved evenly to (x2, y2) over `ms`, released there.
    void drag(double x1, double y1, double x2, double y2, double ms);
    void frame();
    void frames(int n);
    // Frames covering `ms` of game time: 1000 ms is 60 frames.
    void waitMs(double ms);
    static int framesFor(double ms);

private:
    Engine& e_;
    std::vector<TouchEvent> queued_;
    int64_t id_ = 0;
    double sx_ = 0, sy_ = 0;
};

}  // namespace eng
