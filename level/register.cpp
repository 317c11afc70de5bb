#include "level/register.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/base/console.h"
#include "engine/media/resources.h"
#include "level/layout.h"
#include "level/level_scene.h"

namespace tarnvik {

namespace {

namespace fs = std::filesystem;

// Every layout file, checked; nothing is registered unless all of them pass.
bool loadAll(LevelLayouts& out) {
    const fs::path dir = eng::resources().path("levels");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        eng::print("levels/: the folder of level layouts is missing");
        return false;
    }
    // A folder that cannot be read to its end, or holds no layout, would leave the game with
    // no level at all, found out only when a level is entered.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        eng::print("levels/: the folder of level layouts cannot be read: " + ec.message());
        return false;
    }
    if (files.empty()) {
        eng::print("levels/: the folder of level layouts holds no layout (gra_<number>.json)");
        return false;
    }
    std::sort(files.begin(), files.end());
    static const std::regex pattern("gra_(0|[1-9][0-9]*)\\.json");
    for (auto& f : files) {
        const std::string name = f.filename().string();
        const std::string shown = "levels/" + name;
        if (!std::regex_match(name, pattern)) {
            eng::print(shown + ": (file): the name is not gra_<number>.json");
            return false;
        }
        auto r = loadLayoutFile(f, shown);
        if (!r.layout) {
            eng::print(r.error);
            return false;
        }
        out[r.layout->number] = std::make_shared<const LevelLayout>(std::move(*r.layout));
    }
    return true;
}

}  // namespace

bool registerLevelScenes(eng::SceneManager& scenes, LevelLayouts* loaded) {
    LevelLayouts layouts;
    if (!loadAll(layouts)) return false;
    for (auto& [n, layout] : layouts) {
        auto l = layout;
        scenes.registerScene(l->sceneName(), [l] { return std::make_unique<LevelScene>(l); }, [l](bool fresh) { return levelPicks(*l, {}, fresh); });
    }
    if (loaded) *loaded = std::move(layouts);
    return true;
}

}  // namespace tarnvik
