#pragma once
// Rules of play: a tap turns a tile a quarter turn; after each turn the whole board is compared
// with the accepted rotations; a solved board arms the valve blink, and a valve tap on a solved
// board hands over to the win.
#include "engine/scene/timers.h"

namespace tarnvik {

struct LevelState;

struct Turning {
    bool rotationLock = false;
    int rightCount = 0;  // right tiles at the latest after-rotation check
    eng::TimerHandle blinkTimer;

    void startBlinkTimer(LevelState& s);
    void attachTileTaps(LevelState& s);
    void attachValveTap(LevelState& s);

    void tileTap(LevelState& s, int index);
    void afterRotationCheck(LevelState& s);
    void blinkTick(LevelState& s);
    void valveTap(LevelState& s);

    // Tiles whose current rotation is one of their accepted values.
    static int countRight(const LevelState& s);
    static int tileCount(const LevelState& s);
};

inline constexpr double kTurnMs = 300;
inline constexpr double kBlinkPeriodMs = 1200;

}  // namespace tarnvik
