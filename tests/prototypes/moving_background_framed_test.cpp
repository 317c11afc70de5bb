// gra_przesuwane_tlo: the moving-background scene with framed panels, its PAUSED panel opened only
// by the pause button.
#include "prototype_fixture.h"

namespace tarnvik::test {
namespace {

// Plays the scene once through a whole Game, from entry over a drag, a pause and a resume to a
// saved win, and then uses a LevelHarness for the loss and for where the buttons lead. The button
// tables give each panel's pictures and places, and kRestart serves both as the parameters
// expected on entry and as those a retry must hand over.
const char* kScene = "gra_przesuwane_tlo";
// The name is the scene's own while the number is level 120's, so a retry comes back to this scene
// and still counts as level 120.
const json kRestart = {{"poziom", kScene}, {"ops_obecny_poziom", 120}};

const std::vector<Look> kFailedButtons = {
    {"zasoby/UI_ikona_menu.png", 80, 80, -80, 20, 1},
    {"zasoby/UI_ikona_powtorz.png", 80, 80, 80, 20, 1},
};
const std::vector<Look> kCompleteButtons = {
    {"zasoby/tabliczka_ikona_strzalka_2.png", 80, 80, 145, 75, 1},
    {"zasoby/UI_ikona_menu.png", 80, 80, -145, 75, 1},
    {"zasoby/UI_ikona_powtorz.png", 80, 80, 0, 75, 1},
};
// The level scene's, reaching past the plate (lower edge cy + 140, the plate's cy + 120).
const std::vector<Look> kPausedButtons = {
    {"zasoby/UI_ikona_graj.png", 100, 100, 10, 90, 1},
    {"zasoby/UI_ikona_powtorz.png", 100, 100, 165, 90, 1},
    {"zasoby/UI_ikona_menu.png", 100, 100, -150, 90, 1},
};

TEST(MovingBackgroundFramed, EnteredByNameItPlaysAtOnceAndWinsIntoTheFramedCompletePanel) {
    auto game = gameOnWithSkin(kScene, 1);
    Game& g = *game;
    LevelState* s = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, s);
    const double W = g.engine().W(), H = g.engine().H();
    EXPECT_EQ(kRestart, s->params.json());
    for (const Panel* p : {&s->panels.failed, &s->panels.complete, &s->panels.paused}) EXPECT_FALSE(p->group->isVisible);
    EXPECT_FALSE(s->lock.isSet());
    EXPECT_TRUE(s->time.running());
    EXPECT_EQ("zasoby/tlo3.jpg", s->background->file());
    EXPECT_EQ(0.05888, s->board.backdrop->alpha);
    // rfind gives 0 only when the prefix stands at the start, so the tile is in skin 2 although
    // the store's skin is 1.
    EXPECT_EQ(0u, s->board.tiles[0]->file().rfind("zasoby/rura_2_", 0));
    const auto& c = g.h->console();
    EXPECT_EQ(1, std::count(c.begin(), c.end(), "MINIMALNA LICZBA RUCHOW: 70"));
    takeShot(*g.h, "gra_przesuwane_tlo_start.png");

    // A drag moves the background against the board and prints its two lines a move.
    const size_t before = c.size();
    g.h->touch(eng::TouchPhase::Began, W / 2, 100);
    g.h->touch(eng::TouchPhase::Moved, W / 2 - 50, 100);
    g.h->touch(eng::TouchPhase::Ended, W / 2 - 50, 100);
    // With W = 640 the board goes to 270 and the background to 320 + 64 - 54 = 330.
    EXPECT_NEAR(W / 2 + 64 - 0.2 * (W / 2 - 50), s->background->x, 1e-9) << "the board 50 left";
    // The lines are the background's y before the move and the board's y; both still stand at the
    // centre, 360 / 2 = 180.
    EXPECT_EQ((std::vector<std::string>{"180", "180"}), std::vector<std::string>(c.begin() + static_cast<long>(before), c.end()));

    // The pause button opens the framed PAUSED panel with the level scene's buttons.
    g.h->tapObject(*s->pauseButton);
    ASSERT_TRUE(s->panels.paused.group->isVisible);
    EXPECT_TRUE(s->lock.isSet());
    EXPECT_FALSE(s->time.running());
    expectFramedPlate(s->panels.paused, "PAUSED", 70, W, H);
    expectButtons(s->panels.paused, kPausedButtons, W, H);
    takeShot(*g.h, "gra_przesuwane_tlo_paused.png");
    g.h->tapObject(*g.h->find("paused_resume"));
    // A resume keeps the input lock for 200 ms, and taps on the board must wait until it is
    // cleared.
    g.h->stepMs(200);
    ASSERT_FALSE(s->lock.isSet());

    auto& ads = g.engine().ads();
    const int shows = showsOnceAdvertLoaded(g);
    solveInView(g, *s);
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(3, s->win.stars);
    EXPECT_EQ(shows + 1, ads.shows()) << "the advert as the panel opens";
    // The advert opened with the panel, so it is closed before the panel's button is used.
    ads.close();
    expectFramedPlate(s->panels.complete, "COMPLETE", 66, W, H);
    expectButtons(s->panels.complete, kCompleteButtons, W, H);
    expectFramedStars(s->panels, W, H);
    takeShot(*g.h, "gra_przesuwane_tlo_complete.png");
    auto saved = json::parse(g.data.read("baza_danych.json"));
    // Index 119 is level 120, as the saved lists start at 0.
    EXPECT_EQ(1, saved["poziom_"][119]);
    EXPECT_EQ(70, saved["ruchy_"][119]);
    g.h->tapObject(*g.h->find("complete_next"));
    EXPECT_TRUE(g.settle("menu_wybierz_poziom_8"));
}

TEST(MovingBackgroundFramed, TheFailedPanelIsFramedWithTwoButtonsAndNoButtonOfTheOlderLookIsUsed) {
    LevelHarness lh;
    addPrototypes(lh);
    auto& s = lh.enter(kScene);
    const double W = 640, H = 360;
    expectFramedPlate(s.panels.failed, "FAILED", 66, W, H);
    expectButtons(s.panels.failed, kFailedButtons, W, H);
    int plates = 0;
    for (auto* img : imagesOf(*s.view)) {
        // Only a match at position 0 fails: UI_ikona_menu.png passes, because UI_ stands between
        // the folder and ikona_.
        EXPECT_NE(0u, img->file().rfind("zasoby/ikona_", 0)) << img->file();
        if (img->file() == "zasoby/tabliczka_ikona_strzalka_2.png") ++plates;
    }
    EXPECT_EQ(1, plates) << "the next-level button keeps the framed look's picture";

    // The limit is 360000 ms; the further 8000 let the loss play out until its panel opens.
    lh.stepTo(360000 + 8000);
    ASSERT_TRUE(s.panels.failed.group->isVisible);
    EXPECT_FALSE(s.panels.paused.group->isVisible);
    takeShot(lh.h(), "gra_przesuwane_tlo_failed.png");
}

TEST(MovingBackgroundFramed, ItsButtonsLeadWhereLevel120sLeadAndRetryHandsOverItsOwnName) {
    LevelHarness lh;
    addPrototypes(lh);
    // The first two arguments are equal because the next-level button leads to the same chapter
    // screen as the menu buttons.
    expectLeads(lh, kScene, leads("menu_wybierz_poziom_8", "menu_wybierz_poziom_8", kRestart),
                [&](LevelState& s, const std::string& panel) { openPanel(lh, s, panel); });
}

}  // namespace
}  // namespace tarnvik::test
