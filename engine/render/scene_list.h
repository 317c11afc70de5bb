#pragma once
// The pictures each scene names, listed at build time by a headless pass over every scene
// (tools/scene_list), so that a window's run can ask for a scene's pictures before its first visit.
//
// The list is read as any file from outside is: through the file reader, with a cap, and a list
// that cannot be taken whole is said in one line and left out; the game plays the same without
// it, only its first visits wait longer for their pictures.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/display.h"

namespace eng {

// The resource file the build writes the list into.
inline constexpr const char* kSceneListFile = "scene_pictures.json";
// Far above the list the game's scenes make (some 100 KB).
inline constexpr std::size_t kMaxSceneListBytes = 4u << 20;

// A scene's pictures by the file names its objects give (before any variant is chosen).
struct ScenePictureNames {
    std::vector<std::string> shown;   // on show as the scene stands at rest, in the order met
    std::vector<std::string> hidden;  // named by hidden objects (a panel that opens later) only
};

struct SceneList {
    std::map<std::string, ScenePictureNames> scenes;
    // The pixel size of each listed file as named (its base variant), for the cost of asking.
    std::map<std::string, std::pair<uint32_t, uint32_t>> sizes;
    // The sound files each scene loads as it is made.
    std::map<std::string, std::vector<std::string>> sounds;
};

// The pictures the objects under `view` name: shown when the object and every group above it up
// to the view is visible and not transparent, hidden otherwise. The view's own place and alpha
// do not count (a transition moves and fades it).
ScenePictureNames namedPictures(const Group& view);
// `more` (the same scene seen in another state) added to `into`: the files new to it after its
// own, in their order, and a file shown in either as shown.
void addPictureNames(ScenePictureNames& into, const ScenePictureNames& more);

// The list as the build writes it, and back; nullopt with the reason in `why` when the text is
// not a list of that shape.
std::string sceneListText(const SceneList& list);
std::optional<SceneList> parseSceneList(const std::string& text, std::string* why);
// The list at `path`: empty when there is none; empty, with one console line saying why, when
// the file cannot be read or is no such list.
SceneList readSceneList(const std::filesystem::path& path);

}  // namespace eng
