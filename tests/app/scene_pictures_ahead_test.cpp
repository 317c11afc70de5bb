// The pictures and sounds of a scene are known before its first visit: the build lists every
// scene's, and a window asks for the pictures of the scenes the one on screen leads to, and for
// a scene's pictures and sounds as a change to it begins, so that their first visit does not wait
// for them. A list that cannot be read is said in one line and the game plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <set>
#include <string>
#include <thread>

#include "app/app_support.h"
#include "app/startup.h"
#include "menus/menus_support.h"
#include "engine/render/scene_list.h"
#include "engine/render/scene_pictures.h"
#include "support/game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

eng::SceneList builtList() { return eng::readSceneList(fs::path(TARNVIK_RES_DIR) / eng::kSceneListFile); }

TEST(ScenePicturesAhead, TheBuiltListNamesEveryPictureEachScenesDisplayListNamesOnAFreshSave) {
    const eng::SceneList list = builtList();
    tarnvik::test::Game g;
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    eng::SceneManager& scenes = g.engine().scenes();
    std::vector<std::string> loaded;
    g.engine().audio().setLoadListener([&](const std::string& file) { loaded.push_back(file); });
    ASSERT_EQ(scenes.registeredNames().size(), list.scenes.size());
    EXPECT_FALSE(list.scenes.at("menu_ekran_start").shown.empty());
    for (const std::string& name : scenes.registeredNames()) {
        SCOPED_TRACE(name);
        auto listed = list.scenes.find(name);
        ASSERT_NE(listed, list.scenes.end());
        const std::set<std::string> shown(listed->second.shown.begin(), listed->second.shown.end());
        std::set<std::string> all = shown;
        all.insert(listed->second.hidden.begin(), listed->second.hidden.end());
        loaded.clear();
        scenes.gotoScene(name);
        g.engine().step();
        // Its sounds, to be decoded ahead of it as its pictures are.
        const auto sounds = list.sounds.find(name);
        for (const std::string& f : loaded)
            EXPECT_TRUE(sounds != list.sounds.end() && std::find(sounds->second.begin(), sounds->second.end(), f) != sounds->second.end()) << f;
        eng::Scene* s = scenes.loaded(name);
        if (!s || !s->view()) continue;  // moved on at once (the restart scene): seen as it left at build
        const eng::ScenePictureNames live = eng::namedPictures(*s->view());
        // What a frame shows at once is listed as shown, so that it is asked for first.
        for (const std::string& f : live.shown) EXPECT_TRUE(shown.count(f)) << f;
        for (const std::string& f : live.hidden) EXPECT_TRUE(all.count(f)) << f;
        for (int i = 0; i < 600 && scenes.transitioning(); ++i) g.engine().step();
    }
}

TEST(ScenePicturesAhead, WhatAScenePicksNowTakesThePlaceOfWhatAFreshSavePicked) {
    const eng::ScenePictureNames listed{{"bg.jpg", "dry.png", "frame.png"}, {"panel.png", "dry_hidden.png"}};
    const eng::ScenePictureNames fresh{{"dry.png"}, {"dry_hidden.png"}}, now{{"wet.png", "frame.png"}, {"dry.png", "panel.png", "wet_hidden.png"}};
    const eng::ScenePictureNames out = eng::withPicks(listed, fresh, now);
    EXPECT_EQ(out.shown, (std::vector<std::string>{"bg.jpg", "frame.png", "wet.png"})) << "the list's own first, each once";
    EXPECT_EQ(out.hidden, (std::vector<std::string>{"panel.png", "dry.png", "wet_hidden.png"}));
    EXPECT_EQ(eng::withPicks({}, fresh, now).shown, now.shown) << "without a list: what is picked now";
}

TEST(ScenePicturesAhead, AWindowAsksForTheStartScreensPicturesBeforeTheGameBoots) {
    // Decoded while the window and the game open: by the time the game shows its first scene,
    // they have had a tenth of a second and more.
    const eng::SceneList list = builtList();
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        eng::TempDir data;
        data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
        eng::Harness::Options o;
        o.pixelWidth = 960;
        o.pixelHeight = 540;
        o.window = window;
        o.backend = window ? std::optional(eng::Backend::Textures) : std::nullopt;
        o.dataDir = data.path();
        eng::Harness h(o, tarnvik::hooks());
        eng::ScenePictures* ahead = h.engine().scenePictures();
        // A headless run waits for every picture in each frame: it asks for nothing ahead.
        if (!window) {
            EXPECT_EQ(ahead, nullptr);
            continue;
        }
        ASSERT_NE(ahead, nullptr);
        EXPECT_EQ(ahead->asked(), tarnvik::kStartScene);
        const auto& shown = list.scenes.at(tarnvik::kStartScene).shown;
        ASSERT_FALSE(shown.empty());
        for (const std::string& f : shown) EXPECT_TRUE(ahead->holds(f)) << f;
        // Once it has come in, its own objects hold them.
        h.boot();
        EXPECT_TRUE(h.stepUntil([&] { return h.scene() == tarnvik::kStartScene && !h.engine().scenes().transitioning(); }, 10000));
        EXPECT_EQ(ahead->asked(), "");
    }
}

