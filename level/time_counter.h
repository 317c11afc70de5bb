#pragma once
// The time counter: the time needle turns once over the level's time limit; its end is the
// time-out.
#include <functional>

#include "engine/scene/animation.h"

namespace tarnvik {

struct TimeCounter {
    std::shared_ptr<eng::Image> needle;
    eng::AnimHandle anim;
    double limitMs = 0;

    void start(double ms, std::function<void()> onTimeOut);
    void pause();
    void resume();
    // Ends the turn where it stands; the time-out never comes.
    void cancel();
    bool running() const { return anim && anim->active() && !anim->paused(); }
};

}  // namespace tarnvik
