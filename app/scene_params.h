#pragma once
// Reading the parameters a level scene passes to the restart and advert-break scenes.
#include <string>

#include "engine/scene/scenes.h"

namespace tarnvik {

// `poziom`: the name of the level scene that was left ("" when absent or not text).
std::string paramLevelScene(const eng::Params& p);
// `ops_obecny_poziom`: that level's number (0 when absent or not a whole number).
int paramLevelNumber(const eng::Params& p);

}  // namespace tarnvik
