/*
 * Plays through a level's failed, complete and paused panels: their looks, what their buttons
 * open, and what happens when touches come twice, slide off or arrive during a scene change. The
 * fixture registers counting scenes for some targets, and its maps record how often each was made
 * and whether its own animation ran to the end. Tests bring a panel up by tapping the pause
 * button, by tapping the valve and waiting, or by stepping past the time limit, and then touch its
 * buttons. A new scene is made only at the step after the change is asked for, so tests step
 * before looking at it.
 */
#include <map>
#include <set>

#include "app/advert_break_scene.h"
#include "level/panels.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

using eng::TouchPhase;

// Counts its entries and starts an animation of its own in its create.
struct CountingScene : eng::Scene {
    explicit CountingScene(int* n, bool* done) : n_(n), done_(done) {}
    void create(eng::Group& v, const eng::Params& p) override {
        ++*n_;
        params = p;
        auto dot = eng::newRect(v, 10, 10, 4, 4);
        eng::AnimOptions o;
        // Long enough to be still running when the old view's buttons are tapped 200 ms into a
        // change, and over within the 2000 ms which that test waits afterwards.
        o.time = 1500;
        // The callback takes a copy of the pointer instead of this, so it does not depend on the
        // scene object being alive when the animation ends.
        bool* d = done_;
        o.onComplete = [d] { *d = true; };
        eng::anims().to(dot, {{eng::Prop::X, 100}}, o);
    }
    eng::Params params;
    int* n_;
    bool* done_;
};

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Indexing creates the zero counter and the false flag here, and references into a
        // std::map stay valid when more names are added, so the scenes may keep these addresses.
        // The name is captured by value because the loop variable is gone by the time a scene is
        // made.
        for (const std::string name : {"gra_menu_przejsciowe", "gra_menu_reklama", "menu_wybierz_poziom_1"})
            lh.scenes().registerScene(name, [this, name] { return std::make_unique<CountingScene>(&entries[name], &animDone[name]); });
        lh.stubTargets();
    }
    // Without a layout of its own a test gets crossLayout, in which a win needs no turns first:
    // win only taps the valve and waits.
    LevelState& level(int n, json j = json()) {
        if (j.is_null()) j = crossLayout(n);
        lh.add(j);
        return lh.enter("gra_" + std::to_string(n));
    }
    eng::Image& button(const std::string& n) { return dynamic_cast<eng::Image&>(*lh.h().find(n)); }
    void win(LevelState& s) {
        lh.tapObject(*s.network.valve());
        lh.h().stepMs(5100);
    }
    // -1 stands for an object with no effect at all, so a check for 0 also proves that an effect
    // is there and dark.
    double exposure(eng::Object& o) { return o.effect() ? o.effect()->exposure : -1; }
    CountingScene* counted(const std::string& n) { return dynamic_cast<CountingScene*>(lh.scenes().loaded(n)); }

    LevelHarness lh;
    std::map<std::string, int> entries;
    std::map<std::string, bool> animDone;
};

