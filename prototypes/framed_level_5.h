#pragma once
// `gra_510`: level 5 in the older framed-panel look, a scene that no scene enters. Level 5's own
// record over a full-screen background, every pipe picture in skin 1 whatever the store chose and
// the pump motor's unskinned picture, framed panels whose menus all open chapter 1 (level 5's
// own), no advert, and its level parameters looked up in the save record's `ER_dane`. A win counts
// as level 5's.
#include "app/level_table.h"
#include "level/scene_variant.h"

namespace tarnvik {

inline constexpr const char* kFramedLevel5Scene = "gra_510";

SceneVariant framedLevel5Variant(double W, double H);

// Row `number` of the save record's `ER_dane` when it holds four sound values (two star bounds
// and a time limit as whole numbers, then an advert flag as text). Nothing ever writes that row,
// so otherwise, as always in the game, the level parameter table's row.
LevelParams framedLevel5Row(int number);

}  // namespace tarnvik
