#pragma once
// Turns wall time into logic steps of exactly 1/60 s, so that game time follows the clock on any
// display: a 60 Hz display gets one step a frame, a faster one a step every other frame or so,
// a slower one an extra step now and then. Time is accumulated, never rounded to milliseconds.
namespace eng {

class FramePacer {
public:
    explicit FramePacer(double stepSeconds = 1.0 / 60) : step_(stepSeconds) {}
    // The steps due at `now` (seconds on a steady clock) since the previous call; the first call
    // gives one. A step is taken up to kEarly before it falls due, so that the jitter of a display
    // in step with the game does not split its frames into none and two; after a stall, steps
    // beyond kMaxSteps are dropped rather than run in a burst.
    int stepsAt(double now);
    // Starts again at `now` as if no time had passed since the last step: the next step falls due
    // a step later, and the time before counts for nothing (a window back from being minimised).
    void restartAt(double now);
    // When the next step falls due.
    double nextDue() const { return last_ + step_ - kEarly - acc_; }

    static constexpr int kMaxSteps = 4;
    static constexpr double kEarly = 0.002;

private:
    double step_;
    double acc_ = 0;  // time since the last step fell due, less what steps taken early borrowed
    double last_ = 0;
    bool started_ = false;
};

}  // namespace eng
