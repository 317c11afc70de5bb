#pragma once
// The looks of a level scene's three panels, each built as the shared panel look.
#include "app/panel.h"

namespace tarnvik {

// Where the COMPLETE! panel's stars lie over its buttons (both scaled 3): the star back at alpha
// 0.8 and exposure -100, the star image at `starsAlpha` over it.
struct StarsLook {
    eng::Point back, stars;
    double starsAlpha = 1;
};

// The three panels of a level scene. Their buttons come in a fixed order, which says what each
// does: FAILED menu, retry; COMPLETE! next level, menu, retry; PAUSED resume, retry, menu.
struct PanelLooks {
    PanelLook failed, complete, paused;
    StarsLook stars;
};

}  // namespace tarnvik
