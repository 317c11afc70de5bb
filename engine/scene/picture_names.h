#pragma once
// The picture files a scene's objects name, and the pictures a scene picks by the game's state.
//
// The build lists every scene's pictures as a fresh save shows them (engine/render/scene_list.h).
// A scene whose pictures depend on the player's choices or progress (a level's pipe skin, a
// chapter page's won levels) says which of its pictures it picks, on a fresh save and as the game
// stands now, so that what is asked for ahead is what it will show.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/display.h"

namespace eng {

// A scene's pictures by the file names its objects give (before any variant is chosen).
struct ScenePictureNames {
    std::vector<std::string> shown;   // on show as the scene stands at rest, in the order met
    std::vector<std::string> hidden;  // named by hidden objects (a panel that opens later) only
};

// The pictures the objects under `view` name: shown when the object and every group above it up
// to the view is visible and not transparent, hidden otherwise. The view's own place and alpha
// do not count (a transition moves and fades it).
ScenePictureNames namedPictures(const Group& view);

// The pictures a scene picks by the game's state: `fresh`, those a fresh save has it pick, the
// state the build's list is made in (the same each time); else those it picks as the game stands.
using PicturePicker = std::function<ScenePictureNames(bool fresh)>;

// `listed` (a fresh save's) with what the fresh save picked taken out and what is picked `now` put
// in, after the list's own; a file shown in either is shown.
ScenePictureNames withPicks(const ScenePictureNames& listed, const ScenePictureNames& fresh, const ScenePictureNames& now);

}  // namespace eng
