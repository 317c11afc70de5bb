// gra_510: level 5 with framed panels, skin 1 pictures and its parameters from the save record's
// row, or else from the level parameter table.
#include "prototypes/framed_level_5.h"

#include "prototype_fixture.h"

namespace tarnvik::test {
namespace {

// Enters gra_510 in two ways: through a whole Game started by scene name, with its save file,
// adverts and way on to the next level, and through a LevelHarness, which enters the scene
// directly and steps its clock. The tests steer the scene through the save record behind dane(),
// where the store's skin and ER_dane rows are set. The row tests check framedLevel5Row by itself
// first, then follow its values to the time limit, the stars and the next-level button.
const char* kScene = "gra_510";

// Skin 1's picture or the unskinned pump motor.
bool skinOneOrMotor(const std::string& file) {
    // With position 0, rfind can match at the start only, so this is a prefix test:
    // zasoby/rura_1_bum_6.png passes and a zasoby/rura_3_ file does not.
    return file == "zasoby/rura_zasilanie_silnik.png" || file.rfind("zasoby/rura_1_", 0) == 0;
}

TEST(FramedLevel5, EnteredByNameItPlaysToAWinThatCountsAsLevel5) {
    // Skin 3 makes the picture checks below meaningful: with skin 1 in the store, a scene that
    // followed the store would pass them as well.
    auto game = gameOnWithSkin(kScene, 3);
    Game& g = *game;
    LevelState* s = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, s);
    const double W = g.engine().W(), H = g.engine().H();
    EXPECT_EQ(5, s->number);
    EXPECT_EQ("LEVEL 5", s->titlePale->text());
    EXPECT_EQ((json{{"poziom", kScene}, {"ops_obecny_poziom", 5}}), s->params.json());

    expectLook(*s->background, {"zasoby/tlo2.jpg", W, H, 0, 0, 1}, W / 2, H / 2, "background");
    EXPECT_EQ(0.001, s->background->effect()->exposure);
    // Skin 3 chosen in the store; every pipe picture is skin 1's, the motor the unskinned one.
    auto motor = std::find_if(s->network.feed->children().begin(), s->network.feed->children().end(),
                              [](auto& o) { return dynamic_cast<eng::Image&>(*o).file() == "zasoby/rura_zasilanie_silnik.png"; });
    ASSERT_NE(s->network.feed->children().end(), motor);
    auto& m = dynamic_cast<eng::Image&>(**motor);
    EXPECT_EQ(160, m.width);
    EXPECT_EQ(-200, boardPos(m).x);
    EXPECT_EQ(40 + 160, boardPos(m).y) << "the standard place, moved by the feed offset";
    for (auto& f : pipePictures(*s->board.group)) EXPECT_TRUE(skinOneOrMotor(f)) << f;
    for (const Panel* p : {&s->panels.failed, &s->panels.complete, &s->panels.paused}) EXPECT_FALSE(p->group->isVisible);
    // Only row 1, column 0 starts right.
    EXPECT_EQ(1, Turning::countRight(*s));
    // Tiles are indexed row by row from 0, so on the 3 x 3 board row 1, column 0 is 1 * 3 + 0 = 3.
    const auto& a3 = s->layout.accepted[3];
    EXPECT_NE(a3.end(), std::find(a3.begin(), a3.end(), s->board.rotations[3]));
    // This 16 is also the three-star bound of the table's row 5, so one wasted tap in the solve
    // below would cost a star.
    EXPECT_EQ(16, fewestMoves(s->layout));
    // The frame logging printout of a 3 x 3 board, and no report.
    const auto& c = g.h->console();
    EXPECT_EQ(1, std::count(c.begin(), c.end(), "logging6"));
    EXPECT_EQ(1, std::count(c.begin(), c.end(), "logging8"));
    EXPECT_EQ(0, std::count_if(c.begin(), c.end(), [](auto& l) { return l.rfind("KONIEC", 0) == 0; }));
    takeShot(*g.h, "gra_510_start.png");

    // A loaded advert stays unshown: the scene never asks for one.
    auto& ads = g.engine().ads();
    // The count is taken with the advert already loaded, so an equal count after the win means
    // that it was not shown, and isLoaded that it is still waiting.
    const int shows = showsOnceAdvertLoaded(g);
    solveInView(g, *s);
    // A fatal failure inside a helper returns from the helper only; the macro ends this test too,
    // before the panel and the save are read.
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(16, s->moves.count);
    EXPECT_EQ(3, s->win.stars) << "16 moves are within row 5's three-star bound";
    EXPECT_EQ("zasoby/gwiazdki_duze_3.png", s->panels.stars->file());
    EXPECT_EQ(shows, ads.shows());
    EXPECT_TRUE(ads.isLoaded("interstitial"));
    takeShot(*g.h, "gra_510_complete.png");
    auto saved = json::parse(g.data.read("baza_danych.json"));
    // The saved lists start at 0 and the levels at 1, so level 5 lies at index 4.
    EXPECT_EQ(1, saved["poziom_"][4]) << "entry 5";
    EXPECT_EQ(16, saved["ruchy_"][4]);
    EXPECT_EQ("", saveRecordProblem(saved));

