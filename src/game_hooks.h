#pragma once
#include "engine/platform/runner.h"

namespace tarnvik {

// What the engine's runner needs of the game: its content-area rule and its start-up, which
// registers every scene of the game. This is the one place that knows all of them.
eng::GameHooks hooks();

}  // namespace tarnvik
