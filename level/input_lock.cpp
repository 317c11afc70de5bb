/*
 * Turns a delayed clear into a one-shot timer that compares the generation at the call with the
 * current one.
 */
#include "level/input_lock.h"

#include "engine/platform/engine.h"

namespace tarnvik {

void InputLock::clearAfter(double ms, const eng::ObjectPtr& owner) {
    const uint64_t asked = generation_;
    eng::timers().add(
        ms, [this, asked] {
            if (generation_ == asked) set_ = false;
        },
        1, owner);
}

}  // namespace tarnvik
