// A screen makes one change: once a control of it has begun its change (its press look has
// started), a second control tapped while that look still runs neither sounds, nor flashes, nor
// changes anything, and the player ends where the first control leads. Through the real game,
// with every level won, the second tap 100 and 150 ms after the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "menus_support.h"
#include "support/game.h"

using tarnvik::test::Game;
using tarnvik::test::GameOptions;

namespace {

const char* const kStart = "menu_ekran_start";
const char* const kStore = "menu_sklep";
const char* const kInfo = "menu_info";
std::string chapter(int n) { return "menu_wybierz_poziom_" + std::to_string(n); }

struct Row {
    std::string screen;
    const char* first;
    const char* second;
    std::string endsOn;
};

struct Outcome {
    std::vector<std::string> scenes;  // the current scene, each time it changed
    double secondExposureBefore = 0, secondExposureAfter = 0;
    size_t soundsBefore = 0, soundsAfter = 0;  // plays heard before and after the second tap's frame
    nlohmann::json save;
    int skin = 0, sound = 0;
    double masterVolume = 0;
};

double exposureOf(Game& g, const std::string& name) {
    auto fx = g.h->find(name)->effect();
    return fx ? fx->exposure : 0;
}

Outcome play(const Row& r, double gapMs) {
    GameOptions o;
    std::vector<int> won;
    for (int level = 0; level <= 120; ++level) won.push_back(level);
    o.save = menutest::saveWith(won);
    if (r.screen != kStart) o.scene = r.screen;
    Game g(o);
    Outcome out;
    EXPECT_TRUE(g.settle(r.screen));
    auto note = [&] {
        const std::string& now = g.h->scene();
        if (out.scenes.empty() || out.scenes.back() != now) out.scenes.push_back(now);
    };
    note();
    EXPECT_TRUE(g.h->tapNamed(r.first)) << r.first;
    g.h->stepUntil([&] { return note(), false; }, gapMs);
    eng::Object* second = g.h->find(r.second);
    EXPECT_NE(nullptr, second) << r.second << " is still there to be tapped";
    if (!second) return out;
    out.secondExposureBefore = exposureOf(g, r.second);
    out.soundsBefore = g.engine().audio().history().size();
    g.h->tapObject(*second);
    out.secondExposureAfter = second->effect() ? second->effect()->exposure : 0;
    out.soundsAfter = g.engine().audio().history().size();
    // Long enough for the longest look (500 ms), the slowest slide (2000 ms) and a change held
    // behind it.
    g.h->stepUntil([&] { return note(), false; }, 5000);
    EXPECT_FALSE(g.engine().scenes().transitioning());
    out.save = nlohmann::json::parse(g.h->readData("baza_danych.json"));
    out.skin = static_cast<int>(tarnvik::dane().sklep_typ_rur);
    out.sound = static_cast<int>(tarnvik::dane().poziom_dzwieku);
    out.masterVolume = g.engine().audio().masterVolume();
    return out;
}

TEST(OneChange, ASecondControlTappedDuringTheFirstOnesPressLookDoesNothing) {
    const Row rows[] = {
        {chapter(1), "junction_1", "junction_2", "gra_0"},
        {chapter(1), "back_button", "junction_1", kStart},
        {chapter(1), "arrow_next", "back_button", chapter(2)},
        {chapter(2), "arrow_prev", "arrow_next", chapter(1)},
        {chapter(4), "arrow_next", "junction_1", chapter(5)},
        {kStart, "icon_store", "icon_info", kStore},
        {kStart, "icon_info", "icon_store", kInfo},
        {kStart, "start_valve", "icon_store", chapter(8)},
        {kStart, "icon_store", "icon_sound", kStore},
        {kStore, "back_button", "store_item_2", kStart},
    };
    for (const Row& r : rows) {
        for (double gap : {100.0, 150.0}) {
            SCOPED_TRACE(r.screen + ": " + r.first + ", then " + r.second + " " + std::to_string(static_cast<int>(gap)) + " ms later");
            const Outcome run = play(r, gap);
            EXPECT_EQ((std::vector<std::string>{r.screen, r.endsOn}), run.scenes);
            EXPECT_DOUBLE_EQ(run.secondExposureBefore, run.secondExposureAfter) << "the second control kept its look";
            EXPECT_EQ(run.soundsBefore, run.soundsAfter) << "the second control played nothing";
            // Neither the sound setting nor the skin changed, in memory or on file.
            EXPECT_EQ(1, run.sound);
            EXPECT_EQ(1, run.skin);
            EXPECT_DOUBLE_EQ(1, run.masterVolume);
            EXPECT_EQ(1, run.save.value("poziom_dzwieku", 0));
            EXPECT_EQ(1, run.save.value("sklep_typ_rur", 0));
        }
    }
}

}  // namespace
