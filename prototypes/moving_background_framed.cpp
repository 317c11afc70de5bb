#include "prototypes/moving_background_framed.h"

#include "level/panels.h"
#include "prototypes/framed_panels.h"
#include "prototypes/moving_background.h"

namespace tarnvik {

SceneVariant movingBackgroundFramedVariant(double W, double H) {
    SceneVariant v = movingBackgroundVariant(W, H);
    v.pausedAtStart = false;
    // The level scene's pictures in the framed places; the PAUSED panel's buttons as the level
    // scene has them, reaching past the framed plate.
    PanelLooks looks = framedPanelLooks(W, H, {"zasoby/UI_ikona_menu.png", "zasoby/UI_ikona_powtorz.png", "zasoby/UI_ikona_graj.png"});
    looks.paused.buttons = levelPanelLooks(W, H).paused.buttons;
    v.panels = looks;
    return v;
}

}  // namespace tarnvik
