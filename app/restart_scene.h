#pragma once
#include "engine/scene/scenes.h"

namespace tarnvik {

inline constexpr const char* kRestartScene = "gra_menu_przejsciowe";

// Replays a level: discards the level scene it was entered from and enters it again, so that the
// level is built from scratch.
void registerRestartScene(eng::SceneManager& scenes);

}  // namespace tarnvik