    g.h->tapObject(*g.h->find("complete_next"));
    // The table's row 5 carries the flag POTEM, which leads straight on; with TAK the same button
    // opens gra_menu_reklama, as a later test shows.
    EXPECT_NE(nullptr, shown(g, 6)) << "the next level is level 6";
}

TEST(FramedLevel5, FramedPanelsWithTheirOwnButtons) {
    LevelHarness lh;
    addPrototypes(lh);
    auto& s = lh.enter(kScene);
    const double W = 640, H = 360;
    expectFramedPlate(s.panels.failed, "FAILED", 66, W, H);
    expectFramedPlate(s.panels.complete, "COMPLETE", 66, W, H);
    expectFramedPlate(s.panels.paused, "PAUSED", 70, W, H);
    // Each row gives the file, width, height and offset from the centre of the content area: the
    // menu button at -80, 20 stands at 320 - 80 = 240, 180 + 20 = 200.
    expectButtons(s.panels.failed,
                  {{"zasoby/ikona_menu.png", 80, 80, -80, 20, 1}, {"zasoby/ikona_restart.png", 80, 80, 80, 20, 1}}, W, H);
    expectButtons(s.panels.complete,
                  {{"zasoby/tabliczka_ikona_strzalka_2.png", 80, 80, 145, 75, 1},
                   {"zasoby/ikona_menu.png", 80, 80, -145, 75, 1},
                   {"zasoby/ikona_restart.png", 80, 80, 0, 75, 1}},
                  W, H);
    expectButtons(s.panels.paused,
                  {{"zasoby/ikona_graj.png", 100, 100, 0, 20, 0.8},
                   {"zasoby/ikona_restart.png", 100, 100, 120, 20, 0.8},
                   {"zasoby/ikona_menu.png", 100, 100, -120, 20, 1}},
                  W, H);
    expectFramedStars(s.panels, W, H);
    EXPECT_EQ("zasoby/gwiazdki_duze_3.png", s.panels.stars->file());
    auto& v = *s.view;
    // A higher index in the view is drawn later, so the order from the bottom is failed, complete,
    // paused, water.
    EXPECT_LT(v.indexOf(s.panels.failed.group.get()), v.indexOf(s.panels.complete.group.get()));
    EXPECT_LT(v.indexOf(s.panels.complete.group.get()), v.indexOf(s.panels.paused.group.get()));
    EXPECT_LT(v.indexOf(s.panels.paused.group.get()), v.indexOf(s.water.get()));
}

TEST(FramedLevel5, EveryMenuOpensChapter1AndEveryRetryTheRestartScene) {
    LevelHarness lh;
    addPrototypes(lh);
    std::set<std::string> shot;
    auto open = [&](LevelState& s, const std::string& panel) {
        if (panel == "failed") {
            // Row 5 of the level parameter table: the save record has no row of its own.
            expectTimeOutAt(lh, s, 80000);
        }
        openPanel(lh, s, panel);
        if (panel == "failed") {
            EXPECT_EQ("zasoby/rura_1_bum_6.png", s.network.burstPipe()->file()) << "the burst frames in skin 1 too";
        }
        // insert reports true only for a panel not seen before, so reopening a panel for another
        // of its buttons takes no second picture.
        if (shot.insert(panel).second) takeShot(lh.h(), "gra_510_" + panel + ".png");
    };
    dane().sklep_typ_rur = 3;
    // The arguments are the menu buttons' scene, the next-level button's scene and the parameters
    // that a retry hands over.
    expectLeads(lh, kScene, leads("menu_wybierz_poziom_1", "gra_6", {{"poziom", kScene}, {"ops_obecny_poziom", 5}}), open);
    dane().sklep_typ_rur = 1;
}

TEST(FramedLevel5, PipePicturesAreSkin1WhateverSkinTheStoreChose) {
    LevelHarness lh;
    addPrototypes(lh);
    for (long long skin : {1, 2, 3}) {
        SCOPED_TRACE(skin);
        dane().sklep_typ_rur = skin;
        auto& s = lh.enter(kScene);
        const auto pictures = pipePictures(*s.board.group);
        EXPECT_EQ(9u + 14u + 19u, pictures.size()) << "nine tiles and the two standard runs";
        EXPECT_EQ(1, std::count(pictures.begin(), pictures.end(), "zasoby/rura_zasilanie_silnik.png"));
        for (auto& f : pictures) EXPECT_TRUE(skinOneOrMotor(f)) << f;
        // The scene has to be left, and a step run, before the next pass can enter it anew with
        // another skin.
        lh.scenes().gotoScene("menu_wybierz_poziom_1");
        lh.h().step();
    }
}

TEST(FramedLevel5, TheLevelRowComesFromTheSaveRecordOnlyWhenItHoldsFourSoundValues) {
    fillLevelTable();
    const LevelParams table = dane_flash().dane[5];
    // These two checks keep the cases below apart: the table's 16 moves and 80000 ms differ from
    // the good row's 3 and 2000, so each result shows where it came from.
    ASSERT_EQ(16, table.three_star_moves);
    ASSERT_EQ(80000, table.time_limit_ms);
    struct Case {
        std::string what;
        std::map<int, json> rows;
        bool own;  // the row's own values, else the table's
    };
    const json good = {3, 5, 2000, "TAK"};
    // The map's key is the level. The rejected rows for level 5 depart from the good one in
    // length, type or range, and 3600001 ms is one past the hour, 3600000.
    const std::vector<Case> cases = {
        {"no row at all, as in every game", {}, false},
        {"four sound values", {{5, good}}, true},
        {"a row of another level only", {{4, good}}, false},
        {"three values", {{5, {3, 5, 2000}}}, false},
        {"five values", {{5, {3, 5, 2000, "TAK", 1}}}, false},
        {"an empty list", {{5, json::array()}}, false},
        {"not a list", {{5, "3 5 2000 TAK"}}, false},
        {"a time limit as text", {{5, {3, 5, "2000", "TAK"}}}, false},
        {"no time at all", {{5, {3, 5, 0, "TAK"}}}, false},
        {"a time limit beyond an hour", {{5, {3, 5, 3600001, "TAK"}}}, false},
        {"a bound below zero", {{5, {-1, 5, 2000, "TAK"}}}, false},
        {"a bound not whole", {{5, {3.5, 5, 2000, "TAK"}}}, false},
        {"an advert flag that is no text", {{5, {3, 5, 2000, 1}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSaveDefaults();
        dane().ER_dane = c.rows;
        const LevelParams got = framedLevel5Row(5);
        const LevelParams want = c.own ? LevelParams{3, 5, 2000, "TAK"} : table;
        // All four fields are compared, so a result mixed from the row and the table would fail as
        // well.
        EXPECT_EQ(want.three_star_moves, got.three_star_moves);
        EXPECT_EQ(want.two_star_moves, got.two_star_moves);
        EXPECT_EQ(want.time_limit_ms, got.time_limit_ms);
        EXPECT_EQ(want.advert_flag, got.advert_flag);
    }
    setSaveDefaults();
}

TEST(FramedLevel5, ASuppliedRowDrivesTheTimeLimitTheStarsAndTheNextLevelButtonWhereEachIsRead) {
    LevelHarness lh;
    addPrototypes(lh);
    // The bounds stay at the first values here; only the 2000 ms limit, far below the table's
    // 80000, is under test.
    dane().ER_dane[5] = {16, 24, 2000, "NIE"};
    auto& timed = lh.enter(kScene);
    expectTimeOutAt(lh, timed, 2000);  // the row's time limit
    lh.scenes().gotoScene("menu_wybierz_poziom_1");
    lh.h().step();

    dane().ER_dane[5] = {3, 5, 60000, "NIE"};
    auto& s = lh.enter(kScene);
    EXPECT_EQ(60000, s.time.limitMs);
    lh.solve(s);
    // Read when the valve check passes: 16 moves are three stars by these bounds, one by the first.
    dane().ER_dane[5] = {20, 30, 60000, "NIE"};
    lh.tapObject(*s.network.valve());
    EXPECT_EQ(3, s.win.stars);
    // The win's turn has to finish before the COMPLETE panel's button can be pressed; the 100 ms
    // are a margin.
    lh.h().stepMs(kWinTurnMs + 100);
    // Read when the button is released.
    dane().ER_dane[5] = {20, 30, 60000, "TAK"};
    lh.tapObject(*lh.h().find("complete_next"));
    EXPECT_EQ("gra_menu_reklama", lh.scenes().currentName());
    lh.h().step();  // the scene is made at the next step
    EXPECT_EQ((json{{"poziom", kScene}, {"ops_obecny_poziom", 5}}), handed(lh, "gra_menu_reklama"));
    setSaveDefaults();
}

TEST(FramedLevel5, ARowInTheSaveFileIsDroppedAtStartUpAndTheTablesRowServes) {
    json save = saveWithSkin(1);
    // JSON object keys are text, hence "5". The row itself has four sound values, so it would be
    // used if it got past the start.
    save["ER_dane"] = {{"5", {3, 5, 2000, "TAK"}}};
    GameOptions o;
    o.save = save.dump();
    o.scene = kScene;
    Game g(o);
    LevelState* s = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(dane().ER_dane.empty());
    EXPECT_EQ(80000, s->time.limitMs);
    EXPECT_EQ("POTEM", s->levelRow().advert_flag);
    auto written = json::parse(g.data.read("baza_danych.json"));
    EXPECT_FALSE(written.contains("ER_dane"));
    EXPECT_EQ("", saveRecordProblem(written));
}

}  // namespace
}  // namespace tarnvik::test