TEST_F(PanelsTest, ThreeHiddenPanelsInTheirLooks) {
    auto& s = level(1);
    struct Want {
        Panel* p;
        std::string name, background, title;
        double size, paleX, paleY, darkX, darkY;
        std::vector<std::pair<std::string, double>> buttons;
    };
    const double cx = 320, cy = 180;
    // The dark title is the same text moved by one unit, up and left on the failed and paused
    // panels, down and right on the complete one. Buttons are listed in the order in which
    // p.buttons holds them, since the comparison goes by index.
    std::vector<Want> wants = {
        {&s.panels.failed, "panel_failed", "zasoby/UI_przegrana_tlo.png", "FAILED", 90, cx, cy - 40, cx - 1, cy - 41,
         {{"zasoby/UI_ikona_menu.png", cx - 145}, {"zasoby/UI_ikona_powtorz.png", cx + 165}}},
        {&s.panels.complete, "panel_complete", "zasoby/UI_wygrana_tlo.png", "COMPLETE!", 66, cx, cy - 130, cx + 1, cy - 129,
         {{"zasoby/UI_ikona_dalej.png", cx + 165}, {"zasoby/UI_ikona_menu.png", cx - 150}, {"zasoby/UI_ikona_powtorz.png", cx + 10}}},
        {&s.panels.paused, "panel_paused", "zasoby/UI_pauza_tlo.png", "PAUSED", 100, cx, cy - 40, cx - 1, cy - 41,
         {{"zasoby/UI_ikona_graj.png", cx + 10}, {"zasoby/UI_ikona_powtorz.png", cx + 165}, {"zasoby/UI_ikona_menu.png", cx - 150}}},
    };
    for (auto& w : wants) {
        auto& p = *w.p;
        EXPECT_EQ(w.name, p.group->name);
        EXPECT_FALSE(p.group->isVisible);
        EXPECT_EQ(640, p.veil->width);
        EXPECT_EQ(0.95, p.veil->alpha);
        // The veil takes no touches; it is the lock and the unregistered drag that keep the board
        // still while paused, as the pause test below shows.
        EXPECT_FALSE(p.veil->hasTouchListeners());
        EXPECT_EQ(w.background, p.background->file());
        EXPECT_EQ(600, p.background->width);
        EXPECT_EQ(w.title, p.paleTitle->text());
        EXPECT_EQ(w.title, p.darkTitle->text());
        EXPECT_EQ(w.size, p.paleTitle->fontSize());
        EXPECT_EQ(w.paleX, p.paleTitle->x);
        EXPECT_EQ(w.paleY, p.paleTitle->y);
        EXPECT_EQ(w.darkX, p.darkTitle->x);
        EXPECT_EQ(w.darkY, p.darkTitle->y);
        ASSERT_EQ(w.buttons.size(), p.buttons.size());
        for (size_t i = 0; i < w.buttons.size(); ++i) {
            EXPECT_EQ(w.buttons[i].first, p.buttons[i]->file()) << w.name << i;
            EXPECT_EQ(w.buttons[i].second, p.buttons[i]->x) << w.name << i;
            EXPECT_EQ(cy + 90, p.buttons[i]->y);
            EXPECT_EQ(0, exposure(*p.buttons[i]));
            EXPECT_TRUE(p.buttons[i]->hasTouchListeners());
        }
    }
    EXPECT_EQ(300, s.panels.starBack->width * s.panels.starBack->xScale);
    EXPECT_EQ(cy - 46, s.panels.starBack->y);
    EXPECT_EQ(-100, exposure(*s.panels.starBack));
    EXPECT_EQ(cx + 2, s.panels.stars->x);
    EXPECT_EQ(cy - 45, s.panels.stars->y);
    EXPECT_EQ("zasoby/gwiazdki_duze_3.png", s.panels.stars->file());
    auto& v = *s.view;
    // Child order is drawing order: the three panels are drawn over the pause button, and the
    // water over the panels.
    EXPECT_LT(v.indexOf(s.pauseButton.get()), v.indexOf(s.panels.failed.group.get()));
    EXPECT_LT(v.indexOf(s.panels.failed.group.get()), v.indexOf(s.panels.complete.group.get()));
    EXPECT_LT(v.indexOf(s.panels.complete.group.get()), v.indexOf(s.panels.paused.group.get()));
    EXPECT_LT(v.indexOf(s.panels.paused.group.get()), v.indexOf(s.water.get()));
}

TEST_F(PanelsTest, PauseHoldsPlayAndResumeUnlocks200msLater) {
    json j = plainLayout(1, 3, 3);
    j["accepted"][0] = {90, 90, 90, 90};
    auto& s = level(1, j);
    lh.tapObject(*s.board.tiles[0]);  // solves the board; the turn goes on under the pause
    lh.h().touch(TouchPhase::Began, 615, 25);
    EXPECT_FALSE(s.panels.paused.group->isVisible) << "the pause acts on release";
    lh.h().touch(TouchPhase::Ended, 615, 25);
    EXPECT_TRUE(s.panels.paused.group->isVisible);
    EXPECT_TRUE(s.lock.isSet());
    EXPECT_FALSE(s.drag.registered());
    EXPECT_FALSE(s.time.running());
    EXPECT_EQ(3, lh.e().audio().history().back().channel);
    EXPECT_EQ("zasoby/dzwiek_przycisk_2.wav", lh.e().audio().history().back().file);
    lh.h().stepMs(400);
    EXPECT_EQ(90, s.board.rotations[0]) << "a turn that ends while paused is stored";
    lh.tapObject(*s.board.tiles[4]);
    EXPECT_EQ(1, s.moves.count);
    lh.h().drag(100, 100, 300, 100, 100);  // clear of the panel's buttons
    EXPECT_EQ(320, s.board.group->x) << "no drag while paused";
    lh.stepTo(2400 + 250);
    EXPECT_EQ(0, exposure(*s.network.valve())) << "no blink while paused";
    size_t clicks = lh.plays("zasoby/dzwiek_przycisk_2.wav");
    lh.tapObject(*s.pauseButton);
    EXPECT_EQ(clicks + 1, lh.plays("zasoby/dzwiek_przycisk_2.wav")) << "pausing again only clicks";
    EXPECT_TRUE(s.panels.paused.group->isVisible);

    lh.tapObject(button("paused_resume"));
    EXPECT_FALSE(s.panels.paused.group->isVisible);
    EXPECT_TRUE(s.drag.registered());
    EXPECT_TRUE(s.time.running());
    // Drag and clock are back at once, but the lock stays: the tap at 150 ms leaves the count at
    // 1, and the one after 200 ms makes it 2.
    EXPECT_TRUE(s.lock.isSet());
    lh.h().stepMs(150);
    lh.tapObject(*s.board.tiles[4]);
    EXPECT_EQ(1, s.moves.count) << "taps stay ignored for 200 ms";
    lh.h().stepMs(50);
    EXPECT_FALSE(s.lock.isSet());
    lh.tapObject(*s.board.tiles[4]);
    EXPECT_EQ(2, s.moves.count);
    lh.h().drag(100, 100, 300, 100, 100);
    EXPECT_EQ(520, s.board.group->x);
}

