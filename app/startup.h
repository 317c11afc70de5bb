#pragma once
// Start-up: platform set-up, the shared tables, the consent gate and, once the terms are
// accepted, the start sequence that opens the start screen.
#include "engine/platform/runner.h"

namespace tarnvik {

inline constexpr const char* kStartScene = "menu_ekran_start";
inline constexpr double kStartFadeMs = 3000;

// Runs once at launch, after the scenes are registered.
void startUp(eng::Engine& engine, const eng::RunOptions& run);

// Load and merge the save record, set up adverts, cross-fade to the start screen.
void runStartSequence();

}  // namespace tarnvik
