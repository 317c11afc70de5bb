// Lists the pictures every scene names into the build's resource folder (engine/render/scene_list.h):
// boots the game headless on a fresh save, changes to each registered scene in turn and records
// the picture files its display list names as it stands once made, the shown and the hidden
// apart, and the sound files it loads. A scene whose pictures depend on the save (a level's pipe
// skin, a chapter page's won levels) says what it picks for the save as it stands when it is
// asked for (eng::PicturePicker), in place of what this fresh save picked.
// Usage: scene_list RESOURCE_DIR OUTPUT_FILE
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform/testing.h"
#include "engine/render/scene_list.h"
#include "src/game_hooks.h"

namespace {

// What every scene shows and loads, as a game on a fresh save has it.
struct Seen {
    std::map<std::string, eng::ScenePictureNames> pictures;
    std::map<std::string, std::vector<std::string>> sounds;
};

Seen scenesOnAFreshSave(const std::filesystem::path& resources) {
    eng::TempDir data;
    // Terms accepted, so that start-up goes straight to the start screen.
    data.write("ustawienia.json", R"({"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"})");
    eng::Harness::Options o;
    o.resourceDir = resources;
    o.dataDir = data.path();
    const eng::GameHooks hooks = tarnvik::hooks();
    eng::Harness h(o, hooks);
    eng::Engine& e = h.engine();
    eng::SceneManager& scenes = e.scenes();

    Seen seen;
    // A sound is the scene's that is being made when it is loaded: start-up makes the first.
    std::string making = hooks.firstScene;
    e.audio().setLoadListener([&](const std::string& file) {
        auto& files = seen.sounds[making];
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    });
    h.boot();
    auto record = [&](const std::string& name, const eng::Group& view) {
        if (!seen.pictures.count(name)) seen.pictures[name] = eng::namedPictures(view);
    };
    // A scene that moves on at once (the restart scene) is seen as it leaves.
    scenes.setLeaving([&](const std::string& name, eng::Group& view) { record(name, view); });
    // Steps logic only: nothing is drawn, so no picture is decoded.
    auto settle = [&] {
        for (int i = 0; i < 600 && scenes.transitioning(); ++i) e.step();
        e.step();
    };
    settle();
    for (const std::string& name : scenes.registeredNames()) {
        if (seen.pictures.count(name)) continue;
        making = name;
        scenes.gotoScene(name);
        e.step();
        if (eng::Scene* s = scenes.loaded(name); s && s->view()) record(name, *s->view());
        settle();
    }
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scene_list RESOURCE_DIR OUTPUT_FILE\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    eng::SceneList list;
    Seen fresh = scenesOnAFreshSave(argv[1]);
    list.scenes = std::move(fresh.pictures);
    list.sounds = std::move(fresh.sounds);

    const std::filesystem::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << eng::sceneListText(list);
        if (!f) {
            std::fprintf(stderr, "scene_list: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    std::filesystem::rename(tmp, out);
    std::printf("scene_list: %zu scenes in %s\n", list.scenes.size(), out.c_str());
    return 0;
}
