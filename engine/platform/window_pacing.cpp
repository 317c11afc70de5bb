/*
 * Turns wall time into a count of logic steps for the caller, and parks the caller while the
 * window is away. Each stepsDue() call first settles whether the window shows, and only then asks
 * the pacer. still_ records that the sound is suspended, so goOn() runs once for each standStill()
 * that took effect.
 */
#include "engine/platform/window_pacing.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/platform/engine.h"
#include "engine/platform/window_events.h"

namespace eng {

WindowPacing::WallClock WindowPacing::steadyClock() {
    const auto origin = std::chrono::steady_clock::now();
    return {[origin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); },
            [origin](double at) {
                std::this_thread::sleep_until(origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(at)));
            }};
}

WindowPacing::WindowPacing(Engine& e, WindowEvents& events, WallClock clock) : e_(e), events_(events), clock_(std::move(clock)) {}

void WindowPacing::standStill() {
    if (still_) return;
    still_ = true;
    e_.audio().suspend();
}

void WindowPacing::goOn() {
    still_ = false;
    e_.audio().resume();
    pacer_.restartAt(clock_.now());
    // The window system need not have kept the window's pixels.
    e_.invalidate();
}

int WindowPacing::stepsDue() {
    if (events_.away()) {
        standStill();
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, kWaitMs)) {
            events_.handle(ev);
            // SDL_WaitEventTimeout has already taken ev off the queue, so poll() would not see it.
            events_.poll();
        }
        // If those events brought the window back, this same call goes on to restart the pacer.
        if (events_.away()) return 0;
    }
    if (still_) goOn();
    const int steps = pacer_.stepsAt(clock_.now());
    if (steps == 0) clock_.sleepUntil(pacer_.nextDue());
    return steps;
}

}  // namespace eng
