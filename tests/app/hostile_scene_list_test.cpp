// The scene list of the install (scene_pictures.json) is outside input as any file of it is: a
// file named many ways is one file, read and decoded once; a list naming more than a game's
// scenes could is refused in one line; what a picture costs ahead is read from its own file,
// whatever the list claims. Each case runs the binary in a window (SDL's dummy drivers).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/media/picture_file.h"
#include "engine/media/picture_store.h"
#include "engine/media/resources.h"
#include "engine/render/scene_list.h"
#include "engine/render/scene_pictures.h"
#include "src/game_hooks.h"
#include "support/game.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json builtList() { return json::parse(eng::readRegularFile(fs::path(TARNVIK_RES_DIR) / eng::kSceneListFile, eng::kMaxSceneListBytes).bytes); }

// `n` spellings of `name` (a folder and a file): "zasoby/./f", "zasoby//f", "zasoby/.//f" ...
std::vector<std::string> spellings(const std::string& name, size_t n) {
    const size_t slash = name.rfind('/');
    std::vector<std::string> out;
    for (size_t dots = 0; out.size() < n; ++dots)
        for (size_t doubled = 0; doubled < 50 && out.size() < n; ++doubled) {
            std::string s = name.substr(0, slash + 1);
            for (size_t i = 0; i < dots; ++i) s += "./";
            out.push_back(s + std::string(doubled, '/') + name.substr(slash + 1));
        }
    return out;
}

struct ListRun {
    apptest::BinaryRun run;
    long peakMb = 0;
};

// The binary in a window on the built resources with `list` in place of theirs, for half a second
// of the start screen's fade: its pictures and sounds are asked for as the game starts.
ListRun withList(const json& list) {
    eng::TempDir data, res, logs;
    apptest::linkResources(res.path());
    fs::remove(res.path() / eng::kSceneListFile);
    res.write(eng::kSceneListFile, list.dump());
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path frames = logs.path() / "frames.csv";
    ListRun r;
    r.run = apptest::runBinary(data.path(), "wait 500\nquit\n", "--res-dir \"" + res.path().string() + "\" --window 1920x1080",
                               "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARNVIK_FRAME_LOG='" + frames.string() + "'", false);
    const std::string log = eng::readRegularFile(frames, 64u << 20).bytes;
    if (const size_t at = log.find("# peak_rss_kb "); at != std::string::npos) r.peakMb = std::stol(log.substr(at + 14)) / 1024;
    return r;
}

TEST(HostileSceneList, AFileNamedManyWaysIsReadOnce) {
    const ListRun plain = withList(builtList());
    ASSERT_EQ(0, plain.run.rc) << plain.run.out.substr(0, 3000);
    ASSERT_GT(plain.peakMb, 0) << "no frame log";
    const struct {
        const char* what;
        std::function<void(json&)> edit;
    } cases[] = {
        // The build before decoded it once per name, and refused the start screen's own
        // background, pipes and plate past the pictures' cap.
        {"a level's background named 3000 ways",
         [](json& l) {
             for (const std::string& s : spellings("zasoby/tlo_gra_1.jpg", 3000)) l["scenes"]["menu_ekran_start"]["shown"].push_back(s);
         }},
        // The build before decoded the noise 2000 times: 6.4 GB at its peak.
        {"a sound named 2000 ways",
         [](json& l) {
             for (const std::string& s : spellings("zasoby/szum.wav", 2000)) l["sounds"]["menu_ekran_start"].push_back(s);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json list = builtList();
        c.edit(list);
        const ListRun r = withList(list);
        EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
        EXPECT_EQ(std::vector<std::string>{}, apptest::linesWith(r.run.out, "WARNING: cannot "));
        // A sanitizer's memory is its own, and far more.
        if (!TARNVIK_HAS_ASAN) {
            EXPECT_LT(r.peakMb, plain.peakMb + 32) << "MB at the most, against " << plain.peakMb;
        }
    }
}

// The build before took 32 to 41 s over a run of half a second, looking for each sound in turn.
TEST(HostileSceneList, AListOfAHundredThousandSoundsIsRefusedInOneLine) {
    json list = builtList();
    for (int i = 0; i < 100000; ++i) list["sounds"]["menu_ekran_start"].push_back("zasoby/brak_" + std::to_string(i) + ".wav");
    const ListRun r = withList(list);
    EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
    EXPECT_EQ(std::vector<std::string>{"WARNING: cannot load scene_pictures.json: names more sounds than a list may (512 a scene, 32768 in all)"},
              apptest::linesWith(r.run.out, "WARNING: cannot "));
    EXPECT_LT(r.run.seconds, 15);
}

// Pixels of the picture of `file` kept at `scale` pixels a unit, from its own file.
size_t keptBytes(const std::string& file, double scale) {
    const std::string& variant = eng::resources().variantName(file);
    const eng::PictureHeader h = eng::readPictureHeader(eng::readRegularFile(eng::resources().path(variant), eng::kMaxPictureFileBytes).bytes);
    const double reduce = std::min(1.0, scale / eng::PictureStore::fileDensity(variant));
    return static_cast<size_t>(h.width * reduce) * static_cast<size_t>(h.height * reduce) * 4;
}

// The list claims every picture is one pixel, and has the start screen's three targets show them
// all: the build before took its word and asked for every picture of the game ahead.
TEST(HostileSceneList, WhatIsAskedForAheadStaysWithinItsBudgetWhateverSizesTheListClaims) {
    json list = builtList();
    std::set<std::string> every;
    for (auto& [name, scene] : list["scenes"].items())
        for (const char* part : {"shown", "hidden"})
            for (auto& f : scene[part]) every.insert(f.get<std::string>());
    list["sizes"] = json::object();
    for (const std::string& f : every) list["sizes"][f] = {1, 1};
    for (const char* target : {"menu_sklep", "menu_info", "menu_wybierz_poziom_1"})
        for (const std::string& f : every) list["scenes"][target]["shown"].push_back(f);
    eng::TempDir res, data;
    apptest::linkResources(res.path());
    fs::remove(res.path() / eng::kSceneListFile);
    res.write(eng::kSceneListFile, list.dump());
    const auto game = apptest::windowedGame(res.path(), data, 1920, 1080);
    eng::Harness& h = *game;
    ASSERT_TRUE(h.stepUntil([&] { return h.scene() == "menu_ekran_start" && !h.engine().scenes().transitioning(); }, 10000));
    const std::vector<std::string> held = h.engine().scenePictures()->heldAhead();
    EXPECT_GT(held.size(), 10u) << "the targets' own pictures are asked for";
    const double scale = h.engine().pixelsPerUnit();
    // Those the start screen shows cost nothing more.
    const eng::ScenePictureNames own = eng::namedPictures(*h.engine().scenes().currentScene()->view());
    std::set<std::string> onScreen(own.shown.begin(), own.shown.end());
    onScreen.insert(own.hidden.begin(), own.hidden.end());
    size_t bytes = 0;
    for (const std::string& f : held)
        if (!onScreen.count(f)) bytes += keptBytes(f, scale);
    EXPECT_LE(bytes, eng::ScenePictures::budgetAt(scale));
}

}  // namespace
