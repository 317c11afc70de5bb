// A first run from a fresh data folder: consent gate, start screen, chapter 1, the tutorial,
// level 1, back to chapter 1 with junction 2 open and level 1's stars.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "level/level_scene.h"
#include "level/state.h"
#include "menus_support.h"
#include "support/game.h"

using tarnvik::test::Game;

namespace {

void tapCentre(eng::Harness& h, const std::string& name) { ASSERT_TRUE(h.tapNamed(name)) << name; }

// Closes a full-screen advert when one covers the game.
void closeAdvert(eng::Harness& h) {
    if (h.find("advert_interstitial")) tapCentre(h, "advert_close");
}

// The tutorial's four notes, each tapped away once it listens.
void dismissNotes(Game& g) {
    for (int k = 1; k <= 4; ++k) {
        std::string name = "tutorial_overlay_" + std::to_string(k);
        ASSERT_TRUE(g.h->stepUntil([&] {
            auto* o = g.h->find(name);
            return o && o->effectivelyVisible() && o->hasTapListeners();
        }, 3000)) << name;
        g.h->tap(g.engine().W() / 2, g.engine().H() / 2);
    }
}

// Turns every tile into one of its accepted rotations and opens the valve; the moves it took.
int solve(Game& g) {
    auto* scene = dynamic_cast<tarnvik::LevelScene*>(g.engine().scenes().currentScene());
    EXPECT_TRUE(scene);
    if (!scene || !scene->state()) return -1;
    tarnvik::LevelState& s = *scene->state();
    int moves = 0;
    for (size_t i = 0; i < s.layout.accepted.size(); ++i) {
        std::string name = "tile_" + std::to_string(i);
        if (!g.h->find(name)) continue;
        const auto& ok = s.layout.accepted[i];
        for (int turn = 0; turn < 4 && std::find(ok.begin(), ok.end(), s.board.rotations[i]) == ok.end(); ++turn) {
            tapCentre(*g.h, name);
            g.h->stepMs(400);
            ++moves;
        }
    }
    g.h->stepMs(200);
    tapCentre(*g.h, "valve");
    return moves;
}

// Steps until the COMPLETE! panel shows, closing the advert that comes with it.
bool waitForComplete(Game& g) {
    bool shown = g.h->stepUntil(
        [&] {
            auto* p = g.h->find("panel_complete");
            return p && p->effectivelyVisible();
        },
        15000);
    g.h->stepMs(1000);
    closeAdvert(*g.h);
    g.h->stepMs(500);
    return shown;
}

TEST(EndToEnd, FirstRunThroughTheTutorialAndLevelOne) {
    Game g({.settings = std::nullopt, .save = {}, .scene = {}});
    if (!g.engine().scenes().registered("gra_0") || !g.engine().scenes().registered("gra_1"))
        GTEST_SKIP() << "the tutorial and level 1 scenes are not there yet";
    auto shots = menutest::shotsDir();

    g.h->stepMs(500);
    ASSERT_TRUE(g.h->find("consent_agree"));
    tapCentre(*g.h, "consent_agree");
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    g.h->stepMs(500);
    closeAdvert(*g.h);
    tapCentre(*g.h, "start_valve");
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_1"));
    g.h->shot(shots + "/e2e_chapter1_first.png");

    tapCentre(*g.h, "junction_1");
    ASSERT_TRUE(g.settle("gra_0"));
    closeAdvert(*g.h);
    dismissNotes(g);
    solve(g);
    ASSERT_TRUE(waitForComplete(g));
    tapCentre(*g.h, "complete_next");
    ASSERT_TRUE(g.settle("gra_1", 15000));
    g.h->stepMs(500);
    closeAdvert(*g.h);

    int moves = solve(g);
    ASSERT_TRUE(waitForComplete(g));
    g.h->shot(shots + "/e2e_level1_complete.png");
    auto saved = nlohmann::json::parse(g.data.read("baza_danych.json"));
    EXPECT_EQ(1, saved["poziom_"][0]);
    EXPECT_EQ(moves, saved["ruchy_"][0]);
    EXPECT_EQ(0, saved["poziom_"][1]);

    tapCentre(*g.h, "complete_menu");
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_1", 15000));
    g.h->stepMs(500);
    closeAdvert(*g.h);
    g.h->stepMs(200);
    g.h->shot(shots + "/e2e_chapter1_after.png");

    auto file = [&](const std::string& n) { return static_cast<eng::Image*>(g.h->find(n))->file(); };
    EXPECT_EQ("zasoby/rura_1_c_w.png", file("junction_1"));
    EXPECT_EQ("zasoby/rura_1_c.png", file("junction_2"));
    EXPECT_EQ(1, g.h->find("label_2")->alpha);
    EXPECT_TRUE(g.h->find("junction_2")->hasTapListeners());
    EXPECT_EQ("zasoby/rura_1_x.png", file("junction_3"));
    // Level 1 rated against junction 1's own bounds (10 / 8).
    int stars = moves <= 8 ? 3 : moves < 10 ? 2 : 1;
    EXPECT_EQ("zasoby/gwiazdki_" + std::to_string(stars) + ".png", file("stars_1"));
}

}  // namespace
