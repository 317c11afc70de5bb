#pragma once
// The level scene's input lock: while set, tile taps and valve taps are ignored and the valve
// does not blink. Every set starts a new generation, so a delayed clear that was asked for before
// the lock was set again is dropped.
#include <cstdint>

#include "engine/scene/display.h"

namespace tarnvik {

class InputLock {
public:
    void set() {
        set_ = true;
        ++generation_;
    }
    void clear() { set_ = false; }
    bool isSet() const { return set_; }
    uint64_t generation() const { return generation_; }
    // Clears the lock `ms` from now unless it has been set again by then. The timer goes with
    // `owner` (the scene's view), so a scene that is gone never hears it.
    void clearAfter(double ms, const eng::ObjectPtr& owner);

private:
    bool set_ = false;
    uint64_t generation_ = 0;
};

}  // namespace tarnvik
