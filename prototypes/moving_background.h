#pragma once
// `gra_999`: level 120 over a background that moves against the board while it is dragged, a
// scene that no scene enters. Level 120's record and flags with a fainter board backdrop and the
// drag printout besides the minimum-moves report; the board's tiles always in pipe skin 2 while
// the pipe network keeps the store's skin; the PAUSED panel showing from the start while play runs
// beneath it. A win counts as level 120's.
#include "level/layout.h"
#include "level/scene_variant.h"

namespace tarnvik {

inline constexpr const char* kMovingBackgroundScene = "gra_999";

// Level 120's record as both moving-background scenes use it.
LevelLayout movingBackgroundLayout(const LevelLayout& level120);
SceneVariant movingBackgroundVariant(double W, double H);

}  // namespace tarnvik
