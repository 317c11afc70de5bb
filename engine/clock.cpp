#include "engine/clock.h"

#include <SDL.h>

namespace eng {

WallClock::WallClock() : startMs_(SDL_GetTicks64()) {}

Ticks WallClock::advance() {
    uint64_t ms = SDL_GetTicks64() - startMs_;
    Ticks t = static_cast<Ticks>(ms) * kTicksPerMs;
    // Never backwards, never two frames at one instant.
    now_ = t > now_ ? t : now_ + 1;
    return now_;
}

}  // namespace eng
