/*
 * Runs the level's time limit as a single animation: one full turn of the needle lasts the limit,
 * and finishing it calls the time-out callback.
 */
#include "level/time_counter.h"

#include "engine/platform/engine.h"

namespace tarnvik {

void TimeCounter::start(double ms, std::function<void()> onTimeOut) {
    limitMs = ms;
    eng::AnimOptions o;
    o.time = ms;
    o.onComplete = std::move(onTimeOut);
    anim = eng::anims().to(needle, {{eng::Prop::Rotation, 360}}, o);
}

void TimeCounter::pause() { eng::anims().pause(anim); }

void TimeCounter::resume() { eng::anims().resume(anim); }

void TimeCounter::cancel() { eng::anims().cancel(anim); }

}  // namespace tarnvik
