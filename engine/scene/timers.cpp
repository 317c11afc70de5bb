/*
 * Keeps a list of timers and fires the due ones from update, in order of due time. Cancelling only
 * marks a timer as done; the next update takes it off the list. Callbacks run over a separate list
 * of due timers, so they may add, cancel or pause timers while update is at work.
 */
#include "engine/scene/timers.h"

#include <algorithm>

namespace eng {

TimerHandle Timers::add(double delayMs, std::function<void()> fn, int iterations, const ObjectPtr& owner) {
    auto t = std::make_shared<Timer>();
    t->fn_ = std::move(fn);
    // At least one tick, so a zero or negative delay still waits for the clock to advance.
    t->delay_ = std::max<Ticks>(msToTicks(delayMs), 1);
    t->due_ = clock_.now() + t->delay_;
    t->iterations_ = iterations;
    t->order_ = counter_++;
    if (owner) {
        t->owner_ = owner;
        // Recorded apart from the pointer, because an expired weak pointer looks the same as one
        // never set.
        t->bound_ = true;
    }
    list_.push_back(t);
    return t;
}

void Timers::cancel(const TimerHandle& t) {
    if (t) t->done_ = true;
}

void Timers::pause(const TimerHandle& t) {
    if (!t || t->done_ || t->paused_) return;
    t->paused_ = true;
    t->pausedAt_ = clock_.now();
}

void Timers::resume(const TimerHandle& t) {
    if (!t || t->done_ || !t->paused_) return;
    t->paused_ = false;
    // Shifts the due time by the length of the pause: due at 100, paused at 40 and resumed at 70,
    // it fires at 130, with 60 still to wait.
    t->due_ += clock_.now() - t->pausedAt_;
}

void Timers::cancelAll() {
    for (auto& t : list_) t->done_ = true;
}

size_t Timers::activeCount() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](auto& t) { return !t->done_; }));
}

void Timers::update() {
    Ticks now = clock_.now();
    std::vector<TimerHandle> due;
    for (auto& t : list_) {
        if (t->done_) continue;
        // Paused ones too: a removed owner's timers go, whatever their state.
        if (t->bound_) {
            auto o = t->owner_.lock();
            if (!o || o->removed()) {
                t->done_ = true;
                continue;
            }
        }
        if (t->paused_) continue;
        if (t->due_ <= now) due.push_back(t);
    }
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due_ != b->due_ ? a->due_ < b->due_ : a->order_ < b->order_; });
    for (auto& t : due) {
        if (t->done_ || t->paused_) continue;  // cancelled by an earlier timer of this frame
        if (t->bound_) {
            // Checked again, since a callback earlier in this loop may have removed the owner.
            auto o = t->owner_.lock();
            if (!o || o->removed()) {
                t->done_ = true;
                continue;
            }
        }
        ++t->count_;
        bool last = t->iterations_ > 0 && t->count_ >= t->iterations_;
        if (last) t->done_ = true;
        else t->due_ += t->delay_;
        auto fn = t->fn_;  // the callback may cancel its own timer
        if (fn) fn();
        if (t->done_) t->fn_ = nullptr;
    }
    std::erase_if(list_, [](auto& t) {
        // Frees what the callback captured even if someone still holds the handle.
        if (t->done_) t->fn_ = nullptr;
        return t->done_;
    });
}

}  // namespace eng