// One turn of a window's loop, paced to a sixtieth of a second.
void turn(tarnvik::test::Game& g) {
    const auto started = Clock::now();
    g.h->step();
    g.engine().drawFrame(started);
    std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
}

TEST(ScenePicturesAhead, AScreensControlsTargetsAreReadyBeforeTheirFirstVisit) {
    const eng::SceneList list = builtList();
    tarnvik::test::GameOptions o;
    o.pixelWidth = 960;
    o.pixelHeight = 540;
    o.window = true;
    o.backend = eng::Backend::Textures;
    tarnvik::test::Game g(o);
    eng::Engine& e = g.engine();
    ASSERT_NE(e.scenePictures(), nullptr);
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while ((e.scenes().currentName() != "menu_ekran_start" || e.scenes().transitioning()) && Clock::now() < limit) turn(g);
    ASSERT_FALSE(e.scenes().transitioning());
    // Where the start screen's controls lead, none of them visited yet: their pictures are held
    // from the list alone.
    const std::vector<std::string> ahead = e.scenePictures()->heldAhead();
    for (const char* target : {"menu_sklep", "menu_info", "menu_wybierz_poziom_1"}) {
        SCOPED_TRACE(target);
        for (const std::string& f : list.scenes.at(target).shown)
            EXPECT_TRUE(std::find(ahead.begin(), ahead.end(), f) != ahead.end()) << f;
    }
    EXPECT_LE(e.scenePictures()->heldAheadBytes(), size_t{eng::ScenePictures::kAheadBudgetAt3 / 4});
    // A second and a half on the start screen, then the store's button: its slide shows the store
    // at once, and does not stand waiting for its pictures.
    for (int i = 0; i < 90; ++i) turn(g);
    ASSERT_TRUE(g.h->tapNamed("icon_store"));
    int steps = 0, held = 0;
    while (steps < 600 && (e.scenes().currentName() != "menu_sklep" || e.scenes().transitioning())) {
        turn(g);
        ++steps;
        held += e.heldForPictures();
    }
    EXPECT_EQ(e.scenes().currentName(), "menu_sklep");
    EXPECT_EQ(held, 0);
}

// A save with `won` levels won in `moves` moves each, pipe skin `skin` and the sound as given.
std::string saveOf(const std::vector<int>& won, int moves, int skin, int sound = 1) {
    nlohmann::json j = nlohmann::json::parse(menutest::saveWith(won));
    for (int l : won) j["ruchy_"][static_cast<size_t>(l)] = moves;
    j["sklep_typ_rur"] = skin;
    j["poziom_dzwieku"] = sound;
    return j.dump();
}

