#pragma once
// The pictures each scene names, listed at build time by a headless pass over every scene on a
// fresh save (tools/scene_list), so that a window's run can ask for a scene's pictures before its
// first visit.
//
// The list is read as any file from outside is: through the file reader, with a cap, and a list
// that cannot be taken whole is said in one line and left out; the game plays the same without
// it, only its first visits wait longer for their pictures. Its names are taken in their one
// spelling (Resources::normalName), each once, and only inside the resource folder; it gives no
// sizes: what a picture costs is read from its own file's header.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/picture_names.h"

namespace eng {

// The resource file the build writes the list into.
inline constexpr const char* kSceneListFile = "scene_pictures.json";
// Far above the list the game's scenes make (some 100 KB).
inline constexpr std::size_t kMaxSceneListBytes = 4u << 20;
// Far above what the game's scenes name (141 scenes, 42 pictures and 7 sounds at most in one,
// some 5700 names in all): a list that names more is refused whole, none of its files looked up.
inline constexpr std::size_t kMaxListedScenes = 1024;
inline constexpr std::size_t kMaxListedPerScene = 512;  // files in each of a scene's lists (shown, hidden, sounds)
inline constexpr std::size_t kMaxListedNames = 32768;   // names as given, every spelling, in every scene's

struct SceneList {
    std::map<std::string, ScenePictureNames> scenes;
    // The sound files each scene loads as it is made.
    std::map<std::string, std::vector<std::string>> sounds;
};

// The list as the build writes it, and back; nullopt with the reason in `why` when the text is
// not a list of that shape.
std::string sceneListText(const SceneList& list);
std::optional<SceneList> parseSceneList(const std::string& text, std::string* why);
// The list at `path`: empty when there is none; empty, with one console line saying why, when
// the file cannot be read or is no such list.
SceneList readSceneList(const std::filesystem::path& path);

}  // namespace eng
