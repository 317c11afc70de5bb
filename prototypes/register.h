#pragma once
#include "engine/scene/scenes.h"
#include "level/register.h"

namespace tarnvik {

// Registers the three prototype level scenes, `gra_510`, `gra_999` and `gra_przesuwane_tlo`, on
// the records of levels 5 and 120 among `layouts`; a prototype whose level is missing is left out.
void registerPrototypeScenes(eng::SceneManager& scenes, const LevelLayouts& layouts);

}  // namespace tarnvik
