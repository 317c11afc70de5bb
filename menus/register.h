#pragma once
#include "engine/scene/scenes.h"

namespace tarnvik {

// Registers the menu scenes: start screen, store, information screen, the eight level-select
// screens and the four menu prototypes.
void registerMenuScenes(eng::SceneManager& scenes);

}  // namespace tarnvik
