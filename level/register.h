#pragma once
#include <map>
#include <memory>

#include "engine/scene/scenes.h"
#include "level/layout.h"

namespace tarnvik {

// The checked layout records by level number.
using LevelLayouts = std::map<int, std::shared_ptr<const LevelLayout>>;

// Registers one level scene `gra_<n>` for each layout file in the resources' levels/ folder.
// False, after one console line naming the file and the field, when a layout breaks a rule.
// `loaded`, when given, receives the records, for scenes built on them.
bool registerLevelScenes(eng::SceneManager& scenes, LevelLayouts* loaded = nullptr);

}  // namespace tarnvik