std::set<std::string> setOf(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Whatever the save, what a scene picks in place of what a fresh save picked is what it shows once
// made: a level's pipes in the skin the player chose, a chapter page's junctions, links and stars
// as its levels were won, the start screen's sound icon as set; a scene that picks nothing shows
// what the list names.
TEST(ScenePicturesAhead, WhatEveryScenePicksIsWhatItShowsForTheSaveAsItStands) {
    const eng::SceneList list = builtList();
    std::vector<int> every(120), early(49);
    std::iota(every.begin(), every.end(), 1);
    std::iota(early.begin(), early.end(), 1);
    const struct {
        const char* what;
        std::string save;
    } saves[] = {
        {"a fresh save", saveOf({}, 0, 1)},
        {"levels 1 and 2 won, the sound off", saveOf({1, 2}, 12, 1, 0)},
        {"every level won", saveOf(every, 0, 1)},
        {"pipe skin 2", saveOf(early, 30, 2)},
        {"pipe skin 3, every level won", saveOf(every, 5, 3)},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        tarnvik::test::GameOptions o;
        o.save = save.save;
        tarnvik::test::Game g(o);
        ASSERT_TRUE(g.settle("menu_ekran_start"));
        eng::SceneManager& scenes = g.engine().scenes();
        for (const std::string& name : scenes.registeredNames()) {
            SCOPED_TRACE(name);
            if (name != scenes.currentName()) {
                ASSERT_TRUE(scenes.gotoScene(name));
                g.engine().step();
            }
            eng::Scene* s = scenes.loaded(name);
            if (s && s->view()) {  // else moved on at once (the restart scene)
                const eng::ScenePictureNames& listed = list.scenes.at(name);
                const eng::PicturePicker* pick = scenes.picker(name);
                const eng::ScenePictureNames asked = pick ? eng::withPicks(listed, (*pick)(true), (*pick)(false)) : listed;
                const eng::ScenePictureNames live = eng::namedPictures(*s->view());
                EXPECT_EQ(setOf(asked.shown), setOf(live.shown));
                EXPECT_EQ(setOf(asked.hidden), setOf(live.hidden));
            }
            ASSERT_TRUE(g.h->stepUntil([&] { return !scenes.transitioning(); }, 10000));
        }
    }
}

// In a window, with pipe skin 3 chosen and every level won: chapter 8's page holds the pictures of
// level 106, its first junction's, ahead as that level shows them, and each change asks for what
// its scene shows.
TEST(ScenePicturesAhead, AWindowAsksForWhatALevelAndAPageShowForTheSaveAsItStands) {
    std::vector<int> every(120);
    std::iota(every.begin(), every.end(), 1);
    tarnvik::test::GameOptions o;
    o.save = saveOf(every, 5, 3);
    o.pixelWidth = 320;
    o.pixelHeight = 180;
    o.window = true;
    o.backend = eng::Backend::Textures;
    tarnvik::test::Game g(o);
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    eng::SceneManager& scenes = g.engine().scenes();
    eng::ScenePictures& ahead = *g.engine().scenePictures();
    std::set<std::string> heldOnThePage;
    for (const char* name : {"menu_wybierz_poziom_8", "gra_106"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(scenes.gotoScene(name));
        ASSERT_EQ(ahead.asked(), name);
        const eng::ScenePictureNames asked = ahead.askedPictures();
        g.engine().step();
        ASSERT_TRUE(scenes.loaded(name) && scenes.loaded(name)->view());
        const eng::ScenePictureNames live = eng::namedPictures(*scenes.loaded(name)->view());
        EXPECT_EQ(setOf(asked.shown), setOf(live.shown));
        EXPECT_EQ(setOf(asked.hidden), setOf(live.hidden));
        ASSERT_TRUE(g.h->stepUntil([&] { return !scenes.transitioning(); }, 10000));
        if (heldOnThePage.empty()) heldOnThePage = setOf(ahead.heldAhead());
        else
            for (const std::string& f : live.shown) EXPECT_TRUE(heldOnThePage.count(f)) << f << " was not held ahead on the page";
    }
}

// A list whose start screen shows `shown`.
std::string listOf(const std::vector<std::string>& shown) {
    return nlohmann::json{{"scenes", {{"menu_ekran_start", {{"shown", shown}, {"hidden", nlohmann::json::array()}}}}}}.dump();
}

TEST(ScenePicturesAhead, AListThatCannotBeReadIsSaidInOneLineAndTheGamePlaysOn) {
    const struct {
        const char* what;
        std::function<void(const eng::TempDir&)> place;
        const char* why;
    } forms[] = {
        {"not JSON", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, "{\"scenes\": {"); }, "is not JSON text"},
        {"no scenes", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, "[1, 2]"); }, "has no scenes"},
        {"a scene of numbers", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, R"({"scenes": {"menu_sklep": {"shown": [1], "hidden": []}}})"); },
         "has a scene that is no list of pictures: menu_sklep"},
        {"sounds of numbers", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, R"({"scenes": {}, "sounds": {"gra_1": [7]}})"); },
         "has a scene whose sounds are no list: gra_1"},
        {"a picture above the folder", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, listOf({"zasoby/../../etc/passwd"})); },
         "has a name that lies outside the resource folder: zasoby/../../etc/passwd"},
        {"over the cap", [](const eng::TempDir& r) { r.write(eng::kSceneListFile, std::string(eng::kMaxSceneListBytes + 1, ' ')); }, "is larger than"},
        {"a folder", [](const eng::TempDir& r) { fs::create_directory(r.path() / eng::kSceneListFile); }, "is not a regular file"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        eng::TempDir res, data;
        apptest::linkResources(res.path());
        fs::remove(res.path() / eng::kSceneListFile);
        form.place(res);
        const auto game = apptest::windowedGame(res.path(), data, 960, 540);
        eng::Harness& h = *game;
        std::vector<std::string> said;
        for (const std::string& l : h.console())
            if (l.find(eng::kSceneListFile) != std::string::npos) said.push_back(l);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].starts_with("WARNING: cannot load scene_pictures.json: ")) << said[0];
        EXPECT_NE(said[0].find(form.why), std::string::npos) << said[0];
        EXPECT_TRUE(h.stepUntil([&] { return h.scene() == "menu_ekran_start" && !h.engine().scenes().transitioning(); }, 10000));
        ASSERT_TRUE(h.tapNamed("icon_store"));
        EXPECT_TRUE(h.stepUntil([&] { return h.scene() == "menu_sklep" && !h.engine().scenes().transitioning(); }, 10000));
    }
}

}  // namespace
