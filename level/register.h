#pragma once
#include "engine/scenes.h"

namespace tarnvik {

// Registers one level scene `gra_<n>` for each layout file in the resources' levels/ folder.
// False, after one console line naming the file and the field, when a layout breaks a rule.
bool registerLevelScenes(eng::SceneManager& scenes);

}  // namespace tarnvik
