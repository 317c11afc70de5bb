#include "level/register.h"

namespace tarnvik {

bool registerLevelScenes(eng::SceneManager&) { return true; }

}  // namespace tarnvik
