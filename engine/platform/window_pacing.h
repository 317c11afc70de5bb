#pragma once
// When a window's run takes its logic steps: one for each 1/60 s of wall time while the window
// shows (FramePacer), none while it is minimised or hidden. Nobody sees such a window, so the game
// stands still, as a phone's app does in the background: no step, no frame, its sounds paused; the
// run waits on the window's events and uses no CPU. Once the window shows again the pacer starts
// from that moment: the time away counts for nothing, and no step is caught up.
#include <functional>

#include "engine/base/frame_pacer.h"

namespace eng {

class Engine;
class WindowEvents;

class WindowPacing {
public:
    // Seconds on a steady clock, and a sleep until such a moment. Tests give their own.
    struct WallClock {
        std::function<double()> now;
        std::function<void(double)> sleepUntil;
    };
    static WallClock steadyClock();

    WindowPacing(Engine& e, WindowEvents& events, WallClock clock = steadyClock());

    // The logic steps due now. None before the next falls due: it sleeps until then. None while
    // the window is away: it waits up to kWaitMs on the window's events and handles them.
    int stepsDue();
    bool standingStill() const { return still_; }

    static constexpr int kWaitMs = 500;

private:
    void standStill();
    void goOn();

    Engine& e_;
    WindowEvents& events_;
    WallClock clock_;
    FramePacer pacer_;
    bool still_ = false;
};

}  // namespace eng
