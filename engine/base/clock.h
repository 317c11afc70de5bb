#pragma once
// Time is kept in ticks of 1/60 ms so that a 60 fps frame is exactly 1000 ticks and every whole
// millisecond is a whole number of ticks: timers and animations then end on exact frames.
#include <cstdint>

namespace eng {

using Ticks = int64_t;
constexpr Ticks kTicksPerMs = 60;
constexpr Ticks kTicksPerFrame = 1000;  // 1000/60 ms

inline Ticks msToTicks(double ms) { return static_cast<Ticks>(ms * kTicksPerMs + (ms >= 0 ? 0.5 : -0.5)); }
inline double ticksToMs(Ticks t) { return static_cast<double>(t) / kTicksPerMs; }

class Clock {
public:
    virtual ~Clock() = default;
    // Moves the clock to the time of the next frame and returns it.
    virtual Ticks advance() = 0;
    virtual Ticks now() const = 0;
};

// Steps exactly one frame per advance. A window's run takes one step per 1/60 s of wall time (see
// frame_pacer.h); the headless runner and tests step as fast as they like.
class FixedClock : public Clock {
public:
    Ticks advance() override { return now_ += kTicksPerFrame; }
    Ticks now() const override { return now_; }
private:
    Ticks now_ = 0;
};

}  // namespace eng
