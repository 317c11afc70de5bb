/*
 * Hands the game's hooks to the engine's runner and returns its result.
 */
#include "src/game_hooks.h"
#include "engine/platform/runner.h"

int main(int argc, char** argv) { return eng::runMain(argc, argv, tarnvik::hooks()); }
