// gra_999: level 120 over a background that moves against the dragged board, tiles in skin 2, the
// PAUSED panel showing from the start while play runs beneath it.
#include "level/panels.h"
#include "prototype_fixture.h"

namespace tarnvik::test {
namespace {

// Follows gra_999 from its unusual start, with the PAUSED panel visible but the clock, the drag
// listener and the board all live, through a win, a loss, a retry and real pauses. Because that
// panel lies over the board, taps go through helpers that keep clear of its buttons, or play is
// pressed first to hide it. Other tests check the background's path move by move and which skin
// each group of pipes takes. The save record behind dane() supplies the store's skin and receives
// the win.
const char* kScene = "gra_999";
const json kRestart = {{"poziom", kScene}, {"ops_obecny_poziom", 120}};

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

size_t reports(const std::vector<std::string>& lines) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), "KONIEC *******************"));
}

// The minimum-moves report's three lines, each time in one piece.
void expectReports(const std::vector<std::string>& lines, size_t times) {
    EXPECT_EQ(times, reports(lines));
    for (auto it = std::find(lines.begin(), lines.end(), "KONIEC *******************"); it != lines.end();
         it = std::find(it + 1, lines.end(), "KONIEC *******************")) {
        // Guards the two reads after it: with fewer than three lines left, it + 1 or it + 2 could
        // run past the end.
        ASSERT_GE(lines.end() - it, 3);
        EXPECT_EQ("ILOSC RUR: 64", *(it + 1));
        EXPECT_EQ("MINIMALNA LICZBA RUCHOW: 70", *(it + 2));
    }
    // "logging" has seven letters, so the bare word is let through and logging6, with eight, is
    // counted.
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(), [](auto& l) { return startsWith(l, "logging") && l.size() > 7; }))
        << "no frame logging printout";
}

TEST(MovingBackground, EnteredByNameThePausedPanelShowsWhilePlayRunsBeneathItToAWin) {
    auto game = gameOnWithSkin(kScene, 3);
    Game& g = *game;
    LevelState* s = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, s);
    const double W = g.engine().W(), H = g.engine().H();
    EXPECT_EQ(120, s->number);
    EXPECT_EQ("LEVEL 120", s->titlePale->text());
    EXPECT_EQ(kRestart, s->params.json());
    expectReports(g.h->console(), 1);

    EXPECT_TRUE(s->panels.paused.group->isVisible);
    EXPECT_FALSE(s->panels.failed.group->isVisible);
    EXPECT_FALSE(s->panels.complete.group->isVisible);
    EXPECT_FALSE(s->lock.isSet()) << "not paused";
    EXPECT_TRUE(s->time.running());
    EXPECT_TRUE(s->drag.registered());
    EXPECT_NE(0u, s->panels.pauseHandler);
    const double turned = s->time.needle->rotation;
    g.h->stepMs(1000);
    // 360 degrees in 360000 ms is one degree in each 1000 ms.
    EXPECT_NEAR(turned + 1, s->time.needle->rotation, 0.05) << "a full turn in 360000 ms";

    // The extra 200 leave 100 beyond each edge while the picture is centred, more than the 40 to
    // 50 that the background may move, so no edge of it comes into view.
    expectLook(*s->background, {"zasoby/tlo3.jpg", W + 200, H + 200, 0, 0, 1}, W / 2, H / 2, "background");
    EXPECT_EQ(0.001, s->background->effect()->exposure);
    EXPECT_EQ(s->background.get(), s->view->children().front().get()) << "the bottom layer";
    EXPECT_EQ(0.05888, s->board.backdrop->alpha);
    for (auto& f : s->board.frame) EXPECT_EQ(0.877, f->alpha);
    takeShot(*g.h, "gra_999_start.png");

    // A tap beneath the panel turns a tile and counts.
    auto need = tapsToSolve(s->layout);
    // The first tile that is not yet right, so that the tap is one the solution needs anyway.
    const size_t first = static_cast<size_t>(std::find_if(need.begin(), need.end(), [](int n) { return n > 0; }) - need.begin());
    tapClearOfButtons(*g.h, *s, *s->board.tiles[first]);
    g.h->stepMs(300);
    EXPECT_EQ(1, s->moves.count);
    // Keeps the list true after the tap above: the loop below makes the other 69 moves, and the
    // count still ends at 70.
    --need[first];

    // Play only hides the panel: the time has run all along.
    const double before = s->time.needle->rotation;
    g.h->tapObject(*g.h->find("paused_resume"));
    EXPECT_FALSE(s->panels.paused.group->isVisible);
    g.h->stepMs(1000);
    EXPECT_GT(s->time.needle->rotation, before + 0.9);
    // The board's centre goes to 320 - 160 = 160 and 180 - 120 = 60, so the background goes to 320
    // + 64 - 32 = 352 and 180 + 36 - 12 = 204.
    dragBoardTo(g, *s, -160, -120);
    EXPECT_NEAR(320 + 64 - 0.2 * 160, s->background->x, 1e-9) << "against the board";
    EXPECT_NEAR(180 + 36 - 0.2 * 60, s->background->y, 1e-9);
    takeShot(*g.h, "gra_999_dragged.png");

    auto& ads = g.engine().ads();
    const int shows = showsOnceAdvertLoaded(g);
    for (size_t i = 0; i < need.size(); ++i) tapsInView(g, *s, i, need[i]);
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(70, s->moves.count);
    EXPECT_EQ(3, s->win.stars) << "row 120: three stars up to 92 moves";
    EXPECT_EQ(shows + 1, ads.shows()) << "a loaded advert is shown as the panel opens";
    ads.close();
    takeShot(*g.h, "gra_999_complete.png");
    auto saved = json::parse(g.data.read("baza_danych.json"));
    EXPECT_EQ(1, saved["poziom_"][119]) << "level 120's entries";
    EXPECT_EQ(70, saved["ruchy_"][119]);

    g.h->tapObject(*g.h->find("complete_next"));
    EXPECT_TRUE(g.settle("menu_wybierz_poziom_8"));
}

