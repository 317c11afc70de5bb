#pragma once
#include "engine/scene/scenes.h"

namespace tarnvik {

inline constexpr const char* kAdvertBreakScene = "gra_menu_reklama";

// Stands between a won level and what follows when the level's advert flag asks for a break:
// discards the level scene and offers the next level, a replay or the chapter's menu.
void registerAdvertBreakScene(eng::SceneManager& scenes);

}  // namespace tarnvik