TEST_F(PanelsTest, PausingAgainWithin200msOfAResumeKeepsTheLock) {
    auto& s = level(1);
    lh.tapObject(*s.pauseButton);
    lh.tapObject(button("paused_resume"));
    // The first resume's unlock falls due 100 ms into the second pause. The 500 ms wait goes well
    // past that, so a timer left running would open the lock under the panel.
    lh.h().stepMs(100);
    lh.tapObject(*s.pauseButton);
    lh.h().stepMs(500);
    EXPECT_TRUE(s.lock.isSet());
    lh.tapObject(button("paused_resume"));
    lh.h().stepMs(200);
    EXPECT_FALSE(s.lock.isSet()) << "the second resume's own unlock comes";
}

TEST_F(PanelsTest, PressLook) {
    auto& s = level(1);
    lh.tapObject(*s.pauseButton);
    auto& resume = button("paused_resume");
    auto c = lh.centreOf(resume);
    lh.h().touch(TouchPhase::Began, c.x, c.y);
    EXPECT_EQ(1, exposure(resume));
    // Two units keep the finger on the button, so it is the move itself, not leaving the button,
    // that darkens it.
    lh.h().touch(TouchPhase::Moved, c.x + 2, c.y);
    EXPECT_EQ(0, exposure(resume)) << "off at the first move";
    lh.h().touch(TouchPhase::Cancelled, c.x + 2, c.y);
    EXPECT_EQ(0, exposure(resume));
    EXPECT_TRUE(s.panels.paused.group->isVisible) << "a cancelled touch runs nothing";

    lh.h().touch(TouchPhase::Began, c.x, c.y);
    lh.h().touch(TouchPhase::Moved, c.x + 5, c.y);
    lh.h().touch(TouchPhase::Ended, c.x + 5, c.y);
    EXPECT_FALSE(s.panels.paused.group->isVisible) << "a touch that moved but ends on the button acts";

    lh.tapObject(*s.pauseButton);
    lh.h().touch(TouchPhase::Began, c.x, c.y);
    lh.h().touch(TouchPhase::Ended, c.x, c.y);
    // This press never moved, so the button was still lit at the release and fades from there,
    // although the panel is already hidden.
    EXPECT_GT(exposure(resume), 0.5);
    lh.h().stepMs(100);
    EXPECT_EQ(0, exposure(resume)) << "back over 100 ms";
}

// The panel word is also the start of the button's name: "complete" gives complete_menu.
struct MenuCase {
    int level;
    std::string panel;  // "complete", "paused", "failed"
    std::string target;
};