TEST(MovingBackground, ARetryBuildsItAnewWithThePanelShowingAndTheReportPrintedAgain) {
    GameOptions o;
    o.scene = kScene;
    Game g(o);
    LevelState* first = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, first);
    // Holding the old view keeps the group alive after its scene has gone, so that removed() can
    // still be asked.
    std::shared_ptr<eng::Group> old = first->view;
    g.h->tapObject(*g.h->find("paused_retry"));
    // Without this wait the lookup below could find the first scene again, still in place.
    ASSERT_TRUE(g.h->stepUntil([&] { return old->removed(); }, 2000));
    LevelState* again = prototypeShown(g, kScene);
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->panels.paused.group->isVisible);
    EXPECT_TRUE(again->time.running());
    // The console keeps the first entry's lines, so the retry's report makes two.
    expectReports(g.h->console(), 2);
}

// One drag from the centred board on a 960 x 540 content area (centre 480, 270): after each move
// to the finger's displacement, the board's place (held 240 from the centre), the background's
// (64 + 0.8 cx - a fifth of the board's place as the finger put it, held to 40 either side
// and 45 above or 50 below) and the move's two printed lines.
TEST(MovingBackground, TheBackgroundMovesAgainstTheBoardAndPrintsTwoLinesAMove) {
    LevelHarness lh(960, 540);
    addPrototypes(lh);
    auto& s = lh.enter(kScene);
    auto& bg = *s.background;
    auto& board = *s.board.group;
    ASSERT_EQ(480, board.x);
    ASSERT_EQ(270, board.y);
    EXPECT_EQ(480, bg.x) << "before any drag, at the centre";
    EXPECT_EQ(270, bg.y);

    struct Move {
        double dx, dy;          // the finger from where the touch began
        double boardX, boardY;  // where the board rests
        double bgX, bgY;        // where the background goes
        std::vector<std::string> printed;  // the background's y before the move, the board's as the finger put it
    };
    // The displacements count from where the touch began, not from the row before, but the first
    // printed line does depend on the row before: it is that row's bgY. The background follows the
    // board's unheld place. At -300 the finger puts the board at 180 while it rests at 240, and
    // the background goes to 480 + 64 - 0.2 * 180 = 508; at -400 the sum is 528, held to 480 + 40
    // = 520.
    const std::vector<Move> moves = {
        {0, 0, 480, 270, 448, 252, {"270", "270"}},        // 32 left of and 18 above the centre
        {-240, 0, 240, 270, 496, 252, {"252", "270"}},     // the board at its limit
        {-300, 0, 240, 270, 508, 252, {"252", "270"}},     // the board held, the background moves on
        {-400, 0, 240, 270, 520, 252, {"252", "270"}},     // and stops at its own bound (the formula gives 528)
        {100, 0, 580, 270, 440, 252, {"252", "270"}},      // the bound on the other side (428)
        {0, 240, 480, 510, 448, 225, {"252", "510"}},      // the bound below (204)
        {0, -240, 480, 30, 448, 300, {"225", "30"}},
        {0, -300, 480, 30, 448, 312, {"300", "-30"}},      // past the board's limit
        {0, -400, 480, 30, 448, 320, {"312", "-130"}},     // the bound above (332)
        {-240, -240, 240, 30, 496, 300, {"320", "30"}},
        {37.5, 12.5, 517.5, 282.5, 440.5, 249.5, {"300", "282.5"}},
    };
    const double x0 = 480, y0 = 100;  // clear of the PAUSED panel's buttons
    lh.h().touch(eng::TouchPhase::Began, x0, y0);
    EXPECT_EQ(480, bg.x) << "a touch that begins moves nothing";
    // Taken after the touch begins, so that the first row's comparison holds the lines of its own
    // move only.
    size_t lines = lh.h().console().size();
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.dx) + ", " + std::to_string(m.dy));
        lh.h().touch(eng::TouchPhase::Moved, x0 + m.dx, y0 + m.dy);
        EXPECT_NEAR(m.boardX, board.x, 1e-9);
        EXPECT_NEAR(m.boardY, board.y, 1e-9);
        EXPECT_NEAR(m.bgX, bg.x, 1e-9);
        EXPECT_NEAR(m.bgY, bg.y, 1e-9);
        // Comparing the whole list also catches a third line, such as a second listener would add.
        EXPECT_EQ(m.printed, lh.consoleFrom(lines));
        lines = lh.h().console().size();
    }
    lh.h().touch(eng::TouchPhase::Ended, x0, y0);
    EXPECT_EQ(lines, lh.h().console().size()) << "the end of a touch prints nothing";
    EXPECT_EQ(440.5, bg.x) << "the background keeps its place between drags";
    EXPECT_EQ(249.5, bg.y);

    // The next drag starts from where the board rests.
    lh.h().touch(eng::TouchPhase::Began, x0, y0);
    lh.h().touch(eng::TouchPhase::Moved, x0, y0);
    // A move of no length leaves the board at 517.5, 282.5; had the drag started from the centre
    // instead, it would stand at 480, 270.
    EXPECT_NEAR(517.5, board.x, 1e-9);
    EXPECT_NEAR(480 + 64 - 0.2 * 517.5, bg.x, 1e-9);
    EXPECT_NEAR(270 + 36 - 0.2 * 282.5, bg.y, 1e-9);
    lh.h().touch(eng::TouchPhase::Ended, x0, y0);
}

