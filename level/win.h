#pragma once
// The win sequence: the valve and the pressure needle turn for five seconds, then progress is
// saved and the COMPLETE! panel opens with the stars the move count earned.
#include "app/records.h"

namespace tarnvik {

struct LevelState;

// Three stars up to `three`, two below `two`, else one.
int starRating(long long moves, int three, int two);
// The stored best is replaced only by a count that is not worse.
void keepBestMoves(SaveRecord& d, int level, long long moves);
std::string starPicture(int stars);

struct Win {
    bool started = false;
    int stars = 0;

    void start(LevelState& s);
    // When the needle's five-second turn ends.
    void complete(LevelState& s);
};

inline constexpr double kWinTurnMs = 5000;
inline constexpr double kStarFlashMs = 2000;

}  // namespace tarnvik
