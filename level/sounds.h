#pragma once
// The seven sounds a level scene loads in its create and releases in its hide.
#include "engine/media/audio.h"

namespace tarnvik {

struct LevelSounds {
    eng::SoundHandle valve, steam, turn, click, complete;  // loaded first
    eng::SoundHandle burst, leak;                          // loaded later in create

    void loadFirst();
    void loadLast();
    void releaseAll();
};

// Channels a level scene names for its sounds.
inline constexpr int kClickChannel = 3;
inline constexpr int kValveChannel = 3;
inline constexpr int kSteamChannel = 4;
inline constexpr int kTurnChannel = 5;

}  // namespace tarnvik