TEST(MovingBackground, TheFirstMoveOfTheCentredBoardPutsTheBackgroundAtFourFifthsOfTheCentrePlus64And36) {
    struct Case {
        double W, H, x, y;
    };
    // On 640 x 360 the shift cancels out: 320 + 64 - 64 = 320 and 180 + 36 - 36 = 180. On 960 x
    // 540 it does not: 480 + 64 - 96 = 448 and 270 + 36 - 54 = 252, a jump of 32 and 18.
    for (const auto& c : std::vector<Case>{{640, 360, 320, 180}, {960, 540, 448, 252}}) {
        SCOPED_TRACE(c.W);
        LevelHarness lh(c.W, c.H);
        addPrototypes(lh);
        auto& s = lh.enter(kScene);
        lh.h().touch(eng::TouchPhase::Began, c.W / 2, 60);
        lh.h().touch(eng::TouchPhase::Moved, c.W / 2, 60);
        EXPECT_NEAR(c.x, s.background->x, 1e-9);
        EXPECT_NEAR(c.y, s.background->y, 1e-9);
        lh.h().touch(eng::TouchPhase::Ended, c.W / 2, 60);
    }
}

TEST(MovingBackground, PlayOnlyHidesThePanelAndThePauseButtonMakesARealPause) {
    LevelHarness lh;
    addPrototypes(lh);
    // Makes a drag of exactly one move and returns how many lines it added, which shows how many
    // drag listeners answered: two lines for one, none while paused.
    auto movePrints = [&] {
        const size_t before = lh.h().console().size();
        lh.h().touch(eng::TouchPhase::Began, 320, 60);
        lh.h().touch(eng::TouchPhase::Moved, 330, 60);
        lh.h().touch(eng::TouchPhase::Ended, 330, 60);
        return lh.h().console().size() - before;
    };

    auto& s = lh.enter(kScene);
    lh.h().stepMs(1000);
    // The play button lies over a tile; its press turns no tile and counts no move.
    auto& play = *lh.h().find("paused_resume");
    const auto under = lh.e().input().hitTest(lh.centreOf(play).x, lh.centreOf(play).y, true);
    // Guards the read of index 1, the object next after the button at that point; the name check
    // then makes sure that it is a tile.
    ASSERT_GE(under.size(), 2u);
    auto* tile = under[1].get();
    ASSERT_EQ(0u, tile->name.rfind("tile_", 0)) << tile->name;
    // Kept from before the press, so that a turn caused by the tap reaching the tile would show,
    // even one that was not counted as a move.
    const double rotation = tile->rotation;
    lh.tapObject(play);
    EXPECT_FALSE(s.panels.paused.group->isVisible);
    EXPECT_TRUE(s.time.running());
    EXPECT_TRUE(s.lock.isSet()) << "held 200 ms, as after any resume";
    lh.h().stepMs(200);
    EXPECT_FALSE(s.lock.isSet());
    EXPECT_EQ(rotation, tile->rotation);
    EXPECT_EQ(0, s.moves.count);
    EXPECT_EQ(0u, lh.plays("zasoby/obrot_rura.wav"));
    EXPECT_EQ(2u, movePrints()) << "one drag listener: two lines a move, not four";

    lh.tapObject(*s.pauseButton);
    EXPECT_TRUE(s.panels.paused.group->isVisible);
    EXPECT_TRUE(s.lock.isSet());
    EXPECT_FALSE(s.drag.registered());
    // Unlike at the start, the pause button stops the clock, so the needle must stand still
    // through the next second.
    const double held = s.time.needle->rotation;
    lh.h().stepMs(1000);
    EXPECT_EQ(held, s.time.needle->rotation);
    EXPECT_EQ(0u, movePrints()) << "no drag while paused";
    lh.tapObject(*lh.h().find("paused_resume"));
    EXPECT_TRUE(s.lock.isSet());
    lh.h().stepMs(200);
    EXPECT_FALSE(s.lock.isSet());
    EXPECT_TRUE(s.time.running());
    EXPECT_EQ(2u, movePrints());
    // The panel shows by itself only on entry, so the scene is left and entered anew for the last
    // part.
    lh.scenes().gotoScene("menu_wybierz_poziom_8");
    lh.h().step();

    // The pause button beneath the panel that shows from the start pauses for real.
    auto& again = lh.enter(kScene);
    // The button still answers while the panel is already visible; only the lock, the clock and
    // the listener tell the real pause from the state at the start.
    lh.tapObject(*again.pauseButton);
    EXPECT_TRUE(again.lock.isSet());
    EXPECT_FALSE(again.time.running());
    EXPECT_FALSE(again.drag.registered());
}

