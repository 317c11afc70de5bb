// A screen whose change away has been asked for, or has begun, takes no more taps: a control tapped
// on it while it goes out must neither sound, nor flash, nor lead anywhere once the change is done.
// (Controls of the screen coming in stay live all through its entry: see entry_taps_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "menus_support.h"
#include "support/game.h"

using menutest::MenuRig;
using menutest::saveWith;
using tarnvik::test::Game;
using tarnvik::test::GameOptions;

namespace {

// Three seconds on, the change under way and any change held behind it have ended.
void waitForTheChanges(Game& g) {
    g.h->stepMs(3000);
    ASSERT_FALSE(g.engine().scenes().transitioning());
}

// On the start screen: the information icon, then, while the start screen slides away, its store
// icon. The game goes to the information screen and stays there.
TEST(LeavingTaps, TheStoreIconTappedWhileTheStartScreenSlidesAwayLeadsNowhere) {
    Game g;
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    ASSERT_TRUE(g.h->tapNamed("icon_info"));
    ASSERT_TRUE(g.h->stepUntil([&] { return g.h->scene() == "menu_info"; }, 1000));
    g.h->stepMs(300);
    ASSERT_TRUE(g.engine().scenes().transitioning()) << "the start screen is still sliding away";
    ASSERT_TRUE(g.h->tapNamed("icon_store"));
    ASSERT_NO_FATAL_FAILURE(waitForTheChanges(g));
    EXPECT_EQ("menu_info", g.h->scene());
    EXPECT_EQ(nullptr, g.engine().scenes().loaded("menu_sklep")) << "the store was never entered";
}

// On a chapter page: junction 3, then, while the page slides away and level 3 slides in, junction
// 2 of the departing page. Level 3 is played; level 2 is never built.
TEST(LeavingTaps, AJunctionTappedOnTheDepartingPageLeadsNowhere) {
    GameOptions o;
    o.save = saveWith({0, 1, 2});
    o.scene = "menu_wybierz_poziom_1";
    Game g(o);
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_1"));
    ASSERT_TRUE(g.h->tapNamed("junction_3"));
    ASSERT_TRUE(g.h->stepUntil([&] { return g.h->scene() == "gra_3"; }, 1000));
    g.h->stepMs(200);
    ASSERT_TRUE(g.engine().scenes().transitioning());
    const size_t lines = g.h->console().size();
    ASSERT_TRUE(g.h->tapNamed("junction_2"));
    ASSERT_NO_FATAL_FAILURE(waitForTheChanges(g));
    EXPECT_EQ("gra_3", g.h->scene());
    EXPECT_EQ(nullptr, g.engine().scenes().loaded("gra_2")) << "level 2 was never built";
    const std::vector<std::string> printed(g.h->console().begin() + static_cast<long>(lines), g.h->console().end());
    EXPECT_EQ(0, std::count(printed.begin(), printed.end(), "2")) << "the junction did not answer";
}

// What a run leaves behind, to be compared with the same run without the tap.
struct Outcome {
    std::vector<std::string> lines, sounds;
    std::string scene;
    double masterVolume = 0;
    std::string save;
    std::map<std::string, int> levelsEntered;
};

enum class Moment { Asked, Begun };

struct Control {
    const char* scene;
    const char* name;
    const char* away;  // where the screen is going: a scene none of its controls leads to
};

// Enters the control's screen, asks for its change away, taps the control (or only steps) when the
// change has been asked for or 100 ms into its slide, and lets everything end.
Outcome run(const Control& c, Moment m, bool tap) {
    MenuRig rig;
    for (int level : {1, 16, 30, 50}) tarnvik::dane().poziom_[level] = 1;
    rig.enter(c.scene);
    const eng::Rect at = rig.obj(c.name).contentBounds();
    const double x = at.x + at.w / 2, y = at.y + at.h / 2;
    auto& input = rig.e().input();
    const auto taps = input.hitTest(x, y, true), touches = input.hitTest(x, y, false);
    const bool live = (!taps.empty() && taps.front().get() == &rig.obj(c.name)) ||
                      (!touches.empty() && touches.front().get() == &rig.obj(c.name));
    EXPECT_TRUE(live) << c.name << " takes a tap at its centre while its screen is shown";
    const size_t lines = rig.lines(), sounds = rig.historySize();
    EXPECT_TRUE(rig.scenes().gotoScene(c.away, eng::Effect::SlideLeft, 1000));
    if (m == Moment::Begun) rig.h().stepMs(100);
    if (tap) rig.tap(c.name);
    else rig.h().step();
    EXPECT_TRUE(rig.settle(c.away));
    rig.h().stepMs(1500);
    Outcome o;
    o.lines = rig.linesSince(lines);
    const auto& history = rig.e().audio().history();
    for (size_t i = sounds; i < history.size(); ++i) o.sounds.push_back(std::to_string(history[i].channel) + " " + history[i].file);
    o.scene = rig.scenes().currentName();
    o.masterVolume = rig.e().audio().masterVolume();
    if (rig.saveExists()) o.save = rig.h().readData("baza_danych.json");
    for (int n : {16, 17}) o.levelsEntered["gra_" + std::to_string(n)] = rig.entries("gra_" + std::to_string(n));
    return o;
}

TEST(LeavingTaps, NoControlOfALeavingScreenAnswersATap) {
    const Control controls[] = {
        {"menu_ekran_start", "start_valve", "menu_wybierz_poziom_3"},
        {"menu_ekran_start", "icon_store", "menu_wybierz_poziom_3"},
        {"menu_ekran_start", "icon_info", "menu_wybierz_poziom_3"},
        {"menu_ekran_start", "icon_sound", "menu_wybierz_poziom_3"},
        {"menu_wybierz_poziom_2", "junction_1", "menu_sklep"},
        {"menu_wybierz_poziom_2", "junction_2", "menu_sklep"},
        {"menu_wybierz_poziom_2", "arrow_prev", "menu_sklep"},
        {"menu_wybierz_poziom_2", "arrow_next", "menu_sklep"},
        {"menu_wybierz_poziom_2", "back_button", "menu_sklep"},
        {"menu_sklep", "store_item_1", "menu_info"},
        {"menu_sklep", "store_item_2", "menu_info"},
        {"menu_sklep", "back_button", "menu_info"},
        {"menu_info", "tab_readme", "menu_sklep"},
        {"menu_info", "tab_privacy", "menu_sklep"},
        {"menu_info", "back_button", "menu_sklep"},
    };
    for (const Control& c : controls) {
        for (Moment m : {Moment::Asked, Moment::Begun}) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.name + (m == Moment::Asked ? ", change asked for" : ", change begun"));
            const Outcome untouched = run(c, m, false), tapped = run(c, m, true);
            EXPECT_EQ(untouched.scene, tapped.scene);
            EXPECT_EQ(untouched.lines, tapped.lines);
            EXPECT_EQ(untouched.sounds, tapped.sounds);
            EXPECT_EQ(untouched.masterVolume, tapped.masterVolume);
            EXPECT_EQ(untouched.save, tapped.save);
            EXPECT_EQ(untouched.levelsEntered, tapped.levelsEntered);
        }
    }
}

}  // namespace
