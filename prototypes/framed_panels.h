#pragma once
// The framed panel look of the prototype scenes: over the veil a 400 x 240 plate inside a ring of
// twelve frame pieces, the title higher and smaller than on the level scene's panels, smaller
// buttons on the FAILED and COMPLETE! panels, and the stars lower on the plate.
#include "level/panel_look.h"

namespace tarnvik {

// The pictures of the menu, retry and resume buttons; the next-level button always keeps its own.
struct FramedButtonPictures {
    const char* menu;
    const char* retry;
    const char* resume;
};

// The framed panels' own pictures, as the framed-panel level 5 shows them.
inline constexpr FramedButtonPictures kFramedButtonPictures{"zasoby/ikona_menu.png", "zasoby/ikona_restart.png",
                                                            "zasoby/ikona_graj.png"};

// The three framed panels for a content area of W x H.
PanelLooks framedPanelLooks(double W, double H, const FramedButtonPictures& pictures = kFramedButtonPictures);

}  // namespace tarnvik