TEST(MovingBackground, TilesAreSkin2AndTheNetworkTheStoresSkin) {
    LevelHarness lh;
    addPrototypes(lh);
    for (long long skin : {1, 2, 3}) {
        SCOPED_TRACE(skin);
        dane().sklep_typ_rur = skin;
        auto& s = lh.enter(kScene);
        for (auto& t : s.board.tiles) EXPECT_EQ(0u, t->file().rfind("zasoby/rura_2_", 0)) << t->file();
        const std::string own = "zasoby/rura_" + std::to_string(skin) + "_";
        // The tiles are left out of these two groups, so every picture in them can be held to the
        // store's skin.
        std::vector<const eng::Group*> runs{s.network.feed.get(), s.network.outlet.get()};
        size_t pieces = 0;
        for (auto* run : runs)
            for (auto& f : pipePictures(*run)) {
                EXPECT_EQ(0u, f.rfind(own, 0)) << f;
                ++pieces;
            }
        // The straight over the burst pipe makes the feed run one piece longer than the 14 of
        // gra_510: 15 + 19 = 34 pictures.
        EXPECT_EQ(15u + 19u, pieces) << "the feed run with its straight over the burst pipe, the outlet run";
        EXPECT_EQ(own + "zasilanie_silnik.png", dynamic_cast<eng::Image&>(*s.network.feed->children()[1]).file()) << "the motor";
        lh.scenes().gotoScene("menu_wybierz_poziom_8");
        lh.h().step();
    }
    dane().sklep_typ_rur = 1;
}

