#pragma once
#include "engine/runner.h"

namespace tarnvik {

// What the engine's runner needs of the game: its content-area rule and its start-up.
eng::GameHooks hooks();

}  // namespace tarnvik
