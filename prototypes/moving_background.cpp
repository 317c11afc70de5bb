/*
 * Derives the layout and the variant of the moving-background scene, changing a copy so that level
 * 120's own record stays as it is.
 */
#include "prototypes/moving_background.h"

#include "prototypes/parallax.h"

namespace tarnvik {

LevelLayout movingBackgroundLayout(const LevelLayout& level120) {
    LevelLayout l = level120;
    l.flags.backdropAlpha = 0.05888;
    // Added only when absent, so the list never gets a second "drag" from here.
    if (!l.flags.printout("drag")) l.flags.consolePrintouts.push_back("drag");
    return l;
}

SceneVariant movingBackgroundVariant(double W, double H) {
    SceneVariant v;
    v.background = ScreenPicture{"zasoby/tlo3.jpg", W + 200, H + 200};
    v.tileSkin = 2;
    v.pausedAtStart = true;
    v.dragFollower = parallaxBackground;
    return v;
}

}  // namespace tarnvik