TEST(MovingBackground, ALossRunsBeneathThePausedPanelAndPlayThenLetsTheBoardBeWon) {
    LevelHarness lh;
    addPrototypes(lh);
    // Skin 3 differs from the tiles' skin 2, so the burst pipe's file name shows which of the two
    // it follows.
    dane().sklep_typ_rur = 3;
    auto& s = lh.enter(kScene);
    expectTimeOutAt(lh, s, 360000);
    // Past the limit, the loss needs time to run its burst and water before the FAILED panel
    // opens; 8000 ms cover it.
    lh.stepTo(360000 + 8000);
    EXPECT_TRUE(s.panels.failed.group->isVisible);
    EXPECT_TRUE(s.panels.paused.group->isVisible) << "a loss does not hide it";
    auto& v = *s.view;
    EXPECT_LT(v.indexOf(s.panels.failed.group.get()), v.indexOf(s.panels.paused.group.get()));
    EXPECT_LT(v.indexOf(s.panels.paused.group.get()), v.indexOf(s.water.get()));
    EXPECT_EQ(1, s.water->alpha);
    EXPECT_EQ("zasoby/rura_3_bum_6.png", s.network.burstPipe()->file()) << "the burst frames in the store's skin";
    EXPECT_EQ(320, s.background->x) << "the loss does not move the background";
    EXPECT_EQ(180, s.background->y);
    EXPECT_FALSE(s.drag.registered());
    takeShot(lh.h(), "gra_999_lost_beneath_paused.png");

    lh.tapObject(*lh.h().find("paused_resume"));
    EXPECT_FALSE(s.panels.paused.group->isVisible);
    EXPECT_TRUE(s.panels.failed.group->isVisible);
    // The loss had taken the drag listener away. Play puts it back and clears the lock 200 ms
    // later, just as after a pause, with the FAILED panel still visible.
    EXPECT_TRUE(s.drag.registered());
    EXPECT_TRUE(s.lock.isSet());
    lh.h().stepMs(200);
    EXPECT_FALSE(s.lock.isSet()) << "the board answers again beneath the FAILED panel";
    solveClearOfButtons(lh, s);
    EXPECT_EQ(70, s.moves.count);
    // The valve tap starts the win only on a solved board, so the solve has to come first.
    tapClearOfButtons(lh.h(), s, *s.network.valve());
    ASSERT_TRUE(s.win.started);
    lh.h().stepMs(kWinTurnMs + 100);
    EXPECT_TRUE(s.panels.complete.group->isVisible);
    EXPECT_LT(v.indexOf(s.panels.failed.group.get()), v.indexOf(s.panels.complete.group.get()));
    // In memory the lists are indexed by the level itself, so level 120 is at 120 here and at 119
    // in the saved file.
    EXPECT_EQ(1, dane().poziom_[120]);
    EXPECT_EQ(70, dane().ruchy_[120]);
    takeShot(lh.h(), "gra_999_won_after_the_loss.png");
    dane().sklep_typ_rur = 1;
}

// Solved, its valve tapped beneath the PAUSED panel that shows from the start, play pressed (which
// clears the input lock), the valve tapped again: one win, one advert, one save.
TEST(MovingBackground, PlayAfterTheWinHasBegunLetsTheValveWinNoSecondTime) {
    LevelHarness lh;
    addPrototypes(lh);
    // Loaded before the scene is entered, so that the win has an advert to show and a repeated win
    // could be seen in the count.
    ASSERT_NO_FATAL_FAILURE(lh.loadInterstitial());
    auto& s = lh.enter(kScene);
    solveClearOfButtons(lh, s);
    tapClearOfButtons(lh.h(), s, *s.network.valve());
    ASSERT_TRUE(s.win.started);
    lh.h().stepMs(kWinTurnMs + 100);
    ASSERT_TRUE(s.panels.complete.group->isVisible);
    EXPECT_TRUE(s.panels.paused.group->isVisible) << "still over it";
    EXPECT_EQ(1, lh.e().ads().shows());
    expectNoSecondWin(lh, [&] {
        lh.tapObject(*lh.h().find("paused_resume"));
        // Waits past the resume's unlock, so that the second valve tap does reach the board and
        // the lock cannot be what stops another win.
        lh.h().stepMs(kResumeUnlockMs + 50);
        EXPECT_FALSE(s.lock.isSet()) << "play has cleared the lock";
        tapClearOfButtons(lh.h(), s, *s.network.valve());
    });
}

TEST(MovingBackground, ItsButtonsLeadWhereLevel120sLead) {
    LevelHarness lh;
    addPrototypes(lh);
    // For the paused panel there is nothing to open. For the others play has to hide it first,
    // since its buttons would lie over theirs, and the wait lets the lock clear before openPanel
    // acts on the board.
    auto open = [&](LevelState& s, const std::string& panel) {
        // Shown from the start, over the other two panels.
        if (panel != "paused") {
            lh.tapObject(*lh.h().find("paused_resume"));
            lh.h().stepMs(200);
            openPanel(lh, s, panel);
        }
    };
    // Menu and next-level buttons share the chapter screen, while a retry must hand over kRestart,
    // with this scene's own name.
    expectLeads(lh, kScene, leads("menu_wybierz_poziom_8", "menu_wybierz_poziom_8", kRestart), open);
}

}  // namespace
}  // namespace tarnvik::test
