#pragma once
// What a scene built on the level template may change besides its layout record: the pictures it
// draws, the looks of its panels, whether the PAUSED panel shows from the start, whether a win
// shows an advert, where its level parameters come from, and what a board drag moves along with
// the board. Left at its defaults it is the level scene itself.
#include <functional>
#include <optional>
#include <string>

#include "app/level_table.h"
#include "level/drag.h"
#include "level/panel_look.h"

namespace tarnvik {

struct LevelState;

// A picture centred on the screen.
struct ScreenPicture {
    std::string file;
    double w = 0, h = 0;
};

struct SceneVariant {
    std::optional<ScreenPicture> background;  // in place of zasoby/tlo_gra_<n>.jpg, W x 0.8W
    std::optional<long long> pipeSkin;         // every pipe picture, whatever skin the store chose
    std::optional<long long> tileSkin;         // the pictures the tiles' entries give them, only
    std::optional<std::string> motorPicture;   // the pump motor's picture
    std::optional<PanelLooks> panels;          // in place of the level scene's
    bool pausedAtStart = false;                // the PAUSED panel shown by create; nothing else of a pause
    bool interstitial = true;                  // a loaded advert shown when the COMPLETE! panel opens
    // The level's row of parameters, read where each is used; empty: the level parameter table's.
    std::function<LevelParams(int number)> levelRow;
    // Asked once in create, after the board has been centred and the background drawn: what every
    // drag move does besides moving the board.
    std::function<DragFollower(LevelState&)> dragFollower;
};

}  // namespace tarnvik