TEST_F(PanelsTest, MenuButtonsOpenTheLevelsChapter) {
    // A chapter holds 15 levels, so its number is (level - 1) / 15 + 1 in whole numbers: 15 gives
    // 1, 16 gives 2 and 120 gives 8. Cases on both sides of a boundary catch a count that is off
    // by one.
    const std::vector<MenuCase> cases = {
        {1, "paused", "menu_wybierz_poziom_1"},   {15, "complete", "menu_wybierz_poziom_1"}, {16, "paused", "menu_wybierz_poziom_2"},
        {120, "complete", "menu_wybierz_poziom_8"}, {16, "failed", "menu_wybierz_poziom_2"},  {120, "failed", "menu_wybierz_poziom_8"},
    };
    std::set<int> added;
    for (auto& c : cases) {
        if (added.insert(c.level).second) lh.add(crossLayout(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        if (c.panel == "paused") lh.tapObject(*s.pauseButton);
        if (c.panel == "complete") win(s);
        if (c.panel == "failed") lh.stepTo(dane_flash().dane[static_cast<size_t>(c.level)].time_limit_ms + 8000);
        auto& b = button(c.panel + "_menu");
        lh.tapObject(b);
        EXPECT_EQ(c.target, lh.scenes().currentName()) << c.level << " " << c.panel;
        EXPECT_EQ(1, exposure(b)) << "stays bright: its fade was cancelled with the rest";
        lh.h().stepMs(1100);
    }
}

TEST_F(PanelsTest, TheFailedMenuFollowsItsFlag) {
    json j = crossLayout(58);
    j["flags"]["failed_menu_chapter"] = 4;
    auto& s = level(58, j);
    lh.stepTo(120000 + 8000);  // row 58: 120000 ms
    ASSERT_TRUE(s.panels.failed.group->isVisible);
    lh.tapObject(button("failed_menu"));
    EXPECT_EQ("menu_wybierz_poziom_4", lh.scenes().currentName());
}

TEST_F(PanelsTest, RetryGoesThroughTheRestartSceneWithTheParameters) {
    auto& s = level(3);
    lh.stepTo(79000);
    lh.tapObject(*s.pauseButton);
    lh.tapObject(button("paused_retry"));
    EXPECT_EQ("gra_menu_przejsciowe", lh.scenes().currentName());
    lh.h().step();  // the scene is made at the next step
    // The restart scene is told both the level's scene name and its number. Whole objects are
    // compared, so a stray extra parameter would fail too.
    EXPECT_EQ((json{{"poziom", "gra_3"}, {"ops_obecny_poziom", 3}}), counted("gra_menu_przejsciowe")->params);
    lh.h().stepMs(100);
    EXPECT_FALSE(lh.scenes().transitioning()) << "a fade over 100 ms";
    lh.h().stepMs(3000);
    EXPECT_FALSE(s.loss.started) << "a level left from the PAUSED panel never loses";
}

TEST_F(PanelsTest, NextLevelTargets) {
    // Advert flags NIE and POTEM lead straight on, TAK goes by way of the advert scene, and a
    // next_target flag replaces the usual level + 1. Level 5 leaves gra_6 on screen, so the case
    // for 6 comes after the one for 120, which ends on a menu.
    struct Case {
        int level;
        json flags;
        std::string advert, target;
    };
    // Ordered so that no case enters the level that is on screen.
    const std::vector<Case> cases = {
        {8, json::object(), "NIE", "gra_9"},
        {7, json::object(), "NIE", "gra_8"},
        {5, json::object(), "POTEM", "gra_6"},
        {120, {{"next_target", "menu_wybierz_poziom_8"}}, "NIE", "menu_wybierz_poziom_8"},
        {6, json::object(), "TAK", "gra_menu_reklama"},
    };
    lh.stub("gra_9");
    // All layouts go in before the first win, since some targets are levels of other cases: 7
    // opens gra_8 and 5 opens gra_6. No case adds level 9, which is why it has a stub.
    for (auto& c : cases) {
        json j = crossLayout(c.level);
        j["flags"] = c.flags;
        lh.add(j);
    }
    for (auto& c : cases) {
        const std::string kept = dane_flash().dane[static_cast<size_t>(c.level)].advert_flag;
        dane_flash().dane[static_cast<size_t>(c.level)].advert_flag = c.advert;
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        win(s);
        auto& next = button("complete_next");
        lh.tapObject(next);
        EXPECT_EQ(c.target, lh.scenes().currentName()) << c.level;
        lh.h().step();  // the scene is made at the next step
        EXPECT_FALSE(s.drag.registered());
        EXPECT_EQ(1, exposure(next));
        if (c.advert == "TAK") {
            ASSERT_NE(nullptr, counted("gra_menu_reklama"));
            // The parameters name the level just won, 6, not the one that follows.
            EXPECT_EQ((json{{"poziom", "gra_6"}, {"ops_obecny_poziom", 6}}), counted("gra_menu_reklama")->params);
        }
        dane_flash().dane[static_cast<size_t>(c.level)].advert_flag = kept;
        lh.h().stepMs(1100);
    }
}

TEST_F(PanelsTest, ASecondReleaseStartsNoSecondChange) {
    auto& s = level(1);
    win(s);
    auto& retry = button("complete_retry");
    auto c = lh.centreOf(retry);
    // Released twice in one frame, then again while the fade runs.
    lh.h().driver().tap(c.x, c.y);
    lh.h().driver().tap(c.x, c.y);
    lh.h().step();
    // Retry fades over 100 ms, so the third tap at 50 ms falls in the middle of the change.
    lh.h().stepMs(50);
    lh.tapObject(retry);
    lh.h().stepMs(200);
    EXPECT_EQ(1, entries["gra_menu_przejsciowe"]);
    // The ignored releases are silent too: one click for three taps.
    EXPECT_EQ(1u, lh.plays("zasoby/dzwiek_przycisk_2.wav"));
}

TEST_F(PanelsTest, TwoButtonsInQuickSuccessionStartOneChangeAndSpareTheNextScene) {
    auto& s = level(1);
    win(s);
    lh.tapObject(button("complete_menu"));
    lh.h().stepMs(200);
    // Leaving a level cancels the animations under way. If one of these later taps did so again,
    // it would hit the dot of the scene coming in, and that scene's done flag would stay false.
    lh.tapObject(button("complete_retry"));  // the old view is still sliding out
    lh.tapObject(button("complete_next"));
    lh.h().stepMs(2000);
    EXPECT_EQ(1, entries["menu_wybierz_poziom_1"]);
    EXPECT_EQ(0, entries["gra_menu_przejsciowe"]);
    EXPECT_EQ("menu_wybierz_poziom_1", lh.scenes().currentName());
    EXPECT_TRUE(animDone["menu_wybierz_poziom_1"]) << "the incoming scene's animations were not cancelled";
}

TEST_F(PanelsTest, WhileTheLevelIsStillComingInTheButtonsWait) {
    lh.add(crossLayout(2));
    // Goes in through gotoScene with a slide of 1000 ms, so that the level can be touched 300 ms
    // into its own arrival.
    ASSERT_TRUE(lh.scenes().gotoScene("gra_2", eng::Effect::SlideLeft, 1000));
    lh.h().step();
    auto& s = lh.state("gra_2");
    lh.h().stepMs(300);
    lh.tapObject(*s.pauseButton);
    lh.tapObject(button("paused_menu"));
    EXPECT_EQ("gra_2", lh.scenes().currentName());
    // A refused tap must have no side effects: had it cancelled the level's animations first, the
    // clock would stand still in a level that stays on screen.
    EXPECT_TRUE(s.time.anim->active()) << "the time counter was not cancelled";
    lh.h().stepMs(1000);
    lh.tapObject(button("paused_menu"));
    EXPECT_EQ("menu_wybierz_poziom_1", lh.scenes().currentName());
}


// Presses that leave a button of a level panel or of the advert break: phases that land off the
// button never reach its own listener, yet it must go dark at once and stay so, and only a
// release over it acts.
TEST(PanelPresses, APressThatLeavesAButtonDarkensItAtOnceAndOnlyAReleaseOverItActs) {
    struct Step {
        TouchPhase phase;
        bool overButton;
    };
    struct Gesture {
        const char* what;
        std::vector<Step> steps;
        bool acts;
    };
    // Those that do not act come first: they leave the panel up for the next.
    const std::vector<Gesture> gestures = {
        {"slides off and lifts elsewhere", {{TouchPhase::Moved, false}, {TouchPhase::Ended, false}}, false},
        {"slides off and is cancelled there", {{TouchPhase::Moved, false}, {TouchPhase::Cancelled, false}}, false},
        {"is cancelled away from it", {{TouchPhase::Cancelled, false}}, false},
        {"is cancelled over it", {{TouchPhase::Cancelled, true}}, false},
        {"slides off and back and lifts over it", {{TouchPhase::Moved, false}, {TouchPhase::Moved, true}, {TouchPhase::Ended, true}}, true},
    };
    struct Button {
        const char* panel;  // the group that shows it
        const char* name;
    };
    const std::vector<Button> buttons = {
        {"panel_paused", "paused_resume"},   {"panel_paused", "paused_retry"},     {"panel_paused", "paused_menu"},
        {"panel_complete", "complete_next"}, {"panel_complete", "complete_menu"},  {"panel_complete", "complete_retry"},
        {"panel_failed", "failed_menu"},     {"panel_failed", "failed_retry"},     {"reklama_panel", "reklama_graj"},
        {"reklama_panel", "reklama_powtorz"}, {"reklama_panel", "reklama_menu"},
    };
    const eng::Point away{400, 100};  // over the veil, clear of every button

    LevelHarness lh;
    registerAdvertBreakScene(lh.scenes());
    lh.stubTargets();  // the others
    lh.stub("gra_2");
    lh.add(crossLayout(1));
    auto exposure = [](const eng::Object& o) { return o.effect() ? o.effect()->exposure : -1; };

    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // After paused_resume the level itself is still the current scene, so a detour through a
        // menu makes enter build it afresh for the next button.
        if (lh.scenes().currentName() == "gra_1") {  // so that it is built anew
            lh.scenes().gotoScene("menu_wybierz_poziom_8");
            lh.h().step();
        }
        auto& s = lh.enter("gra_1");
        const std::string panel = b.panel;
        if (panel == "panel_paused") {
            lh.tapObject(*s.pauseButton);
        } else if (panel == "panel_complete") {
            lh.tapObject(*s.network.valve());
            lh.h().stepMs(kWinTurnMs + 100);
        } else if (panel == "panel_failed") {
            lh.stepTo(s.time.limitMs + 8000);
        } else {
            ASSERT_TRUE(lh.scenes().gotoScene(kAdvertBreakScene, eng::Effect::None, 0, s.params.json()));
            lh.h().step();
        }
        auto* group = lh.h().find(panel);
        ASSERT_TRUE(group && group->isVisible);
        auto* button = lh.h().find(b.name);
        ASSERT_TRUE(button);
        const eng::Point on = lh.centreOf(*button);
        for (const auto& g : gestures) {
            SCOPED_TRACE(g.what);
            const std::string scene = lh.scenes().currentName();
            lh.h().touch(TouchPhase::Began, on.x, on.y);
            EXPECT_EQ(1, exposure(*button)) << "lit while pressed";
            for (const auto& step : g.steps) {
                const eng::Point at = step.overButton ? on : away;
                lh.h().touch(step.phase, at.x, at.y);
                // This holds for the release that acts as well: the button had gone dark before
                // it, so there is no fade from bright as after a plain tap.
                EXPECT_EQ(0, exposure(*button)) << "dark from the first phase after the press";
            }
            // Resume changes no scene and only hides its panel, while the others go elsewhere. The
            // scene is compared first, so the group is looked at only while its scene is still the
            // current one.
            const bool acted = lh.scenes().currentName() != scene || !group->isVisible;
            EXPECT_EQ(g.acts, acted);
            if (g.acts) break;
            // Long enough for a late fade or a delayed change to show before the next gesture
            // reuses the same panel.
            lh.h().stepMs(800);
            EXPECT_EQ(0, exposure(*button)) << "and it stays dark";
            EXPECT_EQ(scene, lh.scenes().currentName());
            EXPECT_TRUE(group->isVisible);
        }
        lh.h().stepMs(1100);  // the change it made ends
    }
}

// As a player sees it: level 1 paused, retry pressed, the finger slid to (400, 100) and lifted.
TEST(PanelPresses, ThePausedPanelAfterASlideOffShowsNoLitButton) {
    auto game = gameOn(1);
    LevelState* s = shown(*game, 1);
    ASSERT_NE(nullptr, s);
    auto& h = *game->h;
    h.tapObject(*s->pauseButton);
    ASSERT_TRUE(s->panels.paused.group->isVisible);
    const auto b = h.find("paused_retry")->contentBounds();
    h.touch(TouchPhase::Began, b.x + b.w / 2, b.y + b.h / 2);
    h.touch(TouchPhase::Moved, 400, 100);
    h.touch(TouchPhase::Ended, 400, 100);
    h.stepMs(800);
    // Looks at every button of the panel, not only at retry, so that a different one left lit
    // would show as well.
    for (auto& button : s->panels.paused.buttons) EXPECT_EQ(0, button->effect()->exposure) << button->name;
    EXPECT_EQ("gra_1", game->engine().scenes().currentName());
    takeShot(h, "paused_after_a_slide_off.png");
}

}  // namespace
}  // namespace tarnvik::test
