#include "menus/register.h"

namespace tarnvik {

void registerMenuScenes(eng::SceneManager&) {}

}  // namespace tarnvik
