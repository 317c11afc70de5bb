#pragma once
// The look shared by the full-screen panels (FAILED, COMPLETE!, PAUSED and the advert break): a
// dark veil over the whole screen, a background picture (600 x 400 unless a look says otherwise),
// any further pieces over it, a title drawn twice and a row of icon buttons (100 x 100 at
// cy + 90 unless a look says otherwise), plus the press look those buttons share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/display.h"

namespace tarnvik {

struct PanelButtonLook {
    std::string image;  // e.g. "zasoby/UI_ikona_menu.png"
    double x;           // centre, content units
    std::string name;   // object name, for finding it
    double belowCentre = 90;  // the centre's y is cy + belowCentre
    double size = 100;
    double alpha = 1;
};

// A picture drawn over the panel's background, beneath its title.
struct PanelPiece {
    std::string image;
    double x, y, w, h;  // centre and size, content units
};

struct PanelLook {
    std::string name;        // the group's object name
    std::string background;  // centred on the screen
    std::string title;
    double titleSize;
    eng::Point pale;         // centre of the pale copy (white, alpha 0.1)
    eng::Point dark;         // centre of the dark copy (grey 0.1, alpha 0.8), drawn over the pale one
    std::vector<PanelButtonLook> buttons;  // in drawing order
    double backgroundW = 600, backgroundH = 400;
    std::vector<PanelPiece> pieces{};      // in drawing order
};

struct Panel {
    std::shared_ptr<eng::Group> group;
    std::shared_ptr<eng::RectShape> veil;
    std::shared_ptr<eng::Image> background;
    std::shared_ptr<eng::Text> paleTitle, darkTitle;
    std::vector<std::shared_ptr<eng::Image>> buttons;  // in the order of PanelLook::buttons
};

// Builds the panel as a visible group on top of `parent`, for a content area of W x H. Further
// content (the stars of the COMPLETE! panel) goes into panel.group after the buttons.
Panel buildPanel(eng::Group& parent, double W, double H, const PanelLook& look);

// The panel buttons' press look: exposure 1 while pressed, back to 0 at once when the touch moves
// (over the button or off it, wherever it goes) or is cancelled anywhere; on a release over the
// button it fades back to 0 over 100 ms and `action` runs at once, whatever the touch began on. Every phase is reported handled, and the tap a press makes ends at the
// button: a tile beneath a shown panel never hears it, even while the input lock is clear.
eng::ListenerId addPressLook(const std::shared_ptr<eng::Image>& button, std::function<void()> action);

}  // namespace tarnvik
