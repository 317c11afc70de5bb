#pragma once
// One-shot and repeating timers on the engine clock. Scene changes and cancelling all animations
// leave timers alone; a timer bound to an owner object is dropped when that object is removed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"

namespace eng {

class Timer {
public:
    bool active() const { return !done_; }
    bool paused() const { return paused_; }
    int count() const { return count_; }  // how many times it has fired

private:
    friend class Timers;
    std::function<void()> fn_;
    Ticks delay_ = 0, due_ = 0, pausedAt_ = 0;
    int iterations_ = 1;  // 0 or less: without end
    int count_ = 0;
    bool done_ = false, paused_ = false, bound_ = false;
    std::weak_ptr<Object> owner_;
    uint64_t order_ = 0;
};

using TimerHandle = std::shared_ptr<Timer>;

class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}
    TimerHandle add(double delayMs, std::function<void()> fn, int iterations = 1, const ObjectPtr& owner = nullptr);
    // Idempotent; a null handle is ignored.
    void cancel(const TimerHandle& t);
    void pause(const TimerHandle& t);
    void resume(const TimerHandle& t);
    void cancelAll();
    void update();
    size_t activeCount() const;

private:
    const Clock& clock_;
    std::vector<TimerHandle> list_;
    uint64_t counter_ = 0;
};

}  // namespace eng
