#pragma once
// The loss sequence: the burst pipe breaks open through six frames, steam pours from it, water
// rises over the screen and the FAILED panel opens 7950 ms after the time-out.
#include <array>
#include <memory>

#include "engine/scene/display.h"
#include "engine/scene/timers.h"

namespace tarnvik {

struct LevelState;

struct Loss {
    static constexpr size_t kSlots = 25;
    std::array<std::shared_ptr<eng::Image>, kSlots> pool;  // slots 1 to 25 as indices 0 to 24
    eng::TimerHandle puffTimer;
    bool started = false;

    void start(LevelState& s);
    // One puff at (x, y) in the feed run's coordinates, when a slot is free.
    void spawnPuff(LevelState& s, double x, double y);
    size_t puffsHeld() const;

private:
    void burstFrame(LevelState& s, int frame);
    void flood(LevelState& s);
};

inline constexpr double kFirstBurstMs = 450;
inline constexpr double kBurstFrameMs = 500;
inline constexpr double kFloodMs = 5000;
inline constexpr double kPuffPeriodMs = 50;

}  // namespace tarnvik
