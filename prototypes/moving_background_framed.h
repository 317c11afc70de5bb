#pragma once
// `gra_przesuwane_tlo`: the moving-background scene with framed panels, a scene that no scene
// enters. Its FAILED and COMPLETE! panels take the level scene's menu and retry pictures in the
// framed places, its PAUSED panel keeps the level scene's three buttons as they are, and that
// panel opens only through the pause button.
#include "level/scene_variant.h"

namespace tarnvik {

inline constexpr const char* kMovingBackgroundFramedScene = "gra_przesuwane_tlo";

SceneVariant movingBackgroundFramedVariant(double W, double H);

}  // namespace tarnvik
