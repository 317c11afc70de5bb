#pragma once
// The picture files a scene's objects name.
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

// `more` (the same scene seen in another state) added to `into`: the files new to it after its
// own, in their order, and a file shown in either as shown.
void addPictureNames(ScenePictureNames& into, const ScenePictureNames& more);

}  // namespace eng
